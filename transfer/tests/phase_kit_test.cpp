/*
 * Checks the helpers that transfer rules use to find words in a sentence and to write Chinese
 * text, links and marks into its node records. Each test builds a small sentence by hand, runs one
 * helper and compares either the order of the callbacks or the fields left behind. The handlers in
 * the dispatch tables capture nothing, so they report through the shared visits list, which has to
 * be cleared before each dispatch. The scan tests pass callbacks that capture a local vector
 * instead. Writers are tried at the exact size of a field and just beyond it, where a refused
 * write must change nothing.
 */
#include "karavel/transfer/phase_kit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hand_sentence.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;
using testing::Qx;

// What the dispatcher's handlers saw, as "handler:word" in call order.
std::vector<std::string> visits;
// Adds one entry to the shared list, so Note("ga", 2) leaves "ga:2" at its end.
void Note(const char* name, int w) { visits.push_back(std::string(name) + ":" + std::to_string(w)); }

TEST(DispatchWordsTest, ResumesAfterTheWordWhateverTheHandlerChanged) {
  HandSentence s;
  s.Add({.surface = "本"});                                // 1
  s.Add({.surface = "が", .group = "9", .subgroup = "1"});  // 2
  s.Add({.surface = "が", .group = "9", .subgroup = "1"});  // 3
  s.Add({.surface = "が", .group = "9", .subgroup = "1"});  // 4
  s.Add({.surface = "本"});                                // 5
  s.Add({.surface = "を", .group = "9", .subgroup = "1"});  // 6
  visits.clear();
  // The handler turns the word before into a particle and switches the next one off: the search
  // never goes back, and the inactive particle is passed over.
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"が">(), [](JcSentence& js, int w) {
         // On word 2 this makes word 1 a group 9 word and switches word 3 off, which are changes
         // on both sides of the current position.
         Note("ga", w);
         SetText(js.words[w - 1].pos_group, "9");
         SwitchOff(js, w + 1);
       }},
      {KeyTest::kBaseForm, Sj<"が">(), [](JcSentence&, int w) { Note("second", w); }},
      {KeyTest::kAny, {}, [](JcSentence&, int w) { Note("any", w); }},
  };
  DispatchWords(*s, {.group = "9", .subgroup = "1"}, keys);
  // Word 2 switches off 3, word 4 switches off 5, and を at 6 fits only the kAny key. "second" is
  // missing because the surface key for が stands earlier in the table and one handler runs per
  // word.
  EXPECT_EQ(visits, (std::vector<std::string>{"ga:2", "ga:4", "any:6"}));
}

// Table order decides between keys that both fit: 過ぎ matches by surface and by base form, and only
// the earlier "sugi" runs. さ matches no key and is passed over without a call.
TEST(DispatchWordsTest, KeysOfEveryKindInOneOrderedTable) {
  HandSentence s;
  s.Add({.surface = "い", .group = "14", .base = "いる"});    // 1: base form
  s.Add({.surface = "過ぎ", .group = "14", .base = "過ぎる"});  // 2: surface before base form
  s.Add({.surface = "れ", .group = "14", .base = "れる"});    // 3: active base form
  s.Add({.surface = "さ", .group = "14"});                     // 4: none
  visits.clear();
  static const DispatchKey keys[] = {
      {KeyTest::kBaseForm, Sj<"いる">(), [](JcSentence&, int w) { Note("iru", w); }},
      {KeyTest::kSurface, Sj<"過ぎ">(), [](JcSentence&, int w) { Note("sugi", w); }},
      {KeyTest::kBaseForm, Sj<"過ぎる">(), [](JcSentence&, int w) { Note("sugiru", w); }},
      {KeyTest::kActiveBaseForm, Sj<"れる">(), [](JcSentence&, int w) { Note("reru", w); }},
  };
  DispatchWords(*s, {.group = "14"}, keys);  // any subgroup
  EXPECT_EQ(visits, (std::vector<std::string>{"iru:1", "sugi:2", "reru:3"}));
}

