#pragma once
// Checks shared by the parser's tests: the parse-buffer contract, the transfer's intake over a
// parse, and the travel corpus.
#include <string>
#include <string_view>
#include <vector>

namespace karavel::morvandel::testing {

struct Parsed {
  int result = -1;
  std::string morph;
  std::string buffer;
};
// Parses segmented text (fixture.h).
Parsed Parse(std::string_view segmented);

std::vector<std::string> Lines(const std::string& text);

// The contract of the parse buffer: size, line lengths, sentence count, one root per sentence,
// every other phrase modifying a later one, value tags last, node counts.
void ExpectWellFormed(const std::string& buffer);

// Reads every sentence of the buffer with the transfer's intake; the relation lists per sentence.
std::vector<std::vector<std::string>> ReadThroughIntake(const Parsed& p);
// Runs the transfer driver over the parse; true when it ran and wrote some Chinese.
bool TransferWritesChinese(const Parsed& p);
// The Chinese the transfer driver writes for the parse, in UTF-8; empty when it failed.
std::string TransferredChinese(const Parsed& p);

int PhraseCount(const std::string& buffer);

struct CorpusLine {
  std::string sentence;
  std::string segmented;
  std::string chinese;  // the expected translation; empty where none is given
};
// corpus/travel.tsv
std::vector<CorpusLine> Corpus();

}  // namespace karavel::morvandel::testing
