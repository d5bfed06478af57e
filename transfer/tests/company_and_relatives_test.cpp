// Whom an act is done with, and what a clause before a noun says of it, through the analyser, our
// parser and the whole transfer. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CompanyAndRelatives : public karavel::morvandel::testing::SentenceTable {};

// A person with と before a noun that is no person is the company of the act: 跟/和 and the person
// go before the verb, never into its object or its goal. Two people, a person and an animal that
// are the subject, or two places stay a list joined by 和.
TEST_F(CompanyAndRelatives, APersonWithToIsTheCompanyBeforeTheVerb) {
  const Row rows[] = {
      {"妹と買い物に行きます。", "跟妹妹去买东西。 | 和妹妹去买东西。"},
      {"友達と映画を見ました。", "跟朋友看了电影。 | 和朋友看了电影。"},
      {"兄と車を洗いました。", "跟哥哥洗了车。 | 跟哥哥洗了汽车。 | 和哥哥洗了车。"},
      {"家族と京都へ行きたいです。", "想跟家人去京都。 | 想和家人去京都。"},
      {"父と母が来ました。", "父亲和母亲来了。 | 爸爸和妈妈来了。"},
      {"子供と犬が遊んでいます。", "孩子和狗在玩。"},
      {"東京と大阪に行きました。", "去了东京和大阪。"},
  };
  ExpectEach(rows);
}

}  // namespace
