/*
 * Checks the helpers that expression rules are built from: word tests relative to an anchor,
 * first-match chains, key scans, slot appends and relation edits. The sentence tests each load the
 * same three-word description into a fresh fixture, apply a helper, and compare return values or
 * the differences from a snapshot taken beforehand. The chain rows report through one shared
 * string, which must be emptied before each run. The last tests cover the text names and text
 * lengths that the other expectations depend on.
 */
#include "karavel/rules/rule_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../src/pattern_rows.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::RuleFixture;
using testing::SentenceSnapshot;
using testing::TextName;
using transfer::testing::Relations;

// 駅へ行く: words 1-3 and their phrase nodes.
constexpr std::string_view kGo = R"(* 1D <係:ヘ格><HE1>
  駅 = 6.1 车站 N 1
  へ = 9.1
* -1D <係:文末>
  行く = 2.1.5.2 去 V1 1
E
)";

TEST(AnchorTest, TestsAtOffsetsSeeActiveOrEveryWordAsNamed) {
  RuleFixture f(kGo);
  Anchor a(*f, 2);
  SwitchOff(*f, 1);
  EXPECT_FALSE(a.ActiveSurface(-1, Sj<"駅">()));
  EXPECT_TRUE(a.PlainSurface(-1, Sj<"駅">()));
  EXPECT_TRUE(a.PlainSurfaceIn(-1, {Sj<"駅">(), Sj<"へ">()}));
  EXPECT_TRUE(a.ActiveBaseFormIn(1, {Sj<"来る">(), Sj<"行く">()}));
  EXPECT_FALSE(a.ActiveBaseFormIn(1, {Sj<"来る">()}));
  EXPECT_TRUE(a.PosGroupIs(1, "2"));
  EXPECT_TRUE(a.PosSubgroupIs(0, "1"));
  EXPECT_TRUE(a.ConjFormIs(1, "2"));
  EXPECT_FALSE(a.ConjFormIs(1, "8"));
  EXPECT_TRUE(a.Is(IsNounLike, -1));
  // Outside the work area every test is false.
  Anchor far(*f, transfer::kMaxNodes - 1);
  EXPECT_FALSE(far.PlainSurface(1, ""));
  EXPECT_FALSE(far.PosGroupIs(5, "6"));
  // Offset -1 from word 1 is node 0, which counts as outside just like an index past the end.
  EXPECT_FALSE(Anchor(*f, 1).Is(IsNounLike, -1));
}

// Indexes 0 and kMaxNodes are ignored rather than written. A call that starts inside and runs past
// the end still switches off the part inside.
TEST(AnchorTest, ConsumingOutsideTheWordsChangesNothing) {
  RuleFixture f(kGo);
  SentenceSnapshot before(*f);
  Anchor(*f, transfer::kMaxNodes).Off(0);
  Anchor(*f, 1).Off(-1);
  Anchor(*f, transfer::kMaxNodes - 1).Off(0, 3);  // 299 is a record; 300 on are not
  EXPECT_EQ(before.ChangesIn(*f), (std::vector<std::string>{"299:active=0"}));
}

TEST(FirstMatchTest, TheFirstCaseWhoseConditionsHoldEndsTheChain) {
  std::string tried;
  auto chain = [&](bool first, bool second) {
    tried.clear();
    // The comma operator logs the case and then yields its condition, so the string shows which
    // cases were evaluated, not just which one won.
    return FirstMatch([&] { return tried += "1", first; }, [&] { return tried += "2", second; },
                      [&] { return tried += "3", true; });
  };
  EXPECT_TRUE(chain(true, true));
  EXPECT_EQ(tried, "1");
  EXPECT_TRUE(chain(false, true));
  EXPECT_EQ(tried, "12");
  EXPECT_TRUE(chain(false, false));
  EXPECT_EQ(tried, "123");
}

// Which rows of a chain applied, as "row@word".
std::string applied;
// The letter is a template argument, so each row gets its own plain function without captured
// state.
template <char kRow>
void Log(JcSentence&, const Anchor& a) {
  applied += std::string(1, kRow) + "@" + std::to_string(a.at(0)) + " ";
}

// Rows over 駅へ行く, tried as the tables order them. The chains are indexed by the texts their rows
// need; whatever the index offers, the first row whose conditions all hold applies at each word.
const rows::Row kNeverHolds{
    1, rows::Nom, {rows::S(1, {Sj<"へ">()}), rows::B(2, {Sj<"来る">()})}, {}, {}, {}, {}, Log<'A'>};
