// Word division and verb forms over the demo dictionary: for each sentence, the words of the chosen
// path as "surface base-form code", the code being group, position, conjugation type and form
// (two digits each) as the morpheme file writes them. The expected rows are written from the
// grammar (the part-of-speech and conjugation tables), not taken from the analyser's output.
#include <gtest/gtest.h>

#include <sstream>

#include "demo_analyser.h"
#include "karavel/platform/codepage.h"

namespace karavel::testing {
namespace {

struct DivisionCase {
  const char* what;
  const char* sentence;
  std::vector<std::string> words;  // "surface base GGPPTTFF"
};

// The chosen word of every position group (its first line), in UTF-8.
std::vector<std::string> ChosenWords(DemoAnalyser& analyser, std::string_view sentence) {
  std::vector<std::string> words;
  std::istringstream lines(analyser.Readable(analyser.Morph(sentence)));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 4 || !f[0].empty()) continue;
    words.push_back(f[1] + " " + f[2] + " " + f[3]);
  }
  return words;
}

// Codes used below: verbs 02 (01 transitive, 02 intransitive) with their types (1 vowel verb,
// 3 カ行促音便, 8 バ行, 9 マ行, 10 ラ行, 11 ラ行イ, 12 ワ行, 13 ワ行文語音便, 15 来る, 16 する)
// and forms (2 base, 3 irrealis, 4 volitional, 7 continuative, 8 past, 11 て-form); 03 adjectives
// (type 18, form 2 base, 6 continuative); 04 the copula (type 25, form 24 です); 05 auxiliaries (21 the
// na type: form 2 だ, 8 だった, 26 です; 27 ぬ: form 4 ず); 06 nouns (01 common, 02 サ変, 08 formal,
// 10 time); 07 demonstratives; 09 particles (01 case, 02 adverbial, 03 conjunctive, 04 final);
// 14 suffixes (01 predicative: そう; 07 verbal: れる, させる, ます of type 31, form 5 ました).
const DivisionCase kCases[] = {
    // つもりだ after a verb is one auxiliary; つもり after その stays the formal noun.
    {"つもりです", "明日行くつもりです",
     {"明日 明日 06100000", "行く 行く 02020302", "つもりです つもりだ 05002126"}},
    {"つもりだった", "行くつもりだった", {"行く 行く 02020302", "つもりだった つもりだ 05002108"}},
    {"そのつもり", "そのつもりです", {"その その 07020000", "つもり つもり 06080000", "です だ 04002524"}},
    // から after an adjective, and the と that quotes it.
    {"からと言って", "高いからと言って",
     {"高い 高い 03001802", "から から 09030000", "と と 09010000", "言って 言う 02011211"}},
    {"いかんを問わず", "年齢のいかんを問わず",
     {"年齢 年齢 06010000", "の の 09010000", "いかん いかん 06010000", "を を 09010000", "問わ 問う 02011303",
      "ず ぬ 05002704"}},
    {"ず at the end", "行かず", {"行か 行く 02020303", "ず ぬ 05002704"}},
    {"あろうとも", "何があろうとも",
     {"何 何 07010000", "が が 09010000", "あろう ある 02021004", "とも とも 09020000"}},
    {"あろうに", "こともあろうに",
     {"こと こと 06080000", "も も 09020000", "あろう ある 02021004", "に に 09010000"}},
    {"あろうこと", "彼があろうことか",
     {"彼 彼 06010000", "が が 09010000", "あろう ある 02021004", "こと こと 06080000", "か か 09040000"}},
    {"とも after an adjective", "高くとも", {"高く 高い 03001806", "とも とも 09020000"}},
    {"と and も after a noun", "友達とも話しました",
     {"友達 友達 06010000", "と と 09010000", "も も 09020000", "話し 話す 02010507", "ました ます 14073105"}},
    {"一方だ", "物価は上がる一方だ",
     {"物価 物価 06010000", "は は 09020000", "上がる 上がる 02021002", "一方 一方 06080000", "だ だ 04002502"}},
    {"か between nouns", "コーヒーか紅茶をください",
     {"コーヒー コーヒー 06010000", "か か 09030000", "紅茶 紅茶 06010000", "を を 09010000",
      "ください くださる 02011105"}},
    // Potentials of five-row verbs the dictionary does not list: vowel verbs of their own.
    {"座れる", "座れますか", {"座れ 座れる 02020107", "ます ます 14073102", "か か 09040000"}},
    {"泊まれる", "泊まれますか", {"泊まれ 泊まれる 02020107", "ます ます 14073102", "か か 09040000"}},
    {"待てる", "待てますか", {"待て 待てる 02020107", "ます ます 14073102", "か か 09040000"}},
    {"遊べる", "遊べる", {"遊べる 遊べる 02020102"}},
    {"帰れない", "帰れない", {"帰れ 帰れる 02020103", "ない ない 14051802"}},
    // Volitional forms.
    {"行こう", "行こう", {"行こう 行く 02020304"}},
    {"手伝おうか", "手伝おうか", {"手伝おう 手伝う 02011204", "か か 09040000"}},
    {"読もう", "読もう", {"読もう 読む 02010904"}},
    {"食べよう", "食べよう", {"食べよう 食べる 02010104"}},
    // Passive and causative: the irrealis form and the verbal suffix.
    {"盗まれる", "財布を盗まれました",
     {"財布 財布 06010000", "を を 09010000", "盗ま 盗む 02010903", "れ れる 14070107", "ました ます 14073105"}},
    {"食べさせる", "野菜を食べさせる",
     {"野菜 野菜 06010000", "を を 09010000", "食べ 食べる 02010103", "させる させる 14070102"}},
    {"予約される", "予約されました",
     {"予約 予約 06020000", "さ する 02011603", "れ れる 14070107", "ました ます 14073105"}},
    // られる of respect after 来る: the irrealis 来 and the suffix, not a potential verb of its own.
    {"来られる", "先生は何時に来られますか",
     {"先生 先生 06010000", "は は 09020000", "何時 何時 07010000", "に に 09010000", "来 来る 02021503",
      "られ られる 14070107", "ます ます 14073102", "か か 09040000"}},
    // そう before に or も and a negation is the suffix; before なる it is the auxiliary そうだ.
    {"そうにない", "降りそうにない",
     {"降り 降る 02021007", "そう そう 14010000", "に に 09010000", "ない ない 03001802"}},
    {"そうもない", "降りそうもない",
     {"降り 降る 02021007", "そう そう 14010000", "も も 09020000", "ない ない 03001802"}},
    {"そうにありません", "降りそうにありません",
     {"降り 降る 02021007", "そう そう 14010000", "に に 09010000", "あり ある 02021007", "ませ ます 14073103",
      "ん ぬ 05002710"}},
    // A noun of action after an adverb is the act with できる after it, not a な-adjective's て-form and
    // the き of 来る; after the noun of action and で, 来る in kana still stands.
    {"adverb, noun of action, できる", "あまり満足できません",
     {"あまり あまり 08020000", "満足 満足 06020000", "でき できる 02020107", "ませ ます 14073103",
      "ん ぬ 05002710"}},
    {"adverb, noun of action, できない", "よく理解できない",
     {"よく よく 08040000", "理解 理解 06020000", "でき できる 02020103", "ない ない 14051802"}},
    {"で and kana 来る", "自転車できました",
     {"自転車 自転車 06010000", "で で 09010000", "き くる 02021407", "ました ます 14073105"}},
    // ったら, the casual topic, never follows the copula's な: a noun with に before なったら is に and
    // なる's conditional.
    {"noun に なったら", "春になったら", {"春 春 06100000", "に に 09010000", "なったら なる 02021010"}},
    {"ったら after a noun", "母ったら", {"母 母 06010000", "ったら ったら 09020000"}},
    {"そうになった", "降りそうになった",
     {"降り 降る 02021007", "そうに そうだ 05002107", "なった なる 02021008"}},
    // The stem of a な-adjective (type 21, form 1) closes a casual clause, alone or before a final
    // particle, instead of falling apart into characters.
    {"な-adjective stem at the end", "大丈夫", {"大丈夫 大丈夫だ 03002101"}},
    {"な-adjective stem before ね", "静かね", {"静か 静かだ 03002101", "ね ね 09040000"}},
    // A comma before a group of three digits stays inside the number (3,500円): the digits and the
    // comma are one run of the class the dictionary lacks (15.1); a comma before two digits is a
    // symbol (1.2) between two numerals.
    {"thousands comma", "３，５００円", {"３，５００ ３，５００ 15010000", "円 円 14030000"}},
    {"comma before two digits", "１２，５０円", {"１２ １２ 06070000", "， ， 01020000", "５０ ５０ 06070000", "円 円 14030000"}},
    // An adverb after の, before the place noun it measures.
    {"の + adverb + place noun", "駅のすぐ近く",
     {"駅 駅 06010000", "の の 09010000", "すぐ すぐ 08050000", "近く 近く 06010000"}},
    {"な-adjective stem after an adverb", "全然大丈夫", {"全然 全然 08060000", "大丈夫 大丈夫だ 03002101"}},
    // Speech drops the い of いる after a て-form and spells てしま as ちゃ or じゃ: the analysis
    // still reports いる and しまう. よ after a て-form stays the final particle, and the ちゃ form
    // before anything else is that of ては (行っちゃだめ).
    {"てる", "待ってる", {"待って 待つ 02010611", "る いる 14070102"}},
    {"てた", "忘れてた", {"忘れて 忘れる 02010111", "た いる 14070108"}},
    {"てて", "先に行ってて", {"先に 先に 08050000", "行って 行く 02020311", "て いる 14070111"}},
    // So before ます: one word on the rows of いる's い, reported as います; after a continuative
    // ます stays itself.
    {"てます", "待ってます", {"待って 待つ 02010611", "ます います 14073102"}},
    {"てました", "住んでました", {"住んで 住む 02020911", "ました います 14073105"}},
    {"ます after a continuative", "待ちます", {"待ち 待つ 02010607", "ます ます 14073102"}},
    {"ちゃった", "忘れちゃった", {"忘れちゃ 忘れる 02010113", "った しまう 14071208"}},
    {"じゃう", "飲んじゃう", {"飲んじゃ 飲む 02010913", "う しまう 14071202"}},
    {"てよ", "見てよ", {"見て 見る 02010111", "よ よ 09040000"}},
    {"ちゃだめ", "行っちゃだめ", {"行っちゃ 行く 02020313", "だめ だめだ 03002101"}},
    // ておく spelled with its て: after a five-row verb's stem (form 1), after a continuative
    // (form 7, する's し); it reads as おく (type 2, form 2 base, 11 て-form).
    {"っとく", "買っとく", {"買 買う 02011201", "っとく おく 14070202"}},
    {"いとく", "書いとく", {"書 書く 02010201", "いとく おく 14070202"}},
    {"しとく after a サ変 noun", "予約しとく", {"予約 予約 06020000", "し する 02011607", "とく おく 14070202"}},
    {"といて", "開けといて", {"開け 開ける 02010107", "といて おく 14070211"}},
    // A five-row verb's bare stem takes no とく: いたとき is いる's past and the noun とき, never
    // いたす's stem and とく's continuative.
    {"いたとき", "家にいたとき",
     {"家 家 06010000", "に に 09010000", "いた いる 02020108", "とき とき 06090000"}},
};

TEST(Division, WordsAndFormsFollowTheGrammar) {
  static DemoAnalyser analyser;
  ASSERT_TRUE(analyser.ready()) << Utf16ToUtf8(analyser.init_message());
  for (const DivisionCase& c : kCases) {
    EXPECT_EQ(ChosenWords(analyser, c.sentence), c.words) << c.what << ": " << c.sentence;
  }
}

}  // namespace
}  // namespace karavel::testing
