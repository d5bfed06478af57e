#include "karavel/engine/pinyin/tone_marks.h"

#include <array>
#include <cctype>

namespace karavel::pinyin {
namespace {

// One row per vowel: the plain letter, then its forms for tones 1 to 4. The marked letters lie
// in the QX single-byte range in the order ā á ǎ à ō ó ǒ ò ē é ě è ī í ǐ ì ū ú ǔ ù ǖ ǘ ǚ ǜ ü.
struct ToneVowel {
  char spelled;  // how readings spell it ("v" for ü)
  std::array<unsigned char, 5> forms;
};

constexpr unsigned char Marked(int index) {
  return static_cast<unsigned char>(kQxFirstToneLetter + index);
}

constexpr std::array<ToneVowel, 6> kToneVowels = {{
    {'a', {'a', Marked(0), Marked(1), Marked(2), Marked(3)}},
    {'e', {'e', Marked(4), Marked(5), Marked(6), Marked(7)}},
    {'i', {'i', Marked(8), Marked(9), Marked(10), Marked(11)}},
    {'o', {'o', Marked(12), Marked(13), Marked(14), Marked(15)}},
    {'u', {'u', Marked(16), Marked(17), Marked(18), Marked(19)}},
    {'v', {kQxUUmlaut, Marked(20), Marked(21), Marked(22), Marked(23)}},
}};

char VowelForm(char spelled, int tone) {
  for (const ToneVowel& row : kToneVowels) {
    if (row.spelled == spelled) return static_cast<char>(row.forms[tone]);
  }
  return spelled;
}

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

struct MarkRule {
  std::string_view ending;
  std::size_t fromEnd;  // which letter of the ending takes the mark, counted from the end (1 = last)
};

// Tested in this order; the first ending that fits chooses the vowel.
constexpr std::array<MarkRule, 17> kMarkRules = {{
    {"ang", 3}, {"eng", 3}, {"ong", 3}, {"ing", 3},
    {"an", 2}, {"ai", 2}, {"ao", 2}, {"en", 2}, {"ei", 2}, {"er", 2}, {"eo", 2},
    {"un", 2}, {"ou", 2}, {"iu", 1}, {"in", 2}, {"iv", 2}, {"vn", 2},
}};

// Position of the vowel that carries the tone, or npos.
std::size_t MarkedVowelPosition(std::string_view syllable) {
  for (const MarkRule& rule : kMarkRules) {
    if (EndsWith(syllable, rule.ending)) return syllable.size() - rule.fromEnd;
  }
  if (syllable.empty()) return std::string_view::npos;
  if (std::string_view("iaeuov").find(syllable.back()) != std::string_view::npos) {
    return syllable.size() - 1;
  }
  return std::string_view::npos;
}

// Marks the vowel of a syllable without its tone digit.
void MarkVowel(std::string& syllable, int tone) {
  // "ve" and "vi": the ü is written plain and the last letter takes the mark.
  if (EndsWith(syllable, "ve") || EndsWith(syllable, "vi")) {
    syllable[syllable.size() - 2] = static_cast<char>(kQxUUmlaut);
    syllable.back() = VowelForm(syllable.back(), tone);
    return;
  }
  std::size_t at = MarkedVowelPosition(syllable);
  if (at != std::string::npos) syllable[at] = VowelForm(syllable[at], tone);
}

bool IsToneDigit(char c) { return c >= '0' && c <= '4'; }

}  // namespace

void ApplyToneMarks(std::string& syllable) {
  if (syllable.empty()) return;
  if (syllable.front() == ' ') {
    syllable.clear();
    return;
  }
  syllable.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(syllable.front())));
  // An erhua syllable ("Dian3r", the 儿 of 一点儿) is marked without its r, which then follows.
  const bool erhua = syllable.size() >= 3 && syllable.back() == 'r' && IsToneDigit(syllable[syllable.size() - 2]);
  if (erhua) syllable.pop_back();
  int tone = 0;
  if (IsToneDigit(syllable.back())) {
    tone = syllable.back() - '0';
    syllable.pop_back();
  }
  MarkVowel(syllable, tone);
  if (erhua) syllable += 'r';
}

std::string FormatReading(std::string_view reading) {
  auto isBreak = [](char c) { return c == ' ' || c == '/'; };
  std::string out;
  std::size_t pos = 0;
  while (pos < reading.size() && reading[pos] == ' ') ++pos;
  std::string joiner;
  while (pos < reading.size()) {
    std::size_t end = pos + 1;
    while (end < reading.size() && !isBreak(reading[end]) &&
           !std::isupper(static_cast<unsigned char>(reading[end]))) {
      ++end;
    }
    std::string syllable(reading.substr(pos, end - pos));
    ApplyToneMarks(syllable);
    out += joiner + syllable;
    joiner = " ";
    for (pos = end; pos < reading.size() && isBreak(reading[pos]); ++pos) {
      if (reading[pos] == '/') joiner = "/";
    }
  }
  return out;
}

}  // namespace karavel::pinyin
