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

#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/codepage.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::morvandel {
namespace {

struct Parsed {
  int result = -1;
  std::string morph;
  std::string buffer;
};

Parsed Parse(std::string_view segmented) {
  Parsed p;
  p.morph = testing::MorphText(segmented);
  p.result = ParseMorphemeText(p.morph, p.buffer);
  return p;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The value tags the transfer reads with TagValue.
bool HasValueTag(const std::string& line, std::size_t& at) {
  for (const char* prefix : {"<WA", "<TO", "<DE", "<KR", "<GA", "<YR", "<WO", "<NI", "<NO", "<HE", "<MADE"}) {
    at = line.find(prefix);
    if (at != std::string::npos) return true;
  }
  return false;
}

// The contract of the parse buffer: size, line lengths, sentence count, one root per sentence,
// every other phrase modifying a later one, value tags last, node counts.
void ExpectWellFormed(const std::string& buffer) {
  ASSERT_LT(buffer.size(), static_cast<std::size_t>(kParseBufferBytes));
  int sentences = 0, roots = 0, phrases = 0, words = 0, phrase_index = 0;
  for (const std::string& line : Lines(buffer)) {
    SCOPED_TRACE(line);
    ASSERT_LE(line.size(), kMaxParseLineBytes);
    ASSERT_EQ(line.back(), '\n');
    if (line[0] == '*') {
      int governor = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "* %d", &governor), 1);
      if (governor == -1) {
        ++roots;
      } else {
        EXPECT_GT(governor, phrase_index);
      }
      ++phrase_index;
      ++phrases;
      std::size_t at = 0;
      if (HasValueTag(line, at)) {
        EXPECT_EQ(line.find('<', at + 1), std::string::npos) << "value tag not last";
        EXPECT_EQ(line.find('>', at), line.size() - 2) << "value tag not last";
      }
    } else if (line[0] == '!') {
      EXPECT_GT(phrases, 0) << "a word before any phrase";
      ++words;
    } else if (line[0] == 'E') {
      ++sentences;
      EXPECT_EQ(roots, 1);
      EXPECT_LT(words + 2 * phrases - 1, kMaxNodes);
      roots = phrases = words = phrase_index = 0;
    }
  }
  EXPECT_LE(sentences, kMaxSentences);
  EXPECT_EQ(roots + phrases + words, 0) << "the last sentence has no end line";
}

// A folder with MORPH.TMP and CHNGEN.TMP for the transfer.
class TransferFiles {
 public:
  explicit TransferFiles(const std::string& morph) {
    folder_ = std::filesystem::temp_directory_path() / ("karavel-morvandel-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(counter_++));
    std::filesystem::create_directories(folder_);
    std::ofstream(morph_path(), std::ios::binary) << morph;
  }
  ~TransferFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path morph_path() const { return folder_ / "MORPH.TMP"; }
  std::filesystem::path chngen_path() const { return folder_ / "CHNGEN.TMP"; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
};

// Reads every sentence of the buffer with the transfer's intake; the relation lists per sentence.
std::vector<std::vector<std::string>> ReadThroughIntake(const Parsed& p) {
  TransferFiles files(p.morph);
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "rb");
  EXPECT_NE(morph, nullptr);
  transfer::ParseBuffer buffer(p.buffer);
  std::vector<std::vector<std::string>> relations;
  auto s = std::make_unique<transfer::JcSentence>();
  for (int n = 0; n < kMaxSentences + 1; ++n) {
    std::memset(static_cast<void*>(s.get()), 0, sizeof(transfer::JcSentence));
    int result = transfer::LoadParsedSentence(*s, buffer, morph);
    if (result != transfer::kBufferEnd) {
      EXPECT_EQ(result, transfer::kSentenceRead);
      relations.push_back(transfer::testing::Relations(*s));
    }
    transfer::FreeSentenceLists(*s);
    if (result == transfer::kBufferEnd) break;
  }
  std::fclose(morph);
  return relations;
}

int PhraseCount(const std::string& buffer) {
  int n = 0;
  for (const std::string& line : Lines(buffer)) n += line[0] == '*';
  return n;
}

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
  TransferFiles files(p.morph);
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
      {"私 に 見せて:見せる ください:くださる 。", 0, "D13", "NI5"},               // receiver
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

struct CorpusLine {
  std::string sentence;
  std::string segmented;
};

std::vector<CorpusLine> Corpus() {
  std::ifstream in(std::filesystem::path(testing::SourceFolder()) / "engine" / "morvandel" / "corpus" / "travel.tsv");
  std::vector<CorpusLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return lines;
}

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
    TransferFiles files(p.morph);
    EXPECT_EQ(transfer::RunJcTransfer(0, files.morph_path(), p.buffer, files.chngen_path()), transfer::kTransferDone);
    EXPECT_FALSE(transfer::ReadChineseOutput(files.chngen_path()).empty());
  }
}

}  // namespace
}  // namespace karavel::morvandel
