/*
 * Turns frame tracks of LSPs, periods and gain into 16-bit samples: a pulse or noise burst per
 * period passes through an LPC filter and is added into an output buffer, which is scaled by
 * volume and written out. RenderFrames interpolates the parameters for a period and leaves them in
 * WaveformState; RenderPeriod draws them one step late, once the next period is known. The state
 * also carries position, the 16.16 write point in the buffer, between batches. A batch can leave
 * samples there, so FlushWaveform has to follow, after FadeOutWaveform where the end is to be
 * softened.
 */
#include "karavel/speech/waveform.h"

#include <algorithm>
#include <iterator>

#include "karavel/speech/fixed_point.h"
#include "karavel/speech/output.h"
#include "karavel/speech/prompt_sounds.h"
#include "karavel/speech/waveform_tables.h"

namespace karavel::speech {
namespace {

constexpr int kHalf = kLpcOrder / 2;
// LSP sharpening works on the gaps of the first 17 LSPs; gaps from this one up are left alone.
constexpr std::int32_t kGapThreshold = 5242;
constexpr int kSharpenedGaps = 16;

// Π (1 + 2c_k z^−1 + z^−2) over the LSPs lsp[first], lsp[first + 2], …; 1.0 = 2^24.
void PairPolynomial(const std::int16_t* lsp, int first, std::int64_t* poly) {
  poly[0] = std::int64_t{1} << 24;
  for (int j = 1; j <= kLpcOrder; ++j) poly[j] = 0;
  for (int n = 0; n < kHalf; ++n) {
    const std::int64_t c = -std::int64_t{FixedSine(static_cast<std::uint16_t>(lsp[first + 2 * n]))};
    const int degree = 2 * n + 2;
    // Runs downwards so that poly[j - 1] and poly[j - 2] still hold the product before this
    // factor.
    for (int j = degree; j >= 1; --j) {
      poly[j] += (2 * c * poly[j - 1]) >> 15;
      if (j >= 2) poly[j] += poly[j - 2];
    }
  }
}

}  // namespace

void LspToLpc(const std::int16_t* lsp, std::int32_t* lpc) {
  std::int64_t p[kLpcOrder + 1], q[kLpcOrder + 1];
  PairPolynomial(lsp, 0, p);
  PairPolynomial(lsp, 1, q);
  // P′_j = P_j + P_{j−1}, Q′_j = Q_j − Q_{j−1}; lags 1-24 of (P′ + Q′) / 2 in units of 2^−15.
  for (int j = 1; j <= kLpcOrder; ++j) {
    // Halving takes one bit and 2^24 to 2^15 nine more, hence 10; the minus lets the synthesis
    // filter add.
    const std::int64_t sum = (p[j] + p[j - 1]) + (q[j] - q[j - 1]);
    lpc[j - 1] = static_cast<std::int32_t>(-(sum >> 10));
  }
}

// Works in place, each result feeding the following ones, so the kLpcOrder samples before from
// must hold earlier output or zeros.
void LpcSynthesisFilter(const std::int32_t* lpc, std::int16_t* samples, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    std::int64_t sum = 0;
    for (int j = 1; j <= kLpcOrder; ++j) sum += std::int64_t{lpc[j - 1]} * samples[i - j];
    samples[i] = Saturate16(samples[i] + (sum >> 15));
  }
}

const std::int16_t* VoicedPulse(int voice_class, int phase) {
  return kPulseShapes[voice_class & 1][phase & (kPulsePhases - 1)];
}

// Folds gain, period and the last index into the next one, so equal input after ResetWaveform
// repeats the same noise.
std::uint16_t NoiseSegment(WaveformState& w) {
  const std::uint16_t sum = static_cast<std::uint16_t>(w.gain + w.period + w.noise_index + 333);
  w.noise_index = sum % kNoiseStarts;
  return w.noise_index;
}

void ResetWaveform(WaveformState& w) {
  std::fill(std::begin(w.output), std::end(w.output), std::int16_t{0});
  w.noise_index = 0;
  w.position = 0;
}

void WriteScaled(WaveformState& w, const std::int16_t* samples, std::size_t n) {
  if (w.audio == nullptr || n == 0) return;
  const std::int32_t factor = GainFactor(1024, 10000, w.volume != nullptr ? *w.volume : 0);
  std::int16_t scaled[kOutputSamples];
  while (n > 0) {
    const std::size_t block = std::min<std::size_t>(n, kOutputSamples);
    for (std::size_t i = 0; i < block; ++i) scaled[i] = Saturate16((std::int32_t{samples[i]} * factor) >> 10);
    w.audio->WriteAudio(scaled, static_cast<std::uint32_t>(block * 2));
    samples += block;
    n -= block;
  }
}

