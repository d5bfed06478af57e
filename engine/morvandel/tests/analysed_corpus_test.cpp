// The travel corpus from its plain text through the real analyser, the parser, the transfer's
// intake and the transfer driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "checks.h"
#include "demo_analyser.h"
#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"

namespace karavel::morvandel {
namespace {

TEST(MorvandelAnalysedCorpus, EverySentenceParsesAndReadsThroughTheTransfer) {
  karavel::testing::DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready());
  std::vector<testing::CorpusLine> corpus = testing::Corpus();
  ASSERT_GE(corpus.size(), 100u);
  int same = 0;
  for (const testing::CorpusLine& c : corpus) {
    SCOPED_TRACE(c.sentence);
    testing::Parsed p;
    p.morph = analyser.Morph(c.sentence) + "E\n";  // the end line, as the pipeline writes it
    p.result = ParseMorphemeText(p.morph, p.buffer);
    ASSERT_EQ(p.result, kParseOk);
    testing::ExpectWellFormed(p.buffer);
    std::vector<std::vector<std::string>> relations = testing::ReadThroughIntake(p);
    ASSERT_FALSE(relations.empty());
    std::size_t total = 0;
    for (const std::vector<std::string>& r : relations) total += r.size() + 1;  // and its root
    EXPECT_EQ(static_cast<int>(total), testing::PhraseCount(p.buffer));
    EXPECT_TRUE(testing::TransferWritesChinese(p));
    testing::Parsed segmented = testing::Parse(c.segmented);
    same += testing::Readable(p.buffer, p.morph) == testing::Readable(segmented.buffer, segmented.morph);
  }
  // The corpus gives each sentence as the analyser cuts it; a few cuts may drift as the
  // dictionary grows, most must not.
  EXPECT_GE(same * 10, static_cast<int>(corpus.size()) * 9);
}

// A handful of sentences the current transfer phases translate right, word by word. Update the rows
// as the transfer learns more; never loosen them to "not empty".
TEST(MorvandelAnalysedCorpus, SentencesTheTransferTranslates) {
  karavel::testing::DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready());
  const struct {
    const char* japanese;
    const char* chinese;
  } cases[] = {
      {"すみません。", "对不起。"},         {"ありがとうございます。", "谢谢。"},
      {"北京駅", "北京站"},                 {"三百五十元", "三百五十元"},
      {"中国銀行", "中国银行"},             {"北京料理", "北京菜"},
  };
  for (const auto& c : cases) {
    testing::Parsed p;
    p.morph = analyser.Morph(c.japanese) + "E\n";
    p.result = ParseMorphemeText(p.morph, p.buffer);
    ASSERT_EQ(p.result, kParseOk) << c.japanese;
    EXPECT_EQ(testing::TransferredChinese(p), c.chinese) << c.japanese;
  }
}

// The corpus sentences that carry their Chinese, through the real analyser, parser and transfer.
TEST(MorvandelAnalysedCorpus, SentencesWithTheirChineseTranslateToIt) {
  karavel::testing::DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready());
  int with_chinese = 0;
  for (const testing::CorpusLine& c : testing::Corpus()) {
    if (c.chinese.empty()) continue;
    ++with_chinese;
    testing::Parsed p;
    p.morph = analyser.Morph(c.sentence) + "E\n";
    p.result = ParseMorphemeText(p.morph, p.buffer);
    ASSERT_EQ(p.result, kParseOk) << c.sentence;
    EXPECT_EQ(testing::TransferredChinese(p), c.chinese) << c.sentence;
  }
  EXPECT_GT(with_chinese, 0);
}

// The Japanese of the phrase book's demo phrases, each slot filled with its default text; phrases
// whose slot is a bare placeholder such as （ホテル名） lose the placeholder.
std::vector<std::string> DemoPhrases() {
  std::ifstream in(std::filesystem::path(testing::SourceFolder()) / "data" / "phrases" / "phrases.txt");
  std::vector<std::string> phrases;
  std::string line;
  const std::regex placeholder("<（[^>]*）>");
  const std::regex slot("<([^>]*)>");
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '@' || line[0] == '+') continue;
    std::string japanese = line.substr(0, line.find(" | "));
    japanese = std::regex_replace(std::regex_replace(japanese, placeholder, ""), slot, "$1");
    phrases.push_back(japanese);
  }
  return phrases;
}

TEST(MorvandelAnalysedCorpus, EveryDemoPhraseParsesAndReadsThroughTheTransfer) {
  karavel::testing::DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready());
  std::vector<std::string> phrases = DemoPhrases();
  ASSERT_GE(phrases.size(), 100u);
  for (const std::string& phrase : phrases) {
    SCOPED_TRACE(phrase);
    testing::Parsed p;
    p.morph = analyser.Morph(phrase) + "E\n";
    p.result = ParseMorphemeText(p.morph, p.buffer);
    ASSERT_EQ(p.result, kParseOk);
    testing::ExpectWellFormed(p.buffer);
    ASSERT_FALSE(testing::ReadThroughIntake(p).empty());
    EXPECT_TRUE(testing::TransferWritesChinese(p));
  }
}

}  // namespace
}  // namespace karavel::morvandel