// The fallback search goes on from where the first search stopped. The last subgroup 8 word is 2,
// so the subgroup 9 words 3 and 4 are visited and word 1 is not.
TEST(DispatchWordsTest, FormalNounFallbackComesOnlyAfterTheLastFirstChoice) {
  HandSentence s;
  s.Add({.surface = "こと", .subgroup = "9"});  // 1: before the last subgroup-8 word, never seen
  s.Add({.surface = "の", .subgroup = "8"});    // 2
  s.Add({.surface = "もの", .subgroup = "9"});  // 3
  s.Add({.surface = "わけ", .subgroup = "9"});  // 4
  visits.clear();
  static const DispatchKey keys[] = {{KeyTest::kAny, {}, [](JcSentence&, int w) { Note("fn", w); }}};
  DispatchWords(*s, {.group = "6", .subgroup = "8", .fallback_subgroup = "9"}, keys);
  EXPECT_EQ(visits, (std::vector<std::string>{"fn:2", "fn:3", "fn:4"}));
}

TEST(DispatchWordsTest, MarkTestLeavesReferencedPhrasesAlone) {
  HandSentence s;
  s.Add({.surface = "本"});                                // 1
  s.Add({.surface = "が", .group = "9", .subgroup = "1"});  // 2
  s.Add({.surface = "水"});                                // 3
  s.Add({.surface = "を", .group = "9", .subgroup = "1"});  // 4
  s.Add({.surface = "本"});                                // 5
  s.Add({.surface = "に", .group = "9", .subgroup = "1"});  // 6
  // Integer division pairs the words: 1 and 2 go to phrase 7, 3 and 4 to 8, 5 and 6 to 9.
  for (int w = 1; w <= 6; ++w) s->words[w].parent = 7 + (w - 1) / 2;  // phrases 7, 8, 9
  // The right child is the particle that ends the phrase: 2, 4 and 6.
  for (int p = 7; p <= 9; ++p) s->words[p].right_child = 2 * (p - 7) + 2;
  // The phrases are set up by hand beyond the six added words, so the node count has to be raised
  // to cover them.
  s->node_count = 9;
  SetText(s->nodes[7].mark, "*");
  SetText(s->nodes[8].mark, "K");
  SetText(s->nodes[9].mark, "?");
  visits.clear();
  static const DispatchKey keys[] = {{KeyTest::kAny, {}, [](JcSentence&, int w) { Note("case", w); }}};
  DispatchWords(*s, {.group = "9", .subgroup = "1", .accepts = PhraseMarkIsOpen}, keys);
  // Marks '*' and '?' let the particle through, while 'K' on phrase 8 holds back word 4.
  EXPECT_EQ(visits, (std::vector<std::string>{"case:2", "case:6"}));
}

// Forms are tried in list order, not sentence order. The first form finds words 2 and 4 (3 is
// inactive), so the second form is not tried although it would match word 1. The callback returns
// the position at which to go on.
TEST(ScanKeysTest, FirstFormThatYieldsAnyWordWins) {
  HandSentence s;
  s.Add({.surface = "かならずしも"});  // 1: the second form, earlier in the sentence
  s.Add({.surface = "必ずしも"});      // 2
  s.Add({.surface = "必ずしも"});      // 3
  s.Add({.surface = "必ずしも"});      // 4
  s->nodes[3].active = 0;
  std::vector<int> keys;
  ScanKeys(*s, KeyField::kSurface, {Sj<"必ずしも">(), Sj<"かならずしも">()}, [&](int k) {
    keys.push_back(k);
    return k + 1;
  });
  EXPECT_EQ(keys, (std::vector<int>{2, 4}));

  keys.clear();
  // The words were added without a base form and are still found by it, so the builder must let
  // the surface stand in. Returning kEndRule stops the scan after the first hit.
  ScanKeys(*s, KeyField::kBaseForm, {Sj<"必ずしも">()}, [&](int k) {
    keys.push_back(k);
    return kEndRule;
  });
  EXPECT_EQ(keys, (std::vector<int>{2}));
}

