/*
 * Runs short inputs through a test engine and compares the segments it dispatches, written as
 * "begin | type:text | end", with an expected trace. Parameters go in through Set before a run,
 * and the trace, the progress spans and the controller's state are read after it. The progress
 * tests share one global log, because their callback gets no log of its own. The last test skips
 * the engine: it fills a token window by hand and consumes it step by step.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "karavel/speech/text_input.h"
#include "text_engine.h"

namespace karavel::speech {
namespace {

using testing::Gb;
using testing::TestResource;
using testing::TextEngine;

// Without a rule program every token is read by its kind (hanzi 3, letters 4, digits and decimals 7,
// symbols 2), so a trace shows the tokens themselves.
struct TokenCase {
  const char* input;
  const char* trace;
  // These defaults let a row give just input and trace; a row that differs adds markup, then
  // pinyin.
  ParamValue markup = 1;
  ParamValue pinyin = 0;
};

TEST(TextController, TokensAndMerges) {
  // ASCII symbols come out full-width, while an apostrophe stays ASCII inside a known contraction:
  // "o＇clock" merges to one token, "can'x" splits in three. A point joins digits just once, so
  // "3.14" is one token and "1.2.3" is five.
  const TokenCase cases[] = {
      {"", "begin | end"},
      {"don't I'll", "begin | 4:don't | 2:　 | 4:I'll | end"},
      {"we've it's o'clock", "begin | 4:we've | 2:　 | 4:it's | 2:　 | 4:o'clock | end"},
      {"o＇clock DON'T", "begin | 4:o'clock | 2:　 | 4:DON'T | end"},
      {"can'x a'clock", "begin | 4:can | 2:＇ | 4:x | 2:　 | 4:a | 2:＇ | 4:clock | end"},
      {"3.14", "begin | 7:3.14 | end"},
      {"1.2.3", "begin | 7:1 | 2:． | 7:2 | 2:． | 7:3 | end"},
      {".5", "begin | 2:． | 7:5 | end"},
      {"[s5][d]［la］[=ni3]", "begin | 1:［s5］ | 1:［d］ | 1:［la］ | 1:［＝ni3］ | end"},
      {"[q1][s55x]", "begin | 2:［ | 4:q | 7:1 | 2:］ | 2:［ | 4:s | 7:55 | 4:x | 2:］ | end"},
      {"[s5]", "begin | 2:［ | 4:s | 7:5 | 2:］ | end", 0},
      {"[c7]x", "begin | 4:x | end"},
      {"ma3", "begin | 9:ma3 | end", 1, 1},
      {"ma35", "begin | 10:ma | 7:35 | end", 1, 1},
      {"ni3：", "begin | 9:ni3 | 10:? | end", 1, 1},  // the tone mark CFh alone
      {"[i1]ma3", "begin | 9:ma3 | end"},
      {"。。。", "begin | end"},
      {"。。。。", "begin | end"},
      {"好。。", "begin | 3:好 | 2:。 | 2:。 | end"},
  };
  for (const auto& c : cases) {
    // A new engine per row keeps a tag such as [c7] or [i1] from affecting the next one.
    TextEngine engine;
    ASSERT_EQ(engine.code(), kTtsOk);
    engine.Set(kIdMarkup, c.markup);
    engine.Set(kIdPinyinInput, c.pinyin);
    EXPECT_EQ(engine.Run(c.input), c.trace) << c.input;
  }
}

TEST(TextController, EmptyInputEndsTheRunAndTheState) {
  TextEngine engine;
  EXPECT_EQ(engine.Run(""), "begin | end");
  EXPECT_EQ(engine.controller()->state, 0);
  EXPECT_EQ(engine.instance()->run_state, 0);
}

TEST(TextController, CodePageTagSwitchesTheRestOfTheInput) {
  // Two tables chained: Big5 8140 gives Unicode 4E2D, which the sparse mapping turns into GBK
  // D6D0, the 中 expected below.
  const char* manifest =
      "entry {7F6D6595-F281-43B0-9EE5-6DD89A420548} mapping sparse 4E2D 4E2D=D6D0\n"
      "entry {9A8130C2-EECE-4D4D-8F89-42E7FE10DC2D} big5-supplement 8140=4E2D\n";
  TextEngine engine({TestResource::FromManifest(manifest).image});
  EXPECT_EQ(engine.RunBytes("\x81\x40"), "begin | end");  // no GBK character
  EXPECT_EQ(engine.RunBytes(Gb("a[c1]") + "\x81\x40"), "begin | 4:a | 3:中 | end");
  // The code page set by the tag is still selected after the run has ended.
  EXPECT_EQ(engine.instance()->selector->GetCodePage(), 950);
}

void ReadAsEnglish(TtsContext* context, TextControllerRecord& c) {
  const TokenView t = c.window.Token(0);
  c.Dispatch(context, kSegmentEnglish, t.text, t.length);
  // One token per call, so "中a1" gives three separate type 4 segments.
  c.consumed = 1;
}

TEST(TextController, EnglishWordingSendsEveryTokenToTheNormaliser) {
  TextEngine engine;
  engine.controller()->english = ReadAsEnglish;
  engine.Set(kIdLanguage, 2);
  EXPECT_EQ(engine.Run("中a1"), "begin | 4:中 | 4:a | 4:1 | end");
  // The hook stays installed; the language value alone brings back reading by kind.
  engine.Set(kIdLanguage, 1);
  EXPECT_EQ(engine.Run("中a1"), "begin | 3:中 | 4:a | 7:1 | end");
}

TEST(TextController, HanziRunLongerThanTheWindowArrivesInTwoTokens) {
  TextEngine engine;
  std::string text;
  // Two GBK bytes per character make 400 in total; the first token fills the window and the second
  // holds the rest.
  for (int i = 0; i < 200; ++i) text += "中";
  engine.Run(text);
  const auto& trace = engine.trace();
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[1].type, 3);
  EXPECT_EQ(trace[1].text.size(), kWindowBytes);
  EXPECT_EQ(trace[2].type, 3);
  EXPECT_EQ(trace[2].text.size(), 400 - kWindowBytes);
}

struct ProgressLog {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  // Returned from each callback call; 0 lets the run go on, while another value such as 5 stops
  // it.
  std::uint16_t answer = 0;
};
// Must point to a live log before a run with RecordProgress set, since the callback dereferences
// it unchecked.
ProgressLog* g_progress = nullptr;
std::uint16_t RecordProgress(void*, std::uint32_t position, std::uint32_t length) {
  // Calls with length 0 carry no span and are left out, but they still get the answer.
  if (length) g_progress->spans.push_back({position, length});
  return g_progress->answer;
}

TEST(TextController, ReportsTheInputSpanOfEachStep) {
  ProgressLog log;
  g_progress = &log;
  TextEngine engine;
  engine.Set(kIdProgressCallback, CallbackValue(&RecordProgress));
  EXPECT_EQ(engine.Run("ab中3.5"), "begin | 4:ab | 3:中 | 7:3.5 | end");
  // Positions and lengths count input bytes: "ab" is 0 to 1, 中 takes 2 and 3, and the merged "3.5"
  // starts at 4.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> spans = {{0, 2}, {2, 2}, {4, 3}};
  EXPECT_EQ(log.spans, spans);
  g_progress = nullptr;
}

TEST(TextController, HostStopEndsTheRunWithoutEndingTheDispatcher) {
  ProgressLog log;
  log.answer = 5;
  g_progress = &log;
  TextEngine engine;
  engine.Set(kIdProgressCallback, CallbackValue(&RecordProgress));
  engine.Set(kIdTextAddress, reinterpret_cast<ParamValue>("ab cd"));
  engine.Set(kIdTextLength, 5);
  // The callback's answer comes back as the run's result. "ab" was already dispatched, and the
  // trace has no "end".
  EXPECT_EQ(TtsRun(engine.instance()), 5);
  EXPECT_EQ(testing::TraceText(engine.trace()), "begin | 4:ab");
  g_progress = nullptr;
}

// The window's four most recently consumed tokens stay readable across both compactions.
TEST(TokenWindow, HistoryOutlivesCompaction) {
  auto w = std::make_unique<TokenWindow>();
  constexpr int kTokens = 40;
  for (int i = 0; i < kTokens; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "t%04d", i);
    // Copies 5 bytes without the terminator, so tokens lie back to back: token 7 is "t0007" at
    // offset 35.
    std::memcpy(w->text + w->bytes, text, 5);
    w->kind[i] = i % 2 ? TokenKind::kLetters : TokenKind::kDigits;
    w->offset[i] = w->bytes;
    w->length[i] = 5;
    w->bytes = static_cast<std::uint16_t>(w->bytes + 5);
    ++w->count;
  }
  bool compacted_window = false, compacted_slots = false;
  // Stopping at 30 of 40 leaves an unread token for Token(0) to return.
  for (int consumed = 1; consumed <= 30; ++consumed) {
    w->Consume(1);
    // A zero here after a Consume counts as a compaction; |= keeps the hit for the checks after
    // the loop.
    compacted_window |= w->start == 0;
    compacted_slots |= w->first == 0;
    char current[8];
    std::snprintf(current, sizeof current, "t%04d", consumed);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w->Token(0).text), 5), current);
    // Early on there are fewer consumed tokens than kTokenHistory: with 2 consumed, back 1 is
    // "t0001" and back 2 is "t0000".
    for (int back = 1; back <= std::min(consumed, kTokenHistory); ++back) {
      const TokenView t = w->Token(-back);
      char expected[8];
      std::snprintf(expected, sizeof expected, "t%04d", consumed - back);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text), t.length), expected) << consumed << " " << back;
      EXPECT_EQ(t.kind, (consumed - back) % 2 ? TokenKind::kLetters : TokenKind::kDigits);
    }
    // One step beyond the readable history must give an empty token, not stale text.
    EXPECT_EQ(w->Token(-std::min(consumed, kTokenHistory) - 1).length, 0);
  }
  EXPECT_TRUE(compacted_window);
  EXPECT_TRUE(compacted_slots);
}

}  // namespace
}  // namespace karavel::speech
