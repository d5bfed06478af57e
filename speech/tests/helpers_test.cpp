/*
 * Checks the small arithmetic and byte-string helpers by themselves, with no engine or work area.
 * The cases gather at the edges: the ends of the 16-bit and 32-bit ranges, empty input, and
 * lengths that cut a string short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "karavel/speech/bytes.h"
#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

const std::uint8_t* U(const char* s) { return reinterpret_cast<const std::uint8_t*>(s); }

TEST(FixedPoint, SineAndNormCounts) {
  EXPECT_EQ(FixedSine(0), 32767);
  EXPECT_NEAR(FixedSine(16384), 0, 1);
  EXPECT_EQ(FixedSine(32768), -32768);
  EXPECT_NEAR(FixedSine(49152), 0, 1);
  // A full turn is 65536 steps and the wave starts at its peak, so it is compared with a cosine:
  // 16384 is a quarter turn and gives about 0.
  for (int p = 0; p < 65536; p += 97) EXPECT_NEAR(FixedSine(p), 32767 * std::cos(2 * M_PI * p / 65536), 3) << p;

  // The count is how far a value can shift left before it loses its sign: 1 shifted by 14 is
  // 0x4000. Zero is a case of its own and gives 0.
  const std::pair<std::int16_t, int> norm16[] = {{1, 14}, {0x2000, 1}, {0x4000, 0}, {-2, 14}, {0, 0}, {-1, 15}};
  for (auto [x, n] : norm16) EXPECT_EQ(NormCount16(x), n) << x;
  EXPECT_EQ(NormCount32(1), 30);
  EXPECT_EQ(NormCount32(-1), 31);
}

TEST(FixedPoint, SaturatingShifts) {
  EXPECT_EQ(ShiftLeftSat16(3, 2), 12);
  // 0x2000 shifted by 2 is 32768, one too many, so it clips to 32767; the negative value just
  // fits.
  EXPECT_EQ(ShiftLeftSat16(0x2000, 2), 32767);
  EXPECT_EQ(ShiftLeftSat16(-0x2000, 2), -32768);
  EXPECT_EQ(ShiftLeftSat16(0, 20), 0);
  EXPECT_EQ(ShiftLeftSat32(1, 30), 0x40000000);
  EXPECT_EQ(ShiftLeftSat32(1, 31), INT32_MAX);
  EXPECT_EQ(ShiftLeftSat32(-3, 31), INT32_MIN);
}

TEST(FixedPoint, LevelCurvesAndSpeed) {
  EXPECT_EQ(ScaleCurveRising(-32768), 64);
  EXPECT_EQ(ScaleCurveRising(0), 128);
  EXPECT_EQ(ScaleCurveRising(32767), 255);
  EXPECT_EQ(ScaleCurveFalling(-32768), 256);
  EXPECT_EQ(ScaleCurveFalling(0), 128);
  EXPECT_EQ(ScaleCurveFalling(32767), 64);
  EXPECT_EQ(SpeedScale16(1000, 0), 1000);
  EXPECT_NEAR(SpeedScale16(1000, -32768), 2000, 2);
  EXPECT_NEAR(SpeedScale16(1000, 32767), 500, 2);
  // The slowest speed doubles lengths; it never turns them negative.
  EXPECT_EQ(SpeedScale32(1600000, 0), 1600000u);
  EXPECT_NEAR(SpeedScale32(1600000, -32768), 3200000.0, 400);
  EXPECT_NEAR(SpeedScale32(1600000, 32767), 800000.0, 400);
  for (int s = -32768; s <= 32767; s += 511) EXPECT_GT(SpeedScale32(16384, static_cast<std::int16_t>(s)), 0u) << s;
}

TEST(Bytes, ParseTagInteger) {
  // Blanks are skipped around the sign, reading stops at the first other character, and too large
  // a value clips.
  const std::pair<const char*, int> cases[] = {{"  - 12a", -12}, {"abc", 0}, {"007", 7}, {"", 0}, {"-", 0},
                                               {"99999999999", INT32_MAX}};
  for (auto [text, value] : cases) EXPECT_EQ(ParseTagInteger(U(text), std::strlen(text)), value) << text;
}

TEST(Bytes, SearchAndCompare) {
  const char* text = "abababcab";
  // The attempt at 0 fails on its fifth byte, and the match at 2 overlaps it, so a search must not
  // jump past the failed part.
  EXPECT_EQ(FindBytes(U(text), 9, U("ababc"), 5), U(text) + 2);
  EXPECT_EQ(FindBytes(U(text), 9, U("abd"), 3), nullptr);
  EXPECT_EQ(FindBytes(U(text), 3, U("abab"), 4), nullptr);
  EXPECT_EQ(FindByte(U(text), 9, 'c'), U(text) + 6);
  EXPECT_EQ(FindByte(U(text), 6, 'c'), nullptr);

  EXPECT_EQ(CompareBytes(U("ab"), 2, U("ab"), 2), 0);
  EXPECT_EQ(CompareBytes(U("ab"), 2, U("abc"), 3), -1);
  EXPECT_EQ(CompareBytes(U("\xB0"), 1, U("a"), 1), 1);  // unsigned
  EXPECT_EQ(CompareBytesNoCase(U("AbC"), U("aBc"), 3), 0);
  // These two differ by 0x20, just as a letter's two cases do, so folding by that bit alone would
  // make them equal.
  EXPECT_EQ(CompareBytesNoCase(U("@"), U("`"), 1), -1);  // not letters: compared as they are
}

}  // namespace
}  // namespace karavel::speech