// Holds at word 1, where offset 2 is 行く. It names no text, so an index by text has nothing to find
// it by and must still offer it in its place.
const rows::Row kNoText{2, nullptr, {rows::Is(IsPredicateWord, 2)}, {}, {}, {}, {}, Log<'B'>};
const rows::Row kHeNext{3, nullptr, {rows::S(1, {Sj<"へ">()})}, {}, {}, {}, {}, Log<'C'>};
const rows::Row kGoNext{4, nullptr, {rows::B(1, {Sj<"行く">()})}, {}, {}, {}, {}, Log<'D'>};
// Holds at words 1 and 3, but at word 1 an earlier row wins in both chains.
const rows::Row kStationOrGo{5, nullptr, {rows::S(0, {Sj<"駅">(), Sj<"行く">()})}, {}, {}, {}, {}, Log<'E'>};

TEST(PatternRowsTest, TheFirstRowWhoseConditionsHoldAppliesAtEachWord) {
  static const std::vector<rows::Row> kTextLast = {kNeverHolds, kNoText, kHeNext, kGoNext, kStationOrGo};
  static const std::vector<rows::Row> kTextFirst = {kNeverHolds, kHeNext, kNoText, kGoNext, kStationOrGo};
  struct Case {
    const std::vector<rows::Row>* chain;
    int consumed;  // a word switched off before the run, 0 for none
    std::string expected;
  };
  // With へ off, C fails at word 1 and B gets its turn, yet D@2 shows that a switched-off word
  // still serves as an anchor. With 行く off, B's predicate test still passes, while D and E need
  // the word active and fail.
  for (const Case& c : std::vector<Case>{{&kTextLast, 0, "B@1 D@2 E@3 "},
                                         {&kTextFirst, 0, "C@1 D@2 E@3 "},
                                         {&kTextFirst, 2, "B@1 D@2 E@3 "},
                                         {&kTextLast, 3, "B@1 "}}) {
    RuleFixture f(kGo);
    if (c.consumed != 0) SwitchOff(*f, c.consumed);
    applied.clear();
    rows::RunChain(*f, *c.chain);
    EXPECT_EQ(applied, c.expected) << "consumed " << c.consumed;
  }
}

// The callback returns where to resume. へ is word 2, so resuming at 1 or at the same start would
// find it again without end.
TEST(ScanTest, AResumePointThatDoesNotMoveForwardEndsTheScan) {
  RuleFixture f(kGo);
  int calls = 0;
  ScanKeys(*f, KeyField::kSurface, {Sj<"へ">()}, [&](int) { return ++calls, 1; });
  EXPECT_EQ(calls, 1);
  calls = 0;
  ScanKeysWithStart(*f, KeyField::kSurface, {Sj<"へ">()}, [&](int start, int) { return ++calls, start; });
  EXPECT_EQ(calls, 1);
  // Forward: once per key, then the scan runs out.
  calls = 0;
  // Key order outranks word order: 行く at word 3 is found before 駅 at word 1, and the scan resumes
  // at 4.
  ScanKeysWithStart(*f, KeyField::kBaseForm, {Sj<"行く">(), Sj<"駅">()}, [&](int, int k) { return ++calls, k + 1; });
  EXPECT_EQ(calls, 1);  // 行く wins and nothing follows it; 駅 is never looked for
}

TEST(PendingOverrideTest, AFirstPieceBehindAPieceAlreadyInTheSlot) {
  RuleFixture f(kGo);
  SetSlot(*f, 3, 5, zh::kAtari, 3);
  f->pending_override = 1;
  // While the counter is 1, kOverride is written in place of the given piece and the counter drops
  // to 0; the next append writes its own piece. Neither changes the slot's link, which stays 3.
  EXPECT_TRUE(AppendSlotWithPendingOverride(*f, 3, 5, zh::kSahodoNai));
  EXPECT_EQ(TextName(SlotText(f->nodes[3], 5)), "kAtari+kOverride");
  EXPECT_EQ(f->pending_override, 0);
  EXPECT_TRUE(AppendSlotWithPendingOverride(*f, 3, 5, zh::kSahodoNai));
  EXPECT_EQ(TextName(SlotText(f->nodes[3], 5)), "kAtari+kOverride+kSahodoNai");
  EXPECT_EQ(SlotLinkValue(f->nodes[3], 5), 3);
}

