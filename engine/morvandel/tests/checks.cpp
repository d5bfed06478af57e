/*
 * Turns segmented text or corpus lines into parses and checks them at three depths. A Parsed keeps
 * the morpheme text beside the parse buffer because the later steps read both. ExpectWellFormed
 * inspects the buffer's lines alone, ReadThroughIntake loads it sentence by sentence with the
 * transfer's reader, and TransferredChinese runs the whole driver and converts its output to
 * UTF-8. The last two put the parse into files first, since the transfer takes the morpheme text
 * from disk.
 */
#include "checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fixture.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::morvandel::testing {

Parsed Parse(std::string_view segmented) {
  Parsed p;
  p.morph = MorphText(segmented);
  p.result = ParseMorphemeText(p.morph, p.buffer);
  return p;
}

// Each piece keeps its newline, so "a\nb" gives "a\n" and "b", and a missing final newline stays
// visible to the caller. No piece is empty, which lets callers read line[0] and back() unchecked.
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
static bool HasValueTag(const std::string& line, std::size_t& at) {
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
        // Phrases count from 0 within their sentence, and phrase_index is still this phrase's own
        // number here. Phrase 0 may modify 1 but not itself, so the links cannot form a loop.
        EXPECT_GT(governor, phrase_index);
      }
      ++phrase_index;
      ++phrases;
      std::size_t at = 0;
      if (HasValueTag(line, at)) {
        EXPECT_EQ(line.find('<', at + 1), std::string::npos) << "value tag not last";
        // The tag's bracket must stand right before the newline: in "* 2 <NI3>\n", ten characters
        // long, it is at index 8.
        EXPECT_EQ(line.find('>', at), line.size() - 2) << "value tag not last";
      }
    } else if (line[0] == '!') {
      EXPECT_GT(phrases, 0) << "a word before any phrase";
      ++words;
    } else if (line[0] == 'E') {
      ++sentences;
      EXPECT_EQ(roots, 1);
      // Three phrases with five words come to 5 + 6 - 1 = 10 nodes.
      EXPECT_LT(words + 2 * phrases - 1, kMaxNodes);
      // Phrase numbers and the root count start again with each sentence. Anything left in these
      // counters after the loop therefore belongs to a sentence without its E line.
      roots = phrases = words = phrase_index = 0;
    }
  }
  EXPECT_LE(sentences, kMaxSentences);
  EXPECT_EQ(roots + phrases + words, 0) << "the last sentence has no end line";
}

bool TransferWritesChinese(const Parsed& p) { return !TransferredChinese(p).empty(); }

std::string TransferredChinese(const Parsed& p) {
  // Loaded on the first call and shared by all later ones, as the corpus tests come here once per
  // sentence.
  static const engine::GbUnicodeTables gb = [] {
    engine::GbUnicodeTables t;
    engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", t);
    return t;
  }();
  transfer::testing::ParseFiles files({p.morph, p.buffer});
  if (transfer::RunJcTransfer(0, files.morph_path(), p.buffer, files.chngen_path()) != transfer::kTransferDone) return "";
  return engine::QxToUtf8(gb, transfer::ReadChineseOutput(files.chngen_path()));
}

// Reads every sentence of the buffer with the transfer's intake; the relation lists per sentence.
std::vector<std::vector<std::string>> ReadThroughIntake(const Parsed& p) {
  transfer::testing::ParseFiles files({p.morph, p.buffer});
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "rb");
  EXPECT_NE(morph, nullptr);
  transfer::ParseBuffer buffer(p.buffer);
  std::vector<std::vector<std::string>> relations;
  auto s = std::make_unique<transfer::JcSentence>();
  // One pass more than the sentence limit, so that a full buffer can still report its end.
  for (int n = 0; n < kMaxSentences + 1; ++n) {
    // The same sentence object serves every pass, so nothing of the previous sentence may remain
    // in it.
    std::memset(static_cast<void*>(s.get()), 0, sizeof(transfer::JcSentence));
    int result = transfer::LoadParsedSentence(*s, buffer, morph);
    if (result != transfer::kBufferEnd) {
      EXPECT_EQ(result, transfer::kSentenceRead);
      // Must come before FreeSentenceLists, while the sentence still holds its lists.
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


std::vector<CorpusLine> Corpus() {
  std::ifstream in(std::filesystem::path(SourceFolder()) / "engine" / "morvandel" / "corpus" / "travel.tsv");
  std::vector<CorpusLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string rest = line.substr(tab + 1);
    std::size_t second = rest.find('\t');
    // Without a second tab the Chinese is empty and the substr below takes all of the rest as the
    // segmented text.
    std::string chinese = second == std::string::npos ? std::string() : rest.substr(second + 1);
    lines.push_back({line.substr(0, tab), rest.substr(0, second), chinese});
  }
  return lines;
}


}  // namespace karavel::morvandel::testing