// Takes the first n samples out of the buffer and moves the rest to the front. Beyond the buffer n
// counts as silence: kOutputSamples + 100 writes it whole, then 100 zeros.
void EmitOutput(WaveformState& w, std::int32_t n) {
  if (n <= 0) return;
  if (n < kOutputSamples) {
    WriteScaled(w, w.output, static_cast<std::size_t>(n));
    std::copy(w.output + n, w.output + kOutputSamples, w.output);
    std::fill(w.output + kOutputSamples - n, w.output + kOutputSamples, std::int16_t{0});
    return;
  }
  WriteScaled(w, w.output, kOutputSamples);
  std::fill(std::begin(w.output), std::end(w.output), std::int16_t{0});
  for (std::int32_t rest = n - kOutputSamples; rest > 0; rest -= kOutputSamples)
    WriteScaled(w, w.output, static_cast<std::size_t>(std::min(rest, kOutputSamples)));
}

// Scales back from the last nonzero sample: with length 160 that one becomes 0 and the one 80
// earlier is halved. An empty or silent buffer gives length 0 and never reaches the division.
void FadeOutWaveform(WaveformState& w) {
  constexpr std::int32_t kFadeSamples = 160;
  std::int32_t last = std::min<std::int32_t>(w.position >> 16, kOutputSamples) - 1;
  while (last >= 0 && w.output[last] == 0) --last;
  const std::int32_t length = std::min(last + 1, kFadeSamples);
  for (std::int32_t k = 0; k < length; ++k) {
    std::int16_t& sample = w.output[last - k];
    sample = static_cast<std::int16_t>(std::int32_t{sample} * k / length);
  }
}

void FlushWaveform(WaveformState& w) {
  EmitOutput(w, w.position >> 16);
  // Keeps the fraction of a sample, so that following pulses do not drift.
  w.position &= 0xFFFF;
}

void BuildFrameLsp(std::int16_t* out, const LspTrack* tracks, int frame) {
  std::int32_t lsp[kLpcOrder];
  for (int k = 0; k < kLpcOrder; ++k) lsp[k] = tracks[k][frame + 1];
  std::int32_t gap[kSharpenedGaps], gap_class[kSharpenedGaps];
  for (int i = 0; i < kSharpenedGaps; ++i) {
    // LSPs out of order count as gap 0; the largest mapped gap, 5241, gives index 5241 * 25 >> 8 =
    // 511.
    const std::int32_t g = std::max(0, lsp[i + 1] - lsp[i]);
    if (g < kGapThreshold) {
      gap[i] = kGapMap[g * 25 >> 8];
      gap_class[i] = kGapClass[g * 25 >> 8];
    } else {
      gap[i] = g;
      gap_class[i] = 255;
    }
  }
  std::int32_t left[kSharpenedGaps] = {}, right[kSharpenedGaps] = {};
  for (int i = 1; i < kSharpenedGaps; ++i) {
    const std::int32_t delta = gap_class[i] - gap_class[i - 1];
    const std::int32_t weight = kPairWeight[delta < 0 ? -delta : delta];
    left[i] = delta >= 0 ? weight : 32767 - weight;
    right[i] = delta >= 0 ? 32767 - weight : weight;
  }
  // Where the neighbours and the mapped gaps would place lsp[k]; left and right sum to 32767,
  // almost 1.0.
  const auto prediction = [&](int k) -> std::int64_t {
    return (std::int64_t{lsp[k + 1] - gap[k]} * right[k] + std::int64_t{lsp[k - 1] + gap[k - 1]} * left[k]) >> 15;
  };
  // Each pass moves LSPs 32% of the way up to a higher prediction, then 43% down to a lower one:
  // 1000 with prediction 1100 becomes 1032. lsp[k - 1] is already updated when k is reached;
  // lsp[0] and lsp[16] stay fixed.
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 1; k < kSharpenedGaps; ++k) {
      const std::int64_t p = prediction(k);
      if (p >= lsp[k]) lsp[k] = static_cast<std::int32_t>((lsp[k] * std::int64_t{22282} + p * 10486) >> 15);
    }
    for (int k = 1; k < kSharpenedGaps; ++k) {
      const std::int64_t p = prediction(k);
      if (p <= lsp[k]) lsp[k] = static_cast<std::int32_t>((lsp[k] * std::int64_t{18678} + p * 14090) >> 15);
    }
  }
  for (int k = 0; k < kLpcOrder; ++k) out[k] = Saturate16(lsp[k]);
}

