// The formal-noun, suffix and sentence-final auxiliary phases and the negation handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "karavel/transfer/driver.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "phase_rows.h"

namespace karavel::transfer {
namespace {

using testing::OnePhrase;
using testing::Row;
using testing::RunRows;
using testing::TwoPhrases;

// The suffix phase and then the auxiliary phase, as the driver runs them.
void SuffixesThenAuxiliaries(JcSentence& s) {
  // Both phases draw on one pending_override count: 過ぎ with ない is written by the suffix phase, まい
  // by the auxiliary phase. Running them the other way round could give まい an override meant for
  // an earlier negation.
  RunSuffixRules(s);
  RunAuxiliaryRules(s);
}

// Used to bring fields to an exact length. A Chinese character takes two bytes once encoded, so
// nine copies of 甲 make 18 bytes.
std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Fills slot k of node n with `chars` Chinese characters before the phase runs.
std::function<void(JcSentence&)> FillSlot(int n, int k, int chars) {
  // The values are copied into the lambda because it runs only after FillSlot has returned. The
  // result of the write is not checked, so the count has to fit the slot: 24 characters, 48 bytes,
  // is the most that slot 1 takes.
  return [=](JcSentence& s) { SetSlotText(s, n, k, testing::Qx(Repeat("甲", chars))); };
}

// Reads the first translation without a null check. The row for a word with no translation expects
// an empty code, so translations must point to an item even there.
std::string ClassCode(const JcSentence& s, int w) { return std::string(Text(s.nodes[w].translations->class_code)); }

// The outcome for a formal noun depends on the word before it and on what follows. こと after 行く is
// switched off, but after 知る or 言う without an object it is kept as 事 or 话. After ない, はず also
// absorbs the negation: ない goes off and the phrase gets 不会 instead of 应该.
TEST(FormalNounTest, Handlers) {
  const std::string verb = "  行く = 2.1.5.2 去 V1 1\n";
  const std::string copula = "  だ = 4.0.25.2\n";
  // In the expected dumps "off" is a word switched off, "main:" the node's own text, and "s2:不会@3"
  // the text of slot 2 with its link to node 3. An empty dump says that the phase left nothing
  // there. In a sentence of one phrase, the phrase is the node after the last word: 行く, こと and だ
  // are 1 to 3, and the phrase is 4.
  const std::vector<Row> rows = {
      {"こと + だ after a plain verb", OnePhrase(verb + "  こと = 6.8 事 N\n" + copula),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, "class:z"}}},
      {"こと + です after a plain verb", OnePhrase(verb + "  こと = 6.8 事 N\n  です = 4.0.27.2\n"),
       {{2, "off"}, {3, "off"}}},
      {"こと after a plain verb, no copula: the clause said bare", OnePhrase(verb + "  こと = 6.8 事 N\n  が = 9.1\n"),
       {{1, "class:z"}, {2, "off"}}},
      {"こと after a verb of knowing with no object", OnePhrase("  知る = 2.1.5.2 知道 V1 1\n  こと = 6.8 事 N\n  が = 9.1\n"),
       {{2, "main:事"}, {4, ""}}},
      {"こと after a verb of saying with no object", OnePhrase("  言う = 2.1.5.2 说 V1 1\n  こと = 6.8 事 N\n  が = 9.1\n"),
       {{2, "main:话"}}},
      {"こと after a noun", OnePhrase("  私 = 6.1 我 N\n  の = 9.1\n  こと = 6.8 事 N\n" + copula),
       {{3, "main:事"}, {4, ""}}},
      {"はず after an attributive ない",
       OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  ない = 14.5.18.2\n  はず = 6.8\n" + copula),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, ""}, {5, "class:z s2:不会@3"}}},
      {"はず after an attributive verb", OnePhrase(verb + "  はず = 6.8\n" + copula),
       {{2, "off"}, {4, "class:z s2:应该@2"}}},
      {"わけ after a continuative", OnePhrase("  行き 行く 2.1.5.7 去 V1 1\n  わけ = 6.8\n"),
       {{1, ""}, {2, "off"}, {3, "class:z"}}},
      {"つもり after an attributive verb", OnePhrase(verb + "  つもり = 6.8\n  です = 4.0.27.2\n"),
       {{2, "off"}, {3, ""}, {4, "class:z s5:打算@2"}}},
      {"つもり after a noun", OnePhrase("  その = 11.0\n  つもり = 6.8\n"),
       {{2, "main:打算"}, {3, "class:z"}}},  // stays on: its text is the only 打算
      {"の after a past verb", OnePhrase("  行った 行く 2.1.5.8 去 V1 1\n  の = 6.8\n"),
       {{1, "class:z"}, {2, "main:的"}, {3, "class:z"}}},
      {"の after a plain verb", OnePhrase("  食べる = 2.1.1.2 吃 V1 1\n  の = 6.8\n  が = 9.1\n"),
       {{1, "class:z"}, {2, "off"}, {4, "class:z"}}},
      {"の after など", OnePhrase("  本 = 6.1 书 N\n  など = 9.2\n  の = 6.8\n"),
       {{2, "class:z"}, {3, "main:的"}}},
      {"の after a noun before a particle", OnePhrase("  本 = 6.1 书 N\n  の = 6.8\n  は = 9.2\n"),
       {{1, "class:z"}, {2, "off"}}},
      {"の before a symbol", OnePhrase("  本 = 6.1 书 N\n  の = 6.8\n  。 = 1.1 。\n"),
       {{1, "class:z"}, {2, "main:的"}}},
      {"の before a noun", OnePhrase("  本 = 6.1 书 N\n  の = 6.8\n  店 = 6.1 店 N\n"),
       {{1, ""}, {2, "off"}, {4, "class:t"}}},
      {"の after a demonstrative", OnePhrase("  その = 7.2\n  の = 6.8\n  店 = 6.1 店 N\n"),
       {{1, "class:z"}, {2, "off"}}},
      {"ものか after a plain verb", OnePhrase(verb + "  もの = 6.8\n  か = 9.4\n"),
       {{2, "off"}, {3, "off"}, {4, "s2:哪能"}}},
      {"もの + だ after a plain verb", OnePhrase(verb + "  もの = 6.8\n" + copula), {{2, "off"}, {3, "off"}, {4, ""}}},
      {"もの + と", TwoPhrases("<係:ト格>", verb + "  もの = 6.8\n  と = 9.1\n", "思う = 2.1.5.2 想 V1 1"),
       {{2, "off"}, {3, ""}, {5, "class:z"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(Text(s.words[5].case_value), "TO3"); }},
      {"もの as a noun", OnePhrase("  甘い = 3.0.18.2 甜 A\n  もの = 6.8\n"), {{2, "main:东西"}}},
      // Subgroup 9 is visited only after the last subgroup-8 word: the first こと never is.
      {"the subgroups in their order", OnePhrase("  こと = 6.9 事 N\n  もの = 6.8\n  こと = 6.9 事 N\n"),
       {{1, ""}, {2, "main:东西"}, {3, "main:事"}}},
      {"an inactive formal noun", OnePhrase(verb + "  こと = 6.8 事 N\n" + copula), {{2, "off"}, {3, ""}},
       [](JcSentence& s) { SwitchOff(s, 2); }},
  };
  // The row on subgroups repeats the fallback order with real handlers: もの at 2 is the only
  // subgroup 8 word, so こと at 3 is reached and こと at 1 stays untouched.
  RunRows(rows, RunFormalNounRules);
}

TEST(FormalNounTest, ConditionalsAndMoshi) {
  // Only the verb of the first phrase varies. もし is node 1, the verb 2 and 帰る 3, so the
  // conditional phrase is node 4.
  auto sentence = [](const char* verb) {
    return "* 1D <係:連用>\n  もし = 8.0\n  " + std::string(verb) +
           "\n* -1D <係:文末>\n  帰る = 2.1.5.2 回 V1 1\nE\n";
  };
  const std::string conditional = sentence("行けば 行く 2.1.5.6 去 V1 1");
  // A conditional form switches もし off, gives its phrase class j and appends ";@" to the verb's
  // class code. V1N becomes the five characters V1N;@, but V1/N would need six and stays as it is,
  // while もし is switched off all the same. With the verb's parent set to 0 there is no phrase to
  // mark, and もし stays on.
  const std::vector<Row> rows = {
      {"a conditional form", conditional, {{1, "off"}, {4, "class:j"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(ClassCode(s, 2), "V1;@"); }},
      {"no conditional form", sentence("行く = 2.1.5.2 去 V1 1"), {{1, ""}, {4, ""}}},
      {"a conditional form without a head", conditional, {{1, ""}},
       [](JcSentence& s) { s.words[2].parent = 0; }},
      {"a word with no translation", sentence("行けば 行く 2.1.5.6"), {{1, "off"}, {4, "class:j"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(ClassCode(s, 2), ""); }},
      {"a class code of 3 characters", sentence("行けば 行く 2.1.5.6 去 V1N 1"), {{1, "off"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(ClassCode(s, 2), "V1N;@"); }},
      {"a class code of 4 characters", sentence("行けば 行く 2.1.5.6 去 V1/N 1"), {{1, "off"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(ClassCode(s, 2), "V1/N"); }},
  };
  RunRows(rows, MarkConditionals);
}

TEST(SuffixTest, Handlers) {
  const std::string eat = "  食べ 食べる 2.1.1.7 吃 V1 1\n";
  // Only the Chinese of かける varies; its class stays VT, the one for which a text with a gap is
  // split.
  auto gap = [](const std::string& chinese) {
    return OnePhrase("  読み 読む 2.1.5.7 读 V1 1\n  かけ かける 14.7.1.7 " + chinese + " VT\n");
  };
  // The code is a string of digits read by position from 0. In "012" いる reads the 1 and gives 了,
  // while the past いた or いました reads the 2 and gives 着. A 3 sets mark2 to 'B' and writes no text,
  // and "-" gives nothing. いる is switched off in each case.
  auto progressive = [](const char* code, const std::string& aux) {
    return OnePhrase("  食べて 食べる 2.1.1.11 吃 V1 " + std::string(code) + "\n" + aux);
  };
  // A translation with a gap is split at the "…": for 开始…起来 the front goes to slot 12 of the
  // phrase and the back to its side text A. The two halves are written together or not at all. Ten
  // characters need 20 bytes, too many for slot 12, and then 起来 is missing too. In the same way 76
  // bytes already in text A leave no room for the 4 of 起来, and 开始 is not written either.
  const std::vector<Row> rows = {
      {"a base-form key in another form", OnePhrase(eat + "  たかった たい 14.5.18.7\n"), {{2, "off"}, {3, "s5:想@2"}}},
      {"たい with a が phrase a template names",
       TwoPhrases("<係:ガ格><GA1>", "  水 = 6.1 水 N\n  が = 9.1\n", "飲み 飲む 2.1.7.7 喝 V1 1\n  たい = 14.5.18.2"),
       {{3, ""}, {4, "off"}, {6, "s5:想@4"}},
       [](JcSentence& s) {
         // The phrases start out marked as named by a template, and the verb with a text of its
         // own. The row expects both marks back at '*' and the verb's text empty, so that 想 can go
         // into slot 5 of the phrase.
         SetMarkFirst(s, 5, 'K');
         SetMarkFirst(s, 6, 'K');
         SetMainText(s, 3, testing::Qx("喝"));
       },
       {}, [](const JcSentence& s) { EXPECT_EQ(std::string(1, s.nodes[5].mark[0]) + s.nodes[6].mark[0], "**"); }},
      {"a surface key", OnePhrase("  泥 = 6.1 泥 N\n  だらけ = 14.6 满是 A\n"), {{2, "off"}, {3, "class:z"}}},
      {"a surface key in another form", OnePhrase("  泥 = 6.1 泥 N\n  だらけで だらけ 14.6 满是 A\n"),
       {{2, ""}, {3, ""}}},
      {"a suffix with no translation", OnePhrase("  泥 = 6.1 泥 N\n  だらけ = 14.6\n"), {{2, ""}, {3, "class:z"}}},
      {"a suffix with no translation before ない", OnePhrase("  泥 = 6.1 泥 N\n  だらけ = 14.6\n  ない = 14.5.18.2\n"),
       {{2, ""}, {3, "off"}, {4, "class:z s8:不@3"}}},
      {"過ぎ + ない", OnePhrase(eat + "  過ぎ = 14.7 过分 V1\n  ない = 14.5.18.2\n"),
       {{2, "off"}, {3, "off"}, {4, "class:z s2:不@3"}}},
      {"過ぎ + ず", OnePhrase(eat + "  過ぎ = 14.7 过分 V1\n  ず = 5.0\n"), {{3, "off"}, {4, "class:z s2:不@3"}}},
      {"過ぎ + ませ + ん", OnePhrase(eat + "  過ぎ = 14.7 过分 V1\n  ませ ます 14.7.31.3\n  ん ぬ 5.0\n"),
       {{3, "off"}, {4, "off"}, {5, "class:z s2:不@3"}}},
      {"かねない", OnePhrase("  言い 言う 2.1.5.7 说 V1 1\n  かね かねる 14.7.1.3 难以 V1\n  ない = 14.5.18.2\n"),
       {{2, "off"}, {3, "off"}, {4, "class:z s2:可能@2"}}},
      {"a gap translation", OnePhrase("  読み 読む 2.1.5.7 读 V1 1\n  かけ かける 14.7.1.7 开始…起来 VT\n"),
       {{2, "off"}, {3, "class:z A:起来 s12:开始@2"}}},
      {"a gap translation of another class", OnePhrase("  読み 読む 2.1.5.7 读 V1 1\n  かけ かける 14.7.1.7 开始…起来 V1\n"),
       {{2, "off"}, {3, "class:z"}}},
      {"いる reads position 1", progressive("012", "  いる = 14.7.1.2\n"), {{1, "A:了"}, {2, "off"}}},
      {"いた reads position 2", progressive("012", "  いた いる 14.7.1.8\n"), {{1, "A:着"}, {2, "off"}}},
      {"い + ました reads position 2", progressive("012", "  い いる 14.7.1.7\n  ました ます 14.7.31.5\n"),
       {{1, "A:着"}, {2, "off"}}},
      {"いる and code 3", progressive("030", "  いる = 14.7.1.2\n"), {{1, ""}, {2, "off"}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(s.nodes[1].mark2, 'B'); }},
      {"いる after a verb of no code", progressive("-", "  いる = 14.7.1.2\n"), {{1, ""}, {2, "off"}}},
      {"いる before ない", progressive("012", "  い いる 14.7.1.7\n  ない = 14.5.18.2\n"),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, "s8:没@3"}}},
      {"ぶり after a time word", OnePhrase("  三 = 6.7 三 N\n  年 = 14.3 年 N - 11620\n  ぶり = 14.2\n"),
       {{3, "off"}, {4, "s13:时隔@3"}}},
      {"ぶり otherwise", OnePhrase("  元気 = 6.1 精神 N\n  ぶり = 14.2\n"), {{2, "main:样子"}, {3, ""}}, nullptr, {},
       [](const JcSentence& s) { EXPECT_EQ(Text(s.nodes[2].class_override), "N"); }},
      {"a counter of 11960 + の", OnePhrase("  三 = 6.7 三 N\n  冊 = 14.3 本 N - 11960\n  の = 9.1\n  本 = 6.1 书 N\n"),
       {{3, "off"}, {5, "class:z"}}},
      {"another counter + の", OnePhrase("  三 = 6.7 三 N\n  冊 = 14.3 本 N - 11900\n  の = 9.1\n  本 = 6.1 书 N\n"),
       {{3, ""}, {5, ""}}},
      {"の before a position", OnePhrase("  机 = 6.1 桌子 N\n  の = 9.1\n  上 = 6.1 上 N\n"), {{2, "off"}}},
      {"a suffix of class T", OnePhrase("  東京 = 6.4 东京 N\n  都 = 14.2 都 T\n"), {{2, "off"}, {3, "s13:都@2"}}},
      // A field is written whole or not at all: slot 13 holds 19 bytes, slot 12 too, text A 79.
      {"a suffix of class T that fills slot 13", OnePhrase("  東京 = 6.4 东京 N\n  都 = 14.2 " + Repeat("甲", 9) + " T\n"),
       {{2, "off"}, {3, "s13:" + Repeat("甲", 9) + "@2"}}},
      {"a suffix of class T too long for slot 13", OnePhrase("  東京 = 6.4 东京 N\n  都 = 14.2 " + Repeat("甲", 10) + " T\n"),
       {{2, ""}, {3, ""}}},
      {"a gap front part that fills slot 12", gap(Repeat("甲", 9) + "…起来"),
       {{2, "off"}, {3, "class:z A:起来 s12:" + Repeat("甲", 9) + "@2"}}},
      {"a gap front part too long for slot 12", gap(Repeat("甲", 10) + "…起来"), {{2, "off"}, {3, "class:z"}}},
      {"a gap back part that does not fit text A", gap("开始…起来"), {{2, "off"}, {3, "class:z A:" + Repeat("乙", 38)}},
       [](JcSentence& s) { SetSideText(s, 3, SideText::kA, testing::Qx(Repeat("乙", 38))); }},
      {"a suffix of another class", OnePhrase("  東京 = 6.4 东京 N\n  都 = 14.2 都 N\n"), {{2, ""}, {3, ""}}},
      {"frame 2", OnePhrase("  読ま 読む 2.1.7.3 读 V1 1\n  れる = 14.7.1.2\n/ 0D2\n"), {{2, "off"}, {3, "s14:被@2"}}},
      {"frame 5", OnePhrase("  食べ 食べる 2.1.1.3 吃 V1 1\n  られる = 14.7.1.2\n/ 0D5\n"), {{2, "off"}, {3, "s6:能@2"}}},
      {"frame 5 + ない", OnePhrase("  食べ 食べる 2.1.1.3 吃 V1 1\n  られ られる 14.7.1.3\n  ない = 14.5.18.2\n/ 0D5\n"),
       {{2, "off"}, {3, "off"}, {4, "s6:不能@2"}}},
      {"another frame", OnePhrase("  食べ 食べる 2.1.1.3 吃 V1 1\n  られる = 14.7.1.2\n/ 0D1\n"), {{2, "off"}, {3, ""}}},
      {"the causative", OnePhrase("  食べ 食べる 2.1.1.3 吃 V1 1\n  させる = 14.7.1.2\n"), {{2, "off"}, {3, "s14:使得"}}},
  };
  // A suffix of class T that is too long for slot 13 stays on, whereas かける goes off even when its
  // text does not fit. After 過ぎ the link of 不 names word 3, the one right after it, also in the
  // polite form where ん is word 4. For れる and られる the frame number decides: 2 gives 被 in slot 14,
  // 5 gives 能 in slot 6, or 不能 with ない, and 1 gives no text.
  RunRows(rows, RunSuffixRules);
}

// Shows where a negation is written and whether it becomes 不, 没 or 别. It normally lands on the
// phrase of the negated word. In the adnominal ではない row the words are 1 to 5 and the phrases 6 and
// 7, and 不 goes to node 8, the join of the two phrases, while both phrases stay empty.
TEST(NegationTest, Constructions) {
  const std::string go_neg = "  行か 行く 2.1.5.3 去 V1 1\n";
  // The polite negation is three words, so a link to its last word is two higher than one to あり:
  // after 学生では that gives 4 for あり and 6 for ん.
  const std::string arimasen = "  あり ある 2.1.7.7\n  ませ ます 14.7.31.3\n  ん ぬ 5.0\n";
  // A present negation gives 不, while a past one and ていない give 没. Verbs of knowing are the
  // exception: 分からなかった and 知っていない keep 不. A verb translated as 有 takes 没 even in the present. For
  // 睡得着 the present replaces 得 inside the word and writes no slot, while the past removes 得 and
  // puts 没 in slot 8.
  const std::vector<Row> rows = {
      {"ないでください", OnePhrase(go_neg + "  ないで ない 14.5.18.10\n  ください = 2.1.5.3 请 V1 1\n"),
       {{2, "off"}, {3, ""}, {4, "s2:别@2"}}},
      {"できない", OnePhrase("  でき できる 2.1.1.3 能 V1 1\n  ない = 14.5.18.2\n"), {{1, "off"}, {2, "off"}, {3, "s5:不能@2"}}},
      {"ではない", "* 1D <係:連体>\n  学生 = 6.1 学生 N\n  で = 4.0.25.11\n  は = 9.2\n  ない = 14.5.18.2\n"
                   "* -1D <係:文末>\n  人 = 6.1 人 N\nE\n",
       {{2, "off"}, {3, "off"}, {4, "off"}, {6, ""}, {7, ""}, {8, "s8:不@2"}}},
      {"ではありません", OnePhrase("  学生 = 6.1 学生 N\n  で = 4.0.25.11\n  は = 9.2\n" + arimasen),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, "off"}, {5, "off"}, {6, "off"}, {7, "s8:不@6"}},
       [](JcSentence& s) { SetMarkFirst(s, 7, 'K'); }, {},
       [](const JcSentence& s) { EXPECT_EQ(s.nodes[7].mark[0], '*'); }},
      {"ありません", OnePhrase("  お金 = 6.1 钱 N\n  が = 9.1\n" + arimasen), {{3, ""}, {4, ""}, {5, "off"}, {6, "s8:没@5"}}},
      {"a past negation", OnePhrase(go_neg + "  なかった ない 14.5.18.7\n"), {{2, "off"}, {3, "s8:没@2"}}},
      {"a past negation after 分かる", OnePhrase("  分から 分かる 2.1.5.3 懂 V1 1\n  なかった ない 14.5.18.7\n"),
       {{3, "s8:不@2"}}},
      {"a present negation", OnePhrase(go_neg + "  ない = 14.5.18.2\n"), {{2, "off"}, {3, "s8:不@2"}}},
      {"ていない", OnePhrase("  食べて 食べる 2.1.1.11 吃 V1 1\n  い いる 14.7.1.7\n  ない = 14.5.18.2\n"),
       {{2, "off"}, {3, "off"}, {4, "s8:没@3"}}},
      {"ていない after 知る", OnePhrase("  知って 知る 2.1.5.11 知道 V1 1\n  い いる 14.7.1.7\n  ない = 14.5.18.2\n"),
       {{4, "s8:不@3"}}},
      {"ていません", OnePhrase("  食べて 食べる 2.1.1.11 吃 V1 1\n  い いる 14.7.1.7\n  ませ ます 14.7.31.3\n  ん ぬ 5.0\n"),
       {{2, "off"}, {3, "off"}, {4, "off"}, {5, "s8:没@4"}}},
      // A potential complement is negated inside: 睡不着, 没睡着; only three characters with 得 in
      // the middle are one (记得 and 巴不得 take 不 before them).
      {"a potential complement", OnePhrase("  眠れ 眠れる 2.1.1.3 睡得着 VP 000\n  ない = 14.5.18.2\n"),
       {{1, "main:睡不着"}, {2, "off"}, {3, ""}}},
      {"a potential complement, polite", OnePhrase("  眠れ 眠れる 2.1.1.7 睡得着 VP 000\n  ませ ます 14.7.31.3\n  ん ぬ 5.0\n"),
       {{1, "main:睡不着"}, {3, "off"}, {4, ""}}},
      {"a potential complement, past", OnePhrase("  眠れ 眠れる 2.1.1.3 睡得着 VP 000\n  なかった ない 14.5.18.7\n"),
       {{1, "main:睡着"}, {3, "s8:没@2"}}},
      {"two characters with 得", OnePhrase("  覚え 覚える 2.1.1.3 记得 V1 1\n  ない = 14.5.18.2\n"),
       {{1, ""}, {3, "s8:不@2"}}},
      {"得 last of three", OnePhrase("  望ま 望む 2.1.5.3 巴不得 V1 1\n  ない = 14.5.18.2\n"),
       {{1, ""}, {3, "s8:不@2"}}},
      {"a verb said with 有", OnePhrase("  持ってい 持っている 2.1.1.3 有 V1 000\n  ない = 14.5.18.2\n"),
       {{1, ""}, {3, "s8:没@2"}}},
      // まだ before a negated verb: not yet (还没来); not with a verb of knowing or of ability.
      {"まだ + a present negation", TwoPhrases("<係:連用>", "  まだ = 8.5 还 F\n", "来 来る 2.1.15.3 来 V1 1\n  ない = 14.5.18.2"),
       {{5, "s8:没@3"}}},
      {"まだ + 分かる", TwoPhrases("<係:連用>", "  まだ = 8.5 还 F\n", "分から 分かる 2.1.5.3 明白 VP 1\n  ない = 14.5.18.2"),
       {{5, "s8:不@3"}}},
      {"まだ + a potential verb", TwoPhrases("<係:連用>", "  まだ = 8.5 还 F\n", "話せ 話せる 2.1.1.3 会说 VP 1\n  ない = 14.5.18.2"),
       {{5, "s8:不@3"}}},
  };
  // With まだ the present 来ない gets 没 instead of 不, but 分からない and 話せない keep 不. The verb is word 2 and
  // ない word 3, so the text is on phrase 5 with link 3.
  RunRows(rows, SuffixesThenAuxiliaries);
}

TEST(AuxiliaryTest, Handlers) {
  // The codes belong to the verb that the ように phrase depends on. 23520, 23120 and 23060 leave ように
  // untouched, also when another code follows after a slash. 23521 differs from the first only in
  // its last digit and gets the likeness texts, so the whole code is compared.
  auto youni_under = [](const char* codes) {
    return "* 1D <係:連用>\n  来る = 2.1.15.2 来 V1 1\n  ように ようだ 5.0\n* -1D <係:文末>\n  頼む = 2.1.5.2 请 V1 1 " +
           std::string(codes) + "\nE\n";
  };
  // Shared by three rows that differ only in how full slot 13 of phrase 5 is before the phase
  // runs.
  const std::string no_youna =
      "* 1D <係:連体>\n  夢 = 6.1 梦 N\n  の = 9.1\n  ような ようだ 5.0\n* -1D <係:文末>\n  話 = 6.1 事 N\nE\n";
  // Here the two parts of a likeness are independent, unlike the halves of a gap translation. With
  // 23 characters in slot 1, 46 + 2 bytes fit into its 49 and 像 is appended with its link. With 24
  // it would be 50 bytes, so 像 and the link are left out, but 一样地 still goes into side text B and
  // ように is switched off.
  const std::vector<Row> rows = {
      {"ように before なる", OnePhrase("  話せる = 2.1.1.2 能说 V1 1\n  ように ようだ 5.0\n  なる = 2.1.5.2 变 V1 1\n"),
       {{2, ""}, {4, ""}}},
      {"ように under 23520", youni_under("23520"), {{2, ""}, {4, ""}}},
      {"ように under 23120", youni_under("23120/11000"), {{2, ""}, {4, ""}}},
      {"ように under 23060", youni_under("23060"), {{2, ""}, {4, ""}}},
      {"ように under another verb", youni_under("23521"), {{2, "off"}, {4, "B:一样地 s1:像@2"}}},
      // The ように-mark is appended to slot 1 (49 bytes) only when it fits.
      {"ように with slot 1 nearly full", youni_under("23521"), {{2, "off"}, {4, "B:一样地 s1:" + Repeat("甲", 23) + "像@2"}},
       FillSlot(4, 1, 23)},
      {"ように with slot 1 full", youni_under("23521"), {{2, "off"}, {4, "B:一样地 s1:" + Repeat("甲", 24)}},
       FillSlot(4, 1, 24)},
      {"ように after a potential verb", OnePhrase("  話せる = 2.1.1.2 能说 V1 1\n  ように ようだ 5.0\n"),
       {{1, ""}, {2, "off"}, {3, "class:z s1:为使@2"}}},
      {"の + ような", no_youna,
       {{2, "off"}, {3, "off"}, {5, "class:z B:一样的 s13:像@3"}}},
      {"ような with slot 13 nearly full", no_youna, {{3, "off"}, {5, "class:z B:一样的 s13:" + Repeat("甲", 8) + "像@3"}},
       FillSlot(5, 13, 8)},
      {"ような with slot 13 full", no_youna, {{3, "off"}, {5, "class:z B:一样的 s13:" + Repeat("甲", 9)}},
       FillSlot(5, 13, 9)},
      {"ようだ after a plain verb", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  ようだ = 5.0\n"), {{2, "off"}, {3, "s2:好像@2"}}},
      {"ようだ with a main text", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  ようだ = 5.0\n"), {{2, "main:样"}, {3, ""}},
       [](JcSentence& s) { SetMainText(s, 2, testing::Qx("样")); }},
      // Closing the predicate after a noun it is what one gathers the thing is; after まるで it likens.
      {"みたいだ after a noun", OnePhrase("  子供 = 6.1 孩子 N\n  みたいだ = 5.0.22.2\n"),
       {{2, "off"}, {3, "s13:是@2 s15:好像@2"}}},
      {"みたいだ after まるで and a noun", OnePhrase("  まるで = 8.6 好像 F\n  子供 = 6.1 孩子 N\n  みたいだ = 5.0.22.2\n"),
       {{3, "main:似的"}}},
      {"のようだ after a noun", OnePhrase("  学生 = 6.1 学生 N\n  の = 9.1\n  ようだ = 5.0.21.2\n"),
       {{2, "off"}, {3, "off"}, {4, "s13:是@3 s15:好像@3"}}},
      {"みたいな after a noun", OnePhrase("  子供 = 6.1 孩子 N\n  みたいな みたいだ 5.0.22.4\n"), {{2, "main:似的的"}}},
      {"みたいに after a noun", OnePhrase("  子供 = 6.1 孩子 N\n  みたいに みたいだ 5.0.22.7\n"), {{2, "main:似的地"}}},
      {"みたいだ after a verb", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  みたいだ = 5.0.22.2\n"), {{2, "off"}, {3, "s7:好像@2"}}},
      {"みたいだ with slot 7 nearly full", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  みたいだ = 5.0.22.2\n"),
       {{2, "off"}, {3, "s7:" + Repeat("甲", 7) + "好像@2"}}, FillSlot(3, 7, 7)},
      {"みたいだ with slot 7 full", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  みたいだ = 5.0.22.2\n"),
       {{2, ""}, {3, "s7:" + Repeat("甲", 8)}}, FillSlot(3, 7, 8)},
      {"べきだ", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  べきだ = 5.0.22.2\n"), {{2, "off"}, {3, "s6:应该@2"}}},
      {"べし", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  べし = 5.0\n  。 = 1.1 。\n"), {{2, "off"}, {4, "class:z s6:应该@3"}}},
      {"ばかりだ after a past verb", OnePhrase("  着いた 着く 2.1.5.8 到 V1 1\n  ばかりだ = 5.0\n"),
       {{2, "off"}, {3, "s12:刚@2"}}},
      {"ばかりだ after a plain verb", OnePhrase("  泣く = 2.1.5.2 哭 V1 1\n  ばかりだ = 5.0\n"), {{2, "off"}, {3, "s12:不断@2"}}},
      {"らしい", OnePhrase("  雨 = 6.1 下雨 N\n  らしい = 5.0.18.2\n"), {{2, "off"}, {3, "s15:好像@2"}}},
      // でしょう, だろう after a plain verb: 会; not after a past, a potential verb or a noun.
      {"だろう after a plain verb", OnePhrase("  降る = 2.1.5.2 下 V1 1\n  だろう = 5.0\n"), {{2, "off"}, {3, "s5:会@2"}}},
      {"でしょう after a plain verb", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  でしょう だろう 5.0\n"), {{2, "off"}, {3, "s5:会@2"}}},
      {"だろう after a past verb", OnePhrase("  来た 来る 2.1.15.8 来 V1 1\n  だろう = 5.0\n"), {{2, "off"}, {3, ""}}},
      {"だろう after a potential verb", OnePhrase("  行ける = 2.1.1.2 能去 VP 000\n  だろう = 5.0\n"), {{2, "off"}, {3, ""}}},
      {"だろう after a noun", OnePhrase("  雨 = 6.1 雨 N\n  だろう = 5.0\n"), {{2, "off"}, {3, ""}}},
      {"のだろう", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  のだろう のだ 5.0\n"), {{2, "off"}, {3, "C:吧"}}},
      {"まい", OnePhrase("  来る = 2.1.15.2 来 V1 1\n  まい = 5.0\n"), {{2, "off"}, {3, "C:吧 s8:不@2"}}},
      {"そうだ after a stem", OnePhrase("  高 高い 3.0.18.1 贵 A\n  そうだ = 5.0\n"), {{2, "off"}, {3, "s15:看起来"}}},
      {"そうだ after a terminal form", OnePhrase("  高い = 3.0.18.2 贵 A\n  そうだ = 5.0\n"), {{2, "off"}, {3, "s15:听说"}}},
      {"ごとし after の", OnePhrase("  夢 = 6.1 梦 N\n  の = 9.1\n  ごとし = 5.0\n"),
       {{2, "off"}, {3, "off"}, {4, "class:z A:一样 s15:好像"}}},
      {"つもりだ", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  つもりだ = 5.0\n"), {{2, "off"}, {3, "class:z s5:打算@2"}}},
      {"です", OnePhrase("  学生 = 6.1 学生 N\n  です = 5.0\n"), {{2, "off"}}},
      {"an auxiliary of no key", OnePhrase("  学生 = 6.1 学生 N\n  じゃん = 5.0\n"), {{2, ""}}},
  };
  // みたいだ after a verb does stay on when its text does not fit: eight characters and 好像 need 20
  // bytes in slot 7, seven need 18. The form of the word before often picks the text. ばかりだ gives 刚
  // after a past verb and 不断 after a plain one, and そうだ gives 看起来 after a stem and 听说 after a
  // terminal form. だろう is switched off in each of its rows but adds 会 only after a plain verb. An
  // auxiliary that no key names stays on.
  RunRows(rows, RunAuxiliaryRules);
}

// A pending 必ずしも…ない construction turns the next negation texts, whichever phase writes
// them, into the override text; the negations of a continuing state are plain copies.
TEST(PendingOverrideTest, AcrossPhases) {
  // Seven words in three phrases, numbered 8 to 10. Each phrase holds one negation, and each is of
  // a different kind: after 過ぎ, after a plain verb, and まい.
  const std::string three = "* 2D <係:連用>\n  食べ 食べる 2.1.1.7 吃 V1 1\n  過ぎ = 14.7 过分 V1\n  ない = 14.5.18.2\n"
                            "* 2D <係:連用>\n  行か 行く 2.1.5.3 去 V1 1\n  ない = 14.5.18.2\n"
                            "* -1D <係:文末>\n  来る = 2.1.15.2 来 V1 1\n  まい = 5.0\nE\n";
  const std::string te_nai = OnePhrase("  食べて 食べる 2.1.1.11 吃 V1 1\n  い いる 14.7.1.7\n  ない = 14.5.18.2\n");
  // Sets the count before the phase runs; n is copied because the returned function outlives this
  // call.
  auto pending = [](int n) { return [n](JcSentence& s) { s.pending_override = n; }; };
  auto left = [](int n) { return [n](const JcSentence& s) { EXPECT_EQ(s.pending_override, n); }; };
  // With two pending, phrases 8 and 9 get 不一定 and まい falls back to 不, leaving the count at 0. In
  // できない only the 不 of 不能 is replaced, which gives 不一定能. ていない writes 没, takes no override and
  // leaves the count at 1.
  const std::vector<Row> rows = {
      {"two pending, three negations", three, {{8, "class:z s2:不一定@3"}, {9, "s8:不一定@5"}, {10, "C:吧 s8:不@7"}},
       pending(2), {}, left(0)},
      {"none pending", three, {{8, "class:z s2:不@3"}, {9, "s8:不@5"}, {10, "C:吧 s8:不@7"}}, nullptr, {}, left(0)},
      {"できない", OnePhrase("  でき できる 2.1.1.3 能 V1 1\n  ない = 14.5.18.2\n"), {{3, "s5:不一定能@2"}}, pending(1),
       {}, left(0)},
      {"ていない", te_nai, {{4, "s8:没@3"}}, pending(1), {}, left(1)},
  };
  // Both phases have to run here, since the count set before the first must carry over to the
  // second.
  RunRows(rows, SuffixesThenAuxiliaries);
}

// Follows the slots through to the finished sentence: 不 in slot 8 comes out before the verb as 不去,
// and 想 in slot 5 stands before the verb while the object moves behind it, as in 想吃肉.
TEST(PredicateEndingsTest, SentencesEndToEnd) {
  // The transfer below runs through the installed phases. If another function stood in one of
  // these three places, the sentences would test something else, so the test stops here at once.
  ASSERT_EQ(InstalledPhases().formal_nouns, &RunFormalNounRules);
  ASSERT_EQ(InstalledPhases().suffixes, &RunSuffixRules);
  ASSERT_EQ(InstalledPhases().auxiliaries, &RunAuxiliaryRules);
  const std::string stop = "  。 = 1.1 。\n";
  struct Case {
    const char* japanese;
    std::string description;
    const char* chinese;
  } cases[] = {
      {"明日は行かない。",
       TwoPhrases("<係:連用><時間>", "  明日 = 6.10 明天 N - 11620\n  は = 9.2\n",
                  "行か 行く 2.1.5.3 去 V1 1\n  ない = 14.5.18.2\n" + stop),
       "明天不去。"},
      {"肉を食べたい。",
       TwoPhrases("<係:ヲ格><WO1>", "  肉 = 6.1 肉 N\n  を = 9.1\n", "食べ 食べる 2.1.1.7 吃 V1 133\n  たい = 14.5.18.2\n" + stop),
       "想吃肉。"},
      {"食べるのが好きです。",
       TwoPhrases("<係:ガ格><GA1>", "  食べる = 2.1.1.2 吃 V1 133\n  の = 6.8\n  が = 9.1\n",
                  "好き 好きだ 3.0.21.1 喜欢 V1\n  です = 4.0.27.2\n" + stop),
       "喜欢吃。"},
      {"行くべきだ。", OnePhrase("  行く = 2.1.5.2 去 V1 1\n  べきだ = 5.0.22.2\n" + stop), "应该去。"},
      {"行かない。", OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  ない = 14.5.18.2\n" + stop), "不去。"},
      {"行かなかった。", OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  なかった ない 14.5.18.7\n" + stop), "没去。"},
      {"行かないでください。",
       OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  ないで ない 14.5.18.10\n  ください くださる 2.1.5.5\n" + stop), "别去。"},
      {"分からなかった。", OnePhrase("  分から 分かる 2.1.5.3 懂 V1 1\n  なかった ない 14.5.18.7\n" + stop), "不懂。"},
  };
  // の is switched off after a plain verb, so 食べるのが好きです comes out as 喜欢吃 without 的. 分からなかった gives
  // 不懂 although it is past, while 行かなかった gives 没去. A failure is reported with the Japanese
  // sentence.
  for (const Case& c : cases) EXPECT_EQ(testing::TransferToChinese(c.description), c.chinese) << c.japanese;
}

}  // namespace
}  // namespace karavel::transfer