// The callback lowers last_word to 3 while at 2, so 3 is still visited but 4 and 5 are not. A
// bound saved before the loop would visit all five.
TEST(ScanPositionsTest, ReadsTheBoundAtEveryStep) {
  HandSentence s;
  for (int i = 0; i < 5; ++i) s.Add({.surface = "本"});
  std::vector<int> seen;
  ScanPositions(*s, [&](int i) {
    seen.push_back(i);
    if (i == 2) s->last_word = 3;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(CopyWithPendingOverrideTest, TwoPendingOverridesThenThePlainText) {
  HandSentence s;
  s.Add({.surface = "ない"});
  s->pending_override = 2;
  const std::string plain = Qx("不");
  const std::string override = Qx("不一定");
  std::vector<std::string> written;
  // Overrides are used up in the order of the calls, not of the slot numbers: slots 2 and 8 take
  // them, and slot 5 gets the plain text.
  for (int k : {2, 8, 5}) {
    EXPECT_TRUE(SetSlotWithPendingOverride(*s, 1, k, plain, 1));
    written.emplace_back(SlotText(s->nodes[1], k));
  }
  EXPECT_EQ(written, (std::vector<std::string>{override, override, plain}));
  EXPECT_EQ(s->pending_override, 0);
  EXPECT_EQ(SlotLinkValue(s->nodes[1], 8), 1);

  // A field too small for the override text keeps what it held, and the override stays pending.
  s->pending_override = 1;
  char narrow[6] = "ab";
  // The override takes 6 bytes, two per character, and the array has room for 5 and a terminator.
  // The plain text would fit, but it is not used as a substitute.
  EXPECT_FALSE(CopyWithPendingOverride(*s, narrow, plain));
  EXPECT_STREQ(narrow, "ab");
  EXPECT_EQ(s->pending_override, 1);
}

TEST(EffectWritersTest, SlotLinksFollowTheRecordOrder) {
  HandSentence s;
  s.Add({.surface = "本"});
  // Slot -> link number in record order; slots 11 and 17 have none.
  const int link_of_slot[18] = {0, 1, 2, 3, 15, 4, 5, 6, 7, 13, 12, 0, 8, 9, 14, 10, 11, 0};
  for (int k = 1; k <= kInsertionSlots; ++k) {
    // The copy lets the inner loop check that a write changes no link but its own. Slot 4, for
    // example, puts 44 into link 15. Slots 11 and 17 have entry 0, which no link number equals, so
    // every link must stay as it was.
    TransferRecord before = s->nodes[1];
    ASSERT_TRUE(SetSlot(*s, 1, k, "x", 40 + k)) << k;
    EXPECT_EQ(SlotText(s->nodes[1], k), "x") << k;
    for (int l = 1; l <= kSlotLinks; ++l) {
      int expected = l == link_of_slot[k] ? 40 + k : before.links[l - 1];
      EXPECT_EQ(s->nodes[1].links[l - 1], expected) << "slot " << k << " link " << l;
    }
  }
  // A write that names no link leaves it.
  ASSERT_TRUE(SetSlotText(*s, 1, 6, "y"));
  // 46 is the link the loop gave slot 6, as 40 + 6.
  EXPECT_EQ(SlotLinkValue(s->nodes[1], 6), 46);
}

TEST(EffectWritersTest, AWriteThatDoesNotFitLeavesTheField) {
  HandSentence s;
  s.Add({.surface = "本"});
  struct Case {
    const char* name;
    bool (*write)(JcSentence&, const std::string&);
    std::size_t room;  // bytes the field holds before its terminator
  } cases[] = {
      {"main", [](JcSentence& js, const std::string& t) { return SetMainText(js, 1, t); }, 23},
      {"slot 1", [](JcSentence& js, const std::string& t) { return SetSlot(js, 1, 1, t, 1); }, 49},
      {"slot 9", [](JcSentence& js, const std::string& t) { return SetSlot(js, 1, 9, t, 1); }, 19},
      {"text A", [](JcSentence& js, const std::string& t) { return SetSideText(js, 1, SideText::kA, t); }, 79},
      {"text D", [](JcSentence& js, const std::string& t) { return SetSideText(js, 1, SideText::kD, t); }, 49},
      {"text E", [](JcSentence& js, const std::string& t) { return SetSideText(js, 1, SideText::kE, t); }, 22},
      {"class", [](JcSentence& js, const std::string& t) { return SetClassOverride(js, 1, t); }, 5},
  };
  for (const Case& c : cases) {
    std::string fits(c.room, 'a');
    // A different letter from the text that fits, so that even a partial write would show.
    std::string one_more(c.room + 1, 'b');
    EXPECT_TRUE(c.write(*s, fits)) << c.name;
    TransferRecord before = s->nodes[1];
    EXPECT_FALSE(c.write(*s, one_more)) << c.name;
    // Comparing the whole record also catches a write that spills into a neighbouring field.
    EXPECT_EQ(std::memcmp(&before, &s->nodes[1], sizeof(TransferRecord)), 0) << c.name;
  }
  // Appends count what the field holds.
  ASSERT_TRUE(SetSideText(*s, 1, SideText::kD, std::string(47, 'd')));
  // Text D has room for 49 bytes: 47 + 4 is too long, while 47 + 2 in the next line fills it
  // exactly.
  EXPECT_FALSE(AppendSideText(*s, 1, SideText::kD, Qx("是吗")));
  EXPECT_TRUE(AppendSideText(*s, 1, SideText::kD, Qx("吗")));
  EXPECT_EQ(Text(s->nodes[1].text_d), std::string(47, 'd') + Qx("吗").substr(0, 2));
  SetText(s->output, std::string(1021, 'o'));
  // The output has room for 1023 bytes: 1021 + 4 is refused, 1021 + 2 fits.
  EXPECT_FALSE(AppendOutput(*s, Qx("是吗")));
  EXPECT_TRUE(AppendOutput(*s, Qx("吗")));
  EXPECT_EQ(Text(s->output).size(), 1023u);
}

TEST(EffectWritersTest, MarkKeepsAllButItsFirstCharacter) {
  HandSentence s;
  s.Add({.surface = "本"});
  SetText(s->nodes[1].mark, "K2");
  SetMarkFirst(*s, 1, '*');
  EXPECT_STREQ(s->nodes[1].mark, "*2");
  // The old '2' still lies behind the new terminator. Writing 'K' into an empty mark must
  // therefore also end the string after it, or the mark would read "K2".
  s->nodes[1].mark[0] = '\0';
  SetMarkFirst(*s, 1, 'K');
  EXPECT_STREQ(s->nodes[1].mark, "K");
}

TEST(EndsWithNoTextTest, LooksAtTheLastWholeCharacter) {
  HandSentence s;
  s.Add({.surface = "私"});  // main text ending in 的
  s.Add({.surface = "赤"});  // translation ending in 的
  s.Add({.surface = "青"});  // main text empty, no translation
  s.Add({.surface = "緑"});  // main text whose last two bytes spell 的 across a character
  s.Add({.surface = "黄"});  // a main text of its own hides a translation ending in 的
  SetText(s->nodes[1].main_text, Qx("我的"));
  s.Translate(2, "红的");
  std::string de(zh::kDe);
  // Read from the start, the lead byte 0x88 pairs with the first byte of 的 and leaves its second
  // byte alone. Comparing just the last two bytes would wrongly find 的.
  SetText(s->nodes[4].main_text, std::string("\x88") + de[0] + de[1]);
  SetText(s->nodes[5].main_text, Qx("黄"));
  s.Translate(5, "黄的");
  EXPECT_TRUE(EndsWithNoText(*s, 1));
  EXPECT_TRUE(EndsWithNoText(*s, 2));
  EXPECT_FALSE(EndsWithNoText(*s, 3));
  EXPECT_FALSE(EndsWithNoText(*s, 4));
  EXPECT_FALSE(EndsWithNoText(*s, 5));
}

TEST(MeasureWordTest, TheFirstClassSTranslationAfterTheNounsOwn) {
  HandSentence s;
  s.Add({.surface = "道"});    // 路, then its measure word 条
  s.Add({.surface = "包"});    // no measure word
  s.Add({.surface = "枚"});    // a measure word itself, first: not a noun's second
  s.Add({.surface = "地図"});  // two noun senses before the measure word
  s.Translate(1, "路");
  s.Translate(1, "条", "S");
  s.Translate(2, "包");
  s.Translate(3, "张", "S");
  s.Translate(4, "地图");
  s.Translate(4, "地图");
  s.Translate(4, "张", "S");
  EXPECT_EQ(MeasureWordOf(*s, 1), Qx("条"));
  EXPECT_EQ(MeasureWordOf(*s, 2), "");
  // The only translation is of class S, but it is the first one, and the search starts after that.
  EXPECT_EQ(MeasureWordOf(*s, 3), "");
  EXPECT_EQ(MeasureWordOf(*s, 4), Qx("张"));
}

TEST(MeasureWordTest, ReplacesOnlyATrailingWholeGe) {
  const struct {
    const char* counted;
    const char* measure;
    const char* expected;
  } rows[] = {
      {"这个", "条", "这条"}, {"三个", "件", "三件"}, {"这个", "", "这"},
      {"个", "张", "张"},     {"个人", "位", ""},     {"这样的", "条", ""}, {"", "条", ""},
  };
  for (const auto& r : rows) {
    // A final 个 is replaced, as in 这个 and 条 giving 这条, or dropped when there is no measure word.
    // Text that does not end in 个 gives an empty result, not the text unchanged.
    EXPECT_EQ(WithMeasureWord(Qx(r.counted), Qx(r.measure)), Qx(r.expected)) << r.counted << " " << r.measure;
  }
}

TEST(InflectingSuffixTest, OnlySubgroupsFiveToSevenOfFourteen) {
  HandSentence s;
  for (const char* sub : {"3", "4", "5", "6", "7", "8"}) s.Add({.surface = "x", .group = "14", .subgroup = sub});
  s.Add({.surface = "x", .group = "5", .subgroup = "5"});
  std::vector<bool> got;
  // Positions 0 and 8 lie outside the seven words and must give false, so a rule may ask about a
  // neighbour at either end of the sentence.
  for (int n = 0; n <= 8; ++n) got.push_back(IsInflectingSuffix(*s, n));
  EXPECT_EQ(got, (std::vector<bool>{false, false, false, true, true, true, false, false, false}));
}

TEST(SetRelationEnabledTest, ChangesTheFirstItemOfThePairOnly) {
  HandSentence s;
  for (int i = 0; i < 3; ++i) s.Add({.surface = "本"});
  AddRelation(*s, 3, 1, "D11", 0);
  AddRelation(*s, 3, 1, "D13", 0);
  AddRelation(*s, 3, 2, "D1", 0);
  SetRelationEnabled(*s, 3, 1, 0);
  // The pair is ordered: the list holds 3 with 2, not 2 with 3, so nothing changes.
  SetRelationEnabled(*s, 2, 3, 0);  // no such item
  std::vector<int> enabled;
  // The list ends in an item without a successor that holds no relation, so the loop stops before
  // it and reads three entries for the three added.
  for (const AgendaItem* it = s->relations; it->next != nullptr; it = it->next) enabled.push_back(it->enabled);
  EXPECT_EQ(enabled, (std::vector<int>{0, 1, 1}));
}

}  // namespace
}  // namespace karavel::transfer