void RenderPeriod(WaveformState& w, std::uint16_t next_period) {
  const std::int32_t c = w.period;
  const std::int32_t old = w.position;
  w.position += 1280 * c;
  std::int32_t start = (old + 640 * c) >> 16;
  // Samples from this pulse's start to the next one's, both placed mid-period. A frame of 4096
  // units is 80 samples, so two such periods from position 0 start at 40 and 120, giving 80.
  const std::int32_t overlap = ((w.position + 640 * std::int32_t{next_period}) >> 16) - start;
  LspToLpc(w.lsp, w.lpc);

  std::int16_t* x = w.excitation + kLpcOrder;
  int length;
  if (w.voiced == 0) {
    const std::int16_t* burst = kNoiseTable[w.voice_class & 1] + NoiseSegment(w);
    for (int i = 0; i < kBurstLength; ++i)
      x[i] = Saturate16(x[i] + (((burst[i] * w.gain >> 15) * kBurstWindow[i]) >> 15));
    length = kBurstLength;
  } else {
    // The top three bits of the fraction of the pulse's start, half a sample earlier.
    const auto fraction = static_cast<std::uint32_t>(old + 640 * c - 32768) << 16;
    const std::int16_t* pulse = VoicedPulse(w.voice_class, static_cast<int>(fraction >> 29));
    const std::int64_t amplitude =
        (w.gain * ((c * (((c * -18322) >> 10) + std::int64_t{285664}) + 0x16850000) >> 15)) >> 15;
    for (int i = 0; i < kPulseLength; ++i) x[i] = Saturate16(x[i] + ((pulse[i] * amplitude) >> 15));
    length = kPulseLength;
  }

  // Only samples before the next pulse are filtered now, since the rest still has to take that
  // pulse's excitation; with none in reach the whole length is done.
  const bool final_pulse = next_period == 0 || overlap > length;
  int count = final_pulse ? length : std::max(0, overlap);
  LpcSynthesisFilter(w.lpc, w.excitation, kLpcOrder, count);
  if (final_pulse && w.voiced != 0) {
    // Zero input lets the filter ring on for kLpcOrder samples.
    std::fill(x + count, x + count + kLpcOrder, std::int16_t{0});
    LpcSynthesisFilter(w.lpc, w.excitation, kLpcOrder + count, kLpcOrder);
    count += kLpcOrder;
  }

  // No later pulse begins before start, so everything up to it is complete and can go out.
  if (start + count > kOutputSamples) {
    EmitOutput(w, start);
    w.position -= start * 65536;
    start = 0;
  }
  for (int i = std::max(0, -start); i < count; ++i)
    w.output[start + i] = Saturate16(std::int32_t{w.output[start + i]} + x[i]);

  if (final_pulse) {
    std::fill(std::begin(w.excitation), std::end(w.excitation), std::int16_t{0});
    return;
  }
  // Must precede the move below, which can overwrite these samples: the last kLpcOrder outputs
  // become the next call's filter memory.
  std::copy(w.excitation + count, w.excitation + count + kLpcOrder, w.excitation);
  std::copy(x + count, x + length, x);
  std::fill(x + (length - count), x + kExcitationLength, std::int16_t{0});
}

void RenderFrames(WaveformState& w, const WaveformBatch& batch) {
  const int n = std::min(batch.frame_count, kMaxBatchFrames);
  if (n < 2 || batch.lsp_tracks == nullptr) return;
  std::fill(std::begin(w.excitation), std::end(w.excitation), std::int16_t{0});
  BuildFrameLsp(w.lsp_a, batch.lsp_tracks, 0);
  BuildFrameLsp(w.lsp_b, batch.lsp_tracks, 1);
  w.lsp_frame = 0;
  w.voiced = batch.voiced ? 1 : 0;
  w.voice_class = batch.voice_class & 1;
  // A period of 0 would never leave its frame.
  const auto period = [&](int j) { return std::max<std::int32_t>(1, batch.period[j]); };

  std::int32_t t = 0;
  std::int32_t p = period(0);
  int j = p >> 13;
  while (j < n) {
    // Times count 4096 to a frame; f is the period's centre within frame j.
    std::int32_t f = p / 2 - 4096 * j + t;
    if (w.voiced != 0) {
      // The period depends on its centre and the centre on the period, so two rounds approximate
      // it: with periods 4000 and 4400 at t = 0, p goes 4000, 4195, 4204.
      for (int step = 0; step < 2; ++step) {
        p = std::max(1, ((4096 - f) * period(j) + f * period(std::min(j + 1, n - 1))) >> 12);
        j = (t + p / 2) >> 12;
        if (j >= n - 1) break;
        f = p / 2 - 4096 * j + t;
      }
    } else {
      p = period(j);
      j = (t + p / 2) >> 12;
      f = p / 2 - 4096 * j + t;
    }
    if (j >= n - 1) break;
    // Draws the previous period, so it must run before gain, lsp and period are replaced.
    if (t > 0) RenderPeriod(w, static_cast<std::uint16_t>(p));
    if (j > w.lsp_frame) {
      if (j == w.lsp_frame + 1) {
        std::copy(std::begin(w.lsp_b), std::end(w.lsp_b), w.lsp_a);
      } else {
        BuildFrameLsp(w.lsp_a, batch.lsp_tracks, j);
      }
      BuildFrameLsp(w.lsp_b, batch.lsp_tracks, j + 1);
      w.lsp_frame = static_cast<std::uint16_t>(j);
    }
    w.gain = Saturate16(((4096 - f) * batch.gain[j] + f * batch.gain[j + 1] + 2048) >> 12);
    for (int k = 0; k < kLpcOrder; ++k)
      w.lsp[k] = static_cast<std::int16_t>(((4096 - f) * w.lsp_a[k] + f * w.lsp_b[k] + 2048) >> 12);
    w.period = static_cast<std::uint16_t>(p);
    t += p;
    j = (t + p / 2) >> 12;
  }
  if (t > 0) RenderPeriod(w, 0);
}

}  // namespace karavel::speech
