// Where a bus or a train goes, named with 行き before it, through the analyser, our parser and the
// whole transfer. Each row's Chinese is written by hand.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class WhereARideGoes : public karavel::morvandel::testing::SentenceTable {};

// A place with 行き before の is where the ride goes: 去 + the place + 的, before the vehicle.
TEST_F(WhereARideGoes, APlaceWithIkiNamesWhereItGoes) {
  const Row rows[] = {
      {"東京行きの電車はどこですか。", "去东京的火车在哪里？ | 去东京的电车在哪里？"},
      {"京都駅行きのバスは何時に出ますか。", "去京都车站的公共汽车几点出发？ | 去京都站的公共汽车几点出发？"},
  };
  ExpectEach(rows);
}

}  // namespace
