// The tables and node layout shared by the letter-to-sound reader and its writer.
#include <algorithm>

#include "karavel/speech/chinese_english.h"

namespace karavel::speech {

// The number in each entry says how many of its phones count: entry 1 gives kEnG then kEnZ, entry
// 36 gives none.
const EnglishOutputClass kEnglishOutputClasses[kEnglishOutputClassCount] = {
    {{kEnOw}, 1},       {{kEnG, kEnZ}, 2},  {{kEnT}, 1},        {{kEnY, kEnUh}, 2}, {{kEnK}, 1},
    {{kEnAr}, 1},       {{kEnUw, kEnAx}, 2}, {{kEnN}, 1},       {{kEnAw}, 1},       {{kEnOy}, 1},
    {{kEnM}, 1},        {{kEnB}, 1},        {{kEnHh}, 1},       {{kEnAx}, 1},       {{kEnAh}, 1},
    {{kEnAo}, 1},       {{kEnD}, 1},        {{kEnAa}, 1},       {{kEnOo}, 1},       {{kEnAe}, 1},
    {{kEnEr}, 1},       {{kEnJh}, 1},       {{kEnCh}, 1},       {{kEnZh}, 1},       {{kEnEh}, 1},
    {{kEnEy}, 1},       {{kEnSh}, 1},       {{kEnAy, kEnAx}, 2}, {{kEnW, kEnAh}, 2}, {{kEnUh}, 1},
    {{kEnNg}, 1},       {{kEnK, kEnSh}, 2}, {{kEnAx, kEnM}, 2}, {{kEnAx, kEnL}, 2}, {{kEnIr}, 1},
    {{kEnUw}, 1},       {{}, 0},            {{kEnW}, 1},        {{kEnUr}, 1},       {{kEnIy}, 1},
    {{kEnY, kEnUr}, 2}, {{kEnL}, 1},        {{kEnTh}, 1},       {{kEnY, kEnUw}, 2}, {{kEnF}, 1},
    {{kEnG}, 1},        {{kEnK, kEnW}, 2},  {{kEnIh}, 1},       {{kEnDh}, 1},       {{kEnV}, 1},
    {{kEnZ}, 1},        {{kEnY}, 1},        {{kEnY, kEnAx}, 2}, {{kEnK, kEnS}, 2},  {{kEnR}, 1},
    {{kEnS}, 1},        {{kEnP}, 1},        {{kEnAy}, 1},
};

// The order differs from kEnglishOutputClasses: class 0 is kEnIy here and kEnOw there, so indices
// cannot be shared.
const PhoneId kEnglishStressClasses[kEnglishStressClassCount] = {
    kEnIy, kEnIh, kEnEy, kEnEh, kEnAe, kEnAa, kEnAo, kEnOw, kEnUh, kEnUw, kEnEr, kEnAx, kEnAh, kEnAy, kEnAw,
    kEnOy, kEnOo, kEnAr, kEnIr, kEnUr, kEnTh, kEnDh, kEnSh, kEnZh, kEnCh, kEnJh, kEnHh, kEnNg, kEnY, kEnR,
    kEnL,  kEnW,  kEnB,  kEnP,  kEnD,  kEnT,  kEnG,  kEnK,  kEnF,  kEnV,  kEnS,  kEnZ,  kEnM,  kEnN,
};

// Sizes are in bytes. In the stress tree, q of 1, 8 or above 9 gets the smallest, 3.
std::size_t EnglishTreeNodeSize(bool stress_tree, unsigned q) {
  if (!stress_tree) return q < 8 ? 6 : 10;
  if (q == 0) return 5;
  if (q >= 2 && q <= 6) return 10;
  return q == 7 || q == 9 ? 4 : 3;
}

// Maps v to a bit number, or to -1 when v does not fit the node. size must be at least 3, or the
// unsigned subtractions wrap.
int EnglishTreeBit(unsigned v, std::size_t size) {
  const std::size_t w = std::size_t{v} + 1;
  if (w >= 8 * size - 20) return -1;
  if (w >= (size - 3) * 8) return static_cast<int>(w);
  // Lower values move in groups of four. With size 6, v = 0 gives 13 and v = 3 gives 0, while v =
  // 23 was returned above as 24.
  return static_cast<int>(w & 4 ? v - 3 : v + 13);
}


}  // namespace karavel::speech
