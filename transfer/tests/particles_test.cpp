/*
 * Runs the particle rule passes one at a time over tables of small parsed sentences, then runs the
 * whole transfer on four of them. A row gives a sentence, the expected state of some nodes and,
 * where needed, a setup step and the agenda items expected afterwards. The rules typically switch
 * a particle's word off and put its Chinese on a phrase. In an expectation, "s6:从@2" is 从 in slot
 * 6 linked to word 2, and an empty string is a node left on with no text added. Words are numbered
 * first and phrases after them, so an extra word shifts the phrase numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "phase_rows.h"

namespace karavel::transfer {
namespace {

using testing::Agenda;
using testing::LoadedSentence;
using testing::NodeDump;
using testing::OnePhrase;
using testing::Qx;
using testing::Row;
using testing::RunRows;
using testing::TwoPhrases;

// The first phrase has the number after the last word. The mark K keeps が and を switched on, while
// ? lets を go off as usual.
void MarkFirstPhrase(JcSentence& s, char mark) { SetMarkFirst(s, s.last_word + 1, mark); }

TEST(CaseParticleTest, Handlers) {
  auto to_phrase = [](const char* value) {
    // The sentence stays the same and only the relation value changes, so a different result for と
    // comes from TO1 to TO6 alone.
    return TwoPhrases(std::string("<係:ト格><") + value + ">", "  友達 = 6.1 朋友 N\n  と = 9.1\n");
  };
  const std::string ga = TwoPhrases("<係:ガ格><GA1>", "  私 = 6.1 我 N\n  が = 9.1\n");
  const std::string wo = TwoPhrases("<係:ヲ格><WO1>", "  本 = 6.1 书 N\n  を = 9.1\n", "読む = 2.1.7.2 读 V1 1");
  // In a two-phrase row with two words and a one-word predicate, 2 is the particle, 4 its phrase
  // and 5 the predicate's phrase. A counter adds a word, which is why 三時まで expects phrase 5 and
  // the link @3. The word before まで picks the result: 到 in slot 6 after a counter, 连 in slot 1
  // after a place, and one set word for これまで. で gives 是 only when the sentence has both the ID and
  // the 提題受 relation.
  const std::vector<Row> rows = {
      {"が vanishes", ga, {{2, "off"}}},
      {"が in a phrase a template refers to", ga, {{2, ""}}, [](JcSentence& s) { MarkFirstPhrase(s, 'K'); }},
      {"を in a phrase a template refers to", wo, {{2, ""}}, [](JcSentence& s) { MarkFirstPhrase(s, 'K'); }},
      {"を in a phrase marked ?", wo, {{2, "off"}}, [](JcSentence& s) { MarkFirstPhrase(s, '?'); }},
      {"から", TwoPhrases("<係:カラ格>", "  駅 = 6.1 车站 N\n  から = 9.1\n"), {{2, "off"}, {4, "s6:从@2"}}},
      {"と before 。", OnePhrase("  駅 = 6.1 车站 N\n  と = 9.1\n  。 = 1.1 。\n"), {{2, "off"}, {3, ""}}},
      {"と before か", OnePhrase("  駅 = 6.1 车站 N\n  と = 9.1\n  か = 9.4\n"),
       {{2, "main:或"}, {3, "off"}, {4, "class:z"}}},
      {"と TO1", to_phrase("TO1"), {{2, "main:和"}}},
      {"と TO2", to_phrase("TO2"), {{2, "off"}}},
      {"と TO3", to_phrase("TO3"), {{2, "main:和"}}},
      {"と TO4", to_phrase("TO4"), {{2, "main:和"}}},
      {"と TO5", to_phrase("TO5"), {{2, "main:和"}}},
      {"と TO6", to_phrase("TO6"), {{2, "off"}}},
      {"で with B16a and A24", TwoPhrases("<係:デ格><ID:～で（判）><提題受:15>", "  雨 = 6.1 雨 N\n  で = 9.1\n"),
       {{2, "off"}, {4, "s13:是@2"}}},
      {"で with A24 alone", TwoPhrases("<係:デ格><提題受:15>", "  雨 = 6.1 雨 N\n  で = 9.1\n"), {{2, ""}, {4, ""}}},
      {"これまで", TwoPhrases("<係:マデ格>", "  これ = 6.1 这 N\n  まで = 9.1\n", "待つ = 2.1.8.2 等 V1 1"),
       {{1, "main:迄今为止"}, {2, "off"}, {4, ""}}},
      {"まで after a counter", TwoPhrases("<係:マデ格>", "  三 = 6.1 三 N\n  時 = 14.3 点 N\n  まで = 9.1\n"),
       {{3, "off"}, {5, "s6:到@3"}}},
      {"まで after a place", TwoPhrases("<係:マデ格>", "  駅 = 6.1 车站 N\n  まで = 9.1\n"), {{2, "off"}, {4, "s1:连@2"}}},
      {"の inside its phrase", OnePhrase("  私 = 6.1 我 N\n  の = 9.1\n  本 = 6.1 书 N\n"), {{2, "main:的"}}},
      {"の at the end of its phrase", TwoPhrases("<係:ノ格><NO1>", "  私 = 6.1 我 N\n  の = 9.1\n", "本 = 6.1 书 N"),
       {{2, ""}}},
      {"unknown particle", OnePhrase("  駅 = 6.1 车站 N\n  ってば = 9.1 呀 N\n"), {{2, ""}}},
  };
  RunRows(rows, RunCaseParticleRules);
}

TEST(AdverbialParticleTest, Handlers) {
  auto after_child = [](const char* particle) {
    return TwoPhrases("<係:連用>", std::string("  子供 = 6.1 孩子 N\n  ") + particle + " = 9.2\n",
                      "分かる = 2.1.7.2 懂 V1 1");
  };
  const std::string counter_mo = "  三 = 6.1 三 N\n  人 = 14.3 个人 N\n  も = 9.2\n";
  // The Chinese may land on the particle, on its own phrase or on the predicate's phrase. With 三人も
  // and a later ない, 也 goes to slot 16 of phrase 7, the predicate's; without the negation nothing
  // is added there. In も…も the first becomes 和 and the second 都, as in 我和他都. After 誰, だって is 都 and
  // slot 7 stays empty, where 子供だって gets 也 and 甚至.
  const std::vector<Row> rows = {
      {"は", after_child("は"), {{2, "off"}, {4, ""}}},
      {"って", after_child("って"), {{2, "off"}, {4, ""}}},
      {"まで", after_child("まで"), {{2, ""}, {4, ""}}},
      {"ばっかり", after_child("ばっかり"), {{2, ""}, {4, ""}}},
      {"さえ", after_child("さえ"), {{2, ""}, {4, "A:也 s7:连@2"}}},
      {"すら", after_child("すら"), {{2, ""}, {4, "A:也 s7:甚至@2"}}},
      {"だって", after_child("だって"), {{2, "main:也"}, {4, "s7:甚至@2"}}},
      {"とて", after_child("とて"), {{2, "main:也"}, {4, "s7:甚至@2"}}},
      {"だって after 誰", TwoPhrases("<係:連用>", "  誰 = 6.1 谁 N\n  だって = 9.2\n"), {{2, "main:都"}, {4, ""}}},
      {"だけ", OnePhrase("  水 = 6.1 水 N\n  だけ = 9.2\n"), {{2, "off"}, {3, "s10:只@2"}}},
      {"だけ + に + symbol", TwoPhrases("<係:ニ格>", "  私 = 6.1 我 N\n  だけ = 9.2\n  に = 9.1\n  、 = 1.2\n"),
       {{2, "off"}, {3, "off"}, {6, "s7:正因为@2"}}},
      {"も after a counter, no negation", TwoPhrases("<係:連用>", counter_mo, "来る = 2.1.15.2 来 V1 110"),
       {{3, "off"}, {6, ""}}},
      {"も after a counter, negation later",
       "* 1D <係:連用>\n" + counter_mo + "* -1D <係:文末>\n  来 来る 2.1.15.3 来 V1 110\n  ない = 14.5.18.2\nE\n",
       {{3, "off main:也"}, {7, "s16:也@3"}}},
      {"も…も", "* 1D <係:連用>\n  私 = 6.1 我 N\n  も = 9.2\n* -1D <係:文末>\n  彼 = 6.1 他 N\n  も = 9.2\nE\n",
       {{2, "main:和"}, {4, "main:都"}, {6, ""}}},
      {"とも 言える", TwoPhrases("<係:連用>", "  最高 = 6.1 最好 N\n  とも = 9.2\n", "言える = 2.1.7.2 能说 V1 1"),
       {{2, "off"}, {3, "main:可以说"}, {5, "s16:也@2"}}},
      {"とも after a symbol", OnePhrase("  駅 = 6.1 车站 N\n  、 = 1.2\n  とも = 9.2\n"), {{3, "off"}}},
  };
  RunRows(rows, RunAdverbialParticleRules);
}

TEST(ConjunctiveParticleTest, Handlers) {
  auto after_walk = [](const char* particle) {
    return TwoPhrases("<係:連用>", std::string("  歩き 歩く 2.1.5.7 走 V1 1\n  ") + particle + " = 9.3\n",
                      "話す = 2.1.6.2 说 V1 1");
  };
  const std::string made = TwoPhrases("<係:連用>", "  着く = 2.1.5.2 到 V1 1\n  まで = 9.3\n", "待つ = 2.1.8.2 等 V1 1");
  // What stands next to the particle decides. が before 、 puts a comma and 但是 in text B of its
  // phrase, が opening a phrase is 但是 itself, and が alone just goes off. からと is 因为 after a plain
  // verb, but たい in between blocks it. The two まで rows must end with the same item, 5<4:HT,
  // whether an ADV item was there to relabel or none was.
  const std::vector<Row> rows = {
      {"や before a leaf", OnePhrase("  本 = 6.1 书 N\n  や = 9.3\n  ペン = 6.1 笔 N\n"), {{2, "main:和"}, {4, "class:z"}}},
      {"や before a symbol", OnePhrase("  本 = 6.1 书 N\n  や = 9.3\n  、 = 1.2\n"), {{2, ""}, {4, "class:z"}}},
      {"かどうか", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  か = 9.3\n  どう = 8.1\n  か = 9.3\n"),
       {{2, ""}, {3, "off"}, {4, "off"}, {5, "s2:是不是"}}},
      {"か before a particle", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  か = 9.3\n  も = 9.2\n"), {{2, "off"}, {3, ""}}},
      {"が at the start of its phrase", TwoPhrases("<係:連用>", "  が = 9.3 但 N\n  、 = 1.2\n"), {{1, "main:但是"}}},
      {"が before 、", TwoPhrases("<係:連用>", "  高い = 3.0.18.2 贵 A\n  が = 9.3\n  、 = 1.2\n", "買う = 2.1.5.2 买 V1 1"),
       {{2, "off"}, {5, "B:,但是"}}},
      {"が alone", TwoPhrases("<係:連用>", "  高い = 3.0.18.2 贵 A\n  が = 9.3\n", "買う = 2.1.5.2 买 V1 1"),
       {{2, "off"}, {4, ""}}},
      {"から + と after a verb", TwoPhrases("<係:連用>", "  行く = 2.1.5.2 去 V1 1\n  から = 9.3\n  と = 9.1\n"),
       {{2, "off"}, {5, "s1:因为"}}},
      {"から + と after たい",
       TwoPhrases("<係:連用>", "  行き 行く 2.1.5.7 去 V1 1\n  たい = 14.5.18.2\n  から = 9.3\n  と = 9.1\n"),
       {{3, ""}, {6, ""}}},
      {"まで with its agenda item", made, {{2, "off"}, {4, "s1:到@2"}},
       [](JcSentence& s) { AddAgenda(s, 5, 4, "ADV"); }, {"5<4:HT"}},
      {"まで without one", made, {{2, "off"}, {4, "s1:到@2"}}, nullptr, {"5<4:HT"}},
      {"ながら", after_walk("ながら"), {{2, ""}, {4, ""}}},
      {"より", after_walk("より"), {{2, ""}, {4, ""}}},
      {"まま", after_walk("まま"), {{2, ""}, {4, ""}}},
      {"ども", after_walk("ども"), {{2, ""}, {4, ""}}},
  };
  RunRows(rows, RunConjunctiveParticleRules);

  // The rows see HT only in the agenda item; the phrase's own relation label has to change with
  // it.
  LoadedSentence s(made);
  RunConjunctiveParticleRules(*s);
  EXPECT_EQ(Text(s->nodes[4].relation_label), "HT");
}

TEST(FinalParticleTest, Handlers) {
  const std::vector<Row> rows = {
      {"か after an active question word",
       TwoPhrases("<係:ヲ格><WO1>", "  何 = 6.1 什么 N\n  を = 9.1\n", "食べる = 2.1.1.2 吃 V1 1\n  か = 9.4"),
       {{4, "off"}, {6, ""}}},
      {"か after a question word followed by か",
       TwoPhrases("<係:連用>", "  誰 = 6.1 谁 N\n  か = 9.2\n", "来る = 2.1.15.2 来 V1 110\n  か = 9.4"),
       {{4, "off"}, {6, "C:吗"}}},
      {"か with no question word", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  か = 9.4\n"), {{2, "off"}, {3, "C:吗"}}},
      {"な after a plain verb", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  な = 9.4\n"), {{2, "off"}, {3, "s2:别@2"}}},
      {"な after a verb stem", OnePhrase("  行き 行く 2.1.5.7 去 V1 1\n  な = 9.4\n"), {{2, "off"}, {3, ""}}},
      {"よ", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  よ = 9.4\n"), {{2, "off"}}},
      {"ね", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  ね = 9.4\n"), {{2, "off"}, {3, ""}}},
  };
  RunRows(rows, RunFinalParticleRules);
}

// A past verb (word 1) and what follows it.
std::string PastVerb(const std::string& translation, const std::string& next = "") {
  // The translation field ends in a code whose first digit picks the aspect in these tests: 1 or
  // 110 gives 了, 2 or 211 gives 着.
  return "* -1D <係:文末>\n  行った 行く 2.1.5.8 " + translation + "\n" + next + "E\n";
}

TEST(PostParticlePassTest, ClassJAndAspects) {
  // A past verb before a noun takes 了 only if the noun is 可能性 or a formal one (6.8); before 店 it
  // gets nothing.
  const std::string before_noun = "* 1D <係:連体>\n  行った 行く 2.1.5.8 去 V1 1\n* -1D <係:文末>\n  ";
  // A slash in a V1/N translation shows where the aspect goes: 去/一趟 becomes 去了一趟. Lengths count
  // two bytes a character with 了 included and the slash left out, so ten characters make 22 bytes
  // and still fit, while eleven make 24 and fall back to text A. A text A that is already set is
  // not overwritten.
  const std::vector<Row> rows = {
      {"class j", TwoPhrases("<係:連用>", "  雨 = 6.1 雨 N\n  なら = 9.3\n"), {{4, "class:j s1:如果@1"}},
       [](JcSentence& s) { s.nodes[4].class_letter = 'j'; }},
      {"no split", PastVerb("去 V1 1"), {{1, "A:了"}}},
      {"second aspect", PastVerb("去 V1 2"), {{1, "A:着"}}},
      {"split", PastVerb("去/一趟 V1/N 1"), {{1, "main:去了一趟"}}},
      {"V1/N without /", PastVerb("去一趟 V1/N 1"), {{1, ""}}},
      {"& dropped", PastVerb("&去/一趟 V1/N 1"), {{1, "main:去了一趟"}}},
      {"& kept on a symbol", "* -1D <係:文末>\n  ＊ = 1.1.0.3 &去/一趟 V1/N 1\n  た = 2.1.5.8\nE\n",
       {{1, "main:&去了一趟"}}, [](JcSentence& s) { SwitchOff(s, 2); }},
      {"before an ordinary noun", before_noun + "店 = 6.1 店 N\nE\n", {{1, ""}}},
      {"before 可能性", before_noun + "可能性 = 6.1 可能性 N\nE\n", {{1, "A:了"}}},
      {"before a formal noun", before_noun + "こと = 6.8 事 N\nE\n", {{1, "A:了"}}},
      {"text A kept", PastVerb("去 V1 1"), {{1, "A:着"}}, [](JcSentence& s) { SetText(s.nodes[1].text_a, Qx("着")); }},
      {"ました after 来", OnePhrase("  来 来る 2.1.15.7 来 V1 110\n  ました ます 14.7.31.5\n"), {{1, "A:了"}, {2, ""}}},
      {"ました, code 2", OnePhrase("  来 来る 2.1.15.7 来 V1 211\n  ました ます 14.7.31.5\n"), {{1, "A:着"}}},
      // A second verb a rule folded into the first (泣き始めました: 开始哭了) hands it the aspect; an
      // active second verb keeps it, and a folded one after a verb that is not a stem gives none.
      {"ました after a folded verb", OnePhrase("  泣き 泣く 2.1.5.7 哭 V1 110\n  始め 始める 2.1.1.7 开始 V1 110\n"
                                            "  ました ます 14.7.31.5\n"),
       {{1, "A:了"}, {2, "off"}}, [](JcSentence& s) { SwitchOff(s, 2); }},
      {"ました after a second verb", OnePhrase("  泣き 泣く 2.1.5.7 哭 V1 110\n  始め 始める 2.1.1.7 开始 V1 110\n"
                                            "  ました ます 14.7.31.5\n"),
       {{1, ""}, {2, "A:了"}}},
      {"ました after a folded verb, no stem before", OnePhrase("  泣く = 2.1.5.2 哭 V1 110\n  始め 始める 2.1.1.7 开始 V1 110\n"
                                                           "  ました ます 14.7.31.5\n"),
       {{1, ""}, {2, "off"}}, [](JcSentence& s) { SwitchOff(s, 2); }},
      // The aspect split no longer fits the main text: the translation stays whole, the aspect beside it.
      {"split of 22 bytes", PastVerb("一二三四/五六七八九十 V1/N 1"), {{1, "main:一二三四了五六七八九十"}}},
      {"split of 24 bytes", PastVerb("一二三四/五六七八九十百 V1/N 1"), {{1, "A:了"}}},
      {"split of 40 bytes", PastVerb("一二三四五六七八九十/一二三四五六七八九 V1/N 1"), {{1, "A:了"}}},
  };
  RunRows(rows, RunPostParticlePass);

  // Code 3 shows in mark2 and not in a text, so it is read from the node directly.
  LoadedSentence progressive(PastVerb("去 V1 3"));
  RunPostParticlePass(*progressive);
  EXPECT_EQ(progressive->nodes[1].mark2, 'B');
}

TEST(QuestionWordTest, MainTextTooLongForTheSlotStaysWithTheParticle) {
  const std::string mo = TwoPhrases("<係:連用>", "  私 = 6.1 我 N\n  も = 9.2\n");
  // An expression rule's main text: 18 bytes fit slot 16, 20 do not.
  for (const char* text : {"一二三四五六七八九", "一二三四五六七八九十"}) {
    // The rule changes the sentence, so each length needs a newly loaded one.
    LoadedSentence s(mo);
    SetText(s->nodes[2].main_text, Qx(text));
    TranslateQuestionWord(*s, 2);
    // Nine characters are 18 bytes and move to slot 16 of the predicate's phrase, with the
    // particle switched off so that the text is not said twice. Ten are 20 bytes, over the limit
    // of 19, so the particle stays on and keeps the text, and nothing is lost.
    bool fits = Qx(text).size() <= 19;
    EXPECT_EQ(NodeDump(*s, 2), fits ? "off class:z main:" + std::string(text) : "class:z main:" + std::string(text));
    EXPECT_EQ(NodeDump(*s, 5), fits ? "class:z s16:" + std::string(text) + "@2" : "class:z") << text;
  }
}

TEST(ParticlePhaseTest, OnePhraseSentencesEndToEnd) {
  struct Case {
    const char* words;
    const char* chinese;
  } cases[] = {
      {"  行き 行く 2.1.5.7 去 V1 1\n  ます = 14.7.31.2\n  か = 9.4\n  。 = 1.1 。\n", "去吗？"},
      {"  来 来る 2.1.15.7 来 V1 110\n  ました ます 14.7.31.5\n  か = 9.4\n  。 = 1.1 。\n", "来了吗？"},
      {"  食べ 食べる 2.1.1.7 吃 V1 133\n  ました ます 14.7.31.5\n  。 = 1.1 。\n", "吃了。"},
      {"  行く = 2.1.5.2 去 V1 1\n  な = 9.4\n  。 = 1.1 。\n", "别去。"},
  };
  // Checked before the sentences run, so that a phase which is not installed fails here and not as
  // wrong Chinese. The results join several rules: in 来ましたか, ました gives the verb 了 and か gives 吗,
  // and the full stop comes out as a question mark.
  ASSERT_EQ(InstalledPhases().particles, &RunParticleRules);
  ASSERT_EQ(InstalledPhases().symbols, &RunSymbolPrepass);
  for (const Case& c : cases) EXPECT_EQ(testing::TransferToChinese(OnePhrase(c.words)), c.chinese) << c.words;
}

}  // namespace
}  // namespace karavel::transfer
