// The parse of whole sentences: golden parse buffers, the format limits the engine relies on, and
// the travel corpus read back through the transfer's own intake.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "checks.h"
#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/codepage.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::morvandel {
namespace {

using namespace testing;

// ---- Golden parse buffers ----

struct Golden {
  const char* segmented;
  const char* expected;  // the readable buffer (fixture.h)
};

const Golden kGolden[] = {
#include "golden.inc"
};

TEST(MorvandelGolden, ParseBuffersAsExpected) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.segmented);
    Parsed p = Parse(g.segmented);
    ASSERT_EQ(p.result, kParseOk);
    EXPECT_EQ(testing::Readable(p.buffer, p.morph), g.expected);
    ExpectWellFormed(p.buffer);
  }
}

TEST(MorvandelGolden, IntakeMakesOneRelationPerDependentPhrase) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.segmented);
    Parsed p = Parse(g.segmented);
    std::vector<std::vector<std::string>> relations = ReadThroughIntake(p);
    ASSERT_EQ(relations.size(), 1u);
    EXPECT_EQ(static_cast<int>(relations[0].size()), PhraseCount(p.buffer) - 1);
  }
}

// ---- Relations and case senses the transfer phases test ----

std::string PhraseLineOf(const Parsed& p, int index) {
  int n = 0;
  for (const std::string& line : Lines(p.buffer)) {
    if (line[0] == '*' && n++ == index) return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, line));
  }
  return {};
}

// What the intake makes of phrase `index` of the first sentence: "<relation code> <case value>".
std::string IntakeCase(const Parsed& p, int index) {
  transfer::testing::ParseFiles files({p.morph, p.buffer});
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "rb");
  transfer::ParseBuffer buffer(p.buffer);
  auto s = std::make_unique<transfer::JcSentence>();
  std::memset(static_cast<void*>(s.get()), 0, sizeof(transfer::JcSentence));
  std::string out;
  if (transfer::LoadParsedSentence(*s, buffer, morph) == transfer::kSentenceRead) {
    int words = 0;  // phrase n is node W + 1 + n, W the number of word lines
    for (const std::string& line : Lines(p.buffer)) words += line[0] == '!';
    const transfer::WordRecord& w = transfer::Word(*s, words + 1 + index);
    out = std::string(transfer::Text(w.relation)) + " " + std::string(transfer::Text(w.case_value));
  }
  transfer::FreeSentenceLists(*s);
  std::fclose(morph);
  return out;
}

TEST(MorvandelPolicy, CaseSensesFollowTheNounAndTheVerb) {
  struct Case {
    const char* segmented;
    int phrase;
    const char* relation;  // as the intake codes it
    const char* value;
  };
  const Case cases[] = {
      {"駅 に 行き:行く たい です:だ 。", 0, "D13", "NI99"},                       // goal of motion
      {"九 時#14.3 に 起こして:起こす ください:くださる 。", 0, "D13", "NI1"},      // time
      {"ホテル に 泊まり:泊まる ます 。", 0, "D13", "NI2"},                        // place of staying
      {"バス は 駅 に 止まり:止まる ます か ？", 1, "D13", "NI2"},                 // where a vehicle stops
      {"私 に 見せて:見せる ください:くださる 。", 0, "D13", "NI5"},               // receiver
      {"ここ に 書いて:書く ください:くださる 。", 0, "D13", "NI2"},               // place written at
      {"部屋 に 書き:書く ます 。", 0, "D13", "NI2"},                              // (a place noun)
      {"友達 に 書き:書く ます 。", 0, "D13", "NI99"},                             // one written to
      {"家族 と 一緒 に 来:来る ました:ます 。", 1, "D13", "NI16"},                // 一緒に, an adverb
      {"タクシー で 行き:行く ます 。", 0, "D12", "DE2"},                          // means (dictionary code)
      {"ここ で 止めて:止める ください:くださる 。", 0, "D12", "DE1"},             // place
      {"友達 と 行き:行く ます 。", 0, "D21", "TO1"},                              // companion
      {"まっすぐ 行く と#9.3 、 駅 が あり:ある#2.2 ます 。", 1, "D21", "TO6"},    // condition
      {"日本 から 来:来る ました:ます 。", 0, "D22", "KR1"},
      {"財布 を なくし:なくす ました:ます 。", 0, "D11", "WO1"},
      {"頭 が 痛い です:だ 。", 0, "D20", "GA1"},
      {"地下鉄 の 駅 は どこ です:だ か ？", 0, "D14", "NO1"},
      {"トイレ は どこ です:だ か ？", 0, "D1", "WA1"},
      {"昨日 、 日本 から 来:来る ました:ます 。", 0, "D5", ""},                    // time, no case
      {"ゆっくり 話して:話す ください:くださる 。", 0, "D2", ""},                  // adverb
      {"この 部屋 は 高い です:だ 。", 0, "D3", ""},                                // adnominal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segmented);
    Parsed p = Parse(c.segmented);
    ASSERT_EQ(p.result, kParseOk);
    EXPECT_EQ(IntakeCase(p, c.phrase), std::string(c.relation) + " " + c.value) << PhraseLineOf(p, c.phrase);
  }
}

