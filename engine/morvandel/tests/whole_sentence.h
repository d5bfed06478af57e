#pragma once
// A sentence's whole way through the kit over the demo data, as the engine takes it: the
// analyser, our parser and the transfer with its expression rules. For the table tests of the
// layers a sentence passes through (dictionary data, rules, transfer).
#include <cstddef>
#include <string>
#include <string_view>

#include "demo_analyser.h"

namespace karavel::morvandel::testing {

class WholeSentence {
 public:
  WholeSentence();
  ~WholeSentence();
  bool ready() const { return analyser_.ready(); }
  // The Chinese (UTF-8) of a Japanese sentence; a text starting with "(" when a step failed.
  std::string Chinese(std::string_view japanese);

 private:
  karavel::testing::DemoAnalyser analyser_;
};

// Whether `chinese` is one of the wordings of `accepted`, separated by " | ".
bool IsAcceptedWording(std::string_view chinese, std::string_view accepted);

// A row of a table test: a sentence and the Chinese a speaker says (written by hand).
struct SentenceRow {
  const char* japanese;
  const char* chinese;
};

// Checks every row through `sentence`, naming each miss with the Chinese it got.
template <std::size_t N>
void ExpectEachAccepted(WholeSentence& sentence, const SentenceRow (&rows)[N]);

}  // namespace karavel::morvandel::testing

#include <gtest/gtest.h>

namespace karavel::morvandel::testing {

template <std::size_t N>
void ExpectEachAccepted(WholeSentence& sentence, const SentenceRow (&rows)[N]) {
  for (const SentenceRow& row : rows) {
    std::string chinese = sentence.Chinese(row.japanese);
    EXPECT_TRUE(IsAcceptedWording(chinese, row.chinese)) << row.japanese << ": " << chinese << ", expected "
                                                         << row.chinese;
  }
}

// The fixture of such a table test: one sentence path for the test's rows.
class SentenceTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sentence_.ready()); }
  template <std::size_t N>
  void ExpectEach(const SentenceRow (&rows)[N]) {
    ExpectEachAccepted(sentence_, rows);
  }
  WholeSentence sentence_;
};

}  // namespace karavel::morvandel::testing
