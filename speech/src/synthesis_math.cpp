/*
 * Computes numbers for speech synthesis: a fixed-point exponential, precisions by index, state
 * durations, pitch periods, gains and smoothed parameter tracks. ExpFixed interpolates in tables
 * built once on first use, and PitchPeriod and GainOf scale its result. SolveParameterTrack stands
 * apart: it works in doubles and solves a banded linear system for one track. Apart from the
 * tables no state is kept between calls, so they may come in any order.
 */
#include "karavel/speech/synthesis_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

// e^(−i/256) · 65535 for i = 0..256, and e^n · 2^36 for n = −32..16.
constexpr int kExpLow = -32, kExpHigh = 16, kWholeShift = 36;

struct ExpTables {
  std::array<std::int64_t, 257> fraction{};
  std::array<std::int64_t, kExpHigh - kExpLow + 1> whole{};
};

const ExpTables& Exp() {
  static const ExpTables t = [] {
    ExpTables e;
    // There are 257 entries so that interpolation can read index + 1 even at index 255; the last
    // one is 65535/e, or 24109.
    for (std::size_t i = 0; i < e.fraction.size(); ++i) e.fraction[i] = std::llround(65535.0 * std::exp(-static_cast<double>(i) / 256));
    for (int n = kExpLow; n <= kExpHigh; ++n) e.whole[static_cast<std::size_t>(n - kExpLow)] = std::llround(std::ldexp(std::exp(n), kWholeShift));
    return e;
  }();
  return t;
}

// P[2..19] as the voice data's precision scale fixes them; on from there by e^(−0.044) a step.
constexpr std::int32_t kGivenPrecisions[] = {32767, 31357, 30007, 28715, 27478, 26295, 25163, 24079, 23042,
                                             22050, 21101, 20192, 19323, 18491, 17694, 16932, 16203, 15506};
constexpr std::size_t kPrecisionCount = 258;

const std::array<std::int32_t, kPrecisionCount>& Precisions() {
  static const std::array<std::int32_t, kPrecisionCount> p = [] {
    std::array<std::int32_t, kPrecisionCount> t{};
    for (std::size_t k = 0; k + 2 < kPrecisionCount; ++k) {
      // Entries 0 and 1 stay zero. The formula takes over at t[20], where k = 18 gives 14841; for
      // the last few k it rounds to 0 and max lifts it to 1.
      t[k + 2] = k < std::size(kGivenPrecisions)
                     ? kGivenPrecisions[k]
                     : static_cast<std::int32_t>(std::max<long long>(1, std::llround(32767.0 * std::exp(-0.044 * static_cast<double>(k)))));
    }
    return t;
  }();
  return p;
}

std::int32_t Saturate32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Gives e^(x / 2^q) with q fraction bits. x is split as k·2^q − f, so e^k from one table is
// multiplied by e^(−f / 2^q) from the other. q must be at least 8, or shift turns negative. With q
// = 15 and x = 16384, k is 1, f is 16384, index is 128 and the result is 54024.
std::int32_t ExpFixed(int q, std::int32_t x) {
  const std::int64_t one = std::int64_t{1} << q;
  const std::int64_t k = -((-std::int64_t{x}) >> q);  // x / one rounded up
  // For q ≥ 8 anything above e^16 is past the 32-bit range, so saturating here loses nothing and
  // keeps the table index in bounds.
  if (k > kExpHigh) return std::numeric_limits<std::int32_t>::max();
  if (k < kExpLow) return 0;
  const std::int64_t f = k * one - x;  // 0 .. one − 1
  const int shift = q - 8;
  const auto& t = Exp();
  const std::size_t index = static_cast<std::size_t>(f >> shift);
  const std::int64_t rest = f & ((std::int64_t{1} << shift) - 1);
  const std::int64_t v = t.fraction[index] + (((t.fraction[index + 1] - t.fraction[index]) * rest) >> shift);
  // 65535 stands for 1.0 in the fraction table: e^0 gives 2^q − 1 (a hair below one).
  const __int128 product = static_cast<__int128>(v) * t.whole[static_cast<std::size_t>(k - kExpLow)] * one;
  return Saturate32(static_cast<std::int64_t>(product >> (16 + kWholeShift)));
}

// Indices 0 and 1 also give 0, from the unset table entries; an index past the table gives its
// last value, 1.
std::int32_t PrecisionOf(int index) {
  if (index < 0) return 0;
  return Precisions()[std::min<std::size_t>(static_cast<std::size_t>(index), kPrecisionCount - 1)];
}

// Spreads the gap between phone_mean and the sum of the state means over the states by their
// variances. With a gap of 10 and sum_h = 32768, rho is 327680 / 39322 = 8, and a state with h =
// 16384 gains 4.
void DistributeStateDurations(std::int32_t phone_mean, std::int32_t phone_variance, const std::int16_t* means,
                              const std::int16_t* variances, std::uint32_t* durations) {
  std::int64_t h[kSynthStates] = {};
  std::int64_t sum_h = 0, sum_m = 0;
  for (int k = 0; k < kSynthStates; ++k) {
    h[k] = phone_variance > 0 ? (std::int64_t{variances[k]} << 15) / phone_variance : 0;
    sum_h += h[k];
    sum_m += means[k];
  }
  const std::int64_t g = 6554 + sum_h;
  // A zero variance or a negative weight sum leaves the state means as they are.
  const std::int64_t rho = phone_variance > 0 && g > 0 ? ((phone_mean - sum_m) * 32768) / g : 0;
  for (int k = 0; k < kSynthStates; ++k) {
    const std::int64_t d = means[k] + ((rho * h[k]) >> 15);
    durations[k] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(d, kMinStateDuration, std::numeric_limits<std::int32_t>::max()));
  }
}

