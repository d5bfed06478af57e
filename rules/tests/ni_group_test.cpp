// The に group (slot 166), each pattern run on small sentences: the fields it changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::CounterOne;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// The phrase of word 1 marked as the parser's reference, so that a '*' shows.
template <int w>
void HeadMarkK(JcSentence& s) {
  // A mark different from '*' has to be there first, or the rule's '*' would not count as a
  // change. The argument w names the word whose head gets it: に, word 3, in the まで + に rows, and
  // the noun, word 1, in 11.
  SetMarkFirst(s, HeadOf(s, w), 'K');
}

// An empty expected list means that the group leaves the sentence as it was. The first row has no
// word behind に, the second has one but a に that is no longer active.
TEST(NiGroupTest, NoWordAfterNi) {
  // The second sentence is the same as in row 4 of the next test, where kG6 is written and words 2
  // and 3 go. Switching off に before the rule runs is the sole difference, so it alone must stop
  // the match: a word that was already consumed may not be used again.
  ExpectRuleCases({
      {"a sentence ending in に", ExprGroupNi, Sentence("学生 = 6.1 学生 N 1; に = 9.1"), {}},
      {"に already consumed", ExprGroupNi, Sentence("学生 = 6.1 学生 N 1; に = 9.1 | 見える = 2.1.1.2 看 V1 1"), {},
       [](JcSentence& s) { SwitchOff(s, 2); }},
  });
}

