#pragma once
// The Chinese front end over a resource image, in the host's work area: reset, append GB text,
// run, and read the utterance back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/speech/chinese_front_end.h"
#include "karavel/speechres/chinese_lexicon_writer.h"
#include "karavel/speechres/container.h"
#include "test_resource.h"

namespace karavel::speech::testing {

inline constexpr Guid kTestSpeaker = MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6");

// GB bytes of UTF-8 text.
inline std::vector<std::uint8_t> Gb(std::string_view utf8) {
  const std::string gb = speechres::Utf8ToGbk(utf8);
  return {gb.begin(), gb.end()};
}

// The lexicon writer's characters (b1 << 8 | b2) of UTF-8 text.
inline std::vector<speechres::GbChar> Chars(std::string_view utf8) {
  const auto gb = Gb(utf8);
  std::vector<speechres::GbChar> out;
  for (std::size_t i = 0; i + 1 < gb.size(); i += 2) out.push_back(static_cast<speechres::GbChar>(gb[i] << 8 | gb[i + 1]));
  return out;
}

// Syllable codes of readings written "Ma3".
inline std::vector<std::uint16_t> Syllables(std::initializer_list<const char*> readings) {
  std::vector<std::uint16_t> out;
  for (const char* r : readings) out.push_back(speechres::ReadingCode(r));
  return out;
}

// The two bytes by which the input gives a syllable directly (a private code).
inline std::vector<std::uint8_t> PrivateCode(std::size_t index, std::uint8_t digit) {
  const SyllableCode code = MakeSyllableCode(index, digit);
  return {static_cast<std::uint8_t>(0x81 + code / 128), static_cast<std::uint8_t>(code % 128)};
}

class ChineseFrontEndFixture {
 public:
  explicit ChineseFrontEndFixture(std::vector<std::uint8_t> image = {}, const Guid& speaker = kTestSpeaker)
      : resource_(std::move(image)) {
    EXPECT_TRUE(ArenaInit(&ctx, work_area_.data(), work_area_.size));
    if (!resource_.image.empty()) {
      InitResourceCache(&cache_, resource_.Descriptor());
      resources_ = OpenResourceSet(ctx, &cache_, 1);
    }
    InitFrontEndModules(ctx, &fe, resources_, speaker);
    Reset();
  }
  ~ChineseFrontEndFixture() {
    ReleaseFrontEndModules(ctx, &fe);
    if (resources_) CloseResourceSet(ctx, resources_);
  }

  void Reset() { ResetSentence(&sentence->work, sentence.get()); }
  std::size_t Append(std::uint8_t type, const std::vector<std::uint8_t>& bytes) {
    return AppendToSentence(ctx, &fe, &sentence->work, type, bytes.data(), bytes.size());
  }
  void Run(bool givenProsody = false) { RunChineseFrontEnd(ctx, &fe, &sentence->work, sentence.get(), givenProsody, false); }
  // Reads one chunk of Chinese text into the utterance.
  void Read(std::string_view utf8) {
    EXPECT_EQ(Append(kChineseRun, Gb(utf8)), Gb(utf8).size());
    Run();
  }
  const SyllableEntry& Syllable(std::size_t i) const { return sentence->syllables[i]; }
  // The pinyin and tone digit of utterance syllable i ("ma3"); "" for a silent one.
  std::string Reading(std::size_t i) const {
    const SyllableEntry& s = Syllable(i);
    std::size_t end = sentence->phone_count;
    if (i + 1 < sentence->syllable_count) end = sentence->syllables[i + 1].first_phone;
    PhoneId initial = kNoPhone, final = kNoPhone;
    for (std::size_t p = s.first_phone; p < end && p < sentence->phone_count; ++p) {
      if (sentence->phone_syllables[p] != i) continue;
      if (IsVowelPhone(sentence->phones[p])) {
        final = sentence->phones[p];
      } else if (IsConsonantPhone(sentence->phones[p])) {
        initial = sentence->phones[p];
      }
    }
    if (final == kNoPhone) return "";
    const std::uint16_t index = FindMandarinSyllable(initial, final);
    char name[8];
    const std::size_t n = MandarinSyllableName(index, name);
    return std::string(name, n) + std::to_string(s.tone ? s.tone - kMandarinToneBase : 0);
  }
  // Readings of the utterance's syllables from the first one, joined by blanks.
  std::string Readings() const {
    std::string out;
    for (std::size_t i = 2; i < sentence->syllable_count; ++i) out += (i > 2 ? " " : "") + Reading(i);
    return out;
  }
  // The same for the open chunk, as segmentation left it (before the chunk stages run).
  std::string ChunkReadings() const {
    const FrontEndWork& w = sentence->work;
    std::string out;
    for (std::size_t i = 0; i < w.syllable_count; ++i) {
      const std::uint16_t p = w.syllables[i].first_phone;
      const std::uint16_t index = FindMandarinSyllable(w.phones[p], w.phones[p + 1]);
      char name[8];
      const std::size_t n = MandarinSyllableName(index, name);
      out += (i ? " " : "") + (w.phones[p + 1] ? std::string(name, n) + std::to_string(w.syllables[i].tone - kMandarinToneBase) : "");
    }
    return out;
  }

  WorkArea work_area_{128000};
  TtsContext* ctx = nullptr;
  FrontEndContext fe;
  std::unique_ptr<ChineseSentence> sentence = std::make_unique<ChineseSentence>();

 private:
  TestResource resource_;
  ResourceCache cache_;
  ResourceSet* resources_ = nullptr;
};

}  // namespace karavel::speech::testing
