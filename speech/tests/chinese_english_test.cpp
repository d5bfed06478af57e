#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_english.h"
#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;

std::vector<PhoneId> Phones(std::string_view names) {
  std::vector<PhoneId> out;
  std::istringstream in{std::string(names)};
  for (std::string name; in >> name;) {
    PhoneId id = kFirstEnglishPhone;
    while (id <= kLastEnglishPhone && PhoneName(id) != name) ++id;
    EXPECT_LE(id, kLastEnglishPhone) << name;
    out.push_back(id);
  }
  return out;
}

TEST(EnglishPhones, TheNamedIdsAreTheTablesPhones) {
  EXPECT_EQ(PhoneName(kEnS), "s");
  EXPECT_EQ(PhoneName(kEnEl), "el");
  EXPECT_EQ(PhoneName(kEnEy), "ey");
  EXPECT_EQ(PhoneName(kEnUw), "uw");
  EXPECT_EQ(kEnUw, kLastEnglishPhone);
}

TEST(EnglishSyllables, NucleiAndTheConsonantsAfterThem) {
  const struct {
    const char* phones;
    const char* sizes;
  } cases[] = {
      {"d ah b l y uw", "2 2 2"},      // l between consonants is a nucleus
      {"hh ax l ow", "2 2"},
      {"k ae n d iy", "3 2"},          // n stays before the consonant d
      {"k ae n y uw", "2 3"},          // ... but not before y
      {"k ae n w ah", "2 3"},          // ... nor w
      {"m ae ng k ih ng", "3 3"},
      {"s t r iy t s", "6"},           // the last syllable ends with the word
      {"p l", "2"},                    // the word edge counts as a consonant
      {"s t", "2"},                    // no nucleus: one syllable
      {"ay ax", "1 1"},
      {"ax k l oo k", "1 4"},
  };
  for (const auto& c : cases) {
    const std::vector<PhoneId> phones = Phones(c.phones);
    std::uint8_t sizes[16];
    const std::size_t n = SplitEnglishSyllables(phones.data(), phones.size(), sizes, 16);
    std::string got;
    for (std::size_t k = 0; k < n; ++k) got += (k ? " " : "") + std::to_string(sizes[k]);
    EXPECT_EQ(got, c.sizes) << c.phones;
  }
  std::uint8_t sizes[1];
  const std::vector<PhoneId> two = Phones("ay ax");
  EXPECT_EQ(SplitEnglishSyllables(two.data(), two.size(), sizes, 1), 1u);   // capacity holds
}

// The open chunk's English syllables as "ay/3 | t iy/2" (phones / stress), after the run closed.
std::string ChunkSyllables(const FrontEndWork& w) {
  std::string out;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    out += i ? " | " : "";
    std::string phones;
    for (std::size_t p = 0; p < w.phone_count; ++p) {
      if (w.phone_syllables[p] == i) phones += (phones.empty() ? "" : " ") + std::string(PhoneName(w.phones[p]));
    }
    out += phones + "/" + std::to_string(w.syllables[i].tone);
    if (w.syllables[i].kind != kEnglishSyllable) out += "(kind " + std::to_string(w.syllables[i].kind) + ")";
  }
  return out;
}

std::string ReadEnglish(std::string_view word) {
  ChineseFrontEndFixture f;
  f.Append(kEnglishRun, std::vector<std::uint8_t>(word.begin(), word.end()));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  return ChunkSyllables(f.sentence->work);
}

