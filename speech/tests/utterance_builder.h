#pragma once
// Utterances for the back end's tests, framed as the front end leaves them.
#include <memory>
#include <string>
#include <vector>

#include "karavel/speech/chinese_front_end.h"
#include "karavel/speech/utterance_accessor.h"

namespace karavel::speech::testing {

struct Syl {
  std::vector<PhoneId> phones;
  std::uint8_t tone = 0;
  std::uint8_t break_level = 0;
  std::uint8_t kind = kChineseSyllable;
  std::uint8_t category = 0;
  bool pause_before = false;   // a pause phone, which belongs to the syllable before
  const char* text = nullptr;  // its text ("" shares the text of the syllable before); by default
                               // two bytes "s0".."s9"
};

// Entries 0 and 1, the syllables from entry 2, the entry after the last one and a spare; boundary
// phones at both ends.
inline std::unique_ptr<ChineseSentence> MakeUtterance(const std::vector<Syl>& syllables,
                                                      std::uint8_t mode = kMandarinMode) {
  auto u = std::make_unique<ChineseSentence>();
  ResetSentence(&u->work, u.get());
  std::size_t p = 2, s = 2;
  for (const Syl& syl : syllables) {
    if (syl.pause_before) {
      u->phones[p] = kPausePhone;
      u->phone_syllables[p++] = static_cast<std::uint8_t>(s - 1);
    }
    SyllableEntry& e = u->syllables[s];
    e.first_phone = static_cast<std::uint16_t>(p);
    e.tone = syl.tone;
    e.break_level = syl.break_level;
    e.kind = syl.kind;
    e.category = syl.category;
    const std::string text = syl.text ? syl.text : "s" + std::to_string((s - 2) % 10);
    e.text_offset = static_cast<std::uint8_t>(text.empty() ? u->syllables[s - 1].text_offset : u->text_length);
    for (char c : text) u->text[u->text_length++] = static_cast<std::uint8_t>(c);
    for (PhoneId ph : syl.phones) {
      u->phones[p] = ph;
      u->phone_syllables[p++] = static_cast<std::uint8_t>(s);
    }
    ++s;
  }
  u->phone_count = static_cast<std::uint16_t>(p);
  u->syllable_count = static_cast<std::uint16_t>(s);
  FinishUtterance(u.get());
  u->syllables[2].break_level = kUtteranceBreak;
  u->syllables[s].break_level = kUtteranceBreak;
  u->syllables[0].kind = mode;
  return u;
}

}  // namespace karavel::speech::testing
