#include "karavel/engine/normaliser.h"

#include <gtest/gtest.h>

#include <vector>

#include "karavel/platform/codepage.h"

namespace karavel::engine {
namespace {

// Cases are written in UTF-8 and run as Shift-JIS.
std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }
std::string Utf8(std::string_view sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

struct Case {
  const char* in;
  const char* out;
};

using Step = std::string (Normaliser::*)(std::string_view) const;

void ExpectAll(Step step, const std::vector<Case>& cases) {
  Normaliser n;
  for (const auto& c : cases) EXPECT_EQ(Utf8((n.*step)(Sjis(c.in))), c.out) << c.in;
}

TEST(Normaliser, CollapseSpaces) {
  ExpectAll(&Normaliser::CollapseSpaces, {
      {"hello  world", "hello world"},   // a run shrinks to its first space
      {"東京 大阪", "東京大阪"},          // no Latin letter beside it
      {"東京 Tokyo", "東京 Tokyo"},
      {"Tokyo 東京", "Tokyo 東京"},
      {"ＪＲ　線", "ＪＲ　線"},          // full-width letters count as Latin
      {"abc ", "abc"},                   // at the end
      {"a 　b", "a b"},                  // a full-width space after a one-byte space
      {"a　 b", "a　b"},
      {"東京\t大阪", "東京大阪"},        // control characters count as spaces
      {"hello\t\nworld", "hello world"},
  });
}

TEST(Normaliser, FixKatakanaLookalikes) {
  ExpectAll(&Normaliser::FixKatakanaLookalikes, {
      {"カ一ド", "カード"},
      {"漢一字", "漢一字"},
      // Every code of both look-alike ranges, and the codes just outside them.
      {"ひヘひ", "ひへひ"},
      {"ひベひ", "ひべひ"},
      {"ひペひ", "ひぺひ"},
      {"カへカ", "カヘカ"},
      {"カべカ", "カベカ"},
      {"カぺカ", "カペカ"},
      {"カぷカ", "カぷカ"},
      {"カほカ", "カほカ"},
      {"ひプひ", "ひプひ"},
      {"ひホひ", "ひホひ"},
      {"カ力ド", "カカド"},
      {"漢カ字", "漢カ字"},              // plain katakana are no look-alikes
      {"一ド", "一ド"},                  // at the ends of the text
      {"カ一", "カ一"},
      {"カ一一ド", "カ一一ド"},          // next to another look-alike
      {"ab｡", "ａｂ。"},                 // ASCII and half-width punctuation widen on the way
  });
}

TEST(Normaliser, WidenText) {
  ExpectAll(&Normaliser::WidenText, {
      {"ｶﾞ", "ガ"},
      {"ﾊﾟ", "パ"},
      {"ｳﾞ", "ヴ"},
      {"ｱﾞ", "ア゛"},                   // ア takes no voiced mark
      {"ﾟ", "゜"},
      {"ｿﾞｰﾝ", "ゾーン"},
      {"ｶ", "カ"},
      {"abc", "ａｂｃ"},
      {"｡｢｣､･", "。「」、・"},
      {"\"'\\`~-", "”’￥‘～－"},
      {"a\tb\r", "ａｂ"},               // no TAB or other control character gets through
      {"漢字", "漢字"},
  });
}

TEST(Normaliser, NarrowTextIsTheInverseOfTheAsciiWidening) {
  ExpectAll(&Normaliser::NarrowText, {
      {"ａｂｃ", "abc"},
      {"　", " "},
      {"￥～－", "\\~-"},
      {"カード", "カード"},
  });
  Normaliser n;
  std::string ascii;
  for (int c = 0x20; c <= 0x7E; ++c) ascii.push_back(static_cast<char>(c));
  EXPECT_EQ(n.NarrowText(n.WidenText(ascii)), ascii);
}

TEST(Normaliser, LeadBytesWithoutTrailAreDropped) {
  Normaliser n;
  EXPECT_EQ(n.WidenText(std::string("\x41\x82", 2)), Sjis("Ａ"));
  EXPECT_EQ(n.CollapseSpaces(std::string("\x82\x09\x41", 3)), " A");
  EXPECT_EQ(n.NarrowText(std::string("\x82\x60\x00\x82\x61", 5)), "A");  // NUL ends the text
  EXPECT_EQ(n.FixKatakanaLookalikes(std::string("\x83\x4A\x88", 3)), Sjis("カ"));
}

TEST(Normaliser, CharacterHelpers) {
  Normaliser n;
  std::string out;
  EXPECT_EQ(n.WidenAsciiChar('A', out), 2);
  EXPECT_EQ(n.WidenAsciiChar(0xA0, out), 1);
  EXPECT_EQ(out, Sjis("Ａ") + "\xA0");  // 0xA0 is copied as it is
  out.clear();
  EXPECT_TRUE(n.WidenKatakanaPair(0xCA, 0xDF, out));   // ﾊﾟ
  EXPECT_FALSE(n.WidenKatakanaPair(0xB1, 0xDE, out));  // ｱﾞ
  EXPECT_EQ(Utf8(out), "パア");
  EXPECT_EQ(n.NarrowChar(0x8260), 'A');
  EXPECT_FALSE(n.NarrowChar(0x8341));
  EXPECT_TRUE(Normaliser::IsPlainKatakana(0x8340));
  EXPECT_FALSE(Normaliser::IsPlainKatakana(0x8377));
  EXPECT_EQ(Normaliser::LookalikeForms(0x97CD)->first, 0x834A);
  EXPECT_FALSE(Normaliser::LookalikeForms(0x834A));
}

TEST(Normaliser, PipelineOfTheThreeSteps) {
  Normaliser n;
  auto normalise = [&](std::string_view utf8) {
    return Utf8(n.WidenText(n.FixKatakanaLookalikes(n.CollapseSpaces(Sjis(utf8)))));
  };
  EXPECT_EQ(normalise("カ一ド  で ﾊﾞｽ に乗る"), "カードでバスに乗る");
  EXPECT_EQ(normalise("New  York\tへ 行く"), "Ｎｅｗ　Ｙｏｒｋ　へ行く");
}

}  // namespace
}  // namespace karavel::engine
