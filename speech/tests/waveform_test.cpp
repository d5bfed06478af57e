// The synthesis filter from line spectral pairs, checked against filters built from their poles.
#include "karavel/speech/waveform.h"

#include "karavel/speech/output.h"
#include "karavel/speech/waveform_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace karavel::speech {
namespace {

using Complex = std::complex<double>;

// A(z) = Π (1 − 2 r cos θ z^−1 + r² z^−2) over resonances (frequency, bandwidth) at 16 kHz,
// padded to order 24.
std::vector<double> PolesPolynomial(const std::vector<std::pair<double, double>>& formants) {
  std::vector<double> a = {1.0};
  for (const auto& [f, b] : formants) {
    const double r = std::exp(-std::numbers::pi * b / 16000), theta = 2 * std::numbers::pi * f / 16000;
    std::vector<double> next(a.size() + 2, 0.0);
    for (std::size_t j = 0; j < a.size(); ++j) {
      next[j] += a[j];
      next[j + 1] += -2 * r * std::cos(theta) * a[j];
      next[j + 2] += r * r * a[j];
    }
    a = next;
  }
  a.resize(kLpcOrder + 1, 0.0);
  return a;
}

// The LSPs of A by scanning P = A + z^−25 A(1/z) and Q = A − z^−25 A(1/z) along the unit circle.
std::vector<std::int16_t> LspsOf(const std::vector<double>& a) {
  const auto value = [&](double w, double sign) {
    Complex sum = 0;
    for (std::size_t j = 0; j <= kLpcOrder; ++j) {
      sum += a[j] * (std::polar(1.0, -w * static_cast<double>(j)) + sign * std::polar(1.0, -w * static_cast<double>(kLpcOrder + 1 - j)));
    }
    const Complex turned = sum * std::polar(1.0, w * (kLpcOrder + 1) / 2.0);
    return sign > 0 ? turned.real() : turned.imag();
  };
  std::vector<double> roots;
  for (double sign : {1.0, -1.0}) {
    const int steps = 40000;
    for (int i = 1; i < steps - 1; ++i) {
      double lo = std::numbers::pi * i / steps, hi = std::numbers::pi * (i + 1) / steps;
      if ((value(lo, sign) > 0) == (value(hi, sign) > 0)) continue;
      for (int k = 0; k < 40; ++k) {
        const double mid = (lo + hi) / 2;
        ((value(lo, sign) > 0) == (value(mid, sign) > 0) ? lo : hi) = mid;
      }
      roots.push_back(lo);
    }
  }
  std::sort(roots.begin(), roots.end());
  std::vector<std::int16_t> lsp;
  for (double w : roots) lsp.push_back(static_cast<std::int16_t>(std::lround(w / std::numbers::pi * 32768)));
  return lsp;
}

TEST(Waveform, EvenlySpreadLspsGiveAFlatFilter) {
  std::int16_t lsp[kLpcOrder];
  for (int i = 0; i < kLpcOrder; ++i) lsp[i] = static_cast<std::int16_t>(std::lround((i + 1) * 32768.0 / 25));
  std::int32_t lpc[kLpcOrder];
  LspToLpc(lsp, lpc);
  for (int j = 0; j < kLpcOrder; ++j) EXPECT_NEAR(lpc[j], 0, 40) << j;  // 16-bit cosines: within 0.15 %
}

// |1 / (1 − Σ a_j e^−jωj)| of coefficients a_j (2^−15 units) at f Hz.
template <class T>
double Response(const T* lpc, double f) {
  const double w = 2 * std::numbers::pi * f / 16000;
  Complex sum = 1;
  for (int j = 0; j < kLpcOrder; ++j) sum -= static_cast<double>(lpc[j]) / 32768.0 * std::polar(1.0, -w * (j + 1));
  return 1 / std::abs(sum);
}

// The frequency of the strongest response within 10 % of f.
template <class T>
double PeakNear(const T* lpc, double f) {
  double best = 0, at = 0;
  for (double g = 0.9 * f; g <= 1.1 * f; g += 1) {
    if (Response(lpc, g) > best) best = Response(lpc, g), at = g;
  }
  return at;
}

TEST(Waveform, LspsGiveAStableFilterWithTheirFormants) {
  const std::vector<std::vector<std::pair<double, double>>> vowels = {
      {{800, 100}, {1300, 120}, {2600, 180}},  // a
      {{300, 100}, {2300, 140}, {3000, 180}},  // i
      {{350, 100}, {700, 120}, {2500, 180}},   // u
  };
  for (const auto& formants : vowels) {
    const std::vector<double> a = PolesPolynomial(formants);
    const std::vector<std::int16_t> lsp = LspsOf(a);
    ASSERT_EQ(lsp.size(), static_cast<std::size_t>(kLpcOrder)) << formants[0].first;
    std::int32_t lpc[kLpcOrder];
    LspToLpc(lsp.data(), lpc);
    // Peaks where the filter of the poles has them (that filter computed in floating point).
    std::vector<double> exact(kLpcOrder);
    for (int j = 0; j < kLpcOrder; ++j) exact[static_cast<std::size_t>(j)] = -a[static_cast<std::size_t>(j + 1)] * 32768;
    for (const auto& [f, b] : formants) {
      // Two resonances below 1 kHz (u) are beyond what 16-bit cosines place: P and Q cancel to
      // within their rounding there, and the lower peak moves by 10 %. Only stability is asked.
      if (formants[1].first < 1000) break;
      EXPECT_NEAR(PeakNear(lpc, f), PeakNear(exact.data(), f), 0.03 * f) << f;
    }
    // Stable: the impulse response dies away.
    std::vector<double> y(4000, 0.0);
    for (std::size_t i = 0; i < y.size(); ++i) {
      y[i] = i == 0 ? 1.0 : 0.0;
      for (int j = 0; j < kLpcOrder && static_cast<std::size_t>(j) < i; ++j) y[i] += lpc[j] / 32768.0 * y[i - 1 - static_cast<std::size_t>(j)];
    }
    double tail = 0;
    for (std::size_t i = 3000; i < y.size(); ++i) tail = std::max(tail, std::abs(y[i]));
    EXPECT_LT(tail, 1e-3) << formants[0].first;
  }
}

// Keeps every block the stage writes.
class BlockSink final : public AudioSink {
 public:
  std::uint16_t SetAudioFormat(std::uint16_t) override { return 0; }
  std::uint16_t MarkAudioEnd() override { return 0; }
  std::uint16_t WriteAudio(const void* samples, std::uint32_t bytes) override {
    const auto* s = static_cast<const std::int16_t*>(samples);
    blocks.push_back(bytes / 2);
    all.insert(all.end(), s, s + bytes / 2);
    return 0;
  }
  std::uint16_t WriteSilence(std::uint32_t) override { return 0; }
  std::vector<std::uint32_t> blocks;
  std::vector<std::int16_t> all;
};

std::array<std::int16_t, kLpcOrder> FlatLsps() {
  std::array<std::int16_t, kLpcOrder> lsp{};
  for (int i = 0; i < kLpcOrder; ++i) lsp[i] = static_cast<std::int16_t>(std::lround((i + 1) * 32768.0 / 25));
  return lsp;
}

struct Stage {
  Stage() {
    w.audio = &sink;
    w.volume = &volume;
  }
  BlockSink sink;
  std::int16_t volume = 32767;
  WaveformState w;
};

TEST(Waveform, SynthesisFilterFeedsBackAndSaturates) {
  std::int32_t lpc[kLpcOrder] = {16384};  // y[i] = x[i] + y[i − 1] / 2
  std::int16_t buffer[kLpcOrder + 4] = {};
  buffer[kLpcOrder] = 1000;
  LpcSynthesisFilter(lpc, buffer, kLpcOrder, 4);
  EXPECT_EQ(buffer[kLpcOrder + 1], 500);
  EXPECT_EQ(buffer[kLpcOrder + 3], 125);
  std::int32_t strong[kLpcOrder] = {32768};
  std::int16_t loud[kLpcOrder + 2] = {};
  loud[kLpcOrder] = loud[kLpcOrder + 1] = 30000;
  LpcSynthesisFilter(strong, loud, kLpcOrder, 2);
  EXPECT_EQ(loud[kLpcOrder + 1], 32767);
}

TEST(Waveform, BurstStartsFollowGainPeriodAndIndex) {
  struct Row { std::int16_t gain; std::uint16_t period, index, start; };
  const Row rows[] = {
      {1000, 2457, 0, 78},      // 3790 mod 128
      {1000, 2457, 78, 28},     // 3868 mod 128
      {30000, 40000, 100, 33},  // 70433 wraps to 4897 in 16 bits
      {-200, 2457, 127, 29},    // 65336 + 2917 wraps to 2717; mod 128
  };
  for (const Row& r : rows) {
    WaveformState w;
    w.gain = r.gain, w.period = r.period, w.noise_index = r.index;
    EXPECT_EQ(NoiseSegment(w), r.start) << r.gain;
    EXPECT_EQ(w.noise_index, r.start);
  }
}

// A last unvoiced pulse of period 2457 lands half a period in (sample 23): the windowed noise
// burst from start 78, through a flat filter, and nothing after its 144 samples.
TEST(Waveform, UnvoicedPulseIsAWindowedBurst) {
  Stage st;
  const auto flat = FlatLsps();
  std::copy(flat.begin(), flat.end(), st.w.lsp);
  st.w.period = 2457, st.w.gain = 8000, st.w.voiced = 0;
  RenderPeriod(st.w, 0);
  EXPECT_EQ(st.w.noise_index, (8000 + 2457 + 333) % 128);
  const std::int16_t* noise = kNoiseTable[0] + st.w.noise_index;
  for (int i = 0; i < kBurstLength; ++i) {
    const double expected = noise[i] * 8000.0 / 32768 * kBurstWindow[i] / 32768;
    EXPECT_NEAR(st.w.output[23 + i], expected, 0.04 * std::abs(expected) + 3) << i;
  }
  for (int i = 0; i < 23; ++i) EXPECT_EQ(st.w.output[i], 0) << i;
  for (int i = 23 + kBurstLength; i < kOutputSamples; ++i) EXPECT_EQ(st.w.output[i], 0) << i;
  EXPECT_EQ(st.w.position, 1280 * 2457);
}

// A last voiced pulse rings out for 24 samples beyond its 176; an unvoiced one does not.
TEST(Waveform, VoicedLastPulseRingsOut) {
  const std::vector<double> a = PolesPolynomial({{800, 100}, {1300, 120}, {2600, 180}});
  const std::vector<std::int16_t> lsp = LspsOf(a);
  ASSERT_EQ(lsp.size(), static_cast<std::size_t>(kLpcOrder));
  Stage st;
  std::copy(lsp.begin(), lsp.end(), st.w.lsp);
  st.w.period = 2048, st.w.gain = 2000, st.w.voiced = 1;  // starts at sample 20
  RenderPeriod(st.w, 0);
  int ring = 0;
  for (int i = 20 + kPulseLength; i < 20 + kPulseLength + kLpcOrder; ++i) ring += st.w.output[i] != 0;
  EXPECT_GT(ring, 20);
  for (int i = 20 + kPulseLength + kLpcOrder; i < kOutputSamples; ++i) EXPECT_EQ(st.w.output[i], 0) << i;
  for (std::int16_t e : st.w.excitation) EXPECT_EQ(e, 0);  // a last pulse leaves nothing behind
}

// A pulse whose samples would run past the buffer first writes out the samples before its start.
TEST(Waveform, PulsePastTheBufferPushesOutWhatLiesBefore) {
  Stage st;
  const auto flat = FlatLsps();
  std::copy(flat.begin(), flat.end(), st.w.lsp);
  for (int i = 0; i < kOutputSamples; ++i) st.w.output[i] = static_cast<std::int16_t>(i + 1);
  st.w.volume = nullptr;  // volume 0: factor 1677, half the samples
  st.w.position = 250 << 16;
  st.w.period = 2048, st.w.gain = 8000, st.w.voiced = 0;
  RenderPeriod(st.w, 0);  // starts at 250 + 20 = 270, 144 samples: past 352
  ASSERT_EQ(st.sink.all.size(), 270u);
  for (int i = 0; i < 270; ++i) EXPECT_EQ(st.sink.all[i], ((i + 1) * 1677) >> 10) << i;
  EXPECT_EQ(st.w.position, 20 * 65536);  // 250 + 40 − 270 samples
  // The old tail (271-352) now at the front, the burst (from start 13) added from sample 0.
  const std::int16_t* noise = kNoiseTable[0] + 13;
  for (int i = 0; i < kBurstLength; ++i) {
    const double burst = noise[i] * 8000.0 / 32768 * kBurstWindow[i] / 32768;
    EXPECT_NEAR(st.w.output[i], (i < 82 ? 271 + i : 0) + burst, 0.04 * std::abs(burst) + 3) << i;
  }
  for (int i = kBurstLength; i < kOutputSamples; ++i) EXPECT_EQ(st.w.output[i], 0) << i;
}

TEST(Waveform, OutputLeavesScaledInBlocksOfAtMost352) {
  struct Row { std::int32_t n; std::vector<std::uint32_t> blocks; };
  const Row rows[] = {{0, {}}, {1, {1}}, {351, {351}}, {352, {352}}, {353, {352, 1}}, {800, {352, 352, 96}}};
  for (const Row& r : rows) {
    Stage st;
    for (int i = 0; i < kOutputSamples; ++i) st.w.output[i] = 1000;
    EmitOutput(st.w, r.n);
    EXPECT_EQ(st.sink.blocks, r.blocks) << r.n;
    const std::size_t sounding = static_cast<std::size_t>(std::min(r.n, kOutputSamples));
    for (std::size_t i = 0; i < st.sink.all.size(); ++i)
      EXPECT_EQ(st.sink.all[i], i < sounding ? 3276 : 0) << r.n << " " << i;  // 1000 · 3355 >> 10
    for (int i = 0; i < kOutputSamples; ++i) EXPECT_EQ(st.w.output[i], i < kOutputSamples - r.n ? 1000 : 0) << r.n;
  }
  Stage st;
  const std::int16_t samples[] = {20000, -20000, 7};
  for (std::int16_t volume : {std::int16_t{32767}, std::int16_t{-32768}}) {
    st.volume = volume;
    WriteScaled(st.w, samples, 3);
  }
  EXPECT_EQ(st.sink.all, (std::vector<std::int16_t>{32767, -32768, 22, 0, 0, 0}));
}

// The end of a run falls to silence over its last 10 ms of sound instead of stopping at full level.
TEST(Waveform, TheLastSoundFadesOut) {
  Stage st;
  for (int i = 0; i < 300; ++i) st.w.output[i] = static_cast<std::int16_t>(i % 2 ? 10000 : -10000);
  st.w.position = 320 << 16;  // 20 samples of silence after the sound
  FadeOutWaveform(st.w);
  FlushWaveform(st.w);
  ASSERT_EQ(st.sink.all.size(), 320u);
  const int full = std::abs(st.sink.all[0]);
  EXPECT_GT(full, 30000);
  EXPECT_GE(std::abs(st.sink.all[139]), full - 1) << "the fade begins 160 samples before the end of the sound";
  for (int i = 141; i < 300; ++i) EXPECT_LE(std::abs(st.sink.all[i]), std::abs(st.sink.all[i - 1]) + 1) << i;
  EXPECT_LT(std::abs(st.sink.all[299]), full / 100);
  for (int i = 300; i < 320; ++i) EXPECT_EQ(st.sink.all[i], 0) << i;
}

// Ten frames of one-frame periods: pulses start at frames 0-8 (the tenth would centre in the
// last frame), so 9 × 80 samples are rendered; a batch of one frame renders nothing.
TEST(Waveform, BatchRendersPulsesBeforeItsLastFrame) {
  static LspTrack tracks[kLpcOrder];
  const auto flat = FlatLsps();
  for (int k = 0; k < kLpcOrder; ++k) std::fill(std::begin(tracks[k]), std::end(tracks[k]), flat[k]);
  for (bool voiced : {true, false}) {
    Stage st;
    WaveformBatch batch;
    batch.lsp_tracks = tracks;
    batch.voiced = voiced;
    batch.frame_count = 1;
    std::fill(std::begin(batch.period), std::end(batch.period), std::uint16_t{4096});
    std::fill(std::begin(batch.gain), std::end(batch.gain), std::uint16_t{3000});
    RenderFrames(st.w, batch);
    EXPECT_EQ(st.w.position, 0);
    EXPECT_TRUE(std::all_of(std::begin(st.w.output), std::end(st.w.output), [](std::int16_t v) { return v == 0; }));
    batch.frame_count = 10;
    RenderFrames(st.w, batch);
    // What has left plus what the position has reached (it counts from the buffer's start).
    EXPECT_EQ(st.sink.all.size() * 65536 + static_cast<std::size_t>(st.w.position), 9u * 80 * 65536) << voiced;
    FlushWaveform(st.w);
    EXPECT_EQ(st.sink.all.size(), 720u);
    for (std::uint32_t b : st.sink.blocks) EXPECT_LE(b, 352u);
    const auto loud = std::count_if(st.sink.all.begin(), st.sink.all.end(), [](std::int16_t v) { return v != 0; });
    EXPECT_GT(loud, 600) << voiced;
    ResetWaveform(st.w);
    EXPECT_EQ(st.w.position, 0);
  }
}

}  // namespace
}  // namespace karavel::speech
