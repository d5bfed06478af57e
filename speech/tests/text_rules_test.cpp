/*
 * Checks how text rules pick a node for the tokens in the window and what the node's action sends
 * out. RuleStep assembles a program from source, writes tokens straight into the controller's
 * window, evaluates the rules and, if something matched, runs the action; the recorded segments
 * and the consumed count form the result. MatchPattern is also tested by itself. Damaged programs
 * and the reading of unmatched tokens go through whole engine runs instead, since they depend on
 * what the engine does after a failed match.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "karavel/speech/text_rules.h"
#include "text_engine.h"

namespace karavel::speech {
namespace {

using testing::Gb;
using testing::RuleResource;
using testing::TextEngine;

struct Tok {
  TokenKind kind;
  std::string utf8;
};

// Evaluates a program over tokens put straight into the window: "<trace> / <consumed>".
class RuleStep {
 public:
  explicit RuleStep(std::string_view program) : engine_({RuleResource(program)}) {}

  // Can be called again and again on one program: the window and the trace are cleared each time,
  // so nothing of an earlier call shows in the result.
  std::string Over(const std::vector<Tok>& tokens) {
    TextControllerRecord& c = *engine_.controller();
    TokenWindow& w = c.window;
    w.Reset();
    for (const Tok& t : tokens) {
      const std::string gb = Gb(t.utf8);
      // The new token goes into the slot after the last one, and its text is appended to the
      // shared byte buffer. With "中国" and "Jan", the first takes 4 bytes in GBK, so the second has
      // an offset 4 higher and length 3.
      const int k = w.first + w.count;
      std::memcpy(w.text + w.bytes, gb.data(), gb.size());
      w.kind[k] = t.kind;
      w.offset[k] = w.bytes;
      w.length[k] = static_cast<std::uint16_t>(gb.size());
      w.bytes = static_cast<std::uint16_t>(w.bytes + gb.size());
      ++w.count;
    }
    engine_.ClearTrace();
    TtsContext* context = engine_.instance()->context;
    EvaluateTextRules(context, c);
    // A consumed count of 0 means that no node matched, so there is no action to run and the
    // result is " / 0".
    if (c.consumed) RunTextAction(context, c);
    return testing::TraceText(engine_.trace()) + " / " + std::to_string(c.consumed);
  }

 private:
  TextEngine engine_;
};

constexpr TokenKind kDigits = TokenKind::kDigits, kLetters = TokenKind::kLetters, kHanzi = TokenKind::kHanzi,
                    kSymbol = TokenKind::kSymbol;

TEST(TextRules, EqualPrioritiesKeepTheFirstNodeFound) {
  RuleStep roots("t0 digits => 5 say \"甲\"\nt0 any => 5 say \"乙\"\n");
  EXPECT_EQ(roots.Over({{kDigits, "1"}}), "3:甲 / 1");
  EXPECT_EQ(roots.Over({{kLetters, "a"}}), "3:乙 / 1");
  RuleStep children("t0 any\n  t1 any => 5 say \"甲\"\nt1 any => 5 say \"乙\"\nt0 any => 6 say \"丙\"\n");
  // Priority 6 beats both nodes of priority 5, although they test a second token. The winner looks
  // at token 0 only, hence 1 consumed.
  EXPECT_EQ(children.Over({{kLetters, "a"}, {kLetters, "b"}}), "3:丙 / 1");
  RuleStep depth_first("t0 any\n  t1 any => 5 say \"甲\"\nt1 any => 5 say \"乙\"\n");
  // Both candidates have priority 5 and reach token 1. The child of the first root is found before
  // the second root is tried, so it stays.
  EXPECT_EQ(depth_first.Over({{kLetters, "a"}, {kLetters, "b"}}), "3:甲 / 2");
}

TEST(TextRules, DeepestTestedTokenSetsTheConsumedCount) {
  RuleStep step("t0 any\n  t3 any\n    t1 any => 9 say \"甲\"\n");
  // The action hangs on a test of token 1, but its parent tested token 3, so 3 + 1 = 4 tokens are
  // consumed.
  EXPECT_EQ(step.Over({{kLetters, "a"}, {kSymbol, "，"}, {kLetters, "b"}, {kSymbol, "，"}}), "3:甲 / 4");
  // A node whose token is not there hides its subtree.
  EXPECT_EQ(step.Over({{kLetters, "a"}, {kSymbol, "，"}, {kLetters, "b"}}), " / 0");
}

TEST(TextRules, TestKinds) {
  // The rules compete for the same token, and the highest priority wins: "xyz" fits the prefix
  // rule at 3 and the last rule at 4 and reads 后. The value test works on 16 bits, so "-3" equals
  // 65536 - 3 = 65533. The rules at 200 use an unknown test or operations that their tests do not
  // have; if one of them ever matched, it would beat the rest and show 错.
  RuleStep step(
      "t0 value eq 7 => 9 say \"七\"\n"
      "t0 value eq 65533 => 9 say \"负\"\n"
      "t0 whole anyof \"AM`PM\" => 9 say \"甲\"\n"
      "t0 upper anyof \"AM`PM\" => 8 say \"乙\"\n"
      "t0 month => 7 replacement\n"
      "t0 unit => 7 replacement\n"
      "t0 length gt 40 => 6 say \"长\"\n"
      "t0 prefix eq \"xy\" => 3 say \"前\"\n"
      "t0 last eq 2 \"yz\" => 4 say \"后\"\n"
      "t0 first ne 1 \"w\" => 1 say \"非\"\n"
      "t0 hanzi => 2 say \"汉\"\n"
      "t0 symbol => 2 say \"符\"\n"
      "t0 number => 2 say \"数\"\n"
      "t0 test15 => 200 say \"错\"\n"
      "t0 whole op4 \"a\" => 200 say \"错\"\n"
      "t0 length op1 1 => 200 say \"错\"\n");
  // Named for the token length once "am" is added: 30 + 2 and 31 + 2. The upper test still matches
  // at 32 characters; at 33 it does not, and the token falls through to the first rule at priority
  // 1.
  const std::string a32(30, 'a'), a33(31, 'a');
  const struct {
    Tok token;
    const char* result;
  } rows[] = {
      {{kDigits, "007"}, "3:七 / 1"},
      {{kLetters, "-3"}, "3:负 / 1"},
      {{kLetters, "AM"}, "3:甲 / 1"},
      {{kLetters, "PM"}, "3:甲 / 1"},
      {{kLetters, "am"}, "3:乙 / 1"},
      {{kLetters, "Pm"}, "3:乙 / 1"},
      {{kLetters, a32 + "am"}, "3:乙 / 1"},
      {{kLetters, a33 + "am"}, "3:非 / 1"},
      {{kLetters, "Jan"}, "3:一月 / 1"},
      {{kLetters, "jAnUaRy"}, "3:一月 / 1"},
      {{kLetters, "Sept"}, "3:非 / 1"},
      {{kLetters, "km"}, "3:公里 / 1"},
      {{kLetters, "g"}, "3:克 / 1"},
      {{kLetters, "G"}, "3:非 / 1"},
      {{kLetters, "h"}, "3:小时 / 1"},
      {{kLetters, "MiN"}, "3:分钟 / 1"},
      {{kLetters, std::string(41, 'w')}, "3:长 / 1"},
      {{kLetters, std::string(40, 'w')}, " / 0"},
      {{kLetters, "xyz"}, "3:后 / 1"},
      {{kLetters, "xya"}, "3:前 / 1"},
      {{kLetters, "w"}, " / 0"},
      {{kHanzi, "中"}, "3:汉 / 1"},
      {{kSymbol, "，"}, "3:符 / 1"},
      {{TokenKind::kDecimal, "3.5"}, "3:数 / 1"},
      {{kDigits, "8"}, "3:数 / 1"},
  };
  for (const auto& r : rows) EXPECT_EQ(step.Over({r.token}), r.result) << r.token.utf8;
}

// A backtick separates the alternatives of operations 7 and 15. An empty alternative, as in
// "AM``PM", matches any text. Operations 0, 4 and 6 fail even on equal strings.
TEST(TextRules, PatternOperations) {
  const struct {
    std::uint8_t op;
    const char* s;
    const char* p;
    bool match;
  } rows[] = {
      {1, "b", "abc", true},     {1, "abc", "b", false},    {2, "abc", "b", true},   {2, "b", "abc", false},
      {3, "ab", "ab", true},     {3, "ab", "abc", false},   {7, "xAMx", "AM`PM", true}, {7, "xPM", "AM`PM", true},
      {7, "x", "AM`PM", false},  {7, "x", "AM``PM", true},  {8, "ab", "abc", true},  {8, "ab", "ab", false},
      {15, "x", "AM`PM", true},  {15, "PMx", "AM`PM", false}, {0, "a", "a", false},  {4, "a", "a", false},
      {6, "a", "a", false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(MatchPattern(r.op, reinterpret_cast<const std::uint8_t*>(r.s), static_cast<std::uint32_t>(std::strlen(r.s)),
                           reinterpret_cast<const std::uint8_t*>(r.p), static_cast<std::uint32_t>(std::strlen(r.p))),
              r.match)
        << int{r.op} << " " << r.s << " " << r.p;
  }
}

// The match consumes two tokens, yet its action may name later ones that are still in the window,
// here 2 to 4. The tail step counts bytes: 中国 without its first 2 leaves 国. The join leaves the
// comma out and gives 123007.
TEST(TextRules, EveryOpcode) {
  RuleStep step(
      "t0 any\n"
      "  t1 month => 9 chinese 0; say \"好\"; english 1; spell \"ok\"; digits 2; digits2 2; number 2; join 2 4;"
      " symbol 3; sym \"。\"; replacement; tail 0 2; zeroled 4\n");
  EXPECT_EQ(step.Over({{kHanzi, "中国"}, {kLetters, "Jan"}, {kDigits, "123"}, {kSymbol, "，"}, {kDigits, "007"}}),
            "3:中国 | 3:好 | 4:Jan | 4:ok | 5:123 | 6:123 | 7:123 | 7:123007 | 2:， | 2:。 | 3:一月 | 3:国 | 12:007 / 2");
}

// A step that cannot be done ends the action, but segments already sent stay and the token still
// counts as consumed. A tail with nothing left is the exception: it sends nothing and the next
// step runs.
TEST(TextRules, ActionsEndAtWhatTheyCannotDo) {
  const struct {
    const char* action;
    const char* result;
  } rows[] = {
      {"say \"甲\"; raw D0; say \"乙\"", "3:甲 / 1"},          // opcode 13
      {"say \"甲\"; raw F1; say \"乙\"", "3:甲 / 1"},          // opcode 15
      {"say \"甲\"; join 0 9; say \"乙\"", "3:甲 / 1"},        // a token that is not there
      {"say \"甲\"; chinese 5; say \"乙\"", "3:甲 / 1"},
      {"say \"甲\"; tail 0 9; say \"乙\"", "3:甲 | 3:乙 / 1"},  // nothing left of the token
      {"say \"甲\"; raw 15 B0", "3:甲 / 1"},                   // text cut short
  };
  for (const auto& r : rows) {
    RuleStep step(std::string("t0 any => 9 ") + r.action + "\n");
    EXPECT_EQ(step.Over({{kHanzi, "中"}}), r.result) << r.action;
  }
}

// Rule programs whose bytes are damaged: the run goes on as without a program.
std::vector<std::uint8_t> RawProgram(std::vector<std::uint8_t> bytes) {
  speechres::ContainerBuilder builder;
  builder.Add(kTextRuleProgram, std::move(bytes));
  return builder.Build();
}

TEST(TextRules, DamagedProgramsMatchNothing) {
  // Root t0 any with one child at the given offset and the action "say 中" at 14.
  auto program = [](std::uint8_t children, std::uint16_t child, std::uint8_t roots = 1) {
    return std::vector<std::uint8_t>{0, 0, 0, 0, roots, 0x10, 0x0A, 0, children, static_cast<std::uint8_t>(child),
                                     static_cast<std::uint8_t>(child >> 8), 9, 14, 0, 3, 0x11, 0xD6, 0xD0};
  };
  // The sound row shows that the root alone matches. A bad child or root count therefore voids the
  // whole program, and "ab" is read by its kind. The cycle row points the child at byte 5, where
  // the root itself starts. With an action offset of 255 in 11 bytes the node still matches, so
  // the token is consumed without a sound.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* trace;
  } rows[] = {
      {"sound", program(0, 0), "begin | 3:中 | end"},
      {"child past the end", program(1, 0xFFF0), "begin | 4:ab | end"},
      {"cycle", program(1, 5), "begin | 4:ab | end"},
      {"more roots than bytes", program(0, 0, 3), "begin | 4:ab | end"},
      {"header cut short", {0, 0, 0}, "begin | 4:ab | end"},
      {"action past the end", {0, 0, 0, 0, 1, 0x10, 0x02, 0, 9, 0xFF, 0x00}, "begin | end"},
  };
  for (const auto& r : rows) {
    TextEngine engine({RawProgram(r.bytes)});
    ASSERT_EQ(engine.code(), kTtsOk) << r.name;
    EXPECT_EQ(engine.Run("ab"), r.trace) << r.name;
  }
}

TEST(TextRules, NoMatchReadsTheTokenByItsKind) {
  TextEngine engine({RuleResource("t0 hanzi => 1 say \"汉\"\n")});
  EXPECT_EQ(engine.Run("中ab12，3.5"), "begin | 3:汉 | 4:ab | 7:12 | 2:， | 7:3.5 | end");
}

}  // namespace
}  // namespace karavel::speech
