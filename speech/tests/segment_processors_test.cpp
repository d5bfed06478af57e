/*
 * Checks how punctuation turns into pauses and how markup tags turn into parameter changes or
 * silence. Texts go through Run, or a fixture gives single tags straight to the dispatcher. Pauses
 * are read from the trace as an event, a silence in samples and an optional clause end, while
 * parameter changes are read back from a record with LastSet. Silence lengths are milliseconds
 * times 16, the sample rate being 16 kHz.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "karavel/speech/segment_processors.h"
#include "recording_processor.h"

namespace karavel::speech {
namespace {

using testing::DispatchEngine;
using testing::Gb;

// A run of punctuation alone: the pause channel's end is the whole trace (after the L3 notice).
struct PauseCase {
  const char* input;
  const char* trace;
};

TEST(PunctuationPauses, ARunOfMarksGivesItsLongestPauseAndOneClauseEnd) {
  // 16 kHz at speed 0: 240 ms are 3840 samples, 300 ms 4800, 20 ms 320.
  const PauseCase cases[] = {
      {"，、", "L3 | event ， | silence 3840 | clause end"},
      {"、，", "L3 | event ， | silence 3840 | clause end"},
      {"——", "L3 | event — | silence 3840"},
      {"《", "L3"},
      {"。", "L3 | event 。 | silence 4800 | clause end"},
      {"，。！", "L3 | event 。 | silence 4800 | clause end"},
      {"…", "L3 | event … | silence 4800 | clause end"},
      {"、", "L3 | event 、 | silence 320"},
      {"·《", "L3 | event · | silence 320"},
      {"－", "L3 | event － | silence 3840"},
      {"：", "L3 | event ： | silence 3840 | clause end"},
      {"∶", "L3 | event ∶ | silence 3840 | clause end"},
      {"；？", "L3 | event ？ | silence 4800 | clause end"},
      {"．", "L3 | event ． | silence 4800 | clause end"},
  };
  DispatchEngine engine;
  // The whole trace is compared, so output left over from the previous input would fail the next
  // row.
  for (const PauseCase& c : cases) EXPECT_EQ(engine.Run(c.input), c.trace) << c.input;
}

TEST(PunctuationPauses, WithTheOutputVoiceOffTheEventsAreStillSent) {
  DispatchEngine engine;
  engine.Set(kIdOutputVoice, 0);
  // Only the silence of 3840 samples disappears; the event and the clause end remain. In the next
  // line the pause tag, which would give 8000 samples, leaves nothing either, and the L3 comes
  // from leaving the English channel.
  EXPECT_EQ(engine.Run("，、"), "L3 | event ， | clause end");
  EXPECT_EQ(engine.Run("a[p500]"), "L3 | begin | 4:a | end | L3");
}

TEST(PunctuationPauses, TheTableGivesNothingForUnlistedSymbols) {
  EXPECT_EQ(FindPause(0xA1B6), nullptr);   // 《
  // Stops the test before the pointer is used below. Two blanks form one two-byte code and pause
  // like a comma, clause end included.
  ASSERT_NE(FindPause(0x2020), nullptr);   // two ASCII blanks
  EXPECT_EQ(FindPause(0x2020)->milliseconds, 240);
  EXPECT_TRUE(FindPause(0x2020)->clause_end);
}

// One tag given to the dispatcher, and the value a named parameter then has for every listener.
struct TagCase {
  const char* tag;
  ParamName name;
  ParamValue value;
};

// Returned by LastSet when a tag set nothing. It has to differ from real values, and 0 would not
// do because tags such as ［s5］ and ［w］ set exactly that.
constexpr ParamValue kUnset = -99999;

class MarkupTags : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine.code(), kTtsOk);
    // Tags are dispatched here without an engine run, so the run state is set by hand.
    engine.SetNamed(&gb::kParamRunState, 1);
  }
  // Dispatches a tag as the controller would and returns the parameter changes it made.
  void Tag(const char* utf8) {
    // Both records are emptied first, so what they hold afterwards is this tag's effect alone. The
    // parameters themselves keep their values from tag to tag.
    engine.params_.clear();
    engine.ClearTrace();
    const std::string gb = Gb(utf8);
    engine.dispatcher()->Dispatch(engine.instance()->context, kSegmentMarkup,
                                  reinterpret_cast<const std::uint8_t*>(gb.data()), static_cast<std::uint32_t>(gb.size()));
  }
  DispatchEngine engine;
};

TEST_F(MarkupTags, SetNamedParameters) {
  // Speed, pitch and volume levels become (level - 5) * 6553: level 6 gives 6553, level 10 gives
  // 32765 and level 0 gives -32765. Results beyond 16 bits are clamped, so level 11 (39318)
  // becomes 32767 and level -1 (-39318) becomes -32768. Letters work in either case. Rows with
  // kUnset expect the tag to leave that parameter alone.
  const TagCase cases[] = {
      {"［s0］", &gb::kParamSpeed, -32765},
      {"［s10］", &gb::kParamSpeed, 32765},
      {"［s5］", &gb::kParamSpeed, 0},
      {"［s6］", &gb::kParamSpeed, 6553},
      {"［s-1］", &gb::kParamSpeed, -32768},
      {"［s11］", &gb::kParamSpeed, 32767},
      {"［s99999999］", &gb::kParamSpeed, 32767},
      {"［t0］", &gb::kParamPitch, -32765},
      {"［t-7］", &gb::kParamPitch, -32768},
      {"［v10］", &gb::kParamVolume, 32765},
      {"［v4］", &gb::kParamVolume, -6553},
      {"［b1］", &gb::kParamReadPunctuation, 1},
      {"［e3］", &gb::kParamEffectMode, 3},
      {"［f1］", &gb::kParamStyle, 1},
      {"［j1］", &gb::kParamTaiwanRules, 1},
      {"［n2］", &gb::kParamNumberStrategy, 2},
      {"［r1］", &gb::kParamNameReading, 1},
      {"［w］", &gb::kParamDisableL3, 0},
      {"［y1］", &gb::kParamReadingOfOne, 1},
      {"［z1］", &gb::kParamGivenProsody, 1},
      {"［la］", &gb::kParamTextRange, 0x110007},
      {"［ls］", &gb::kParamTextRange, 0x10001},
      {"［lt］", &gb::kParamTextRange, 0x10005},
      {"［lv］", &gb::kParamTextRange, 0x10002},
      {"［LV］", &gb::kParamTextRange, 0x10002},
      {"［lx］", &gb::kParamTextRange, kUnset},
      {"［］", &gb::kParamTextRange, 0},
      {"［m21］", &gb::kParamSpeaker, kUnset},
      {"［m50］", &gb::kParamVoiceChange, kUnset},
  };
  for (const TagCase& c : cases) {
    Tag(c.tag);
    EXPECT_EQ(engine.LastSet(c.name, kUnset), c.value) << c.tag;
  }
}

TEST_F(MarkupTags, DefaultsSetNineParameters) {
  Tag("［d］");
  const TagCase defaults[] = {
      {"", &gb::kParamReadPunctuation, 0}, {"", &gb::kParamStyle, 2},          {"", &gb::kParamTextRange, 0},
      {"", &gb::kParamNumberStrategy, 0},  {"", &gb::kParamNameReading, 0},    {"", &gb::kParamSpeed, 0},
      {"", &gb::kParamPitch, 0},           {"", &gb::kParamVolume, 32767},     {"", &gb::kParamReadingOfOne, 0},
  };
  // The nine names below are all different, so this count also rules out a change to any other
  // parameter. Volume goes to 32767, slightly above the 32765 that ［v10］ gives.
  EXPECT_EQ(engine.params_.size(), 9u);
  for (const TagCase& c : defaults) EXPECT_EQ(engine.LastSet(c.name, kUnset), c.value) << c.name->view().size();
}

TEST_F(MarkupTags, LanguageTagsSelectLanguagesOneToThree) {
  const struct {
    const char* tag;
    LanguageCode code;
  } cases[] = {{"［g1］", {0, 1, 1}}, {"［g2］", {1, 1, 1}}, {"［g3］", {1, 1, 2}}};
  for (const auto& c : cases) {
    Tag(c.tag);
    // The parameter's value is the address of three language bytes. The fallback 0 becomes a null
    // pointer, which the next line catches before memcmp reads it.
    const auto* code = reinterpret_cast<const std::uint8_t*>(engine.LastSet(&gb::kParamLanguage, 0));
    ASSERT_NE(code, nullptr) << c.tag;
    EXPECT_EQ(std::memcmp(code, c.code.data(), 3), 0) << c.tag;
  }
  // Out-of-range language numbers and tags the processor does not act on must leave every
  // parameter untouched, not just the language.
  for (const char* tag : {"［g4］", "［g0］", "［x5］", "［q1］", "［＝ni3］"}) {
    Tag(tag);
    EXPECT_TRUE(engine.params_.empty()) << tag;
  }
}

TEST_F(MarkupTags, PausesAreClampedToSixtySeconds) {
  const struct {
    const char* tag;
    std::size_t samples;
  } cases[] = {{"［p500］", 8000}, {"［p99999999］", 960000}, {"［p0］", 0}, {"［p-5］", 0}};
  for (const auto& c : cases) {
    Tag(c.tag);
    const std::string expected = c.samples ? "silence " + std::to_string(c.samples) : "";
    EXPECT_EQ(testing::TraceText(engine.trace()), expected) << c.tag;
  }
}

TEST_F(MarkupTags, TagsInTextReachTheMarkupProcessor) {
  // The speed tag and the unknown tag leave no mark in the trace; the speed change is checked in
  // the parameter record and through the public getter.
  EXPECT_EQ(engine.Run("[p500][s10][x5]"), "L3 | silence 8000");
  EXPECT_EQ(engine.LastSet(&gb::kParamSpeed), 32765);
  ParamValue speed = 0;
  ASSERT_EQ(TtsGetParam(engine.instance(), kIdSpeed, &speed), kTtsOk);
  EXPECT_EQ(speed, 32765);
}

// Speaker tags, over resources whose first speaker is 3 or 1.
constexpr const char* kSpeakerOneAndThree =
    "entry {7B175112-C9D7-4F0B-9296-5E7454FED00D} container\n"
    "  entry {00000000-0000-0000-0000-000000000001} text \"voice 1\"\n"
    "end\n"
    "entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\n"
    "  entry {00000000-0000-0000-0000-000000000001} text \"voice 3\"\n"
    "end\n";

// The speaker parameter carries an id, so it is looked up to get the speaker's number. An id
// without an entry gives 0.
int SpeakerOf(ParamValue id) {
  const SpeakerEntry* s = SpeakerAt(id);
  return s ? s->number : 0;
}

TEST(MarkupSpeakerTags, APresetSelectsSpeakerThreeAndASpeakerTagCancelsIt) {
  // With two resources the preset has to pick speaker 3 both when the engine already starts with
  // it and when it starts with another.
  for (const char* manifest : {testing::kTwoSpeakers, kSpeakerOneAndThree}) {
    DispatchEngine engine({speechres::BuildContainer(manifest, ".")});
    ASSERT_EQ(engine.code(), kTtsOk);
    const int first = engine.instance()->speaker;
    engine.Run("[m52]");
    EXPECT_EQ(SpeakerOf(engine.LastSet(&gb::kParamSpeaker, 0)), 3) << "first speaker " << first;
    EXPECT_EQ(engine.instance()->speaker, 3);
    EXPECT_EQ(engine.LastSet(&gb::kParamVoiceChange), 2);
    // Voice change 2 is row 1 of the preset table, which counts from zero.
    EXPECT_EQ(engine.LastSet(&gb::kParamPitch), kVoiceChangePresets[1].pitch);
    engine.Run("[m5]");
    EXPECT_EQ(engine.LastSet(&gb::kParamVoiceChange), 0);
    EXPECT_EQ(engine.instance()->speaker, 5);
    engine.Run("[m3]");
    EXPECT_EQ(engine.instance()->speaker, 3);
    // Speaker 3 is also the preset's speaker, so the zero voice change is what tells a plain
    // speaker tag from the preset.
    EXPECT_EQ(engine.instance()->voice_change, 0);
  }
}

}  // namespace
}  // namespace karavel::speech
