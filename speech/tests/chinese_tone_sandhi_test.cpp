#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <iterator>
#include <utility>

#include "chinese_fixture.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/chinese_lexicon_writer.h"

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;
using testing::Gb;

// The speech data file the build makes for the demo device.
const std::vector<std::uint8_t>& DemoResource() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(platform::testing::BuiltProgramFolder().parent_path() / "data/speech/Resource.irf", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

struct SandhiRow {
  const char* text;
  const char* readings;  // after sandhi, tone digits as the lexicon's tone digits
};

TEST(ChineseToneSandhiTest, DemoLexiconReadingsAfterSandhi) {
  ASSERT_FALSE(DemoResource().empty());
  const SandhiRow rows[] = {
      {"展览馆", "zhan2 lan2 guan3"},    // 览馆 is no word
      {"纸老虎", "zhi3 lao2 hu3"},       // shape 0x13
      {"你好", "ni2 hao3"},
      {"一个", "yi2 ge5"},  // 个 is neutral in the word but counts as ge4 for 一
      {"统一的", "tong3 yi1 de5"},
      {"下一站", "xia4 yi2 zhan4"},
      {"第一天", "di4 yi1 tian1"},
      {"下一站是", "xia4 yi2 zhan4 shi4"},  // 下一 joined into one prosodic unit
      {"不会", "bu2 hui4"},
      {"一天", "yi4 tian1"},
      {"一百", "yi4 bai3"},
      {"一月", "yi1 yue4"},
      {"第一次", "di4 yi1 ci4"},
      {"一日", "yi2 ri4"},
      {"一日游", "yi1 ri4 you2"},
      {"一点五", "yi1 dian3 wu3"},
      {"一点儿", "yi4 dian3 er5"},
      {"有一点", "you3 yi4 dian3"},
      {"不是", "bu2 shi4"},
      {"不好", "bu4 hao3"},
      {"好吗", "hao3 ma5"},
  };
  for (const SandhiRow& row : rows) {
    ChineseFrontEndFixture f(DemoResource());
    f.Read(row.text);
    EXPECT_EQ(f.Readings(), row.readings) << row.text;
  }
}

// Syllables given by the input (private codes) have fixed readings.
std::vector<std::uint8_t> Codes(std::initializer_list<std::pair<const char*, std::uint8_t>> syllables) {
  std::vector<std::uint8_t> out;
  for (const auto& [name, digit] : syllables) {
    const auto code = testing::PrivateCode(FindMandarinSyllableByName(name, std::strlen(name)), digit);
    out.insert(out.end(), code.begin(), code.end());
  }
  return out;
}

TEST(ChineseToneSandhiTest, ParticlesAndUnitsOfOneSyllable) {
  const SandhiRow rows[] = {
      {"哈", "ha1"},              // a particle alone keeps its tone
      {"好哈", "hao3 ha5"},       // ending a longer chunk it becomes neutral
  };
  for (const SandhiRow& row : rows) {
    ChineseFrontEndFixture f(DemoResource());
    f.Read(row.text);
    EXPECT_EQ(f.Readings(), row.readings) << row.text;
  }
  // Two one-syllable units, kept apart (the pattern rules would group them): no third-tone change.
  ChineseFrontEndFixture f(DemoResource());
  ResStream* rules = std::exchange(f.fe.pattern_rules, nullptr);
  ASSERT_NE(rules, nullptr);
  f.Read("好你");
  f.fe.pattern_rules = rules;
  EXPECT_EQ(f.Readings(), "hao3 ni3");
}

TEST(ChineseToneSandhiTest, FixedReadingsAndCantoneseModeStayAlone) {
  ChineseFrontEndFixture given(DemoResource());
  given.Append(kChineseRun, Codes({{"yi", 1}, {"ge", 4}, {"ni", 3}, {"hao", 3}}));
  given.Run();
  EXPECT_EQ(given.Readings(), "yi1 ge4 ni3 hao3");

  ChineseFrontEndFixture cantonese(DemoResource());
  cantonese.fe.language_mode = kCantoneseMode;  // the Mandarin lexicon's tones, by Cantonese rules
  cantonese.Append(kChineseRun, Gb("你好吗"));
  CloseRun(cantonese.ctx, &cantonese.fe, &cantonese.sentence->work);
  std::uint8_t before[3];
  for (int i = 0; i < 3; ++i) before[i] = cantonese.sentence->work.syllables[i].tone;
  ApplyToneSandhi(cantonese.ctx, &cantonese.fe, &cantonese.sentence->work);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cantonese.sentence->work.syllables[i].tone, before[i]) << i;
}

TEST(ChineseToneSandhiTest, ALoneVariantToneBecomesItsBaseTone) {
  speechres::LexiconSource source;
  source.characters[0xC7E5] = {MakeSyllableCode(FindMandarinSyllableByName("qing", 4), 8)};  // 清, tone 3's variant
  speechres::ContainerBuilder builder;
  builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(source));
  const auto image = builder.Build();
  ChineseFrontEndFixture alone(image);
  alone.Read("清");
  EXPECT_EQ(alone.Syllable(2).tone, MandarinToneId(3));
  ChineseFrontEndFixture pair(image);
  pair.Read("清清");  // two units of one syllable: the variants stay
  EXPECT_EQ(pair.Syllable(2).tone, MandarinToneId(8));
  EXPECT_EQ(pair.Syllable(3).tone, MandarinToneId(8));
}

}  // namespace
}  // namespace karavel::speech
