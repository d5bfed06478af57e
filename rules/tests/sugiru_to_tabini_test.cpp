// The rules of slots 97-114 and 185 (すぎる to たびに, and the ず forms), each run on small
// sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Sets up one pending override. A rule that writes through it puts kOverride in front and leaves
// counter=0. The rows noted as copied plainly use this setup too: there the missing counter line
// shows that the rule wrote its text without touching the override.
void CounterOne(JcSentence& s) { s.pending_override = 1; }

// A text written in pieces, as a change line prints it (the printer names the longest catalogue
// texts it finds, which need not be the pieces).
std::string Pieces(std::initializer_list<std::string_view> pieces) {
  // The pieces are joined before the name is looked up, because a change line is printed from the
  // finished field, in which the borders between pieces can no longer be seen.
  std::string whole;
  for (std::string_view piece : pieces) whole += piece;
  return testing::TextName(whole);
}

// すぎる's head holds a template, so that emptying it shows.
// すぎる's head holds a template and both phrases are marked 'K', so that the changes show.
void TemplateAndMarks(JcSentence& s) {
  // Word 3 is すぎ and word 1 the noun in the rows that use this setup. They expect H(3):mark=*,
  // P(1):mark=* and an empty template, one line for each of these three writes.
  SetText(EditNode(s, HeadOf(s, 3)).template_text, "{1}");
  SetMarkFirst(s, HeadOf(s, 3), 'K');
  SetMarkFirst(s, PhraseHeadOf(s, 1), 'K');
}

void MarksAndCounter(JcSentence& s) {
  TemplateAndMarks(s);
  s.pending_override = 1;
}

// An adjective before すぎる gets slot 10 and a verb gets text A. kChangeLe is added when すぎる closes
// the sentence, as before 。 or か, or when its て-form ends a clause; it is not added before しまう,
// before a noun, or before た with no 。 after it. In 食べすぎました the verb's text and kChangeLe share
// text A, in that order. ます and ました stay on, so only word 2 goes.
TEST(SugiruTest, EachCaseOnItsPattern) {
  // Puts に at word 2, すぎ at 3 and the negation from 4 on. ません fills 4 and 5, so its row switches
  // off one word more.
  const std::string gakusei_ni = "学生 = 6.1 学生 N 1; に = 9.1 | ";
  ExpectRuleCases({
      {"狭すぎる",
       ExprSugiru,
       Sentence("部屋 = 6.1 房间 N 1; は = 9.2 | 狭 狭い 3.1.18.1 小 A 1; すぎる = 2.1.1.2"),
       {"H(3):s10=kSugiruAdjective", "4:active=0"}},
      {"静かすぎる",
       ExprSugiru,
       Sentence("静か 静かだ 3.2.21.1 安静 A 1; 過ぎる = 2.1.1.2"),
       {"H(1):s10=kSugiruAdjective", "2:active=0"}},
      // Closing the sentence, with or without ます, before 。 or a final particle: 了 after it.
      {"高すぎる。",
       ExprSugiru,
       Sentence("高 高い 3.1.18.1 贵 A 1; すぎる = 2.1.1.2; 。 = 1.1 。 W"),
       {"H(1):s10=kSugiruAdjective", "H(1):A=kChangeLe", "2:active=0"}},
      {"高すぎますか",
       ExprSugiru,
       Sentence("高 高い 3.1.18.1 贵 A 1; すぎ すぎる 2.1.1.7; ます = 14.7.31.2; か = 9.4"),
       {"H(1):s10=kSugiruAdjective", "H(1):A=kChangeLe", "2:active=0"}},
      {"食べすぎました。",
       ExprSugiru,
       Sentence("食べ 食べる 2.1.1.7 吃 V1 1; すぎ すぎる 2.1.1.7; ました ます 14.7.31.5; 。 = 1.1 。 W"),
       {"H(1):A=kSugiruVerb+kChangeLe", "2:active=0"}},
      {"辛すぎて食べる: the て-form closes a clause of cause, 了 after 太",
       ExprSugiru,
       Sentence("辛 辛い 3.1.18.1 辣 A 1; すぎて すぎる 2.1.1.11 | 食べる = 2.1.1.2 吃 V1 1"),
       {"H(1):s10=kSugiruAdjective", "H(1):A=kChangeLe", "2:active=0"}},
      {"食べすぎてしまう: the て-form within its phrase, no 了",
       ExprSugiru,
       Sentence("食べ 食べる 2.1.1.7 吃 V1 1; すぎて すぎる 2.1.1.11; しまう = 2.1.12.2 完 V 1"),
       {"H(1):A=kSugiruVerb", "2:active=0"}},
      {"高すぎる部屋: before a noun, 太 alone",
       ExprSugiru,
       Sentence("高 高い 3.1.18.1 贵 A 1; すぎる = 2.1.1.2 | 部屋 = 6.1 房间 N 1; 。 = 1.1 。 W"),
       {"H(1):s10=kSugiruAdjective", "2:active=0"}},
      {"食べすぎた",
       ExprSugiru,
       Sentence("食べ 食べる 2.1.1.7 吃 V1 1; すぎ すぎる 2.1.1.7; た = 5.0.25.8"),
       {"H(1):A=kSugiruVerb", "2:active=0"}},
      {"にすぎない: both marks closed, the template gone",
       ExprSugiru,
       Sentence(gakusei_ni + "すぎ すぎる 2.1.1.3; ない = 5.0.25.2"),
       {"P(1):s13=" + Pieces({zh::kNiKagirazu, zh::kNiSuginai}), "P(1):s13@=2", "2:active=0", "3:active=0",
        "4:active=0", "P(1):mark=*", "H(3):mark=*", "H(3):template=\"\""},
       TemplateAndMarks},
      {"にすぎぬ, through the override",
       ExprSugiru,
       Sentence(gakusei_ni + "すぎ すぎる 2.1.1.3; ぬ = 5.0.28.2"),
       {"P(1):s13=" + Pieces({transfer::zh::kOverride, zh::kNiSuginai}), "P(1):s13@=2", "2:active=0", "3:active=0",
        "4:active=0", "P(1):mark=*", "H(3):mark=*", "H(3):template=\"\"", "counter=0"},
       MarksAndCounter},
      {"にすぎません: the second texts",
       ExprSugiru,
       Sentence(gakusei_ni + "すぎ すぎる 2.1.1.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"P(1):s13=" + Pieces({zh::kNiSuginaiPoliteA, zh::kNiSuginaiPoliteB}), "P(1):s13@=2", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0", "P(1):mark=*", "H(3):mark=*", "H(3):template=\"\""},
       TemplateAndMarks},
      {"a noun before すぎる", ExprSugiru, Sentence("学生 = 6.1 学生 N 1; すぎる = 2.1.1.2"), {}},
  });
}