// A coordination with と: the left phrase is a と case of sense TO5 on its right neighbour, which
// closes the coordination.
TEST(MorvandelPolicy, NounCoordinationWithTo) {
  Parsed p = Parse("コーヒー と お茶 を ください:くださる 。");
  EXPECT_NE(PhraseLineOf(p, 0).find("* 1P <係:ト格>"), std::string::npos);
  EXPECT_NE(PhraseLineOf(p, 0).find("<TO5>\n"), std::string::npos);
  EXPECT_NE(PhraseLineOf(p, 1).find("<名並終点>"), std::string::npos);
}

// Two nouns each described by a clause, joined by と: the right member is the second clause's noun,
// past that clause's own case phrases; a person before と and a thing after stays a companion.
TEST(MorvandelPolicy, CoordinationOfTwoDescribedNouns) {
  struct Case {
    const char* segmented;
    int phrase;
    const char* line;
  };
  const Case cases[] = {
      {"日本 で 食べる ラーメン と 中国 で 食べる ラーメン を 見:見る ます 。", 2, "* 5P <係:ト格>"},
      {"辛い カレー と 甘い ケーキ を 食べ:食べる ます 。", 1, "* 3P <係:ト格>"},
      {"コーヒー と お茶 を ください:くださる 。", 0, "* 1P <係:ト格>"},
      {"日本 で 会う 友達 と 京都 で 撮る 写真 を 見:見る ます 。", 2, "* 4D <係:ト格>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segmented);
    Parsed p = Parse(c.segmented);
    ASSERT_EQ(p.result, kParseOk);
    EXPECT_EQ(PhraseLineOf(p, c.phrase).rfind(c.line, 0), 0u) << PhraseLineOf(p, c.phrase);
  }
}

// A に phrase before an adjective and its noun: the place where the noun is, taken by the existence
// verb after them or by one of coming into being or into sight; an adjective that takes a に phrase of its own, or another verb, keeps it.
TEST(MorvandelPolicy, APlaceBeforeAnAdjectiveAndItsNounGoesToTheExistenceVerb) {
  struct Case {
    const char* segmented;
    int phrase;
    const char* line;  // the start of the phrase's line: its governor
  };
  const Case cases[] = {
      {"この 辺 に 安い ホテル は あり:ある#2.2 ます か ？", 1, "* 4D <係:ニ格>"},
      {"駅 の 前 に 大きい ホテル が あり:ある#2.2 ます 。", 1, "* 4D <係:ニ格>"},
      {"公園 に 大きい 犬 が い:いる#2.2 ます 。", 0, "* 3D <係:ニ格>"},
      {"近く に 新しい パン屋 が でき:できる#2.2 ました:ます 。", 0, "* 3D <係:ニ格>"},  // coming into being
      {"左 に 大きな 病院 が 見え:見える#2.2 ます 。", 0, "* 3D <係:ニ格>"},      // into sight
      {"駅 に 近い ホテル が あり:ある#2.2 ます 。", 0, "* 1D <係:ニ格>"},       // 近い takes it
      {"駅 に 安い ホテル を 探し:探す ます 。", 0, "* 1D <係:ニ格>"},            // not existence
      {"駅 に 行く ホテル の バス が あり:ある#2.2 ます 。", 0, "* 1D <係:ニ格>"},  // a verb clause
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segmented);
    Parsed p = Parse(c.segmented);
    ASSERT_EQ(p.result, kParseOk);
    EXPECT_EQ(PhraseLineOf(p, c.phrase).rfind(c.line, 0), 0u) << PhraseLineOf(p, c.phrase);
  }
}

