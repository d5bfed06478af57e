/*
 * Checks parameters along both of their routes: by number through TtsSetParam and TtsGetParam, as
 * a host uses them, and by name through the listener list, as modules do. Both end in the same
 * instance, so a value set by name can be read back by number. Changes made by name are reported
 * to the host's notify callback, while the host's own settings are not. The first tests use the
 * listener list and the names alone; the others need an engine from the fixture.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

using testing::EngineTest;

// Builds a listener list in a bare arena, with no engine. The string is static because the
// listeners cannot capture.
TEST(ParamListeners, NewestFirstAndRemovalPopsTheHead) {
  testing::WorkArea work(4096);
  TtsContext* context;
  ASSERT_TRUE(ArenaInit(&context, work.data(), work.size));
  ParamStore store;
  static std::string order;
  order.clear();
  auto a = [](TtsContext*, void*, ParamName, ParamValue) -> std::uint16_t { order += 'a'; return 1; };
  auto b = [](TtsContext*, void*, ParamName, ParamValue) -> std::uint16_t { order += 'b'; return 2; };
  ASSERT_TRUE(AddParamListener(context, &store, a, nullptr));
  ASSERT_TRUE(AddParamListener(context, &store, b, nullptr));
  // Both listeners run, though b already returned 2, and the result is that of a, which is called
  // last.
  EXPECT_EQ(NotifyParamListeners(context, &store, &gb::kParamSpeed, 0), 1);  // the last one's result
  EXPECT_EQ(order, "ba");
  // Takes off b, the newest, so only a hears the next change.
  RemoveParamListener(context, &store);
  order.clear();
  NotifyParamListeners(context, &store, &gb::kParamSpeed, 0);
  EXPECT_EQ(order, "a");
  RemoveParamListener(context, &store);
  EXPECT_EQ(store.head, nullptr);
  ArenaRelease(context);
  EXPECT_TRUE(context->arena->empty());
}

TEST(ParamNames, AreTheirGbTexts) {
  // The names are compared as raw GB bytes, two for each Chinese character, so the match does not
  // depend on the encoding of the source.
  EXPECT_EQ(gb::kParamSpeed.view(), "\xD3\xEF\xCB\xD9");         // 语速
  EXPECT_EQ(gb::kParamSpeaker.view(), "TTS \xB7\xA2\xD2\xF4\xC8\xCB");  // TTS 发音人
}

// One setting and what reading it gives afterwards. The last field counts only when the read is
// expected to succeed.
struct ParamCase {
  std::uint32_t id;
  ParamValue value;
  std::uint16_t set_code;
  std::uint16_t get_code;
  ParamValue read_back;
};

// The rows share one instance and depend on their order: after a refused value, the read shows
// what an earlier row left. Language 2 is accepted, then 4 is refused and 2 is still read.
TEST_F(EngineTest, EveryNumericParameter) {
  ASSERT_EQ(Create(), kTtsOk);
  static const char text[] = "text";
  const auto text_address = reinterpret_cast<ParamValue>(text);
  const auto audio = CallbackValue(&testing::AudioRecord::Callback);
  // Some rows show that reading need not return what was set. Switches keep only on or off, so 5
  // for pinyin input reads 1 and -1 for output voice reads 1. Speed is kept in 16 bits and read
  // without its sign, so -1 gives 65535 and -32768 gives 32768. Progress values can be read but
  // not set, an effect preset can be set but not read, and the reserved number refuses both.
  const ParamCase cases[] = {
      {kIdNotifyCallback, 0, kTtsOk, kTtsOk, 0},
      {kIdLanguage, 2, kTtsOk, kTtsOk, 2},
      {kIdLanguage, 4, kTtsBadValue, kTtsOk, 2},
      {kIdInputCodePage, 1200, kTtsOk, kTtsOk, 1200},
      {kIdInputCodePage, 1252, kTtsBadValue, kTtsOk, 1200},
      {kIdMarkup, 1, kTtsOk, kTtsOk, 0},  // always reads 0
      {kIdMarkup, 2, kTtsRefusedValue, kTtsOk, 0},
      {kIdMarkup, 3, kTtsBadValue, kTtsOk, 0},
      {kIdTextRange, 3, kTtsOk, kTtsOk, 3},
      {kIdTextRange, 4, kTtsBadValue, kTtsOk, 3},
      {kIdReserved, 0, kTtsReservedId, kTtsReservedId, 0},
      {kIdPinyinInput, 5, kTtsOk, kTtsOk, 1},
      {kIdInputMode, 1, kTtsOk, kTtsOk, 1},
      {kIdInputMode, 7, kTtsBadValue, kTtsOk, 7},  // stored before the check
      {kIdTextAddress, text_address, kTtsOk, kTtsOk, text_address},
      {kIdTextLength, 4, kTtsOk, kTtsOk, 4},
      {kIdInputPullCallback, 0, kTtsOk, kTtsOk, 0},
      {kIdProgressPosition, 1, kTtsUnknownId, kTtsOk, 0},
      {kIdProgressLength, 1, kTtsUnknownId, kTtsOk, 0},
      {kIdProgressCallback, 0, kTtsOk, kTtsOk, 0},
      {kIdReadPunctuation, 9, kTtsOk, kTtsOk, 1},
      {kIdNameReading, 1, kTtsOk, kTtsOk, 1},
      {kIdNumberStrategy, 2, kTtsOk, kTtsOk, 2},
      {kIdNumberStrategy, 3, kTtsBadValue, kTtsOk, 2},
      {kIdReadingOfOne, 1, kTtsOk, kTtsOk, 1},
      {kIdReadingOfOne, -1, kTtsBadValue, kTtsOk, 1},
      {kIdGivenProsody, 1, kTtsOk, kTtsOk, 1},
      {kIdOutputVoice, 0, kTtsOk, kTtsOk, 0},
      {kIdOutputVoice, -1, kTtsOk, kTtsOk, 1},
      {kIdAudioCallback, audio, kTtsOk, kTtsOk, audio},
      {kIdDisplayForm, 1, kTtsOk, kTtsOk, 1},
      {kIdDisplayForm, 2, kTtsBadValue, kTtsOk, 1},
      {kIdEventCallback, 0, kTtsOk, kTtsOk, 0},
      {kIdSpeaker, 99, kTtsOk, kTtsOk, 99},
      {kIdSpeaker, 21, kTtsBadValue, kTtsOk, 99},
      {kIdStyle, 0, kTtsOk, kTtsOk, 0},
      {kIdStyle, 3, kTtsBadValue, kTtsOk, 0},
      {kIdSpeed, -1, kTtsOk, kTtsOk, 65535},  // 16-bit values read back zero-extended
      {kIdSpeed, 32768, kTtsBadValue, kTtsOk, 65535},
      {kIdPitch, -32768, kTtsOk, kTtsOk, 32768},
      {kIdPitch, -32769, kTtsBadValue, kTtsOk, 32768},
      {kIdVolume, 32768, kTtsBadValue, kTtsOk, 32767},
      {kIdVolume, -32768, kTtsOk, kTtsOk, 32768},
      {kIdEffectPreset, 0, kTtsOk, kTtsUnknownId, 0},
      {kIdEffectPreset, 8, kTtsBadValue, kTtsUnknownId, 0},
      {kIdAmplitudeModulation, 0, kTtsOk, kTtsOk, 0},
      {kIdFeedbackEcho, 0, kTtsOk, kTtsOk, 0},
      {kIdMultiTapDelay, 0, kTtsOk, kTtsOk, 0},
      {kIdModulatedDelay, 0, kTtsOk, kTtsOk, 0},
      {kIdFrequencyChange, 0, kTtsOk, kTtsOk, 0},
      {9999, 0, kTtsUnknownId, kTtsUnknownId, 0},
  };
  for (const ParamCase& c : cases) {
    EXPECT_EQ(TtsSetParam(instance_, c.id, c.value), c.set_code) << "set " << c.id << " = " << c.value;
    // Set anew for each row, so that a value from the row before cannot pass for this one's.
    ParamValue v = 0;
    EXPECT_EQ(TtsGetParam(instance_, c.id, &v), c.get_code) << "get " << c.id;
    if (c.get_code == kTtsOk) {
      EXPECT_EQ(v, c.read_back) << "get " << c.id << " after " << c.value;
    }
  }
}

// A number such as 52 selects a preset laid over a real voice. The host reads back 52, while the
// instance keeps speaker 3 and changes its timbre ratio. Taking the preset also sets the speed
// from 500 to 0.
TEST_F(EngineTest, VoiceChangePresetHoldsSpeedAndPitch) {
  ASSERT_EQ(Create(), kTtsOk);
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeed, 500), kTtsOk);
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeaker, 52), kTtsOk);
  EXPECT_EQ(Get(kIdSpeaker), 52);
  EXPECT_EQ(Get(kIdSpeed), 0);
  EXPECT_EQ(instance_->speaker, 3);
  EXPECT_EQ(instance_->timbre_ratio, ScaleCurveFalling(-13600));
  EXPECT_EQ(TtsSetParam(instance_, kIdSpeed, 100), kTtsOk);  // ignored while the preset holds
  EXPECT_EQ(TtsSetParam(instance_, kIdSpeaker, 0), kTtsBadValue);  // refused, yet the preset ends
  EXPECT_EQ(Get(kIdSpeaker), 3);
  // Neither the 500 from before the preset nor the ignored 100 comes back when it ends.
  EXPECT_EQ(Get(kIdSpeed), 0);
  EXPECT_EQ(Get(kIdPitch), 0);
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeaker, 55), kTtsOk);
  // Choosing a real speaker also ends the preset, and the timbre ratio returns to 128, the value
  // that leaves the voice as it is.
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeaker, 3), kTtsOk);
  EXPECT_EQ(Get(kIdSpeaker), 3);
  EXPECT_EQ(instance_->timbre_ratio, 128);
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeed, 100), kTtsOk);
  EXPECT_EQ(Get(kIdSpeed), 100);
}

// These are globals because the callback is a plain function, and this one does not use its user
// pointer. A test must clear them before it relies on them, as they outlive the fixture.
std::vector<std::pair<std::uint32_t, ParamValue>> g_reports;
std::uint16_t g_notify_answer = 0;
std::uint16_t RecordNotify(void*, std::uint32_t id, ParamValue value) {
  g_reports.emplace_back(id, value);
  return g_notify_answer;
}

TEST_F(EngineTest, ChangesFromModulesAreReportedToTheHost) {
  ASSERT_EQ(Create(), kTtsOk);
  g_reports.clear();
  g_notify_answer = 0;
  ASSERT_EQ(TtsSetParam(instance_, kIdNotifyCallback, CallbackValue(RecordNotify)), kTtsOk);
  ASSERT_EQ(TtsSetParam(instance_, kIdSpeed, 10), kTtsOk);
  EXPECT_TRUE(g_reports.empty());  // the host's own settings are not reported back

  // A markup tag sets named parameters directly; values outside 16 bits are clipped.
  TtsContext* ctx = instance_->context;
  // The value is -65530, far below the 16-bit range, so the host is told -32768; likewise 40000
  // becomes 32767.
  NotifyParamListeners(ctx, &instance_->params, &gb::kParamSpeed, -5 * 6553 * 2);
  NotifyParamListeners(ctx, &instance_->params, &gb::kParamVolume, 40000);
  // By name the range has a coding of its own: 0x10005 reaches the host as 3, the number it would
  // use itself.
  NotifyParamListeners(ctx, &instance_->params, &gb::kParamTextRange, 0x10005);
  NotifyParamListeners(ctx, &instance_->params, &gb::kParamTimbre, 5);  // not reported
  const std::vector<std::pair<std::uint32_t, ParamValue>> expected = {
      {kIdSpeed, -32768}, {kIdVolume, 32767}, {kIdTextRange, 3}};
  EXPECT_EQ(g_reports, expected);

  // A nonzero answer from the notify callback is kept as the stop code and clears the run state,
  // as an answer from the audio callback does.
  g_notify_answer = 9;
  NotifyParamListeners(ctx, &instance_->params, &gb::kParamStyle, 1);
  EXPECT_EQ(instance_->stop_code, 9);
  EXPECT_EQ(instance_->run_state, 0);
  // Put back so that later users of RecordNotify are not stopped by it.
  g_notify_answer = 0;
}

TEST_F(EngineTest, EffectModeTagSelectsAPreset) {
  ASSERT_EQ(Create(), kTtsOk);
  // Setting the mode by name turns on the echo, just as a preset chosen by number can.
  NotifyParamListeners(instance_->context, &instance_->params, &gb::kParamEffectMode, 3);
  EXPECT_NE(Get(kIdFeedbackEcho), 0);
  // 2.4 ms at 16000 Hz is 38.4 samples, and the fraction is dropped.
  EXPECT_EQ(instance_->effects.state.echo_length, 38u);  // 2.4 ms at 16000 Hz
}

}  // namespace
}  // namespace karavel::speech
