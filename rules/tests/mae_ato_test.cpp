// を前に, を前にする and を後にする (slot 173); N を N にする / という / とする (slot 174).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpectRuleCases;
using testing::Sentence;

// を hangs from nothing: its phrase is node 0, whose record must stay empty.
void WoWithoutParent(JcSentence& s) { EditWord(s, 2).parent = 0; }

const char* const kMaeNiShite = "試験 = 6.1 考试 N 1; を = 9.1 | 前 = 6.1; に = 9.1 | して する 2.1.16.11 | 勉強する = 2.1.16.2 学习 V1 1";

TEST(MaeAtoTest, TakesEachForm) {
  ExpectRuleCases({
      {"試験を前にして: 前 stays, the を-phrase an adverbial", ExprMaeAto, Sentence(kMaeNiShite),
       {"2:active=0", "4:active=0", "wP(2):case=WO3"}},
      {"試験を前にする", ExprMaeAto, Sentence("試験 = 6.1 考试 N 1; を = 9.1 | 前 = 6.1; に = 9.1 | する = 2.1.16.2 做 V1 1"),
       {"5:main=kMA2", "P(2):A=kMA1", "3:active=0", "4:active=0"}},
      {"試験を前にした: the surface of する only", ExprMaeAto,
       Sentence("試験 = 6.1 考试 N 1; を = 9.1 | 前 = 6.1; に = 9.1 | した する 2.1.16.8 做 V1 1"),
       {"2:active=0", "4:active=0", "wP(2):case=WO3"}},
      {"故郷を後にする: を stays", ExprMaeAto,
       Sentence("故郷 = 6.1 故乡 N 1; を = 9.1 | 後 = 6.1; に = 9.1 | した する 2.1.16.8 做 V1 1"),
       {"5:main=kMA3", "3:active=0", "4:active=0"}},
      {"を前にして with no phrase above を: record 0 stays empty", ExprMaeAto, Sentence(kMaeNiShite),
       {"2:active=0", "4:active=0"}, WoWithoutParent},
  });
}

// 彼を <second noun phrase> <verb>: the を-phrase depends on `wo_head` ("2D": the verb, "1D": the
// second phrase).
std::string NiSuru(const char* wo_head, const std::string& second, const std::string& verb) {
  return std::string("* ") + wo_head + " <係:ヲ格>\n  彼 = 7.1 他 R 1\n  を = 9.1\n* 2D <係:ニ格>\n" + second +
         "* -1D <係:文末>\n" + verb + "E\n";
}

const std::string kDaihyouNi = "  代表 = 6.1 代表 N 1\n  に = 9.1\n";
const std::string kSuru = "  する = 2.1.16.2 做 V1 1\n";

// The mark K on the head of word 1 (the を-noun) or of word 3 (the second noun).
template <int w>
void MarkK(JcSentence& s) {
  SetMarkFirst(s, HeadOf(s, w), 'K');
}

TEST(NiSuruTest, TakesEachForm) {
  ExpectRuleCases({
      {"彼を代表にする: both phrases under する", ExprNiSuru, NiSuru("2D", kDaihyouNi, kSuru),
       {"P(1):s6=kNS1", "P(1):s6@=2", "2:active=0", "P(3):s13=kNS2", "P(3):s13@=4", "4:active=0", "5:active=0",
        "wP(3):case=NI99", "wP(1):case=WO3"}},
      {"the を-phrase under the に-phrase: the word after に stays", ExprNiSuru,
       NiSuru("1D", kDaihyouNi, "  選ぶ = 2.1.6.2 选 V1 1\n"),
       {"P(1):s6=kNS1", "P(1):s6@=2", "2:active=0", "P(3):s13=kNS2", "P(3):s13@=4", "4:active=0",
        "wP(3):case=NI99", "wP(1):case=WO3"}},
      {"に before another verb, both under it: nothing", ExprNiSuru,
       NiSuru("2D", kDaihyouNi, "  選ぶ = 2.1.6.2 选 V1 1\n"), {}},
      {"the を-noun marked K: nothing", ExprNiSuru, NiSuru("2D", kDaihyouNi, kSuru), {}, MarkK<1>},
      {"the second noun marked K: nothing", ExprNiSuru, NiSuru("2D", kDaihyouNi, kSuru), {}, MarkK<3>},
      // k + 1 is the symbol then, so only the を-phrase hanging from the に-phrase takes the form.
      {"a symbol closes the second phrase: に before it is tested", ExprNiSuru,
       NiSuru("1D", kDaihyouNi + "  、 = 1.2 ，\n", kSuru),
       {"P(1):s6=kNS1", "P(1):s6@=2", "2:active=0", "P(3):s13=kNS2", "P(3):s13@=4", "4:active=0",
        "wP(3):case=NI99", "wP(1):case=WO3"}},
      {"彼を田中という", ExprNiSuru, NiSuru("2D", "  田中 = 6.5 田中 N 1\n  と = 9.1\n", "  いう = 2.1.9.2\n"),
       {"P(1):s6=kNS1", "P(1):s6@=2", "2:active=0", "H(3):s13=kNS3", "H(3):s13@=4", "4:active=0",
        "5:active=0"}},
      {"彼を代表とする, both under する: with 把", ExprNiSuru,
       NiSuru("2D", "  代表 = 6.1 代表 N 1\n  と = 9.1\n", kSuru),
       {"P(1):s6=kNS1", "P(1):s6@=2", "2:active=0", "P(3):s13=kToSuru", "P(3):s13@=4", "4:active=0",
        "5:active=0"}},
      {"彼を代表とする, the を-phrase under the と-phrase: without 把", ExprNiSuru,
       NiSuru("1D", "  代表 = 6.1 代表 N 1\n  と = 9.1\n", kSuru),
       {"P(3):s13=kToSuru", "P(3):s13@=4", "4:active=0", "5:active=0"}},
  });
}

}  // namespace
}  // namespace karavel::rules