// A factor of 128 leaves the reference unchanged. With f = 0, reference 200 and factor 128, the
// denominator is 2000 and the period 8192000 / 2000 = 4096.
std::uint16_t PitchPeriod(std::int16_t f, std::int16_t reference, std::int16_t factor) {
  const std::int64_t f0 = (std::int64_t{reference} * factor) >> 7;
  const std::int64_t denominator = (std::int64_t{ExpFixed(15, f)} * f0 * 10 + 16384) >> 15;  // rounded
  if (denominator <= 0) return kUnvoicedPeriod;
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(8192000 / denominator, 1, 65535));
}

// g has 13 fraction bits, and g = 0 gives 200.
std::uint16_t GainOf(std::int16_t g) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>((std::int64_t{ExpFixed(13, g)} * 200 + 8192) >> 13, 0, 65535));
}

// Finds the x that best fits the static means while 2·(x[t+1] − x[t−1]) is pulled toward delta /
// 256 and 4·(x[t−1] − 2·x[t] + x[t+1]) toward accel / 256, each weighted by its precision. Frames
// beyond kMaxTrackFrames are not written to out.
void SolveParameterTrack(const TrackRecord* records, std::size_t n, std::int16_t* out) {
  if (n == 0) return;
  n = std::min(n, kMaxTrackFrames);
  // The symmetric band matrix: diagonal, first and second off-diagonals (row t with t + 1, t + 2).
  // Only the first n entries of each array are used, so none is cleared beyond them.
  double d0[kMaxTrackFrames], d1[kMaxTrackFrames], d2[kMaxTrackFrames], r[kMaxTrackFrames];
  for (std::size_t t = 0; t < n; ++t) {
    // A zero precision counts as 1, so the frame's diagonal does not start at zero.
    const std::int64_t ps = records[t].static_precision ? records[t].static_precision : 1;
    d0[t] = static_cast<double>(ps);
    d1[t] = 0;
    d2[t] = 0;
    r[t] = static_cast<double>((ps * records[t].mean) >> 8);
  }
  // End frames lack a neighbour, so they add no delta or acceleration term; with fewer than three
  // frames the track is just its means.
  for (std::size_t t = 1; t + 1 < n; ++t) {
    const std::int64_t pd = records[t].delta_precision, pa = records[t].accel_precision;
    const std::int64_t a = (pa * records[t].accel) >> 8, b = (pd * records[t].delta) >> 8;
    d0[t - 1] += static_cast<double>(2 * pd + 4 * pa);
    d0[t + 1] += static_cast<double>(2 * pd + 4 * pa);
    d0[t] += static_cast<double>(16 * pa);
    d1[t - 1] -= static_cast<double>(8 * pa);
    d1[t] -= static_cast<double>(8 * pa);
    d2[t - 1] += static_cast<double>(4 * pa - 2 * pd);
    r[t - 1] += static_cast<double>(a - b);
    r[t + 1] += static_cast<double>(a + b);
    r[t] -= static_cast<double>(2 * a);
  }
  // L·D·Lᵀ of the band (one reciprocal per pivot), then forward and backward substitution.
  double diag[kMaxTrackFrames], inverse[kMaxTrackFrames], l1[kMaxTrackFrames], l2[kMaxTrackFrames];
  // Row i depends only on rows i − 1 and i − 2, so the factorisation is linear in n and must run
  // upward.
  for (std::size_t i = 0; i < n; ++i) {
    l2[i] = i >= 2 ? d2[i - 2] * inverse[i - 2] : 0;
    l1[i] = i >= 1 ? (d1[i - 1] - (i >= 2 ? l2[i] * l1[i - 1] * diag[i - 2] : 0)) * inverse[i - 1] : 0;
    double pivot = d0[i] - (i >= 1 ? l1[i] * l1[i] * diag[i - 1] : 0) - (i >= 2 ? l2[i] * l2[i] * diag[i - 2] : 0);
    if (!(pivot > 0)) pivot = 1;  // not positive: a damaged record; keep the solve finite
    diag[i] = pivot;
    inverse[i] = 1 / pivot;
  }
  double z[kMaxTrackFrames];
  for (std::size_t i = 0; i < n; ++i) {
    z[i] = r[i] - (i >= 1 ? l1[i] * z[i - 1] : 0) - (i >= 2 ? l2[i] * z[i - 2] : 0);
  }
  double x[kMaxTrackFrames];
  for (std::size_t i = n; i-- > 0;) {
    x[i] = z[i] * inverse[i] - (i + 1 < n ? l1[i + 1] * x[i + 1] : 0) - (i + 2 < n ? l2[i + 2] * x[i + 2] : 0);
  }
  // Rounded half away from zero, saturated.
  for (std::size_t i = 0; i < n; ++i) {
    // The factor 256 undoes the earlier shift by 8. Clamping comes before the cast because
    // converting an out-of-range double to an integer is undefined.
    const double v = std::clamp(x[i] * 256, -65536.0, 65536.0);
    out[i] = Saturate16(static_cast<std::int64_t>(v >= 0 ? v + 0.5 : v - 0.5));
  }
}

}  // namespace karavel::speech
