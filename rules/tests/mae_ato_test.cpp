// を前に, を前にする and を後にする (slot 173).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace karavel::rules