// Each rule needs a second key. ExprSura wants a negation and leaves すら on, removing only a
// following も. ExprSundenokotoni wants ところ before だ or だった and takes up to three words from there,
// so よ goes as well. ExprSeika wants か right after せい or ため and gives up at the first せい without
// it: the 雪のせいか later in that sentence is never rendered. ExprSemete writes its text on せめて at
// word 1 and switches off ぐらい or だけ together with the word after it.
TEST(SuraSemeteSeikaTest, EachOnItsPattern) {
  const std::string shiranai = "知ら 知る 2.1.5.3 知道 V1 1; ない = 5.0.25.2";
  ExpectRuleCases({
      {"子供すら…ない",
       ExprSura,
       Sentence("子供 = 6.1 孩子 N 1; すら = 9.2 | " + shiranai),
       {"H(1):s7=kG2", "H(1):s7@=2", "H(1):A=kSuraAll"}},
      {"すらも: も goes",
       ExprSura,
       Sentence("子供 = 6.1 孩子 N 1; すら = 9.2; も = 9.2 | " + shiranai),
       {"H(1):s7=kG2", "H(1):s7@=2", "H(1):A=kSuraAll", "3:active=0"}},
      {"すら without a negation", ExprSura, Sentence("子供 = 6.1 孩子 N 1; すら = 9.2 | 知る = 2.1.5.2 知道 V1 1"), {}},
      {"すんでのことに…ところだった",
       ExprSundenokotoni,
       Sentence("すんでのことに = 8.1 | 死ぬ = 2.1.7.2 死 V1 1; ところ = 6.9; だった だ 4.0.25.8"),
       {"3:active=0", "4:active=0"}},
      {"もう少しで…ところでした: で keeps it",
       ExprSundenokotoni,
       Sentence("もう少し = 8.1 | 死ぬ = 2.1.7.2 死 V1 1; ところ = 6.9; で = 9.1; した する 2.1.16.8"),
       {}},
      {"…ところだ: three words go",
       ExprSundenokotoni,
       Sentence("もう少し = 8.1 | 死ぬ = 2.1.7.2 死 V1 1; ところ = 6.9; だ = 4.0.25.2; よ = 9.4 | 本当 = 6.1"),
       {"3:active=0", "4:active=0", "5:active=0"}},
      {"雨のせいか",
       ExprSeika,
       Sentence("雨 = 6.1 雨 N 1; の = 9.1; せい = 6.9; か = 9.4 | 寒い = 3.1.18.2 冷 A 1"),
       {"P(3):s7=kNoSeika", "P(3):s7@=3", "2:active=0", "3:active=0", "4:active=0", "H(1):class=z"},
       AllLettersT},
      {"疲れたためか",
       ExprSeika,
       Sentence("疲れた 疲れる 2.1.1.8 累 V1 1; ため = 6.9; か = 9.4 | 眠い = 3.1.18.2 困 A 1"),
       {"P(2):s7=kSeika", "P(2):s7@=2", "2:active=0", "3:active=0", "H(1):class=z"},
       AllLettersT},
      {"a first せい without か ends the rule",
       ExprSeika,
       Sentence("雨 = 6.1 雨 N 1; の = 9.1; せい = 6.9; で = 9.1 | 雪 = 6.1 雪 N 1; の = 9.1; せい = 6.9; か = 9.4 | "
                "寒い = 3.1.18.2 冷 A 1"),
       {},
       AllLettersT},
      {"せめて…ぐらい: the next word goes too",
       ExprSemete,
       Sentence("せめて = 8.1 | 一日 = 6.7 一天 N 1; ぐらい = 9.2; 休み = 6.1 休息 N 1 | ほしい = 3.1.18.2 想要 A 1"),
       {"1:main=kSemeteGurai", "3:active=0", "4:active=0"}},
      {"せめて…だけでも",
       ExprSemete,
       Sentence("せめて = 8.1 | 水 = 6.1 水 N 1; だけ = 9.2; でも = 9.2 | 飲み 飲む 2.1.7.7 喝 V1 1"),
       {"1:main=kDakedemo", "3:active=0", "4:active=0"}},
      {"せめて…だけ without でも",
       ExprSemete,
       Sentence("せめて = 8.1 | 水 = 6.1 水 N 1; だけ = 9.2; を = 9.1 | 飲み 飲む 2.1.7.7 喝 V1 1"),
       {}},
  });
}

