// Golden morpheme files: sentences over the demo dictionary and the MORPH.TMP the analyser writes
// for each, its texts shown in UTF-8. Set KARAVEL_UPDATE_GOLDEN=1 to rewrite the files from the
// analyser's output (then read every changed line before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "demo_analyser.h"

namespace karavel::testing {
namespace {

struct GoldenCase {
  std::string input;     // UTF-8, before normalisation
  std::string expected;  // readable MORPH.TMP lines
};

struct GoldenFile {
  std::vector<std::string> header;  // comment lines before the first case
  std::vector<GoldenCase> cases;
};

GoldenFile ReadGolden(const std::filesystem::path& path) {
  GoldenFile file;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("> ")) {
      file.cases.push_back({line.substr(2), ""});
    } else if (file.cases.empty()) {
      file.header.push_back(line);
    } else if (!line.empty()) {
      file.cases.back().expected += line + "\n";
    }
  }
  return file;
}

void WriteGolden(const std::filesystem::path& path, const GoldenFile& file) {
  std::ofstream out(path);
  for (const std::string& line : file.header) out << line << "\n";
  for (const GoldenCase& c : file.cases) out << "> " << c.input << "\n" << c.expected << "\n";
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, MorphemeFileMatches) {
  static DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready());
  std::filesystem::path path = std::filesystem::path("tests/golden") / (GetParam() + ".txt");
  GoldenFile file = ReadGolden(path);
  ASSERT_FALSE(file.cases.empty()) << path;
  bool update = std::getenv("KARAVEL_UPDATE_GOLDEN") != nullptr;
  for (GoldenCase& c : file.cases) {
    std::string actual = analyser.Readable(analyser.Morph(c.input));
    if (update) {
      c.expected = actual;
    } else {
      EXPECT_EQ(actual, c.expected) << "input: " << c.input;
    }
  }
  if (update) WriteGolden(path, file);
}

INSTANTIATE_TEST_SUITE_P(Sentences, Golden,
                         ::testing::Values("known_words", "conjugation", "unknown_words", "numerals",
                                           "compounds", "punctuation"));

}  // namespace
}  // namespace karavel::testing
