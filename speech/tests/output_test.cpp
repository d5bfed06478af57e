/*
 * Follows sound from the sink to the host's callback and checks what the stages between do to it.
 * OutputTest creates an engine with audio on, and its Run executes a lambda inside a run, where
 * the sink accepts a format and then blocks or silence. What arrives is gathered in audio_, which
 * is compared with computed waves or exact samples. Effects are set beforehand as byte records
 * whose address is passed as the parameter value. One test drives the resampler directly, without
 * an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine_fixture.h"

namespace karavel::speech {
namespace {

using testing::EngineTest;

// The default amplitude stays well below 32767, so that filters and effects have room before
// clipping.
std::vector<std::int16_t> Sine(std::size_t n, double hz, double rate, double amplitude = 10000) {
  std::vector<std::int16_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  return v;
}

// Runs `script` inside a run with the audio callback set.
class OutputTest : public EngineTest {
 protected:
  // Expects the run to end with kTtsOk, so it suits only scripts that do not stop the run with a
  // code. A failure leaves this helper, not the test.
  void Run(std::function<void(TtsInstance&)> script) {
    log_.script = std::move(script);
    ASSERT_EQ(TtsRun(instance_), kTtsOk);
  }
  void SetUp() override {
    // The base must come first: it sets the log that the modules write to during Create.
    EngineTest::SetUp();
    ASSERT_EQ(Create(), kTtsOk);
    UseAudio();
  }
};

TEST_F(OutputTest, BlockReachesTheHostUnchangedWithoutEffects) {
  const auto block = Sine(5000, 440, 16000);
  Run([&](TtsInstance& in) {
    in.audio_sink.SetAudioFormat(0x0210);
    // The sink takes bytes, so the 5000 samples are passed as 10000.
    in.audio_sink.WriteAudio(block.data(), static_cast<std::uint32_t>(block.size() * 2));
  });
  EXPECT_EQ(audio_.calls, 1);
  EXPECT_EQ(audio_.samples, block);
}

TEST_F(OutputTest, GateMutesAudioSideCallsWhileOutputVoiceIsOff) {
  ASSERT_EQ(TtsSetParam(instance_, kIdOutputVoice, 0), kTtsOk);
  // Static because the listener is a lambda that cannot capture, and set to 0 again for repeated
  // runs.
  static int heard = 0;
  heard = 0;
  Run([&](TtsInstance& in) {
    in.gate->SetAudioFormat(&in.audio_sink, 0x0210);
    in.gate->WriteSilence(&in.audio_sink, 100);
    in.gate->MarkAudioEnd(&in.audio_sink);
    AddParamListener(in.context, &in.params, [](TtsContext*, void*, ParamName, ParamValue) -> std::uint16_t {
      ++heard;
      return 0;
    }, nullptr);
    in.gate->Notify(in.context, &gb::kParamStyle, 1);  // still reaches the listeners
    // Removal takes the newest listener, which is the one just added, so nothing else may be added
    // in between.
    RemoveParamListener(in.context, &in.params);
  });
  EXPECT_EQ(audio_.calls, 0);
  // The format never got past the gate, so the instance still has none.
  EXPECT_EQ(instance_->format_code, 0);
  EXPECT_EQ(heard, 1);
  // The engine's own listener was told as well, so the new style can be read back.
  EXPECT_EQ(Get(kIdStyle), 1);
}

// 100 ms at 16000 Hz are 1600 samples at speed 0. The fastest speed halves that to 800 and the
// slowest doubles it to 3200.
TEST_F(OutputTest, SilenceLengthFollowsSpeedAndNeverGoesNegative) {
  struct Case {
    std::int16_t speed;
    double samples;
    double tolerance;
  } cases[] = {{0, 1600, 0}, {32767, 800, 2}, {-32768, 3200, 2}};
  for (const Case& c : cases) {
    // Clears the record in place; the engine holds the address of audio_, which does not change.
    audio_ = {};
    instance_->speed = c.speed;
    Run([&](TtsInstance& in) {
      in.audio_sink.SetAudioFormat(0x0210);
      in.audio_sink.WriteSilence(100);
    });
    EXPECT_NEAR(static_cast<double>(audio_.samples.size()), c.samples, c.tolerance) << c.speed;
    EXPECT_TRUE(std::all_of(audio_.samples.begin(), audio_.samples.end(), [](std::int16_t s) { return s == 0; }));
    if (c.speed == 0) {
      // 1600 samples are 3200 bytes, or six full pieces of 512 and one of 128.
      EXPECT_EQ(audio_.calls, 7);  // pieces of 512 bytes
    }
  }
}

TEST_F(OutputTest, TimbreResamplesTheVoice) {
  // Timbre 32767 gives a ratio of 64/128: the block comes out at half the rate.
  NotifyParamListeners(instance_->context, &instance_->params, &gb::kParamTimbre, 32767);
  ASSERT_EQ(instance_->timbre_ratio, 64);
  const auto block = Sine(3200, 500, 16000);
  Run([&](TtsInstance& in) {
    in.audio_sink.SetAudioFormat(0x0210);
    in.audio_sink.WriteAudio(block.data(), static_cast<std::uint32_t>(block.size() * 2));
  });
  EXPECT_NEAR(static_cast<double>(audio_.samples.size()), 1600, 2);
  // Still a 500 Hz tone, now 16 samples a period: compare with the ideal after the filter delay.
  double error = 0, energy = 0;
  for (std::size_t i = 100; i < 1500; ++i) {
    // Output sample i stands at input position 2i, less 5 for the delay of the filter. The factor
    // 0.5 is cancelled by the doubling in both sums, so the comparison is with the full amplitude
    // of 10000. Samples near both ends are left out, where the filter is not filled.
    const double ideal = 10000 * 0.5 * std::sin(2 * M_PI * 500 * (i * 2.0 - 5) / 16000);
    error += std::pow(audio_.samples[i] - ideal * 2, 2);  // the gain halves the sum of doubled taps
    energy += std::pow(ideal * 2, 2);
  }
  EXPECT_LT(error / energy, 0.05);
}

TEST(Resampler, UpsamplingKeepsALowTone) {
  ResamplerState s;
  InitResampler(&s, 8000, 16000);
  EXPECT_EQ(s.gain, 32767);
  EXPECT_EQ(s.cutoff, 3141);
  const auto in = Sine(3000, 200, 8000);
  std::vector<std::int16_t> out;
  // Feeding 15 samples at a time, with the history kept in s, shows that the pieces join without a
  // seam. Twice the rate turns 3000 samples into about 6000.
  for (std::size_t i = 0; i < in.size(); i += 15) {
    std::int16_t piece[kResampleOutputPiece];
    const std::uint32_t n = Resample(&s, in.data() + i, piece, static_cast<std::uint32_t>(std::min<std::size_t>(15, in.size() - i)));
    out.insert(out.end(), piece, piece + n);
  }
  EXPECT_NEAR(static_cast<double>(out.size()), 6000, 2);
  for (std::size_t j = 200; j < 5800; j += 37) {
    const double ideal = 10000 * std::sin(2 * M_PI * 200 * (j / 2.0 - 5) / 8000);
    EXPECT_NEAR(out[j], ideal, 700) << j;  // ten taps of a plain sinc ripple by a few per cent
  }
}

TEST_F(OutputTest, EffectLinesAreReservedByTheirSettings) {
  // A 200 ms tap at 16000 Hz takes 3200 samples.
  std::uint8_t taps[kMultiTapRecordSize] = {50, 1, 80};
  // Byte 1 of the record is the number of taps, here one, and this byte is its delay of 200 ms.
  taps[18] = 200;
  ASSERT_EQ(TtsSetParam(instance_, kIdMultiTapDelay, reinterpret_cast<ParamValue>(taps)), kTtsOk);
  EXPECT_EQ(instance_->effects.state.block_size, 7040u);
  ASSERT_EQ(TtsSetParam(instance_, kIdMultiTapDelay, 0), kTtsOk);

  const std::uint8_t modulated[kModulatedRecordSize] = {50, 50, 10, 255, 0, 1, 10};
  ASSERT_EQ(TtsSetParam(instance_, kIdModulatedDelay, reinterpret_cast<ParamValue>(modulated)), kTtsOk);
  // The time is stored low byte first in tenths of a millisecond: 0x0BB8 is 3000, or 300 ms, and
  // 0x0CE4 is 3300, or 330 ms.
  const std::uint8_t fits[kEchoRecordSize] = {50, 50, 0xB8, 0x0B};       // 300 ms
  const std::uint8_t too_long[kEchoRecordSize] = {50, 50, 0xE4, 0x0C};  // 330 ms
  ASSERT_EQ(TtsSetParam(instance_, kIdFeedbackEcho, reinterpret_cast<ParamValue>(fits)), kTtsOk);
  // A copy from before the refused setting, to show that both the record and the reserved size
  // return to what they were.
  const EffectBlock before = instance_->effects;
  EXPECT_EQ(TtsSetParam(instance_, kIdFeedbackEcho, reinterpret_cast<ParamValue>(too_long)), kTtsBadValue);
  EXPECT_EQ(std::memcmp(instance_->effects.echo, before.echo, sizeof before.echo), 0);  // restored
  EXPECT_EQ(instance_->effects.state.block_size, before.state.block_size);

  // The second byte asks for 17 taps, which is refused whatever the rest holds.
  std::uint8_t many_taps[kMultiTapRecordSize] = {50, 17};
  EXPECT_EQ(TtsSetParam(instance_, kIdMultiTapDelay, reinterpret_cast<ParamValue>(many_taps)), kTtsBadValue);
}

TEST_F(OutputTest, PresetReplacesAllEffectSettings) {
  ASSERT_EQ(TtsSetParam(instance_, kIdEffectPreset, 1), kTtsOk);
  // Effect parameters read back as the address of their record, or 0 when the effect is off.
  // Preset 1 turns on amplitude modulation, and preset 2 must clear it as it brings in the echo.
  EXPECT_NE(Get(kIdAmplitudeModulation), 0);
  ASSERT_EQ(TtsSetParam(instance_, kIdEffectPreset, 2), kTtsOk);
  EXPECT_EQ(Get(kIdAmplitudeModulation), 0);
  EXPECT_NE(Get(kIdFeedbackEcho), 0);
  ASSERT_EQ(TtsSetParam(instance_, kIdEffectPreset, 7), kTtsOk);
  const auto* record = reinterpret_cast<const std::uint8_t*>(Get(kIdFrequencyChange));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[0], 70);
  EXPECT_EQ(Get(kIdFeedbackEcho), 0);
}

TEST_F(OutputTest, EchoAddsADelayedCopyAcrossBlocks) {
  // Share 100 %, level 50 %, 1 ms: an impulse comes back after 16 samples at half, then a quarter.
  const std::uint8_t echo[kEchoRecordSize] = {100, 50, 10, 0};
  ASSERT_EQ(TtsSetParam(instance_, kIdFeedbackEcho, reinterpret_cast<ParamValue>(echo)), kTtsOk);
  // 40 samples leave room for two returns, at 16 and 32. The third would come at 48.
  std::vector<std::int16_t> impulse(40, 0);
  impulse[0] = 16384;
  Run([&](TtsInstance& in) {
    in.audio_sink.SetAudioFormat(0x0210);
    in.audio_sink.WriteAudio(impulse.data(), 20 * 2);
    // Splitting at 20 puts the second return in the next block, so it appears only if the echo
    // line is kept between blocks.
    in.audio_sink.WriteAudio(impulse.data() + 20, 20 * 2);
  });
  ASSERT_EQ(audio_.samples.size(), 40u);
  EXPECT_EQ(audio_.samples[0], 16384);
  EXPECT_EQ(audio_.samples[16], 8192);
  EXPECT_EQ(audio_.samples[32], 4096);
  // The total equals the three pulses, so no other sound was added.
  EXPECT_EQ(std::accumulate(audio_.samples.begin(), audio_.samples.end(), 0), 16384 + 8192 + 4096);
}

TEST_F(OutputTest, AmplitudeModulationStaysWithinItsGains) {
  const std::uint8_t am[kAmplitudeRecordSize] = {100, 0, 20, 100};  // 100 ms, 20 % .. 100 %
  ASSERT_EQ(TtsSetParam(instance_, kIdAmplitudeModulation, reinterpret_cast<ParamValue>(am)), kTtsOk);
  // 3200 samples last 200 ms, two full cycles of 100 ms, so the level passes both its extremes: 20
  // % of 10000 is 2000.
  const std::vector<std::int16_t> level(3200, 10000);
  Run([&](TtsInstance& in) {
    in.audio_sink.SetAudioFormat(0x0210);
    in.audio_sink.WriteAudio(level.data(), static_cast<std::uint32_t>(level.size() * 2));
  });
  const auto [low, high] = std::minmax_element(audio_.samples.begin(), audio_.samples.end());
  EXPECT_NEAR(*low, 2000, 60);
  EXPECT_NEAR(*high, 10000, 60);
}

}  // namespace
}  // namespace karavel::speech
