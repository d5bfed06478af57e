/*
 * Provides integer arithmetic for the speech code: saturating shifts, normalisation counts, an
 * interpolated table cosine, two quadratic curves and scaling by a speed value. Nothing here keeps
 * state except the cosine table, which is filled on first use and only read after that. The shifts
 * and the speed scalers clamp a result that does not fit instead of wrapping.
 */
#include "karavel/speech/fixed_point.h"

#include <array>
#include <cmath>

namespace karavel::speech {
namespace {

// 32767 x cos(pi x i / 256) for i = 0..255, and -32768 at 256.
const std::array<std::int16_t, 257>& CosineTable() {
  static const std::array<std::int16_t, 257> table = [] {
    std::array<std::int16_t, 257> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::int16_t>(std::lround(32767.0 * std::cos(M_PI * i / 256.0)));
    t[256] = -32768;
    return t;
  }();
  return table;
}

// The speed formula without truncation; the callers decide how to keep the result.
std::int64_t SpeedScaleWide(std::int64_t a, std::int64_t s) {
  // With a = 16384, s = 0 gives 16384, s = -32768 gives 32768 and s = 32767 gives 8193, so a
  // rising s shrinks the result from double to about half.
  return a - ((((3 * a - ((a * s) >> 15)) >> 1) * (s >> 1)) >> 15);
}

std::int32_t SignedSaturation32(std::int32_t x) { return x < 0 ? INT32_MIN : x > 0 ? INT32_MAX : 0; }

// Left shifts that bring |x| (a negative x complemented) to the value's second-highest bit;
// `bits` for -1, 0 for 0.
int NormCount(std::int64_t x, int bits) {
  if (x == 0) return 0;
  // ~x would be 0 here, and the doubling loop below would never reach the target.
  if (x == -1) return bits;
  const std::int64_t target = std::int64_t{1} << (bits - 1);
  std::int64_t v = x < 0 ? ~x : x;
  int n = 0;
  for (; v < target; v <<= 1) ++n;
  return n;
}

}  // namespace

std::int16_t ShiftLeftSat16(std::int16_t x, int n) {
  if (n < 15) {
    const std::int32_t shifted = static_cast<std::int32_t>(x) * (1 << n);
    if (shifted >= -32768 && shifted <= 32767) return static_cast<std::int16_t>(shifted);
  }
  return x < 0 ? -32768 : x > 0 ? 32767 : 0;
}

std::int32_t ShiftLeftSat32(std::int32_t x, int n) {
  if (n < 31) {
    const std::int64_t shifted = static_cast<std::int64_t>(x) * (std::int64_t{1} << n);
    if (shifted >= INT32_MIN && shifted <= INT32_MAX) return static_cast<std::int32_t>(shifted);
  }
  return SignedSaturation32(x);
}

int NormCount16(std::int16_t x) { return NormCount(x, 15); }

int NormCount32(std::int32_t x) { return NormCount(x, 31); }

std::int16_t FixedSine(std::uint16_t phase) {
  const auto& t = CosineTable();
  int i = phase >> 7;
  int f = phase & 127;
  if (i >= 256) {
    // The second half turn mirrors the first: phase 32768 becomes i = 255, f = 128 and yields
    // t[256], -32768.
    i = 511 - i;
    f = 128 - f;
  }
  return static_cast<std::int16_t>((t[i] * (128 - f) + t[i + 1] * f) >> 7);
}

// Gives 64 at -32768, 128 at 0 and 255 at 32767.
std::int32_t ScaleCurveRising(std::int16_t x) {
  const std::int32_t v = (x >> 2) + 12288;
  return ((v * v) >> 21) + 56;
}

std::int32_t ScaleCurveFalling(std::int16_t x) {
  const std::int32_t v = static_cast<std::int16_t>((x >> 2) - 12288);
  return ((v * v) >> 21) + 56;
}

std::int16_t SpeedScale16(std::int16_t a, std::int16_t speed) { return Saturate16(SpeedScaleWide(a, speed)); }

std::uint32_t SpeedScale32(std::uint32_t a, std::int16_t speed) {
  const std::int64_t low = SpeedScaleWide(a & 0x3FFF, speed);
  const std::int64_t whole = static_cast<std::int64_t>(a >> 14) * SpeedScaleWide(16384, speed);
  const std::int64_t sum = low + whole;
  return sum <= 0 ? 0 : sum >= 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
}

}  // namespace karavel::speech