TEST(PendingOverrideTest, APieceThatDoesNotFitLeavesTheSlotAndTheCounter) {
  RuleFixture f(kGo);
  const std::string nine = std::string(zh::kAgeku) + std::string(zh::kIuMademonai.substr(1));  // 9 characters
  ASSERT_TRUE(SetSlotText(*f, 3, 5, nine));
  f->pending_override = 1;
  SentenceSnapshot before(*f);
  EXPECT_FALSE(AppendSlotWithPendingOverride(*f, 3, 5, zh::kSahodoNai));
  EXPECT_FALSE(AppendSlot(*f, 3, 5, zh::kSahodoNai, 2));
  EXPECT_FALSE(AppendSlotText(*f, 3, 5, zh::kAtari));
  EXPECT_EQ(before.ChangesIn(*f), std::vector<std::string>{});
  // One byte of room takes a one-byte piece only.
  EXPECT_TRUE(AppendSlotText(*f, 3, 5, ","));
  // With the counter still at 1 it is kOverride, 6 bytes long, that would have to fit, whatever
  // the argument. The refusal must not use up the counter.
  EXPECT_FALSE(AppendSlotWithPendingOverride(*f, 3, 5, ""));
  EXPECT_EQ(f->pending_override, 1);
}

TEST(RelationEditTest, EditsWithNodeZeroDoNothing) {
  RuleFixture f(kGo);
  const std::vector<std::string> relations = Relations(*f);
  SentenceSnapshot before(*f);
  AddRelationBetween(*f, 0, 1, "D1", 0);
  AddRelationBetween(*f, 3, 0, "D1", 0);
  AddRelationBetween(*f, 0, 0, "D1", 0);
  // Starts at 7 to prove that a failed removal still writes 0.
  int handled = 7;
  EXPECT_FALSE(RemoveRelationBetween(*f, 0, 1, "D1", &handled));
  EXPECT_EQ(handled, 0);
  SetRelationSlotOf(*f, 0, "D1", 3);
  SetRelationSlotOf(*f, 1, "D1", 0);
  ClearRelationSlotsOf(*f, 0);
  EXPECT_EQ(before.ChangesIn(*f), std::vector<std::string>{});
  EXPECT_EQ(Relations(*f), relations);

  // The same calls with real nodes do take effect, so the silence above comes from node 0. The
  // last argument, 1, is the handled value that the removal hands back.
  AddRelationBetween(*f, 3, 1, "D7", 1);
  SetRelationSlotOf(*f, 1, "D7", 3);
  EXPECT_THAT(before.ChangesIn(*f), ::testing::IsSupersetOf({"relation+ 3<1:D7", "w1:D7=3"}));
  EXPECT_TRUE(RemoveRelationBetween(*f, 3, 1, "D7", &handled));
  EXPECT_EQ(handled, 1);
}

TEST(TextNameTest, NamesTextsByTheirIdsPieceByPiece) {
  EXPECT_EQ(TextName(zh::kAgeku), "kAgeku");
  EXPECT_EQ(TextName(transfer::zh::kOverride), "kOverride");
  EXPECT_EQ(TextName(std::string(zh::kSahodoT1) + std::string(zh::kSahodoNai)), "kSahodoT1+kSahodoNai");
  EXPECT_EQ(TextName(""), "\"\"");
  EXPECT_EQ(TextName(transfer::testing::Qx("飞机")), "\"飞机\"");
}

// One id per text, and the texts whose lengths the rules rely on.
TEST(CatalogueTest, EveryTextOnceAndTheMeasuredOnes) {
  // TextName turns a text back into its id, so two ids with one text would make the expected names
  // ambiguous.
  std::set<std::string_view> texts;
  for (const auto& e : zh::kCatalogue) EXPECT_TRUE(texts.insert(e.text).second) << e.id;
  // The 15 bytes include the leading comma, which the full-slot test above cuts off with
  // substr(1).
  EXPECT_EQ(zh::kIuMademonai.size(), 15u);
  EXPECT_EQ(zh::kIuMademonai[0], ',');
  EXPECT_EQ(transfer::zh::kOverride.size(), 6u);
}

}  // namespace
}  // namespace karavel::rules
