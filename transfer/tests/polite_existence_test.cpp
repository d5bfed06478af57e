// The polite verbs of being somewhere, through the analyser, our parser and the whole transfer:
// ござる (ございます) is ある of things, おる the humble いる, いらっしゃる the honoured one's いる, 行く
// and 来る. Each row's Chinese is what a speaker says (written by hand, not taken from the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class PoliteExistence : public karavel::morvandel::testing::SentenceTable {};

TEST_F(PoliteExistence, ThingsWithGozaimasu) {
  const Row rows[] = {
      {"受付は二階にございます。", "前台在二楼。 | 接待处在二楼。"},
      {"トイレはあちらにございます。", "厕所在那边。"},
      {"二階にレストランがございます。", "二楼有餐厅。"},
      {"お部屋にタオルがございます。", "房间里有毛巾。 | 房间有毛巾。"},
  };
  ExpectEach(rows);
}

// でございます is the polite copula, not a thing that is there: 是 before a noun (这边是入口), 在 before a
// place, a state said by itself (客满); ただいま is now.
TEST_F(PoliteExistence, TheCopulaWithDeGozaimasu) {
  const Row rows[] = {
      {"こちらが入口でございます。", "这边是入口。 | 这里是入口。"},
      {"お手洗いは二階でございます。", "洗手间在二楼。"},
      {"ただいま満席でございます。", "现在客满。 | 现在满座了。"},
      {"こちらは禁煙席でございますか。", "这是禁烟座位吗？ | 这边是禁烟座位吗？"},
  };
  ExpectEach(rows);
}

TEST_F(PoliteExistence, PeopleWithOruAndIrassharu) {
  const Row rows[] = {
      {"田中は今事務所におります。", "田中现在在办公室。 | 田中现在在办事处。"},
      {"先生はいらっしゃいますか。", "老师在吗？"},
      {"先生は明日いらっしゃいますか。", "老师明天来吗？"},
      {"部長は会議室にいらっしゃいます。", "部长在会议室。"},
  };
  ExpectEach(rows);
}

}  // namespace
