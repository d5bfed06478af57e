/*
 * Checks which words the lexicon and dictionary writers accept, mainly by handing them words they
 * must refuse. Readings are first turned into codes by ReadingCode, then placed beside the GB
 * characters in a source that goes to the writer. A table of faulty words is matched by a test of
 * nearby values that must pass, so a limit cannot be tightened or loosened unnoticed. The first
 * test is separate and covers variable substitution in manifests.
 */
#include <gtest/gtest.h>

#include "karavel/speechres/chinese_lexicon_writer.h"

namespace karavel::speechres {
namespace {

// Two GB bytes in one number with the lead byte in the high half, so 0xBCD7 stands for the bytes
// BC D7.
constexpr GbChar kJia = 0xBCD7, kYi = 0xD2D2, kBing = 0xB1FB;  // 甲 乙 丙

TEST(ChineseLexiconWriter, ManifestVariablesNameBuildPaths) {
  const Bytes out = BuildContainer("entry {7B175112-C9D7-4F0B-9296-5E7454FED00D} text \"${A}/${A}\"\n", ".", {{"A", "xy"}});
  // The entry's data starts at 40, after a 16-byte header and one 24-byte directory entry. Its
  // five bytes are padded to eight, so they run from end - 8 to end - 3.
  EXPECT_EQ(std::string(out.end() - 8, out.end() - 3), "xy/xy");
  // No variables are passed here: an unknown name is an error and does not expand to nothing.
  EXPECT_THROW(BuildContainer("entry {7B175112-C9D7-4F0B-9296-5E7454FED00D} text \"${B}\"\n", "."), ManifestError);
}

TEST(ChineseLexiconWriter, RefusesWordsItCannotStore) {
  const std::uint16_t jia3 = ReadingCode("Jia3"), yi3 = ReadingCode("Yi3"), bing3 = ReadingCode("Bing3");
  const struct {
    const char* what;
    // The initialisers run: characters, readings, weight, category letters, shape, class letters,
    // class values, split mark.
    LexiconWord word;
  } rows[] = {
      {"three-character weight not a multiple of 4", {{kJia, kYi, kBing}, {jia3, yi3, bing3}, 5, "", 0}},
      {"three-character weight above 252", {{kJia, kYi, kBing}, {jia3, yi3, bing3}, 256, "", 0}},
      {"two-character weight above 255", {{kJia, kYi}, {jia3, yi3}, 256, "", 0}},
      {"a shape two characters cannot have", {{kJia, kYi}, {jia3, yi3}, 0, "", 0x13}},
      {"a four-character shape 3 + 1", {{kJia, kYi, kBing, kJia}, {jia3, yi3, bing3, jia3}, 0, "", 0x34}},
      {"five characters", {{kJia, kYi, kBing, kJia, kYi}, {jia3, yi3, bing3, jia3, yi3}, 0, "", 0}},
      {"a reading missing", {{kJia, kYi}, {jia3}, 0, "", 0}},
      {"not a hanzi", {{0x4141, kYi}, {jia3, yi3}, 0, "", 0}},
      {"nine category letters", {{kJia, kYi}, {jia3, yi3}, 0, "nvadqpmst", 0}},
      // Class values alternate between 7 bits shifted left once and 8 bits.
      {"an odd first class value", {{kJia, kYi}, {jia3, yi3}, 0, "", 0, "ab", {3, 4}}},
      {"an odd third class value", {{kJia}, {jia3}, 0, "", 0, "abc", {2, 5, 7}}},
      {"an odd first value of a longer word", {{kJia, kYi, kBing}, {jia3, yi3, bing3}, 0, "", 0, "a", {179}}},
      {"an odd second value of a longer word", {{kJia, kYi, kBing}, {jia3, yi3, bing3}, 0, "", 0, "ab", {178, 3}}},
      {"ten class letters", {{kJia, kYi}, {jia3, yi3}, 0, "", 0, "abcdefghij", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}}},
      {"a value missing", {{kJia, kYi}, {jia3, yi3}, 0, "", 0, "ab", {2}}},
      {"a split mark on one character", {{kJia}, {jia3}, 0, "", 0, "", {}, true}},
  };
  // A fresh source for each row keeps one word's fault from being hidden by another's.
  for (const auto& row : rows) {
    LexiconSource source;
    source.words = {row.word};
    EXPECT_THROW(WriteChineseLexicon(source), ManifestError) << row.what;
  }
  LexiconSource twice;
  // The weights differ, 0 and 1, yet the pair still counts as a duplicate.
  twice.words = {{{kJia, kYi}, {jia3, yi3}, 0, "", 0}, {{kJia, kYi}, {jia3, yi3}, 1, "", 0}};
  EXPECT_THROW(WriteChineseLexicon(twice), ManifestError);
  // The first has a tone digit but no valid syllable, the second a syllable but no tone digit.
  EXPECT_THROW(ReadingCode("Xq1"), ManifestError);
  EXPECT_THROW(ReadingCode("Ma"), ManifestError);
  EXPECT_EQ(ReadingCode("Ma0") & 0x0F, 5);  // the neutral tone is stored as 5
}

// Counterpart to the odd values refused above: a two-character word may have an odd second value,
// as 255 here, and a longer word an odd third one, as 33. The split mark is accepted on three
// characters.
TEST(ChineseLexiconWriter, StoresTheOddValuesItCan) {
  const std::uint16_t jia3 = ReadingCode("Jia3"), yi3 = ReadingCode("Yi3"), bing3 = ReadingCode("Bing3");
  LexiconSource source;
  source.words = {{{kJia, kYi}, {jia3, yi3}, 0, "", 0, "ab", {2, 255}},
                  {{kJia, kYi, kBing}, {jia3, yi3, bing3}, 0, "", 0, "abc", {178, 4, 33}, true}};
  EXPECT_NO_THROW(WriteChineseLexicon(source));
}

TEST(ChineseLexiconWriter, RefusesDictionaryWordsItCannotStore) {
  const std::uint16_t jia3 = ReadingCode("Jia3");
  // The third list gives sub-word lengths, which must add up to the character count: {1} covers
  // one character of two. {5} does add up and is refused for its size. In the last case the splits
  // {2} and {1, 1} differ, but the word is the same.
  const std::vector<std::vector<DictionaryWord>> bad = {
      {{{kJia}, {jia3}, {1}, 6}},                           // one character
      {{{kJia, kYi}, {jia3, 0}, {1}, 6}},                   // sub-words short of the word
      {{{kJia, kYi, kBing, kJia, kYi}, {0, 0, 0, 0, 0}, {5}, 6}},  // a sub-word of 5
      {{{kJia, kYi}, {jia3, 0}, {2}, 6}, {{kJia, kYi}, {jia3, 0}, {1, 1}, 6}},  // twice
  };
  for (const auto& words : bad) EXPECT_THROW(WriteWordDictionary(words), ManifestError);
}

}  // namespace
}  // namespace karavel::speechres
