#pragma once
// The arithmetic of the synthesis driver: state durations from the duration models, the precision
// table of the parameter records, the parameter-track solver, and the conversions from log F0 and
// log gain to pitch periods and gains.
//
// Units: durations in 10 µs (500 = one 5 ms frame); pitch periods in 1/4096 frame; log F0 with
// 32768 = 1.0, log gain with 8192 = 1.0.
#include <array>
#include <cstddef>
#include <cstdint>

namespace karavel::speech {

inline constexpr int kSynthStates = 5;
inline constexpr std::int32_t kFrameUnits = 500;
inline constexpr std::int32_t kMinStateDuration = 100;   // 1 ms
inline constexpr std::uint16_t kUnvoicedPeriod = 2457;   // 0.6 frame
inline constexpr std::size_t kMaxTrackFrames = 65;       // 64 queued frames and one of history

// 2^q · e^(x / 2^q) for x in the same format (q from 9 to 15), saturated to the 32-bit range; the
// fraction table holds 65535 for 1.0, so e^0 gives 2^q − 1.
std::int32_t ExpFixed(int q, std::int32_t x);

// Precision of a record's precision index: P[index − smallest index of the batch + 2]; P[0] =
// P[1] = 0, P[2] = 32767, falling by about e^(−0.044) per step, never below 1.
std::int32_t PrecisionOf(int index);

// The five state durations of a phone: phone record (mean M, variance V), state records (means m,
// variances w): h_k = (w_k << 15) / V, g = 6554 + Σ h, ρ = ((M − Σ m) << 15) / g,
// d_k = max(100, m_k + (ρ · h_k >> 15)).
void DistributeStateDurations(std::int32_t phone_mean, std::int32_t phone_variance, const std::int16_t* means,
                              const std::int16_t* variances, std::uint32_t* durations);

// Pitch period (1/4096 frame) of log F0 f against the reference in Hz, with a pitch factor
// (128 = unchanged): 8192000 / ((ExpFixed(15, f) · (reference · factor >> 7) · 10) >> 15), the
// shift rounded; 2457 when that is 0.
std::uint16_t PitchPeriod(std::int16_t f, std::int16_t reference, std::int16_t factor);
// Gain of log gain g: (ExpFixed(13, g) · 200 + 8192) >> 13.
std::uint16_t GainOf(std::int16_t g);

// One frame of a parameter track: static, delta and delta-delta means and their precisions.
struct TrackRecord {
  std::int16_t mean = 0, delta = 0, accel = 0;
  std::int32_t static_precision = 0, delta_precision = 0, accel_precision = 0;
};

// The maximum-likelihood track of n records (n ≤ kMaxTrackFrames) into out[0..n), saturated to
// ±32767.
void SolveParameterTrack(const TrackRecord* records, std::size_t n, std::int16_t* out);

}  // namespace karavel::speech
