#include "karavel/transfer/generation.h"

#include <gtest/gtest.h>

#include <string>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/ordering.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::Qx;

// One phrase of one word (word 1, phrase 2) with the given Chinese.
std::string OneWord(const std::string& chinese, const std::string& codes = "2.1.5.2") {
  return "* -1D <係:文末>\n  見る = " + codes + " " + chinese + "\nE\n";
}

std::string Generate(JcSentence& s) {
  LinearizeFromRoot(s);
  GenerateSentence(s);
  return std::string(Text(s.output));
}

TEST(GenerationTest, AmpersandIsStrippedExceptForSymbols) {
  LoadedSentence verb(OneWord("&去"));
  EXPECT_EQ(Generate(*verb), Qx("去"));
  LoadedSentence symbol(OneWord("&", "1.5"));
  EXPECT_EQ(Generate(*symbol), "&");
}

TEST(GenerationTest, VerbTranslationsSplitAtTheEllipsis) {
  LoadedSentence a(OneWord("看…见 VTA"));
  EXPECT_EQ(Generate(*a), Qx("见"));
  LoadedSentence b(OneWord("看…见 VTB"));
  EXPECT_EQ(Generate(*b), Qx("看见"));
  EXPECT_EQ(Text(b->nodes[1].translations->class_code), "V1/N");
  LoadedSentence zhe(OneWord("看…见 VTB"));
  SetText(zhe->nodes[1].text_a, zh::kZhe);
  EXPECT_EQ(Generate(*zhe), Qx("看着见"));
}

TEST(GenerationTest, PlaceholderTranslationIsPassedOver) {
  LoadedSentence s("* -1D <係:文末>\n  見る = 2.1.5.2 ★★★ V1\n  D 看 V1\nE\n");
  EXPECT_EQ(Generate(*s), Qx("看"));  // the first translation that is not the placeholder
}

TEST(GenerationTest, MainTextReplacesTheTranslation) {
  LoadedSentence s(OneWord("看"));
  SetText(s->nodes[1].main_text, "?");
  EXPECT_EQ(Generate(*s), zh::kQuestionMark);
  LoadedSentence comma(OneWord("看"));
  SetText(comma->nodes[1].main_text, zh::kComma);
  EXPECT_EQ(Generate(*comma), zh::kIdeographicComma);
}

TEST(GenerationTest, SlotsComeInTheirOrderAroundTheWord) {
  LoadedSentence s(OneWord("看"));
  for (int k = 1; k <= kInsertionSlots; ++k) Slot(s->nodes[1], k).Set(std::string(1, static_cast<char>('a' + k - 1)));
  SetText(s->nodes[1].text_a, "A");
  SetText(s->nodes[1].text_c, "C");  // a leaf's text C is not emitted
  SetText(s->nodes[1].text_e, "E");
  // Slots 1 2 3 7 15 16 17 8 6 9 10 11 5 12 13 14 4.
  EXPECT_EQ(Generate(*s), "abcgopqhfijkelmnd" + Qx("看") + "AE");
}

TEST(GenerationTest, FlagsAndModesAddTheirTexts) {
  LoadedSentence s(OneWord("看"));
  s->nodes[1].flags = 2 | 4;
  s->nodes[1].mark2 = 'B';
  EXPECT_EQ(Generate(*s), std::string(zh::kFlagPassive) + std::string(zh::kAspectInProgress) +
                              std::string(zh::kFlagExperienced) + Qx("看"));
}

TEST(GenerationTest, CompletedModesAddTheFirstAspectText) {
  for (auto mode : {&TransferRecord::mark1, &TransferRecord::mark2}) {
    LoadedSentence s(OneWord("看"));
    s->nodes[1].*mode = mode == &TransferRecord::mark1 ? 'B' : 'C';
    EXPECT_EQ(Generate(*s), Qx("看了"));
  }
}

TEST(GenerationTest, ARuleTextWithAlternativesShowsItsFirst) {
  LoadedSentence s(OneWord("看"));
  Slot(s->nodes[1], 6).Set(std::string(zh::kCaseC10C2));
  SetText(s->nodes[1].text_a, zh::kCaseC8C9);
  EXPECT_EQ(Generate(*s), Qx("往看上"));
  LoadedSentence plain(OneWord("看"));
  Slot(plain->nodes[1], 6).Set("(");  // a lone bracket is no alternative
  EXPECT_EQ(Generate(*plain), "(" + Qx("看"));
}

TEST(GenerationTest, PendingBracketTextsFlushBeforeTheirWords) {
  LoadedSentence s(OneWord("看"));
  s->pending[0] = PendingText{1, 1, {}};
  SetText(s->pending[0].text, Qx("「"));
  EXPECT_EQ(Generate(*s), Qx("「看"));
  EXPECT_EQ(s->pending[0].start, 0);
}

