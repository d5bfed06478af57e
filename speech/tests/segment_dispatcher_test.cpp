/*
 * Exercises the segment dispatcher by comparing recorded traces with expected strings. Whole texts
 * go through the engine with Run, while other tests hand typed segments straight to Dispatch or
 * DispatchSegment. What the processors receive and emit lands in the trace, and channel opens and
 * closes land in a separate list, channels_, which tests clear between steps. Parameters such as
 * speaker, language and text range are set beforehand and take effect when the next segment picks
 * its channel. Where segments are given directly, the leading L3 shows up only after Begin, and
 * End closes the current channel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "recording_processor.h"

namespace karavel::speech {
namespace {

using testing::DispatchEngine;
using testing::Gb;
using testing::Segment;

// The trace without the L3 notices and the Chinese channel's begin and end: what is read and heard.
std::string Readings(const std::vector<Segment>& trace) {
  // "L3 | begin | 3:中文 | end" comes back as "3:中文". The type test matters: a spoken segment whose
  // text happens to be "end" has a nonzero type and is kept, as are pause events and silences.
  std::vector<Segment> kept;
  for (const Segment& s : trace) {
    if (s.type == 0 && (s.text == "L3" || s.text == "begin" || s.text == "end")) continue;
    kept.push_back(s);
  }
  return testing::TraceText(kept);
}

// An empty list gives an empty string, which the tests use to show that no channel was opened or
// closed.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " | ") + item;
  return out;
}

TEST(SegmentDispatcher, PunctuationBetweenChineseEndsEachChannelWithAnL3Notice) {
  DispatchEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  // An L3 stands at the start and after each channel that is left for another. The pause is
  // emitted only when its channel ends, so it follows the L3 caused by leaving the Chinese
  // channel. The comma's 240 ms are 3840 samples at 16 kHz.
  EXPECT_EQ(engine.Run("中文，中文"),
            "L3 | begin | 3:中文 | end | L3 | event ， | silence 3840 | clause end | L3 | begin | 3:中文 | end");
}

TEST(SegmentDispatcher, TheMarkupChannelEndsWithoutAnL3Notice) {
  DispatchEngine engine;
  // The one L3 between the readings comes from leaving the Chinese channel; a second from leaving
  // the markup channel would put two in a row.
  EXPECT_EQ(engine.Run("中文[s5]中文"), "L3 | begin | 3:中文 | end | L3 | begin | 3:中文 | end");
}

// The expected readings are in the form Readings returns: segment type, colon, text. The last two
// fields default to 0, so a row names them only when it needs them.
struct SymbolCase {
  const char* input;
  int language;   // numeric language parameter: 1 Chinese wording, 2 English wording
  const char* readings;
  ParamValue read_punctuation = 0;
  ParamValue given_prosody = 0;
};

TEST(SegmentDispatcher, SymbolsAreReadByNumberKanaGreekLetterOrName) {
  // Some rows work as pairs. ⒌ is read between two full clause ends, and turning punctuation
  // reading on leaves that unchanged. 》 is silent unless punctuation is read. With given prosody
  // on, # and * fall silent while + is still read.
  const SymbolCase cases[] = {
      {"①", 1, "7:1"},
      {"①", 2, "4:first"},
      {"⑩", 2, "4:tenth"},
      {"⒇", 1, "7:20"},
      {"Ⅻ", 2, "4:twelfth"},
      {"㈢", 1, "7:3"},
      {"㈢", 2, "7:3"},
      {"⒌", 1, "event 。 | silence 4800 | clause end | 7:5 | event ． | silence 4800 | clause end"},
      {"⒌", 1, "event 。 | silence 4800 | clause end | 7:5 | event ． | silence 4800 | clause end", 1},
      {"⒛", 2, "event 。 | silence 4800 | clause end | 4:twentieth | event ． | silence 4800 | clause end"},
      {"α", 1, "4:Alpha"},
      {"Α", 2, "4:Alpha"},
      {"ω", 1, "4:Omega"},
      {"ぁ", 1, "13:ぁ"},
      {"ヶ", 1, "13:ヶ"},
      {"≈", 1, "3:约等于"},
      {"≈", 2, "4:is | 4:approximately | 4:equal | 4:to"},
      {"∑", 1, "4:sigma"},
      {"＆", 1, "4:and"},
      {"，", 1, "event ， | silence 3840 | clause end"},
      {"，", 1, "3:逗号", 1},
      {"，", 2, "4:comma", 1},
      {"》", 1, "3:右书名号", 1},
      {"》", 1, ""},
      {"#", 1, "3:井号"},
      {"*", 1, "3:星号"},
      {"#", 1, "", 0, 1},
      {"*", 1, "", 0, 1},
      {"+", 1, "3:加", 0, 1},
  };
  DispatchEngine engine;
  for (const SymbolCase& c : cases) {
    // One engine serves all rows, so each row sets all three parameters; otherwise it would
    // inherit those of the row before.
    engine.Set(kIdLanguage, c.language);
    engine.Set(kIdReadPunctuation, c.read_punctuation);
    engine.Set(kIdGivenProsody, c.given_prosody);
    engine.Run(c.input);
    EXPECT_EQ(Readings(engine.trace()), c.readings) << c.input << " language " << c.language;
  }
}

TEST(SegmentDispatcher, TheNameTablesHoldEveryRow) {
  // Each row's Chinese name comes from a word list; a word missing from the list shifts the rows
  // after it, which these rows at both ends and the middle would show.
  const struct {
    std::uint16_t code;
    const char* chinese;
    const char* english;
    bool punctuation;
  } rows[] = {
      {0xA1AB, "至", "to", false},          {0xA1D6, "约等于", "is approximately equal to", false},
      {0xA2E3, "欧元", "Eurodollar", false}, {0xA3FC, "竖线", "vertical line", false},
      {0xA1A2, "顿号", "comma", true},       {0xA3AE, "点", "dot", true},
      {0xA3FD, "右花括号", "right brace", true},
  };
  for (const auto& row : rows) {
    SymbolName name{};
    // The flag picks the table to search. A failed lookup ends the test here, before the empty
    // name is compared.
    ASSERT_TRUE(row.punctuation ? FindPunctuationName(row.code, &name) : FindSymbolName(row.code, &name)) << row.code;
    // The Chinese name is stored in GB bytes with an explicit length, so it is compared by length
    // and the expected UTF-8 is converted first. The English name is compared up to its
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.chinese), name.chinese_length), Gb(row.chinese));
    EXPECT_STREQ(name.english, row.english);
  }
  SymbolName name{};
  EXPECT_FALSE(FindSymbolName(0xA1A3, &name));       // 。 is punctuation, not a symbol
  // ≈ was found as a symbol above, so the punctuation lookup must refuse the same code.
  EXPECT_FALSE(FindPunctuationName(0xA1D6, &name));
}

TEST(SegmentDispatcher, ASpeakerChangeReopensEveryChannelBeforeTheNextSegment) {
  DispatchEngine engine;
  engine.Run("中文");
  // Only the Chinese channel reports its opening here; the markup and punctuation channels show up
  // in channel_count alone.
  EXPECT_EQ(Joined(engine.channels_), "open chinese");
  engine.channels_.clear();
  engine.Set(kIdSpeaker, 5);
  engine.Run("中文");
  // The old channel is closed before its successor opens, and the count below stays at three, so a
  // reopened channel takes its predecessor's place.
  EXPECT_EQ(Joined(engine.channels_), "close chinese | open chinese");
  EXPECT_EQ(engine.dispatcher()->channel_count(), 3);   // markup, punctuation, Chinese
  engine.channels_.clear();
  engine.Set(kIdSpeaker, 5);   // the same speaker again: nothing to reopen
  engine.Run("中文");
  EXPECT_EQ(Joined(engine.channels_), "");
}

// A second dispatcher over the engine's processors and a fourth that serves only text ranges, so
// that a range gets a channel of its own. Segments are given to it directly.
class RangeDispatch {
 public:
  RangeDispatch() {
    TtsInstance& in = *engine.instance();
    range_ = testing::MakeRecordingRange(in);
    // The first three processors belong to the engine and are only borrowed. The fourth belongs to
    // this class, which is why the destructor destroys range_ and leaves the others alone.
    SegmentProcessor* const list[4] = {in.markup_processor, in.pause_processor, in.chinese_processor, range_};
    d = SegmentDispatcherRecord::Create(in.context, list, 4, &in.params);
    // A constructor cannot use ASSERT macros, which return from the function, so failure is
    // thrown.
    if (!d) throw std::runtime_error("no room for a second dispatcher");
    engine.Set(kIdLanguage, 1);
    // Segments are given without an engine run, so the run state is set by hand.
    engine.SetNamed(&gb::kParamRunState, 1);
  }
  // The dispatcher goes first because its channels come from range_. Both steps need the engine's
  // context, which is still there since members are destroyed after this body.
  ~RangeDispatch() {
    d->Destroy(ctx());
    range_->Destroy(ctx());
  }
  TtsContext* ctx() { return engine.instance()->context; }
  // Dispatches UTF-8 text as one segment of a type.
  void Give(std::uint8_t type, const char* utf8) {
    // The size passed on counts GB bytes, not characters: 中文 is 4.
    const std::string gb = Gb(utf8);
    d->Dispatch(ctx(), type, reinterpret_cast<const std::uint8_t*>(gb.data()), static_cast<std::uint32_t>(gb.size()));
  }
  // Returns the trace and the channel list with " / " between them and clears both, so each
  // expectation covers only what happened since the last call. With no channel changes the result
  // ends in "/ ".
  std::string Take() {
    std::string out = testing::TraceText(engine.trace()) + " / " + Joined(engine.channels_);
    engine.ClearTrace();
    engine.channels_.clear();
    return out;
  }

  DispatchEngine engine{{}, testing::DispatchModules(), 2 * kHostWorkAreaSize};   // room for two dispatchers
  SegmentDispatcherRecord* d = nullptr;

 private:
  SegmentProcessor* range_ = nullptr;
};

TEST(SegmentDispatcher, ATextRangeChangeReplacesOnlyTheRangeChannel) {
  RangeDispatch r;
  r.engine.Set(kIdTextRange, 1);
  r.d->Begin(r.ctx());
  r.Give(kSegmentChinese, "中文");
  r.d->End(r.ctx());
  EXPECT_EQ(r.Take(), "L3 | begin range | 3:中文 | end range / open chinese | open range");
  EXPECT_EQ(r.d->channel_count(), 4);
  r.engine.Set(kIdTextRange, 2);
  r.Give(kSegmentChinese, "中文");
  r.d->End(r.ctx());
  // No Begin precedes this segment, so no L3 leads the trace. Only the range channel is closed and
  // opened; the Chinese channel from the first step stays open.
  EXPECT_EQ(r.Take(), "begin range | 3:中文 | end range / close range | open range");
  r.engine.Set(kIdTextRange, 0);   // no range: the range channel stays, unused
  r.Give(kSegmentChinese, "中文");
  r.d->End(r.ctx());
  EXPECT_EQ(r.Take(), "begin | 3:中文 | end / ");
}

TEST(SegmentDispatcher, TheRangeChannelStopsBeingCurrentBeforeItIsReplaced) {
  RangeDispatch r;
  r.engine.Set(kIdTextRange, 2);
  r.Give(kSegmentChinese, "中文");
  r.Take();
  // The range changes while the range channel is current: it is ended once, before it is closed.
  r.Give(kSegmentMarkup, "［ls］");
  r.Give(kSegmentChinese, "中文");
  r.d->End(r.ctx());
  EXPECT_EQ(r.Take(), "end range | L3 | begin range | 3:中文 | end range / close range | open range");
}

TEST(SegmentDispatcher, SegmentsWithoutAProcessorAreDroppedYetEndTheChannel) {
  DispatchEngine engine;
  TtsContext* ctx = engine.instance()->context;
  SegmentDispatcherRecord* d = engine.dispatcher();
  const auto chinese = Gb("中文");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(chinese.data());
  // Types 8 and 11 find no processor, while 6 is taken by the Chinese channel and stays inside its
  // begin and end.
  for (std::uint8_t type : {8, 11, 6 + 0}) {
    engine.ClearTrace();
    d->Begin(ctx);
    d->Dispatch(ctx, kSegmentChinese, bytes, 4);
    // The result is nonzero when a processor took the segment and 0 when it was dropped.
    const std::int32_t taken = d->DispatchSegment(ctx, type, bytes, 4);
    d->Dispatch(ctx, kSegmentChinese, bytes, 0);   // empty: ignored
    d->End(ctx);
    if (type == 6) {
      EXPECT_NE(taken, 0);
      EXPECT_EQ(testing::TraceText(engine.trace()), "L3 | begin | 3:中文 | 6:中文 | end");
    } else {
      EXPECT_EQ(taken, 0) << int{type};
      // The end and L3 come from the dropped segment itself, so the later End has no channel left
      // to end and adds nothing.
      EXPECT_EQ(testing::TraceText(engine.trace()), "L3 | begin | 3:中文 | end | L3") << int{type};
    }
  }
  // Digits under a language code that is neither Chinese nor English wording go nowhere.
  static const LanguageCode other = {2, 1, 1};
  engine.SetNamed(&gb::kParamLanguage, reinterpret_cast<ParamValue>(&other));
  engine.ClearTrace();
  EXPECT_EQ(d->DispatchSegment(ctx, kSegmentNumber, reinterpret_cast<const std::uint8_t*>("12"), 2), 0);
  EXPECT_EQ(d->DispatchSegment(ctx, kSegmentNumber, reinterpret_cast<const std::uint8_t*>("12"), kUpToNul), 0);
  EXPECT_NE(d->DispatchSegment(ctx, kSegmentEnglish, reinterpret_cast<const std::uint8_t*>("ok"), kUpToNul), 0);
  d->End(ctx);
  EXPECT_EQ(testing::TraceText(engine.trace()), "begin | 4:ok | end");
}

TEST(SegmentDispatcher, ChannelsLiveInTheSubArenaAndLeaveTheSentenceRoom) {
  DispatchEngine engine;
  TtsArena* arena = engine.instance()->context->arena;
  ::testing::Test::RecordProperty("peak_after_create", static_cast<int>(arena->peak_used()));
  // Measured before the first text, so channels taken from the engine arena would show as lost
  // space.
  const std::size_t free_after_create = ArenaFreeSpace(arena);
  engine.Run("中文，[s5]");
  SegmentDispatcherRecord* d = engine.dispatcher();
  // The Chinese channel's sentence record needs 11600 bytes of the work buffer.
  EXPECT_GE(d->work_size(), 11600u);
  EXPECT_LE(d->work_size(), SegmentDispatcherRecord::kSubArenaSize);
  EXPECT_EQ(ArenaFreeSpace(arena), free_after_create) << "channels came from the engine arena";
  const std::size_t free_space = free_after_create;
  const std::uint32_t work = d->work_size();
  for (int round = 0; round < 5; ++round) {
    // The speaker alternates between 3 and 5 and the range runs 0, 1, 2, 3, 0, so channels keep
    // being replaced. Steady figures show that replacing them uses up no further memory.
    engine.Set(kIdSpeaker, round % 2 ? 5 : 3);
    engine.Set(kIdTextRange, round % 4);
    engine.Run("中文，[s5]");
    EXPECT_EQ(ArenaFreeSpace(arena), free_space) << round;
    EXPECT_EQ(d->work_size(), work) << round;
  }
}

}  // namespace
}  // namespace karavel::speech