// The word before the pattern shapes the result. In 3, これ is switched off with まで and に, while 昨日
// stays and takes a different text; a verb gets that same text in B instead of A. In 6, a noun
// gets kT1 added behind kDonnaDemo and a verb does not. A change to one branch should be checked
// against its neighbours with the same number.
TEST(NiGroupTest, ByThenSeemAndDespite) {
  // The string stops after に so that a row can continue the phrase with も or かかわらず. 雨 is word 1
  // and に word 2, which is why the links built on it point at 2 however かかわらず is cut.
  const std::string ame = "雨 = 6.1 雨 N 1; に = 9.1; ";
  // The leading bar opens a new phrase, so the pattern before it ends its own phrase and a
  // predicate follows.
  const std::string dekaketa = " | 出かけた 出かける 2.1.1.8 出去 V1 1";
  // Row 5 rewrites the adjective as well: 贵 becomes 很贵 and the three-letter class ABC becomes
  // ABC;@. With the four letters ABCD neither the translation nor the class changes, though slot
  // 15 is still written. In 8, AとBとに switches off と 4, に 5 and かかわらず 6 and links to 5, while the
  // first と, word 2, stays active.
  ExpectRuleCases({
      {"1 努力にほかならない", ExprGroupNi,
       Sentence("それ = 7.1 那 R 1; は = 9.2 | 努力 = 6.2 努力 N 1; に = 9.1; ほかならない = 3.1.18.2"),
       {"P(3):s13=kG1", "P(3):s13@=4", "4:active=0", "5:active=0"}},
      {"2 子供にまで", ExprGroupNi, Sentence("子供 = 6.1 孩子 N 1; に = 9.1; まで = 9.2 | 知られる = 2.1.1.2 知道 V1 1"),
       {"P(1):s6=kG2", "P(1):s6@=2", "P(1):A=kG3", "2:active=0", "3:active=0"}},
      {"3 これまでに: これ goes", ExprGroupNi,
       Sentence("これ = 7.1 这 R 1; まで = 9.2; に = 9.1 | 行った 行く 2.1.5.8 去 V1 1"),
       {"P(1):A=kG4", "1:active=0", "2:active=0", "3:active=0", "H(3):mark=*"}, HeadMarkK<3>},
      {"3 昨日までに: 昨日 stays", ExprGroupNi,
       Sentence("昨日 = 6.10 昨天 N 1; まで = 9.2; に = 9.1 | 帰る = 2.1.5.2 回 V1 1"),
       {"P(1):A=kNaiUchi", "2:active=0", "3:active=0", "H(3):mark=*"}, HeadMarkK<3>},
      // After a verb 之前 closes the whole clause, after the verb's object (text B).
      {"3 after a verb", ExprGroupNi, Sentence("帰る = 2.1.5.2 回 V1 1; まで = 9.2; に = 9.1 | 食べる = 2.1.1.2 吃 V1 1"),
       {"P(1):B=kNaiUchi", "2:active=0", "3:active=0", "H(3):mark=*"}, HeadMarkK<3>},
      {"4 学生に見える", ExprGroupNi, Sentence("学生 = 6.1 学生 N 1; に = 9.1 | 見える = 2.1.1.2 看 V1 1"),
       {"P(1):s15=kG6", "2:active=0", "3:active=0"}},
      {"5 高く見える: the class code gets ;@", ExprGroupNi,
       Sentence("高く 高い 3.1.18.6 贵 ABC 1 | 見える = 2.1.1.2 看 V1 1"),
       {"P(1):s15=kG7", "2:active=0", "1:translations=\"很贵\"|ABC;@|1;"}},
      {"5 a class code of four letters stays", ExprGroupNi,
       Sentence("静かに 静かだ 3.1.21.7 安静 ABCD 1 | 見える = 2.1.1.2 看 V1 1"), {"P(1):s15=kG7", "2:active=0"}},
      {"5 よく見える: seen clearly, no look", ExprGroupNi, Sentence("よく よい 3.1.18.6 好 A 1 | 見える = 2.1.1.2 看 V1 1"),
       {}},
      {"6 雨にもかかわらず: T1 after a noun", ExprGroupNi, Sentence(ame + "も = 9.2; かかわらず = 8.1" + dekaketa),
       {"D(1):s7=kDonnaDemo+kT1", "D(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"6 after a verb: 不管 alone", ExprGroupNi,
       Sentence("降る = 2.1.5.2 下 V1 1; に = 9.1; も = 9.2; かかわらず = 8.1" + dekaketa),
       {"D(1):s7=kDonnaDemo", "D(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"7 かかわら + ず: no T1", ExprGroupNi,
       Sentence(ame + "も = 9.2; かかわら かかわる 2.1.5.3; ず = 5.0.27.7" + dekaketa),
       {"D(1):s7=kG9", "D(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"8 雨にかかわらず", ExprGroupNi, Sentence(ame + "かかわらず = 8.1" + dekaketa),
       {"D(1):s7=kDonnaDemo+kT1", "D(1):s7@=2", "2:active=0", "3:active=0"}},
      {"8 AとBとにかかわらず: the second と goes", ExprGroupNi,
       Sentence("大人 = 6.1 大人 N 1; と = 9.1 | 子供 = 6.1 孩子 N 1; と = 9.1; に = 9.1; かかわらず = 8.1 |"
                "参加できる = 2.1.1.2 参加 V1 1"),
       {"D(4):s7=kDonnaDemo", "D(4):s7@=5", "4:active=0", "5:active=0", "6:active=0"}},
      {"9 に + かかわら + ず after a noun", ExprGroupNi,
       Sentence(ame + "かかわら かかわる 2.1.5.3; ず = 5.0.27.7" + dekaketa),
       {"D(1):s7=kDonnaDemo+kT1", "D(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
  });
}

// Small differences in form move the text to another slot. によると writes kNiOujite to slot 7, によれば
// writes it to slot 6, and によっては writes it to slot 6 of the head, together with text A. によって and
// により share slot 7 and the '*' mark but have texts of their own, kG12 and kG13.
TEST(NiGroupTest, YoruAndWataru) {
  const std::string news_ni = "ニュース = 6.1 新闻 N 1; に = 9.1; ";
  // The numeral and its counter are two words, so に is word 3 and わたる word 4. With a single noun
  // such as 二日 or 全国 they are 2 and 3, and the expected links shift in the same way.
  const std::string mitsu = "三 = 6.7 三 N 1; 回 = 14.3 次 N 1; に = 9.1; ";
  // For わたる at the end of the sentence, a numeral with counter or a time noun (6.10) gives kG19
  // and another noun gives kG18. Before a noun such as 会議 no text is written, but に and わたる are
  // switched off all the same. Row 14 switches off everything from に to 大きい, words 4 to 8,
  // although 大きい stands in the next phrase.
  ExpectRuleCases({
      {"10 人によっては", ExprGroupNi,
       Sentence("人 = 6.1 人 N 1; に = 9.1; よって よる 2.1.5.11; は = 9.2 | 辛い = 3.1.18.2 辣 A 1"),
       {"H(1):s6=kNiOujite", "H(1):s6@=2", "H(1):A=kG11", "2:active=0", "3:active=0", "4:active=0"}},
      {"11 地震によって: the phrase marked", ExprGroupNi,
       Sentence("地震 = 6.1 地震 N 1; に = 9.1; よって よる 2.1.5.11 | 倒れた 倒れる 2.1.1.8 倒 V1 1"),
       {"P(1):s7=kG12", "P(1):s7@=2", "2:active=0", "3:active=0", "P(1):mark=*"}, HeadMarkK<1>},
      {"11 地震により", ExprGroupNi,
       Sentence("地震 = 6.1 地震 N 1; に = 9.1; より よる 2.1.5.7 | 倒れた 倒れる 2.1.1.8 倒 V1 1"),
       {"P(1):s7=kG13", "P(1):s7@=2", "2:active=0", "3:active=0", "P(1):mark=*"}, HeadMarkK<1>},
      {"12 ニュースによると", ExprGroupNi, Sentence(news_ni + "よる = 2.1.5.2; と = 9.3 | 雨 = 6.1 雨 N 1; だ = 5.0.25.2"),
       {"P(1):s7=kNiOujite", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"13 ニュースによれば", ExprGroupNi, Sentence(news_ni + "よれば よる 2.1.5.6 | 雨 = 6.1 雨 N 1; だ = 5.0.25.2"),
       {"P(1):s6=kNiOujite", "P(1):s6@=2", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"14 努力によるところが大きい", ExprGroupNi,
       Sentence("成功 = 6.2 成功 N 1; は = 9.2 | 努力 = 6.2 努力 N 1; に = 9.1; よる = 2.1.5.2; ところ = 6.9;"
                "が = 9.1 | 大きい = 3.1.18.2 大 A 1"),
       {"P(3):s6=kG14", "P(3):s6@=4", "P(3):A=kG15", "4:active=0", "5:active=0", "6:active=0", "7:active=0",
        "8:active=0", "H(5):class=z"},
       ClassLettersT},
      // A phrase that ends a predicate: one that qualifies a noun.
      {"15 事故による遅れ", ExprGroupNi,
       "* 1D <係:連体>\n  事故 = 6.1 事故 N 1\n  に = 9.1\n  よる = 2.1.5.2\n* -1D <係:文末>\n  遅れ = 6.1 延误 N 1\nE\n",
       {"P(1):s7=kG16", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"15 事故による before a verb: nothing", ExprGroupNi,
       Sentence("事故 = 6.1 事故 N 1; に = 9.1; よる = 2.1.5.2 | 遅れる = 2.1.1.2 延误 V1 1"), {}},
      {"16 3回にわたって: link 6 with slot 13", ExprGroupNi,
       Sentence(mitsu + "わたって わたる 2.1.5.11 | 話し合った 話し合う 2.1.5.8 商量 V1 1"),
       {"R(2):s13=kG17", "R(2):s6@=3", "3:active=0", "4:active=0"}},
      {"17 3回にわたる at the end: G19", ExprGroupNi, Sentence(mitsu + "わたる = 2.1.5.2"),
       {"P(3):s13=kG19", "P(3):s13@=3", "3:active=0", "4:active=0"}},
      {"17 二日にわたる: a time noun", ExprGroupNi, Sentence("二日 = 6.10 两天 N 1; に = 9.1; わたる = 2.1.5.2"),
       {"P(2):s13=kG19", "P(2):s13@=2", "2:active=0", "3:active=0"}},
      {"17 全国にわたる: G18", ExprGroupNi, Sentence("全国 = 6.1 全国 N 1; に = 9.1; わたる = 2.1.5.2"),
       {"P(2):s13=kG18", "P(2):s13@=2", "2:active=0", "3:active=0"}},
      {"17 …にわたる会議: nothing written", ExprGroupNi,
       Sentence(mitsu + "わたる = 2.1.5.2 | 会議 = 6.2 会议 N 1"), {"3:active=0", "4:active=0"}},
  });
}

// Slot 7 of the root of word 2 holding `bytes` ASCII bytes.
template <int bytes>
void RootSlot7Holds(JcSentence& s) {
  // The root of word 2, で, is the node row 21 writes to. With 12 bytes there, the 8 bytes of kG22
  // would make 20, one more than fits, so the text is neither cut nor appended and no link is set;
  // the words of the pattern are still switched off.
  SetSlotText(s, RootOf(s, 2), 7, std::string(bytes, 'x'));
}

// These patterns rest on a negation, except のもとに and のもとで. Where a text starts with kT2, a counter
// of one puts kOverride in its place and the counter falls to 0, as the two rows of 20 show. のみでなく
// and ばかりでなく come out the same, and so do もとに and もとで apart from the number of words switched off.
TEST(NiGroupTest, NebaNomiNakunaruMoto) {
  // ねば is word 2, the word slot 2 is linked to in both rows. ならない is a single word in 18; in 19 it
  // is three, なり 3, ませ 4 and ん 5, of which 3 and 5 are switched off while ませ keeps its place and
  // has its class changed.
  const std::string ika = "行か 行く 2.1.5.3 去 V1 1; ねば = 5.0.27.6; ";
  // The words are 学生 1, で 2, は 3, なく 4 and なる 5. Three rows and the check after the table run this
  // sentence with slot 7 empty or partly filled, so they differ in the room left and not in the
  // match.
  const std::string nakunaru = Sentence("学生 = 6.1 学生 N 1; で = 9.1; は = 9.2; なく ない 3.1.18.6; なる = 2.1.5.2 成为 V1 1");
  const std::string kare = "彼 = 7.1 他 R 1; ";
  const std::string watashi_mo = " | 私 = 7.1 我 R 1; も = 9.2 | 行く = 2.1.5.2 去 V1 1";
  ExpectRuleCases({
      {"18 行かねばならない", ExprGroupNi, Sentence(ika + "ならない = 2.1.5.3"),
       {"P(1):s2=kG20", "P(1):s2@=2", "P(1):class=z", "2:class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"19 行かねばなりません: ます stays", ExprGroupNi,
       Sentence(ika + "なり なる 2.1.5.7; ませ ます 5.0.31.3; ん ぬ 5.0.27.2"),
       {"P(1):s2=kG20", "P(1):s2@=2", "P(1):class=z", "2:class=z", "4:class=z", "2:active=0", "3:active=0",
        "5:active=0"},
       ClassLettersT},
      {"20 彼のみでなく", ExprGroupNi, Sentence(kare + "のみ = 9.2; で = 9.1; なく ない 3.1.18.6" + watashi_mo),
       {"R(1):s7=kT2+kG21", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"20 through the override", ExprGroupNi, Sentence(kare + "のみ = 9.2; で = 9.1; なく ない 3.1.18.6" + watashi_mo),
       {"R(1):s7=kOverride+kG21", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0",
        "counter=0"},
       CounterOne},
      {"21 ではなくなる: linked to the で", ExprGroupNi, nakunaru,
       {"R(2):s7=kG22", "R(2):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"21 appended behind what the slot holds", ExprGroupNi, nakunaru,
       {"R(2):s7=kT2+kG22", "R(2):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       [](JcSentence& s) { SetSlotText(s, RootOf(s, 2), 7, zh::kT2); }},
      {"21 a slot with no room: kept whole, not linked", ExprGroupNi, nakunaru,
       {"2:active=0", "3:active=0", "4:active=0", "5:active=0"}, RootSlot7Holds<12>},
      {"22 静かではなくなる", ExprGroupNi,
       Sentence("静かで 静かだ 3.1.21.11 安静 A 1; は = 9.2; なくなる = 2.1.5.2"),
       {"R(1):s7=kG23", "R(1):s7@=2", "2:active=0", "3:active=0"}},
      {"23 彼ばかりでなく", ExprGroupNi, Sentence(kare + "ばかり = 9.2; で = 9.1; なく ない 3.1.18.6" + watashi_mo),
       {"R(1):s7=kT2+kG21", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      // Until the phrase tree is built a word's head is its root: one 'z' shows for the two.
      {"24 法律のもとに", ExprGroupNi,
       Sentence("法律 = 6.1 法律 N 1; の = 9.3; もと = 6.1; に = 9.1 | 平等だ = 3.1.21.2 平等 A 1"),
       {"R(1):s6=kUeIn", "R(1):s6@=2", "R(1):A=kG25", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"},
       ClassLettersT},
      {"25 法律のもとで", ExprGroupNi, Sentence("法律 = 6.1 法律 N 1; の = 9.3; もとで = 9.1 | 平等だ = 3.1.21.2 平等 A 1"),
       {"R(1):s6=kUeIn", "R(1):s6@=2", "R(1):A=kG25", "R(1):class=z", "2:active=0", "3:active=0"},
       ClassLettersT},
  });
  // At the limit the phrase goes in: 11 bytes and 8 make 19.
  RuleFixture f(nakunaru);
  // The filler has to be in the slot before the rule runs, since the test is about what the rule
  // finds there.
  RootSlot7Holds<11>(*f);
  f.Run(ExprGroupNi);
  // The slot is read directly here because the claim concerns its whole content: the filler must
  // be intact and kG22 complete behind it, with no byte lost at the limit.
  EXPECT_EQ(SlotText(Node(*f, RootOf(*f, 2)), 7), std::string(11, 'x') + std::string(zh::kG22));
}

// The forms with ばかり after a verb are told apart by what follows. か gives kG28 and text A and
// stays active itself; ばかりに with なっている gives slot 17 and no link; ばかりに after the past form 言った
// gives kG35 and text A, linked to word 2.
TEST(NiGroupTest, YaraBayoiBakari) {
  const std::string taberu = "食べる = 2.1.1.2 吃 V1 1; ";
  // In 26 the repeated verb goes too: 来 4 and ない 5 are switched off with both の and both やら, so
  // the first 来る carries the whole choice through kKadoukaKakaru. Row 27 writes text A and no
  // slot, which is why it expects no link.
  ExpectRuleCases({
      {"26 来るのやら来ないのやら", ExprGroupNi,
       Sentence("来る = 2.1.15.2 来 V1 1; の = 9.3; やら = 9.2; 来 来る 2.1.15.3 来 V1 1; ない = 5.0.27.2; の = 9.3;"
                "やら = 9.2 | 分からない = 2.1.5.3"),
       {"R(1):s7=kKadoukaKakaru", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"},
       ClassLettersT},
      {"27 行けばよい", ExprGroupNi, Sentence("行けば 行く 2.1.5.6 去 V1 1; よい = 3.1.18.2"),
       {"R(1):A=kG27", "R(1):class=z", "2:active=0"}, ClassLettersT},
      {"28 食べるばかりか: か stays", ExprGroupNi, Sentence(taberu + "ばかり = 9.2; か = 9.4 | 飲む = 2.1.5.2 喝 V1 1"),
       {"H(2):s7=kG28", "H(2):s7@=3", "H(2):A=kG29", "H(2):class=z", "2:active=0"}, ClassLettersT},
      {"30 出かけるばかりになっている", ExprGroupNi,
       Sentence("出かける = 2.1.1.2 出去 V1 1; ばかりに = 9.2; なって なる 2.1.5.11; いる = 2.1.1.2"),
       {"R(1):s17=kG34", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"31 言ったばかりに", ExprGroupNi, Sentence("言った 言う 2.1.9.8 说 V1 1; ばかりに = 9.2 | 叱られた 叱る 2.1.5.8 批评 V1 1"),
       {"H(1):s7=kG35", "H(1):s7@=2", "H(1):A=kG36", "H(1):class=z", "2:active=0"}, ClassLettersT},
  });
}

// Three rows of the next test run this sentence with different setups: a plain object that gets
// rewired, a head that counts a quantity, and a parse without parents. 肉 is word 1, ばかり word 2 and
// 食べる word 3.
const std::string kNikuBakari = Sentence("肉 = 6.1 肉 N 1; ばかり = 9.2 | 食べる = 2.1.1.2 吃 V1 1");

void HeadCountsQuantity(JcSentence& s) {
  ClassLettersT(s);
  // With this feature on its head, 肉 is handled as the numeral 三つ is: text A of word 1 gets kG33
  // and the link to the verb stays as it was.
  SetText(EditWord(s, HeadOf(s, 1)).s_features, "|S6|");
}

// A malformed parse: neither the noun nor the verb has a parent.
void NoParents(JcSentence& s) {
  ClassLettersT(s);
  // Both ends have to be cut off, because the rewiring joins the head of word 1 to the head of
  // word 3. With no parent each of these would be node 0, and the expected result is the plain
  // slot 10 text with its link, as for 子供ばかりだ.
  EditWord(s, 1).parent = 0;
  EditWord(s, 3).parent = 0;
}

// A noun with ばかり has several outcomes under one number. Before でない it gets a negated text, before
// だ it gets kNaradewa in slot 10, as a numeral or counted quantity it gets text A, and as the
// object of a verb it is moved to another relation.
TEST(NiGroupTest, NounBakari) {
  // Rewiring has to keep several records in step: relation D2 between the two heads is removed and
  // D27 added, the relation name on the word becomes D27, its D2 field is cleared and its D27
  // field points to the verb's head. A change that updates some of them would leave the tree
  // contradicting itself. With 勉強ばかりする the verb, word 3, is switched off too, and kG31 is still
  // written to its head.
  ExpectRuleCases({
      {"29 子供ばかりでない", ExprGroupNi, Sentence("子供 = 6.1 孩子 N 1; ばかり = 9.2; で = 9.1; ない = 5.0.27.2"),
       {"R(1):s7=kT2+kG30", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"29 子供ばかりでない through the override", ExprGroupNi,
       Sentence("子供 = 6.1 孩子 N 1; ばかり = 9.2; で = 9.1; ない = 5.0.27.2"),
       {"R(1):s7=kOverride+kG30", "R(1):s7@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0",
        "counter=0"},
       CounterOne},
      {"29 肉ばかり食べる: the object rewired", ExprGroupNi, kNikuBakari,
       {"R(1):class=z", "2:active=0", "relation- H(3)<H(1):D2", "relation+ H(3)<H(1):D27", "wH(1):relation=D27",
        "wH(1):D2=0", "wH(1):D27=H(3)", "H(3):s7=kG31"},
       ClassLettersT},
      {"29 勉強ばかりする: する goes too", ExprGroupNi, Sentence("勉強 = 6.2 学习 N 1; ばかり = 9.2 | する = 2.1.16.2 做 V1 1"),
       {"R(1):class=z", "2:active=0", "3:active=0", "relation- H(3)<H(1):D2", "relation+ H(3)<H(1):D27",
        "wH(1):relation=D27", "wH(1):D2=0", "wH(1):D27=H(3)", "H(3):s7=kG31"},
       ClassLettersT},
      {"29 子供ばかりだ", ExprGroupNi, Sentence("子供 = 6.1 孩子 N 1; ばかり = 9.2; だ = 5.0.25.2"),
       {"R(1):s10=kNaradewa", "R(1):s10@=2", "R(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"29 三つばかり: a numeral", ExprGroupNi, Sentence("三つ = 6.7 三个 N 1; ばかり = 9.2 | 買った 買う 2.1.5.8 买 V1 1"),
       {"1:A=kG33", "R(1):class=z", "2:active=0"}, ClassLettersT},
      {"29 a head counting a quantity", ExprGroupNi, kNikuBakari, {"1:A=kG33", "R(1):class=z", "2:active=0"},
       HeadCountsQuantity},
      // The root of a word without a parent is the word itself; no relation with node 0.
      {"29 no parents: no rewiring", ExprGroupNi, kNikuBakari,
       {"1:s10=kNaradewa", "1:s10@=2", "1:class=z", "2:active=0"}, NoParents},
  });
}

// はず, わけ, 必要 and べき are switched off with the words around them, and a slot text takes their
// place. Affirmed and denied forms can use different slots: 必要がある writes kG44 to slot 5, while
// 必要はない writes kT2 and kG44 to slot 2. べからず goes to slot 5 and べきだ to slot 7.
TEST(NiGroupTest, HazuWakeHitsuyouBeki) {
  // The conditional is word 1 with the base form 早い. Followed by 早い it makes the doubled pattern
  // of 39; followed by 遅い it does not, and ほど merely gets kG52 as its main text.
  const std::string hayakereba = "早けれ 早い 3.1.18.5 早 A 1; ";
  const std::string kaeru = "帰る = 2.1.5.2 回 V1 1; ";
  // With の between, はず or わけ is word 3 and the link still points to の, word 2. Without it, as in
  // 来るはずだ, はず itself is word 2.
  const std::string gakusei_no = "学生 = 6.1 学生 N 1; の = 9.3; ";
  // Row 39 writes kG43 twice, to slot 10 and to text A, and puts ;@ behind the class of the first
  // word, so A becomes A;@ and V1 becomes V1;@. する counts as the repetition of 勉強する although the
  // base forms differ. In 来ないはずだ the ない, word 2, is switched off because kHazuNai replaces the
  // plain kG42, and the link moves on to はず, word 3.
  ExpectRuleCases({
      {"35 学生のはずがない", ExprGroupNi, Sentence(gakusei_no + "はず = 6.9; が = 9.1; ない = 3.1.18.2"),
       {"P(1):s2=kT2+kG39", "P(1):s2@=2", "P(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"36 来るはずがない through the override", ExprGroupNi,
       Sentence("来る = 2.1.15.2 来 V1 1; はず = 6.9; が = 9.1; ない = 3.1.18.2"),
       {"P(1):s2=kOverride+kPossibly", "P(1):s2@=2", "P(1):class=z", "2:active=0", "3:active=0", "4:active=0",
        "counter=0"},
       CounterOne},
      {"37 来るはずだ", ExprGroupNi, Sentence("来る = 2.1.15.2 来 V1 1; はず = 6.9; だ = 5.0.25.2"),
       {"P(1):s2=kG42", "P(1):s2@=2", "P(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"37 来ないはずだ: the ない goes", ExprGroupNi,
       Sentence("来 来る 2.1.15.3 来 V1 1; ない = 14.5.18.2; はず = 6.9; だ = 5.0.25.2"),
       {"P(2):s2=kHazuNai", "P(2):s2@=3", "P(2):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"38 学生のはずだ", ExprGroupNi, Sentence(gakusei_no + "はず = 6.9; だ = 5.0.25.2"),
       {"R(1):s2=kG42", "R(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"38 学生のわけだ", ExprGroupNi, Sentence(gakusei_no + "わけ = 6.9; だ = 5.0.25.2"),
       {"R(1):s2=kG42", "R(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"39 早ければ早いほど", ExprGroupNi,
       Sentence(hayakereba + "早い = 3.1.18.2 早 A 1; ほど = 9.2 | いい = 3.1.18.2 好 A 1"),
       {"H(1):s10=kG43", "H(1):A=kG43", "H(1):class=z", "2:active=0", "3:active=0",
        "1:translations=kEarly|A;@|1;"},
       ClassLettersT},
      {"39 another adjective: ほど's degree instead", ExprGroupNi,
       Sentence(hayakereba + "遅い = 3.1.18.2 晚 A 1; ほど = 9.2"), {"3:main=kG52"}},
      {"39 する after the conditional", ExprGroupNi,
       Sentence("勉強すれ 勉強する 2.1.16.6 学习 V1 1; する = 2.1.16.2; ほど = 9.2 | わかる = 2.1.5.2 懂 V1 1"),
       {"H(1):s10=kG43", "H(1):A=kG43", "H(1):class=z", "2:active=0", "3:active=0",
        "1:translations=\"学习\"|V1;@|1;"},
       ClassLettersT},
      {"40 予約の必要がある", ExprGroupNi,
       Sentence("予約 = 6.2 预订 N 1; の = 9.3; 必要 = 6.1; が = 9.1; ある = 2.1.6.2"),
       {"R(1):s5=kG44", "R(1):s5@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"43 行く必要はない", ExprGroupNi, Sentence("行く = 2.1.5.2 去 V1 1; 必要 = 6.1; は = 9.2; ない = 3.1.18.2"),
       {"R(1):s2=kT2+kG44", "R(1):s2@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"44 帰るべからず", ExprGroupNi, Sentence(kaeru + "べからず = 5.0.27.2"),
       {"R(1):s5=kT2+kG45", "R(1):s5@=2", "H(1):class=z", "2:active=0"}, ClassLettersT},
      {"44 帰るべからず through the override", ExprGroupNi, Sentence(kaeru + "べからず = 5.0.27.2"),
       {"R(1):s5=kOverride+kG45", "R(1):s5@=2", "H(1):class=z", "2:active=0", "counter=0"}, CounterOne},
      {"45 帰るべきだ", ExprGroupNi, Sentence(kaeru + "べき = 5.0.26.4; だ = 5.0.25.2"),
       {"H(1):s7=kG42", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
  });
}

// ほう, ほか and ほど are tested with a noun or a verb before them and with and without a negation
// behind. After a noun ほうがいい leaves いい active with a new main text; after a verb いい is switched
// off and slot 2 takes its meaning. For the denied ほか the は matters: with it slot 7 is written at
// the root, without it at the head.
TEST(NiGroupTest, HouHokaHodo) {
  const std::string miru = "見る = 2.1.1.2 看 V1 1; ";
  // ありません is three words. Rows 49 and 53 expect all of them to go, ませ included, whereas the ませ of
  // なりません in 19 stays active.
  const std::string masen = "あり ある 2.1.6.7; ませ ます 5.0.31.3; ん ぬ 5.0.27.2";
  // In 60 the degree text and the negation are separate steps. 寒いほどではない gets both: kG52 on ほど,
  // kNashide in slot 13, and ない, word 5, switched off while で and は stay. これほど gets kG53 in place
  // of kG52. When 雪は stands before ない, the negation is left alone but kG52 is still written. After
  // the numeral 三つ neither step applies.
  ExpectRuleCases({
      {"46 水のほうがいい", ExprGroupNi, Sentence("水 = 6.1 水 N 1; の = 9.3; ほう = 6.9; が = 9.1; いい = 3.1.18.2"),
       // 水比较好: いい stays the predicate.
       {"5:main=kBetterChoice", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"47 飲むほうがいい", ExprGroupNi, Sentence("飲む = 2.1.7.2 喝 V1 1; ほう = 6.9; が = 9.1; いい = 3.1.18.2"),
       {"R(1):s2=kToIi", "R(1):s2@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"47 飲まないほうがいい: 最好不要, the negation taken", ExprGroupNi,
       Sentence("飲ま 飲む 2.1.7.3 喝 V1 1; ない = 14.5.18.2; ほう = 6.9; が = 9.1; いい = 3.1.18.2"),
       {"R(1):s2=kBetterNot", "R(1):s2@=3", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"47 飲んだほうがいい", ExprGroupNi, Sentence("飲んだ 飲む 2.1.7.8 喝 V1 1; ほう = 6.9; が = 9.1; いい = 3.1.18.2"),
       {"R(1):s2=kToIi", "R(1):s2@=2", "R(1):class=z", "2:active=0", "3:active=0", "4:active=0"},
       ClassLettersT},
      {"49 それのほかはありません", ExprGroupNi,
       Sentence("それ = 7.1 那 R 1; の = 9.3; ほか = 6.9; は = 9.2; " + masen),
       {"R(1):s7=kNaradewa", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"},
       ClassLettersT},
      {"50 見るほかはない: the root", ExprGroupNi, Sentence(miru + "ほか = 6.9; は = 9.2; ない = 3.1.18.2"),
       {"R(1):s7=kNaradewa", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"52 見るほかない: the head", ExprGroupNi, Sentence(miru + "ほか = 6.9; ない = 3.1.18.2"),
       {"H(1):s7=kNaradewa", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"53 見るほかありません", ExprGroupNi, Sentence(miru + "ほか = 6.9; " + masen),
       {"H(1):s7=kNaradewa", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"54 見るほかに", ExprGroupNi, Sentence(miru + "ほか = 6.9; に = 9.1 | 聞く = 2.1.5.2 听 V1 1"),
       {"H(1):s7=kG48", "H(1):s7@=2", "H(2):A=kG49", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"55 日本のほか", ExprGroupNi, Sentence("日本 = 6.1 日本 N 1; の = 9.3; ほか = 6.9 | 行く = 2.1.5.2 去 V1 1"),
       {"P(1):s7=kG48", "P(1):s7@=2", "P(1):A=kG49", "P(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"57 見るほどのことではない", ExprGroupNi,
       Sentence(miru + "ほど = 9.2; の = 9.3; こと = 6.9; で = 9.1; は = 9.2; ない = 3.1.18.2"),
       {"R(1):s13=kT2+kNiItattewa", "R(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"}},
      {"60 寒いほどではない: the negation dropped", ExprGroupNi,
       Sentence("寒い = 3.1.18.2 冷 A 1; ほど = 9.2; で = 9.1; は = 9.2; ない = 3.1.18.2 不 A 1"),
       {"P(2):s13=kNashide", "P(2):s13@=2", "2:main=kG52", "5:active=0"}},
      {"60 三つほど: ほど unchanged", ExprGroupNi, Sentence("三つ = 6.7 三个 N 1; ほど = 9.2 | 買う = 2.1.5.2 买 V1 1"), {}},
      {"60 これほど…ない: G53 last", ExprGroupNi,
       Sentence("これ = 7.1 这 R 1; ほど = 9.2 | 高く 高い 3.1.18.6 贵 A 1; ない = 3.1.18.2 不 A 1"),
       {"P(2):s13=kNashide", "P(2):s13@=2", "2:main=kG53", "4:active=0"}},
      {"60 …ほど…はない: no negation taken, G52 still", ExprGroupNi,
       Sentence("昨日 = 6.10 昨天 N 1; ほど = 9.2 | 雪 = 6.1 雪 N 1; は = 9.2; ない = 3.1.18.2 不 A 1"),
       {"2:main=kG52"}},
  });
}

// The second verb of a compound becomes a text in slot 12, linked to that verb, which is then
// switched off. 始める and 続ける write to the head of the stem, 出す to the stem itself, and both 始める and
// 出す give kG37.
TEST(NiGroupTest, AspectVerbs) {
  // The stem 読み is word 3 and the verb added to it word 4. The row with 降り続く keeps the same
  // numbers by starting with 雨 and が, so all five rows can be compared directly.
  const std::string yomi = "本 = 6.1 书 N 1; を = 9.1 | 読み 読む 2.1.7.7 看 V1 1; ";
  ExpectRuleCases({
      {"32 読み始める: the head", ExprGroupNi, Sentence(yomi + "始める = 2.1.1.2 开始 V1 1"),
       {"H(3):s12=kG37", "H(3):s12@=4", "4:active=0"}},
      {"33 読み続ける", ExprGroupNi, Sentence(yomi + "続ける = 2.1.1.2 继续 V1 1"),
       {"H(3):s12=kG38", "H(3):s12@=4", "4:active=0"}},
      {"33 降り続く: 続く as 続ける", ExprGroupNi, Sentence("雨 = 6.1 雨 N 1; が = 9.1 | 降り 降る 2.2.5.7 下 V1 1; 続く = 2.2.5.2"),
       {"H(3):s12=kG38", "H(3):s12@=4", "4:active=0"}},
      {"34 読み出す: the stem itself", ExprGroupNi, Sentence(yomi + "出す = 2.1.5.2"),
       {"3:s12=kG37", "3:s12@=4", "4:active=0"}},
      // A head that is node 0 takes the write into the record nothing reads.
      {"32 with no head: nothing written", ExprGroupNi, Sentence(yomi + "始める = 2.1.1.2 开始 V1 1"), {"4:active=0"},
       [](JcSentence& s) { EditWord(s, 3).parent = 0; }},
  });
}

// Two slots run in order on one sentence. に, word 2, is already switched off when 166 starts, and
// that must not end the group early: its later patterns still have to be tried on the words that
// are left.
TEST(NiGroupTest, WordsTakenBeforeAreLeft) {
  // Slot 165 takes について; 166 still finds 始める.
  RuleFixture f(Sentence("日本 = 6.1 日本 N 1; に = 9.1; ついて つく 2.1.5.11 | 話し 話す 2.1.5.7 说 V1 1;"
                         "始める = 2.1.1.2 开始 V1 1"));
  // The changes of both slots come back in one list, so the expectation names the results of について
  // and of 始める together.
  std::vector<std::string> changes = f.RunSlots(165, 166);
  // P(1) and H(4) are roles, which ExpandRoles resolves against this sentence before the
  // comparison. The order of the changes does not matter, but a missing or an additional one fails
  // the test.
  EXPECT_THAT(changes, UnorderedElementsAreArray(testing::ExpandRoles(
                           *f, {"P(1):s6=kNitsuite", "P(1):s6@=2", "2:active=0", "3:active=0", "H(4):s12=kG37",
                                "H(4):s12@=5", "5:active=0"})));
  // A second run has to find nothing, since 始める, word 5, was switched off by the first. If the
  // group left it active, kG37 could be written to slot 12 again.
  EXPECT_THAT(f.RunSlot(166), IsEmpty());
}

}  // namespace
}  // namespace karavel::rules