// Two phrases: word 1 (phrase 3) and word 2 (phrase 4), the first placed before the second.
class ClauseTextTest : public ::testing::Test {
 protected:
  std::string Run(const std::string& text_d_of_first, const std::string& text_b_of_first = "") {
    LoadedSentence s("* 1D <係:無格>\n  駅 = 6.1 车站 N\n* -1D <係:文末>\n  行く = 2.1.5.2 去 V1\nE\n");
    AddAgenda(*s, 4, 3, "ADV");
    SetText(s->nodes[3].text_b, text_b_of_first);
    SetText(s->nodes[3].text_d, text_d_of_first);
    return Generate(*s);
  }
};

TEST_F(ClauseTextTest, PunctuationMerges) {
  const std::string comma(zh::kComma), stop(zh::kFullStop);
  EXPECT_EQ(Run(comma), Qx("车站，去"));
  EXPECT_EQ(Run(comma + comma + stop), Qx("车站。去"));
  EXPECT_EQ(Run(Qx("的") + comma), Qx("车站的，去"));
}

// A clause moved before the final particle leaves no comma in front of it (等到雨停吗, not 等到雨停，吗);
// a comma before any other word stays.
TEST_F(ClauseTextTest, NoCommaStandsBeforeAFinalParticle) {
  const std::string comma(zh::kComma);
  EXPECT_EQ(Run(comma + Qx("吗")), Qx("车站吗去"));
  EXPECT_EQ(Run(comma + Qx("吧")), Qx("车站吧去"));
  EXPECT_EQ(Run(comma + Qx("呢")), Qx("车站呢去"));
  EXPECT_EQ(Run(comma + Qx("可以")), Qx("车站，可以去"));
  EXPECT_EQ(Run(comma, Qx("吗")), Qx("车站吗，去"));
}

// The けど-text (an ASCII comma and 但是) closes its clause with the Chinese comma before 但是, in
// place of the comma of 、 after it: never an ASCII comma, never a second comma after 但是.
TEST_F(ClauseTextTest, AJoiningWordAfterACommaTakesThePhrasesComma) {
  const std::string comma(zh::kComma), kedo(zh::kKedo);
  EXPECT_EQ(kedo.front(), ',');
  EXPECT_EQ(Run(comma, kedo), Qx("车站，但是去"));
  EXPECT_EQ(Run("", kedo), Qx("车站，但是去"));
  EXPECT_EQ(Run(comma, Qx("吧")), Qx("车站吧，去"));
}

TEST(GenerationTest, CommaAfterACommaAndStopAfterACommaMerge) {
  LoadedSentence s(OneWord("，", "1.2"));
  SetText(s->nodes[2].text_d, zh::kFullStop);
  EXPECT_EQ(Generate(*s), zh::kFullStop);  // the stop replaces the comma
  LoadedSentence twice(OneWord("，", "1.2"));
  SetText(twice->nodes[2].text_d, zh::kComma);
  EXPECT_EQ(Generate(*twice), zh::kComma);
}

TEST(GenerationTest, CommaStartsTheOutputOnlyAfterASentenceInitialComma) {
  LoadedSentence plain(OneWord("", "6.1"));
  SetText(plain->nodes[2].text_d, zh::kComma);
  EXPECT_EQ(Generate(*plain), "");
  LoadedSentence initial("* -1D <係:文末>\n  、 = 1.2\nE\n");
  SetText(initial->nodes[2].text_d, zh::kComma);
  EXPECT_EQ(Generate(*initial), zh::kComma);
}

TEST(GenerationTest, TemporalClassAddsDe) {
  LoadedSentence s(OneWord("明天", "6.10"));
  s->nodes[2].class_letter = 't';
  EXPECT_EQ(Generate(*s), Qx("明天的"));
  LoadedSentence ends_in_de(OneWord("我的", "6.1"));
  ends_in_de->nodes[2].class_letter = 't';
  EXPECT_EQ(Generate(*ends_in_de), Qx("我的"));
}

TEST(GenerationTest, ChecksAtTheOutputEndRespectCharacters) {
  // 翅 ends with the byte 0x81; with "C" after it the last two bytes read as a comma.
  std::string text = Qx("翅C");
  ASSERT_EQ(text.substr(1), std::string(zh::kComma).substr(0, 1) + "C");
  LoadedSentence s(OneWord("翅C", "6.1"));
  SetText(s->nodes[2].text_d, zh::kFullStop);
  EXPECT_EQ(Generate(*s), text + std::string(zh::kFullStop));
  EXPECT_EQ(FindByteInText(Qx("看") + "/x", '/'), 2u);
  EXPECT_EQ(FindByteInText(text, '\x43'), 2u);
}

TEST(GenerationTest, OutputNeverPassesItsField) {
  LoadedSentence s(OneWord("看"));
  for (int k = 1; k <= kInsertionSlots; ++k) Slot(s->nodes[1], k).Set(Qx("很长很长很长很长很长很长很长很长很长很长很长很长"));
  SetText(s->nodes[1].text_a, Qx("很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长"));
  for (int i = 0; i < 3; ++i) {
    LinearizeFromRoot(*s);
    GenerateSentence(*s);
  }
  EXPECT_LE(Text(s->output).size(), 1023u);
  EXPECT_EQ(Text(s->output).size() % 2, 0u);
}

}  // namespace
}  // namespace karavel::transfer