// An adjective's く form right before a verb is that verb's adverb: a place or a time before it is the
// verb's (新しくできた, 早く着いた); a subject stays with the adjective that becomes (うまくなる), and
// a comma makes the adjective a clause of its own.
TEST(MorvandelPolicy, APlaceBeforeAnAdverbialAdjectiveGoesToTheVerb) {
  struct Case {
    const char* segmented;
    int phrase;
    const char* line;
  };
  const Case cases[] = {
      {"ホテル に 早く:早い 着き:着く ました:ます 。", 0, "* 2D <係:ニ格>"},
      {"駅 の 近く に 新しく:新しい できる カフェ です:だ 。", 1, "* 3D <係:ニ格>"},
      {"駅 で 安く:安い 買え:買える ます 。", 0, "* 2D <係:デ格>"},
      {"日本語 が うまく:うまい なり:なる ました:ます 。", 0, "* 1D <係:ガ格>"},
      {"ホテル に 早く:早い 、 着き:着く ました:ます 。", 0, "* 1D <係:ニ格>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segmented);
    Parsed p = Parse(c.segmented);
    ASSERT_EQ(p.result, kParseOk);
    EXPECT_EQ(PhraseLineOf(p, c.phrase).rfind(c.line, 0), 0u) << PhraseLineOf(p, c.phrase);
  }
}

TEST(MorvandelPolicy, PassiveAndCausativeGetTheirFrameCodes) {
  Parsed passive = Parse("財布 を 盗ま:盗む れ:れる ました:ます 。");
  EXPECT_NE(passive.buffer.find("\n/ 1D2\n"), std::string::npos) << passive.buffer;
  Parsed plain = Parse("財布 を なくし:なくす ました:ます 。");
  EXPECT_EQ(plain.buffer.find("\n/ "), std::string::npos);
}

// ---- Limits ----

TEST(MorvandelLimits, AtMostFourSentences) {
  Parsed p = Parse("水 を ください:くださる 。 お茶 を ください:くださる 。 ありがとう 。 こんにちは 。 ありがとう 。");
  ASSERT_EQ(p.result, kParseOk);
  ExpectWellFormed(p.buffer);
  EXPECT_EQ(ReadThroughIntake(p).size(), 4u);
  EXPECT_NE(p.buffer.find("# S-ID:4"), std::string::npos);
}

// Many short sentences and a long one: whatever fits is written whole, the rest is left out.
TEST(MorvandelLimits, LongInputStaysWithinTheBuffer) {
  std::string many_words;
  for (int i = 0; i < 150; ++i) many_words += "水 と ";
  many_words += "お茶 を ください:くださる 。";
  Parsed too_long = Parse(many_words);
  EXPECT_EQ(too_long.result, kSentenceTooLong);
  EXPECT_TRUE(too_long.buffer.empty());

  std::string sentence;
  for (int i = 0; i < 40; ++i) sentence += "コーヒー と ";
  sentence += "お茶 を ください:くださる 。 ";
  Parsed p = Parse(sentence + sentence + sentence);
  ASSERT_EQ(p.result, kParseOk);
  ExpectWellFormed(p.buffer);
  std::vector<std::vector<std::string>> sentences = ReadThroughIntake(p);
  EXPECT_GE(sentences.size(), 1u);
  EXPECT_LT(sentences.size(), 3u);
}

TEST(MorvandelLimits, EmptyAnalysisGivesAnEmptyBuffer) {
  std::string buffer = "junk";
  EXPECT_EQ(ParseMorphemeText("E\n", buffer), kParseOk);
  EXPECT_TRUE(buffer.empty());
}

// ---- The travel corpus ----

TEST(MorvandelCorpus, EverySentenceParsesAndReadsThroughTheTransfer) {
  std::vector<CorpusLine> corpus = Corpus();
  ASSERT_GE(corpus.size(), 100u);
  for (const CorpusLine& c : corpus) {
    SCOPED_TRACE(c.sentence);
    Parsed p = Parse(c.segmented);
    ASSERT_EQ(p.result, kParseOk);
    ExpectWellFormed(p.buffer);
    std::vector<std::vector<std::string>> relations = ReadThroughIntake(p);
    ASSERT_FALSE(relations.empty());
    EXPECT_TRUE(TransferWritesChinese(p));
  }
}

}  // namespace
}  // namespace karavel::morvandel
