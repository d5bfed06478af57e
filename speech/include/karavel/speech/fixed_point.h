#pragma once
// Fixed-point helpers of the engine: 16-bit signed values, 15-bit fractions (32768 = 1.0).
#include <cstdint>

namespace karavel::speech {

std::int16_t ShiftLeftSat16(std::int16_t x, int n);
std::int32_t ShiftLeftSat32(std::int32_t x, int n);
int NormCount16(std::int16_t x);
int NormCount32(std::int32_t x);
// Cosine of a 16-bit phase (one period = 65536): 32767 at phase 0.
std::int16_t FixedSine(std::uint16_t phase);

// Level curves in 1/128 units: rising 64 .. 128 .. 255, falling 256 .. 128 .. 64 over -32768 .. 32767.
std::int32_t ScaleCurveRising(std::int16_t x);
std::int32_t ScaleCurveFalling(std::int16_t x);

// Scales a length by a speed value: a at speed 0, about 2a at -32768, about a/2 at 32767. The
// 16-bit form saturates where the product leaves 16 bits; the 32-bit form takes any non-negative
// length and never goes negative.
std::int16_t SpeedScale16(std::int16_t a, std::int16_t speed);
std::uint32_t SpeedScale32(std::uint32_t a, std::int16_t speed);

// Saturates to the 16-bit range.
constexpr std::int16_t Saturate16(std::int64_t v) {
  return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

}  // namespace karavel::speech
