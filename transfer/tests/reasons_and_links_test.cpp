// Clauses of reason and what cannot be done, through the analyser, our parser and the whole
// transfer: going in or out that cannot be done.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ReasonsAndLinks : public karavel::morvandel::testing::SentenceTable {};

// Going in or out that cannot be done says so in the complement in the plain form too (出不去);
// a verb of one character keeps 不能.
TEST_F(ReasonsAndLinks, WhatCannotGoInOrOutPlainly) {
  const Row rows[] = {
      {"外に出られない。", "出不去。"},
      {"部屋から出られない。", "从房间出不去。"},
      {"明日は来られない。", "明天不能来。"},
  };
  ExpectEach(rows);
}

}  // namespace
