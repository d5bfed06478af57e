// The structure of longer sentences through the analyser, our parser and the whole transfer: what a
// helper verb after a て form says and where it goes, which verb a clause hangs on, and the order
// of what a relative clause holds. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ClauseStructure : public karavel::morvandel::testing::SentenceTable {};

// ておく: a thing done beforehand so that it is ready is said with the complement 好 right after
// the verb, before its object, and 好了 in the past; a サ変 noun carries it for its する.
TEST_F(ClauseStructure, DoneBeforehandIsSaidAsReady) {
  const Row rows[] = {
      {"地図を調べておきます。", "查好地图。"},
      {"切符を買っておきました。", "买好了票。"},
      {"レストランを予約しておいてください。", "请预订好餐厅。"},
      {"部屋を掃除しておきました。", "打扫好了房间。"},
  };
  ExpectEach(rows);
}

}  // namespace