// ExprSouniNaru tests the word two places after そう and accepts a match across phrase borders: in 雨
// | そうは | なる the key is 2 and なる is 4. A failed test moves the scan ahead, from そう at word 2 past
// the matching そう at word 4, so the last row of that rule expects nothing. ExprSou goes by the
// particles: after に or にも the negation is switched off with them, after では the particles and ない
// stay on.
TEST(SouTest, EachOnItsPattern) {
  const std::string dekiso = "でき できる 2.1.1.7 能 V1 1; そう = 5.0.26.1; ";
  ExpectRuleCases({
      {"降りそうなら",
       ExprSounara,
       Sentence("降り 降る 2.1.5.7 下 V1 1; そう = 5.0.26.1; なら = 9.3 | 帰る = 2.1.5.2 回 V1 1"),
       {"H(1):s1=kT4", "H(1):s1@=2", "H(1):B=kSounara", "2:active=0", "3:active=0"}},
      {"そうなら after a noun",
       ExprSounara,
       Sentence("雨 = 6.1 雨 N 1; そう = 5.0.26.1; なら = 9.3 | 帰る = 2.1.5.2 回 V1 1"),
       {}},
      {"倒れそうになった",
       ExprSouniNaru,
       Sentence("倒れ 倒れる 2.1.1.7 倒 V1 1; そう = 5.0.26.1; に = 9.1; なっ なる 2.1.5.7; た = 5.0.25.8"),
       {"H(1):s7=kSouniNaru", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"なる two words on, whatever comes before",
       ExprSouniNaru,
       Sentence("雨 = 6.1 雨 N 1 | そう = 8.1 那样; は = 9.2 | なる = 2.1.5.2 变 V1 1"),
       {"H(1):s7=kSouniNaru", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"降りそうにない is no そうになる",
       ExprSouniNaru,
       Sentence("降り 降る 2.2.10.7 下 V 1; そう = 14.1; に = 9.1; ない = 3.0.18.2"),
       {}},
      {"a failed そう still skips three words",
       ExprSouniNaru,
       Sentence("来 来る 2.1.15.7 来 V1 1; そう = 5.0.26.1; 倒れ 倒れる 2.1.1.7 倒 V1 1; そう = 5.0.26.1; に = 9.1; "
                "なる = 2.1.5.2"),
       {}},
      {"できそうにもない: the negation dropped",
       ExprSou,
       Sentence(dekiso + "に = 9.1; も = 9.2; ない = 5.0.25.2"),
       {"H(1):s15=kSouniNai", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"できそうにない: the negation dropped",
       ExprSou,
       Sentence(dekiso + "に = 9.1; ない = 5.0.25.2"),
       {"H(1):s15=kSouniNai", "2:active=0", "3:active=0", "4:active=0"}},
      {"できそうではない: the negation stays",
       ExprSou,
       Sentence(dekiso + "で = 9.1; は = 9.2; ない = 5.0.25.2"),
       {"H(1):s15=kSouniNai", "2:active=0"}},
      {"そう without a negation", ExprSou, Sentence(dekiso + "だ = 4.0.25.2"), {}},
  });
}

// A first key that fails has different results. ExprTaiMono stops at たい after a noun, so the
// 行きたいものだ behind it is not touched. ExprTakuteShiyou goes on five words later: from たくて at word 2
// it passes the matching たくて at word 6. On success that rule takes the five words from たくて at 2 to
// です at 6. For ExprSorehodo a word must stand between the key and ない.
TEST(DegreeAndWishTest, EachOnItsPattern) {
  const std::string iki = "行き 行く 2.1.5.7 去 V1 1; ";
  ExpectRuleCases({
      {"人生そのもの",
       ExprSonomono,
       Sentence("人生 = 6.1 人生 N 1; そのもの = 6.1 | だ = 4.0.25.2"),
       {"P(1):class=z", "2:main=kSonomono"},
       AllLettersT},
      {"それほど…ない",
       ExprSorehodo,
       Sentence("それほど = 8.1 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2"),
       {"1:main=kSorehodo", "3:active=0"}},
      {"それほどでも…ない: でも goes",
       ExprSorehodo,
       Sentence("それほど = 8.1; でも = 9.2 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2"),
       {"1:main=kSorehodo", "2:active=0", "4:active=0"}},
      {"a negation right after それほど", ExprSorehodo, Sentence("それほど = 8.1 | ない = 3.1.18.2"), {}},
      {"泣きたいほど: ほど stays for the quality it measures",
       ExprTaiHodo,
       Sentence("泣き 泣く 2.1.5.7 哭 V1 1; たい = 5.0.19.2; ほど = 9.2 | 悲しい = 3.1.18.2 伤心 A 1"),
       {"H(1):s5=kTaiHodo", "H(1):s5@=2", "2:active=0"}},
      {"泣きたいくらい",
       ExprTaiHodo,
       Sentence("泣き 泣く 2.1.5.7 哭 V1 1; たい = 5.0.19.2; くらい = 9.2 | 悲しい = 3.1.18.2 伤心 A 1"),
       {"H(1):s5=kTaiHodo", "H(1):s5@=2", "2:active=0", "3:active=0"}},
      {"行きたいものだ",
       ExprTaiMono,
       Sentence(iki + "たい = 5.0.19.2; もの = 6.9; だ = 4.0.25.2"),
       {"H(1):s5=kTaiMono", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"行きたいと思う: only たい goes",
       ExprTaiMono,
       Sentence(iki + "たい = 5.0.19.2; と = 9.1 | 思う = 2.1.5.2 想 V1 1"),
       {"2:active=0"}},
      {"たい after a noun ends the rule",
       ExprTaiMono,
       Sentence("旅行 = 6.2 旅行 N 1; たい = 5.0.19.2 | " + iki + "たい = 5.0.19.2; もの = 6.9; だ = 4.0.25.2"),
       {}},
      {"行きたくてしかたがないです: five words",
       ExprTakuteShiyou,
       Sentence(iki + "たくて たい 5.0.19.11; 仕方 = 6.1; が = 9.1 | ない = 3.1.18.2; です = 4.0.25.2"),
       {"H(1):s5=kTakuteShiyou", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0"}},
      {"a failed たくて still skips five words",
       ExprTakuteShiyou,
       Sentence("見 見る 2.1.1.7 看 V1 1; たくて たい 5.0.19.11; 仕方 = 6.1; は = 9.2 | " + iki +
                "たくて たい 5.0.19.11; 仕方 = 6.1; が = 9.1 | ない = 3.1.18.2"),
       {}},
  });
}

// The second chain looks for だけ again after the first has run. In だけではない the first has switched
// word 2 off, so kDakedewa does not overwrite slot 7. In だけでは足りない the word after は is not ない; the
// second chain writes kDakedewa and leaves 足り and ない on. The だけでなく text starts with kT2, or with
// kOverride in its place when one is pending, and ends with kT1 only after the noun.
TEST(DakeTest, TwoChains) {
  const std::string mizu_dake = "水 = 6.1 水 N 1; だけ = 9.2; ";
  const std::string nomu = " | 飲む = 2.1.7.2 喝 V1 1";
  ExpectRuleCases({
      {"水だけでいいです",
       ExprDake,
       Sentence(mizu_dake + "で = 9.1 | いい = 3.1.18.2 好 A 1; です = 4.0.25.2"),
       {"P(1):s5=kKagiriA", "P(1):s5@=2", "P(1):B=kDakedeIiThen", "2:active=0", "3:active=0", "4:active=0"}},
      {"水だけでなく: 是 behind the noun, a comma after the first of the two",
       ExprDake,
       Sentence(mizu_dake + "で = 9.1; なく ない 3.1.18.6" + nomu),
       {"P(1):s7=" + Pieces({zh::kT2, zh::kDakedenaku, zh::kT1}), "P(1):s7@=2", "P(1):D=kClauseEndComma", "2:active=0",
        "3:active=0", "4:active=0"}},
      {"飲むだけでなく: no 是 after a verb",
       ExprDake,
       Sentence("飲む = 2.1.7.2 喝 V1 1; だけ = 9.2; で = 9.1; なく ない 3.1.18.6 | 食べる = 2.1.1.2 吃 V1 1"),
       {"P(1):s7=" + Pieces({zh::kT2, zh::kDakedenaku}), "P(1):s7@=2", "P(1):D=kClauseEndComma", "2:active=0",
        "3:active=0", "4:active=0"}},
      {"だけでなく through the override",
       ExprDake,
       Sentence(mizu_dake + "で = 9.1; なくて ない 3.1.18.10" + nomu),
       {"P(1):s7=" + Pieces({transfer::zh::kOverride, zh::kDakedenaku, zh::kT1}), "P(1):s7@=2",
        "P(1):D=kClauseEndComma", "2:active=0", "3:active=0", "4:active=0", "counter=0"},
       CounterOne},
      {"水だけではない: chain 1, then chain 2 finds だけ gone",
       ExprDake,
       Sentence(mizu_dake + "で = 9.1; は = 9.2 | ない = 3.1.18.2"),
       {"P(1):s7=" + Pieces({zh::kDakedewaNaiA, zh::kDakedewaNaiB, zh::kT1}), "P(1):s7@=2", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0"}},
      {"水だけでは足りない: chain 2",
       ExprDake,
       Sentence(mizu_dake + "で = 9.1; は = 9.2 | 足り 足りる 2.1.1.3 够 V1 1; ない = 5.0.25.2"),
       {"P(1):s7=kDakedewa", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"だけ without で or でも", ExprDake, Sentence(mizu_dake + "を = 9.1" + nomu), {}},
  });
}

// だけでも: slot 10, だけ and でも consumed, and the でも rendered as the particle phase renders a でも
// (what that rule does alone on the same sentence).
TEST(DakeTest, DakedemoHandsItsDemoToTheParticleRule) {
  const std::string sentence = Sentence("水 = 6.1 水 N 1; だけ = 9.2; でも = 9.2 | 飲み 飲む 2.1.7.7 喝 V1 1");
  RuleFixture plain(sentence);
  // The snapshot has to come before TranslateQuestionWord, since ChangesIn compares the sentence
  // with the state saved here.
  testing::SentenceSnapshot untouched(*plain);
  TranslateQuestionWord(*plain, 3);
  std::vector<std::string> particle = untouched.ChangesIn(*plain);
  // Keeps the test from proving nothing: if the particle rule did no work on でも, the merged list
  // below would hold only the lines of だけ.
  EXPECT_THAT(particle, ::testing::Contains("3:main=kT5"));

  RuleFixture f(sentence);
  // A set, because both parts may name the same line, such as 3:active=0, and the matcher below
  // wants each line exactly once.
  std::set<std::string> expected(particle.begin(), particle.end());
  for (const std::string& line :
       testing::ExpandRoles(*f, {"P(1):s10=kDakedemo", "P(1):s10@=2", "2:active=0", "3:active=0"})) {
    expected.insert(line);
  }
  EXPECT_THAT(f.Run(ExprDake), UnorderedElementsAreArray(expected));
}

// The word before 度 decides where the texts go. After 旅行の, kEveryTime goes to slot 6, and 度 at
// word 3 stays on with kUchiniT3 as its own main text. After a verb kEveryTime goes to slot 1, 度
// is switched off and kUchiniT3 moves into text B of the verb's phrase. Either way the phrase
// after に gets kSuraAll in slot 16.
TEST(TatoeTabiniTest, EachOnItsPattern) {
  ExpectRuleCases({
      {"たとえ without ても", ExprTatoe, Sentence("たとえ = 8.1 即使 | 行く = 2.1.5.2 去 V1 1"), {}},
      {"旅行の度に",
       ExprTabini,
       Sentence("旅行 = 6.2 旅行 N 1; の = 9.1 | 度 = 6.9; に = 9.1 | 撮る = 2.1.5.2 拍 V1 1"),
       {"P(1):s6=kEveryTime", "P(1):s6@=3", "P(1):class=z", "2:active=0", "3:main=kUchiniT3", "4:active=0",
        "P(5):s16=kSuraAll"},
       AllLettersT},
      // 每次 opens the clause, which describes nothing (的时候 after it), and what happens each time takes 都.
      {"日本に行く度に: the clause before 度",
       ExprTabini,
       Sentence("日本 = 6.4 日本 N 1; に = 9.1 | 行く = 2.1.5.2 去 V1 1; 度 = 6.9; に = 9.1 | 買う = 2.1.5.2 买 V1 1"),
       {"P(3):s1=kEveryTime", "P(3):s1@=4", "P(3):class=z", "P(3):B=kUchiniT3", "4:active=0", "5:active=0",
        "P(6):s16=kSuraAll"},
       AllLettersT},
      {"見るたびに in hiragana",
       ExprTabini,
       Sentence("見る = 2.1.1.2 看 V1 1; たび = 6.8; に = 9.1 | 思い出す = 2.1.5.2 想起 V1 1"),
       {"P(1):s1=kEveryTime", "P(1):s1@=2", "P(1):class=z", "P(1):B=kUchiniT3", "2:active=0", "3:active=0",
        "P(4):s16=kSuraAll"},
       AllLettersT},
  });
}

// たとえ高くても / たとえ雨でも: ても (or でも) goes and the phrase that governs the next word says
// "also".
TEST(TatoeTabiniTest, TatoeTemoPutsAlsoOnTheGoverningPhrase) {
  // Both variants put the key at word 3 and 買い at word 4, so one set of numbers serves for the
  // two.
  for (const char* words : {"高く 高い 3.1.18.6 贵 A 1; ても = 9.3", "雨 = 6.1 雨 N 1; でも = 9.2"}) {
    RuleFixture f(
        Sentence(std::string("たとえ = 8.1 即使 | ") + words + " | 買い 買う 2.1.5.7 买 V1 1; ます = 5.0.27.2"));
    int g = GoverningPhraseOf(*f, 4);
    // The governing node must differ from 買い itself; with g at 4 the last expected line could not
    // tell the governing phrase from the word.
    ASSERT_GT(g, 4) << words;
    EXPECT_THAT(f.Run(ExprTatoe), UnorderedElementsAreArray(std::vector<std::string>{"1:main=kT3", "3:active=0",
                                                                                     std::to_string(g) + ":s16=kT5"}))
        << words;
  }
}

// Word 2 is ず in the row that uses this. The active flag is how one slot tells later slots that a
// word is taken; a rule that ignored it would render the same ず twice.
void ZuTakenEarlier(JcSentence& s) { SwitchOff(s, 2); }

// The words around ず pick the case. Cases a to e read on from ず at word 2 through に or には; f, g
// and h depend on the words before it, as in によらず, where ず is word 4. A plain ず falls to i, which
// writes slot 8 and takes ず with a following に. The links differ: a, b and i point to ず, c, d and
// e to the verb at word 1, and f, g and h to the particle at word 2.
TEST(ZuniSumuTest, OneCaseForEachZu) {
  const std::string ikazu = "行か 行く 2.1.5.3 去 V1 1; ず ぬ 5.0.28.5; ";
  const std::string kaeru = " | 帰る = 2.1.5.2 回 V1 1";
  // Cases d and g run with an override pending and list no counter line, so it is still pending
  // afterwards; case i writes kOverride in place of kT2 and spends it. In ておらず only ず goes and おら
  // stays on.
  ExpectRuleCases({
      {"a ずにいる",
       ExprZuniSumu,
       Sentence(ikazu + "に = 9.1; いる = 2.1.1.2"),
       {"H(1):s8=kNaideIru", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"b ずにすむ",
       ExprZuniSumu,
       Sentence(ikazu + "に = 9.1; 済む = 2.1.5.2"),
       {"H(1):s8=kZuniSumu", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"c ずにはいられない",
       ExprZuniSumu,
       Sentence("笑わ 笑う 2.1.8.3 笑 V1 1; ず ぬ 5.0.28.5; に = 9.1; は = 9.2; い いる 2.1.1.3; られ られる 5.0.1.3; "
                "ない = 5.0.25.2"),
       {"H(1):s5=" + Pieces({zh::kT2, zh::kZuniIrarenai}), "H(1):s5@=1", "2:active=0", "3:active=0", "4:active=0",
        "5:active=0", "6:active=0", "7:active=0"}},
      {"d ずにはおかない: copied plainly",
       ExprZuniSumu,
       Sentence(ikazu + "に = 9.1; は = 9.2; 置か 置く 2.1.5.3; ない = 5.0.25.2"),
       {"H(1):s5=kZuniwaOkanai", "H(1):s5@=1", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0"},
       CounterOne},
      {"e ずにおられない",
       ExprZuniSumu,
       Sentence(ikazu + "に = 9.1; おら おる 2.1.5.3; れ れる 5.0.1.3; ない = 5.0.25.2"),
       {"H(1):s5=" + Pieces({zh::kT2, zh::kZuniIrarenai}), "H(1):s5@=1", "2:active=0", "3:active=0", "4:active=0",
        "5:active=0", "6:active=0"}},
      {"f 年齢によらず",
       ExprZuniSumu,
       Sentence("年齢 = 6.1 年龄 N 1; に = 9.1; よら よる 2.1.5.3; ず ぬ 5.0.28.5 | 参加 = 6.2 参加 N 1"),
       {"H(2):s7=" + Pieces({zh::kT2, zh::kNiYorazu}), "H(2):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"g 日本のみならず: copied plainly",
       ExprZuniSumu,
       Sentence("日本 = 6.4 日本 N 1; のみ = 9.2; なら なる 2.1.5.3; ず ぬ 5.0.28.5" + kaeru),
       {"R(1):s7=kUeNotOnly", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"},
       CounterOne},
      {"h 日本だけにとどまらず",
       ExprZuniSumu,
       Sentence("日本 = 6.4 日本 N 1; だけ = 9.2; に = 9.1; とどまら とどまる 2.1.5.3; ず ぬ 5.0.28.5" + kaeru),
       {"R(1):class=z", "R(1):s7=" + Pieces({zh::kT2, zh::kNiTodomarazu}), "R(1):s7@=2", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0"},
       AllLettersT},
      {"i a plain ず",
       ExprZuniSumu,
       Sentence(ikazu + "帰る = 2.1.5.2 回 V1 1"),
       {"H(1):s8=kT2", "H(1):s8@=2", "2:active=0"}},
      {"i ずに: に goes too",
       ExprZuniSumu,
       Sentence(ikazu + "に = 9.1" + kaeru),
       {"H(1):s8=kT2", "H(1):s8@=2", "2:active=0", "3:active=0"}},
      {"i ておらず: the second text",
       ExprZuniSumu,
       Sentence("知って 知る 2.1.5.11 知道 V1 1; おら おる 2.1.5.3; ず ぬ 5.0.28.5" + kaeru),
       {"H(2):s8=kNaiUchiSlot", "H(2):s8@=3", "3:active=0"}},
      {"i through the override",
       ExprZuniSumu,
       Sentence(ikazu + "帰る = 2.1.5.2 回 V1 1"),
       {"H(1):s8=kOverride", "H(1):s8@=2", "2:active=0", "counter=0"},
       CounterOne},
      {"a ず an earlier slot took", ExprZuniSumu, Sentence(ikazu + "帰る = 2.1.5.2 回 V1 1"), {}, ZuTakenEarlier},
  });
}

// A key at word 1: the tests before it look at the sentinel and fail.
TEST(SugiruToTabiniTest, AKeyAtWord1FindsNothingBeforeIt) {
  // These rules ask for something before their key, so the key at word 1 makes them read place 0.
  // Apart from that the sentences hold what follows the key, such as に and ない after そう. Rules that
  // do not look back, such as those for せめて and たとえ, do match at word 1 in the tests above.
  // AllLettersT would bring a stray class write to light.
  ExpectRuleCases({
      {"せいか", ExprSeika, Sentence("せい = 6.9; か = 9.4 | 寒い = 3.1.18.2 冷 A 1"), {}, AllLettersT},
      {"そうなら", ExprSounara, Sentence("そう = 8.1; なら = 9.3 | 帰る = 2.1.5.2 回 V1 1"), {}},
      {"そうにない", ExprSou, Sentence("そう = 8.1; に = 9.1; ない = 5.0.25.2"), {}},
      {"そのもの", ExprSonomono, Sentence("そのもの = 6.1 | だ = 4.0.25.2"), {}, AllLettersT},
      {"たいほど", ExprTaiHodo, Sentence("たい = 5.0.19.2; ほど = 9.2 | 悲しい = 3.1.18.2 伤心 A 1"), {}},
      {"度に", ExprTabini, Sentence("度 = 6.9; に = 9.1 | 撮る = 2.1.5.2 拍 V1 1"), {}, AllLettersT},
  });
}

// The pieces of a text go in whole or not at all.
TEST(PiecesWithPendingOverrideTest, AWholeThatDoesNotFitLeavesFieldAndCounter) {
  RuleFixture f(Sentence("水 = 6.1 水 N 1"));
  // An old text and link, so that a refused write can be told from one that cleared the slot or
  // filled half of it.
  ASSERT_TRUE(SetSlot(*f, 1, 7, zh::kAtari, 1));
  f->pending_override = 1;
  // 6 bytes of override and 15 behind it: 21 do not fit 20.
  EXPECT_FALSE(SetSlotPiecesWithPendingOverride(*f, 1, 7, {zh::kT2, zh::kIuMademonai}, 9));
  EXPECT_EQ(SlotText(Node(*f, 1), 7), zh::kAtari);
  EXPECT_EQ(SlotLinkValue(Node(*f, 1), 7), 1);
  // Only a write that succeeds may spend the override; if the counter dropped here, the next text
  // that fits would go in without it.
  EXPECT_EQ(f->pending_override, 1);
  // 2 + 15 + 2 = 19 fit without the override.
  f->pending_override = 0;
  EXPECT_TRUE(SetSlotPiecesWithPendingOverride(*f, 1, 7, {zh::kT2, zh::kIuMademonai, zh::kT1}, 9));
  EXPECT_EQ(SlotText(Node(*f, 1), 7), std::string(zh::kT2) + std::string(zh::kIuMademonai) + std::string(zh::kT1));
  EXPECT_EQ(SlotLinkValue(Node(*f, 1), 7), 9);
  // A main text holds 23 bytes: 8 + 15 do, 8 + 15 + 2 do not.
  ASSERT_TRUE(SetMainText(*f, 1, zh::kAtari));
  // 25 bytes are refused as a whole, not cut down to the first two pieces, which would fit.
  EXPECT_FALSE(SetMainPiecesWithPendingOverride(*f, 1, {zh::kTaiHodo, zh::kIuMademonai, zh::kT1}));
  EXPECT_EQ(Text(Node(*f, 1).main_text), zh::kAtari);
  // Exactly 23 bytes go in, so the limit itself is still allowed.
  EXPECT_TRUE(SetMainPiecesWithPendingOverride(*f, 1, {zh::kTaiHodo, zh::kIuMademonai}));
  EXPECT_EQ(Text(Node(*f, 1).main_text), std::string(zh::kTaiHodo) + std::string(zh::kIuMademonai));
}

}  // namespace
}  // namespace karavel::rules