TEST(EnglishRun, WithoutTheModulesWordsAreSpelledWithTheirSuffixes) {
  const struct {
    const char* word;
    const char* syllables;
  } cases[] = {
      {"IT", "ay/3 | t iy/2"},
      {"it", "ay/3 | t iy/2"},
      {"USA", "y uw/3 | eh/3 | s ey/2"},   // a consonant opens the next syllable
      {"W", "d ah/2 | b l/1 | y uw/1"},
      {"xyz", "eh/3 | k s w ay/3 | z eh d/2"},
      {"it's", "ay/3 | t iy z/2"},
      {"UK's", "y uw/3 | k ey z/2"},
      {"HP's", "eh/3 | ch p iy z/2"},
      {"don't", "d iy/3 | ow n t/2"},
      {"we'll", "d ah/3 | b l/1 | y uw/1 | iy l/2"},
      {"o'clock", "ax/1 | k l oo k/2"},
      {"O'CLOCK", "ax/1 | k l oo k/2"},
      {"a1", ""},
      {"a-b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglish(c.word), c.syllables) << c.word;
}

TEST(EnglishRun, LongWordsAreCutIntoWordsOfFifteenSyllables) {
  // Six W's: 18 syllables, a word of 15 and one of 3.
  ChineseFrontEndFixture f;
  f.Append(kEnglishRun, std::vector<std::uint8_t>(6, 'W'));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  const FrontEndWork& w = f.sentence->work;
  ASSERT_EQ(w.syllable_count, 18);
  EXPECT_EQ(w.word_length[0], 15);
  EXPECT_EQ(w.word_length[14], -14);
  EXPECT_EQ(w.word_length[15], 3);
  EXPECT_EQ(w.word_length[17], -2);
  for (std::size_t i : {0, 15, 18}) EXPECT_EQ(w.syllables[i].break_level, kMinorBreak) << i;
  EXPECT_EQ(w.syllables[1].break_level, 0);
  EXPECT_EQ(w.syllables[17].text_offset, 0);
  EXPECT_EQ(w.syllables[18].text_offset, 6);

  // Twenty letters come as pieces of 15 and 5, each read as a word.
  ChineseFrontEndFixture g;
  g.Append(kEnglishRun, std::vector<std::uint8_t>(20, 'b'));
  CloseRun(g.ctx, &g.fe, &g.sentence->work);
  const FrontEndWork& v = g.sentence->work;
  ASSERT_EQ(v.syllable_count, 20);
  EXPECT_EQ(v.word_length[0], 15);
  EXPECT_EQ(v.word_length[15], 5);
  EXPECT_EQ(v.syllables[15].text_offset, 15);
  EXPECT_EQ(v.syllables[14].tone, kPrimaryStress);   // the last letter of its piece
  EXPECT_EQ(v.syllables[0].tone, kSecondaryStress);
}

TEST(EnglishRun, SpelledLettersStopAtTheChunksLimits) {
  // 126 W's would be 378 syllables and 756 phones.
  ChineseFrontEndFixture f;
  f.Append(kEnglishRun, std::vector<std::uint8_t>(126, 'W'));
  f.Run();
  const ChineseSentence& s = *f.sentence;
  EXPECT_EQ(s.syllable_count, kMaxOpenSyllables);
  EXPECT_LE(s.phone_count, kMaxPhones - 2);
  FinishUtterance(f.sentence.get());
  EXPECT_LE(s.syllable_count, kMaxSyllables - 1);
  EXPECT_LE(s.phone_count, kMaxPhones);
}

TEST(EnglishRun, AfterChineseABoundaryAndAFinalLetterAReadsEy) {
  ChineseFrontEndFixture f;
  f.Append(kChineseRun, testing::PrivateCode(190, 1));   // ma1
  f.Append(kEnglishRun, {'b'});
  f.Append(kChineseRun, testing::PrivateCode(190, 1));
  f.Append(kEnglishRun, {'a'});
  f.Run();
  const ChineseSentence& s = *f.sentence;
  const PhoneId expected[] = {19, 22, kBoundaryPhone, kEnB, kEnIy, kBoundaryPhone, 19, 22, kBoundaryPhone, kEnEy};
  ASSERT_EQ(s.phone_count, 2 + std::size(expected));
  for (std::size_t p = 0; p < std::size(expected); ++p) EXPECT_EQ(s.phones[2 + p], expected[p]) << p;
}

TEST(PhoneticRun, SymbolsBecomeSyllablesWithTheirStress) {
  ChineseFrontEndFixture f;
  const std::uint8_t hello[] = {0x68, 0xC1, 0xCD, 0x6C, 0xC1, 0x75};
  AddPhoneticRun(f.ctx, &f.fe, &f.sentence->work, hello, sizeof hello);
  const FrontEndWork& w = f.sentence->work;
  EXPECT_EQ(ChunkSyllables(w), "hh ax/1 | l ow/2");
  EXPECT_EQ(w.length, 1);
  EXPECT_EQ(w.chunk_text[0], '?');
  EXPECT_EQ(w.word_length[0], 2);

  ChineseFrontEndFixture g;
  // Two-letter symbols, the compound symbols CA and C8, a secondary stress and skipped bytes.
  const std::uint8_t bytes[] = {0xCE, 0x61, 0x69, 0xCA, 0x01, 0xFF, 0x64, 0xC7, 0xC3, 0xCF, 0xC8};
  AddPhoneticRun(g.ctx, &g.fe, &g.sentence->work, bytes, sizeof bytes);
  EXPECT_EQ(ChunkSyllables(g.sentence->work), "ay/3 | t s jh ao d z/1");
}

}  // namespace
}  // namespace karavel::speech
