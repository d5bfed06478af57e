// Reading MORPH.TMP: good files give their words and offsets; empty, damaged or huge files give
// their error result and no words.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "checks.h"

#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/codepage.h"

namespace karavel::morvandel {
namespace {

std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }

TEST(MorvandelMorphFile, WordsKeepTheOffsetsOfTheirFirstLines) {
  // 駅 with a further translation on a "D" line, then に; CR LF line ends as text mode may write.
  std::string first = "\t" + Sjis("駅") + "\t" + Sjis("駅") + "\t06010000\tQX\tN\t1\t14700\r\n";
  // The D line adds a translation to 駅 instead of starting a word, so two words come from three
  // lines.
  std::string further = "D\t" + Sjis("駅") + "\t" + Sjis("駅") + "\t06010000\tQY\tN\t\t\r\n";
  std::string second = "\t" + Sjis("に") + "\t" + Sjis("に") + "\t09010000\t&\tE\t\t\r\n";
  std::vector<Morpheme> words;
  ASSERT_EQ(ReadMorphemes(first + further + second + "E\r\n", words), kParseOk);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].offset, 0u);
  EXPECT_EQ(words[0].surface, u"駅");
  EXPECT_EQ(words[0].group, 6);
  EXPECT_EQ(words[0].position, 1);
  EXPECT_EQ(words[0].code, "1");
  EXPECT_EQ(words[0].semantic, "14700");
  // Offsets count raw bytes, the D line and each CR included, because they are positions in the
  // text as it stands.
  EXPECT_EQ(words[1].offset, first.size() + further.size());
  EXPECT_EQ(words[1].surface, u"に");
  EXPECT_EQ(words[1].group, 9);
}

// Each text goes through both ReadMorphemes and ParseMorphemeText, which must agree on the error;
// the buffer starts as junk so that finding it empty shows the failed parse cleared it.
TEST(MorvandelMorphFile, BadFilesGiveTheirErrorAndNoWords) {
  const std::string word = "\t" + Sjis("水") + "\t" + Sjis("水") + "\t06010000\tQX\tN\t\t\n";
  struct Case {
    const char* name;
    std::string text;
    int expected;
  };
  // Apart from the empty text, the one without an end line and the oversized one, the cases end
  // with a proper E line, so that only the named defect can cause the error. The codes 0601x000
  // have the full eight characters, so a length check alone would let them through. The NUL goes
  // in at byte 3, after the TAB and the two bytes of 水.
  const Case cases[] = {
      {"empty file", "", kMorphFileEmpty},
      {"no end line", word, kMorphFileDamaged},
      {"blank line", word + "\nE\n", kMorphFileDamaged},
      {"unknown line kind", word + "X\tjunk\nE\n", kMorphFileDamaged},
      {"further line without a word", "D\t" + Sjis("水") + "\t\nE\n", kMorphFileDamaged},
      {"codes not eight digits", "\t" + Sjis("水") + "\t" + Sjis("水") + "\t0601\tQX\nE\n", kMorphFileDamaged},
      {"codes with letters", "\t" + Sjis("水") + "\t" + Sjis("水") + "\t0601x000\nE\n", kMorphFileDamaged},
      {"too few fields", "\t" + Sjis("水") + "\nE\n", kMorphFileDamaged},
      {"empty surface", "\t\t" + Sjis("水") + "\t06010000\nE\n", kMorphFileDamaged},
      {"NUL inside", word.substr(0, 3) + std::string(1, '\0') + word.substr(3) + "E\n", kMorphFileDamaged},
      {"line too long", "\t" + std::string(600, 'a') + "\ta\t06010000\nE\n", kMorphFileDamaged},
      {"bigger than the parser takes", std::string(kMaxMorphFileBytes + 1, 'E'), kMorphFileTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Morpheme> words{Morpheme{}};
    EXPECT_EQ(ReadMorphemes(c.text, words), c.expected);
    std::string buffer = "junk";
    EXPECT_EQ(ParseMorphemeText(c.text, buffer), c.expected);
    EXPECT_TRUE(buffer.empty());
  }
}

TEST(MorvandelMorphFile, TooManyWordsAreRefused) {
  std::string word = "\t" + Sjis("水") + "\t" + Sjis("水") + "\t06010000\tQX\tN\t\t\n";
  // Each line is 23 bytes. The loop stops early enough that the text with its two-byte end line
  // stays below kMaxMorphFileBytes, so the refusal comes from the number of words and not from the
  // file size.
  std::string text;
  while (text.size() + word.size() < kMaxMorphFileBytes - 2) text += word;
  text += "E\n";
  std::vector<Morpheme> words;
  EXPECT_EQ(ReadMorphemes(text, words), kMorphFileTooLarge);
}

TEST(MorvandelMorphFile, EndLineAloneIsAnEmptyAnalysis) {
  std::vector<Morpheme> words;
  EXPECT_EQ(ReadMorphemes("E\n", words), kParseOk);
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(ReadMorphemes(testing::MorphText("水 を ください:くださる 。"), words), kParseOk);
  // The closing 。 counts as a word too: 水, を, ください and 。 make four.
  EXPECT_EQ(words.size(), 4u);
}

// Damage a good file at random places: every result is either a clean error with an empty buffer
// or a parse that keeps the format and that the transfer's intake reads.
TEST(MorvandelMorphFile, RandomlyDamagedFilesNeverBreakTheParse) {
  const std::string good = testing::MorphText("雨 が 降ったら:降る 、 タクシー で 空港 に 行き:行く ます 。");
  // The fixed seed makes each run damage the text in the same way, so the round number in the
  // trace is enough to find a failure again.
  std::mt19937 random(20261214);
  const char bytes[] = {'\t', '\n', 'D', 'E', '0', '9', '\x82', '\xA0', '\0', ' ', '\r'};
  for (int round = 0; round < 300; ++round) {
    std::string text = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = bytes[random() % sizeof bytes]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        default: text.insert(at, 1, bytes[random() % sizeof bytes]); break;
      }
      // The next change takes a remainder by text.size(), which must not be zero.
      if (text.empty()) text = "\t";
    }
    SCOPED_TRACE(round);
    testing::Parsed p{0, text, {}};
    p.result = ParseMorphemeText(text, p.buffer);
    if (p.result != kParseOk) {
      EXPECT_TRUE(p.buffer.empty());
      continue;
    }
    testing::ExpectWellFormed(p.buffer);
    // A good result may come with an empty buffer, as when only the E line is read; the intake
    // then has nothing to read.
    if (!p.buffer.empty()) testing::ReadThroughIntake(p);
  }
}

}  // namespace
}  // namespace karavel::morvandel
