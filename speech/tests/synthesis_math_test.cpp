// The synthesis arithmetic: state durations, precisions, the track solver, periods and gains.
#include "karavel/speech/synthesis_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace karavel::speech {
namespace {

// The shared duration need not be met exactly: rounding down makes the longer phone 5 × 2285 =
// 11425 of 12000, and the floor of 100 leaves the shorter one at 4742 instead of 3000. With a
// phone variance of 0 the state means stand, apart from that floor (50 becomes 100).
TEST(SynthesisMath, StateDurationsShareThePhoneDuration) {
  const struct {
    const char* what;
    std::int32_t mean, variance;
    std::int16_t means[5], variances[5];
    std::uint32_t expected[5];
  } rows[] = {
      // h = 3276 each, g = 22934, ρ = 2857: each state gains 285.
      {"longer phone", 12000, 1000, {2000, 2000, 2000, 2000, 2000}, {100, 100, 100, 100, 100}, {2285, 2285, 2285, 2285, 2285}},
      // ρ = −4857: each state loses 486 (the shift rounds down); short states stop at 1 ms.
      {"shorter phone", 3000, 1000, {2000, 200, 2000, 200, 2000}, {100, 100, 100, 100, 100}, {1514, 100, 1514, 100, 1514}},
      {"no phone variance", 3000, 0, {2000, 50, 2000, 200, 2000}, {100, 100, 100, 100, 100}, {2000, 100, 2000, 200, 2000}},
  };
  for (const auto& r : rows) {
    std::uint32_t d[5];
    DistributeStateDurations(r.mean, r.variance, r.means, r.variances, d);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d[k], r.expected[k]) << r.what << " state " << k;
  }
}

TEST(SynthesisMath, ExpFixedFollowsTheExponential) {
  for (int q : {13, 15}) {
    const double one = std::ldexp(1.0, q);
    for (std::int32_t x : {0, 1000, -1000, 32767, -32768, -100000, 20000}) {
      const double expected = one * std::exp(x / one);
      // The relative part covers large results (q 13, x 32767 gives about 447000, beyond 16 bits);
      // the added 1 covers tiny ones, such as x −100000, where the true value is near 0.
      EXPECT_NEAR(ExpFixed(q, x), expected, expected * 2e-4 + 1) << q << " " << x;
    }
  }
  EXPECT_EQ(ExpFixed(15, 0), 32767);  // 65535 / 65536 of one
  EXPECT_EQ(ExpFixed(13, 0), 8191);
}

TEST(SynthesisMath, PrecisionScale) {
  EXPECT_EQ(PrecisionOf(0), 0);
  EXPECT_EQ(PrecisionOf(1), 0);
  EXPECT_EQ(PrecisionOf(2), 32767);
  EXPECT_EQ(PrecisionOf(3), 31357);
  EXPECT_EQ(PrecisionOf(19), 15506);
  // The decay starts at index 2, since 0 and 1 both mean no precision. From k = 237 the
  // exponential is below 1 and the floor of 1 takes over.
  for (int k = 0; k < 256; ++k) {
    EXPECT_NEAR(PrecisionOf(k + 2), std::max(1.0, 32767 * std::exp(-0.044 * k)), 4) << k;
    // At k = 0 the index before is 1, whose precision 0 would fail the comparison.
    if (k > 0) {
      EXPECT_LE(PrecisionOf(k + 2), PrecisionOf(k + 1));
    }
  }
  EXPECT_EQ(PrecisionOf(257), 1);
}

TEST(SynthesisMath, PeriodsAndGains) {
  // The last argument scales the pitch, with 128 leaving it as it is. The first is a log offset in
  // 1/32768: 7312 / 32768 = 0.223, and e^0.223 = 1.25.
  EXPECT_NEAR(PitchPeriod(0, 150, 128), 5461, 1);          // 4096 · 200 / 150
  EXPECT_NEAR(PitchPeriod(0, 200, 128), 4096, 1);
  EXPECT_NEAR(PitchPeriod(0, 150, 256), 2731, 1);          // twice the pitch
  EXPECT_NEAR(PitchPeriod(7312, 150, 128), 4369, 2);       // ×1.25: 187.5 Hz
  EXPECT_EQ(PitchPeriod(0, 0, 128), kUnvoicedPeriod);      // no reference
  EXPECT_EQ(GainOf(0), 200);
  EXPECT_NEAR(GainOf(8192), 544, 1);                       // 200 · e
  EXPECT_NEAR(GainOf(-8192), 74, 1);
}

std::vector<std::int16_t> Solve(const std::vector<TrackRecord>& records) {
  std::vector<std::int16_t> out(records.size());
  SolveParameterTrack(records.data(), records.size(), out.data());
  return out;
}

TEST(SynthesisMath, TheSolverKeepsConstantMeansAndSmoothsSteps) {
  // A constant track has no slope or curvature, so the zero dynamic means agree with the static
  // ones and nothing pulls the values away.
  std::vector<TrackRecord> flat(40, TrackRecord{-7312, 0, 0, 20000, 30000, 30000});
  for (std::int16_t v : Solve(flat)) EXPECT_NEAR(v, -7312, 1);

  // Dynamic precisions far below the static one let the step bend locally while both ends stay
  // near their means.
  std::vector<TrackRecord> step(40, TrackRecord{0, 0, 0, 30000, 2000, 2000});
  for (std::size_t t = 20; t < step.size(); ++t) step[t].mean = 8000;
  const auto x = Solve(step);
  EXPECT_NEAR(x.front(), 0, 100);
  EXPECT_NEAR(x.back(), 8000, 100);
  for (std::size_t t = 1; t < x.size(); ++t) EXPECT_GE(x[t], x[t - 1] - 1) << t;  // monotone to a unit
  EXPECT_GT(x[20] - x[19], 0);
  // Unsmoothed, the whole 8000 would fall between frames 19 and 20; less than half may.
  EXPECT_LT(x[20] - x[19], 4000) << "the step is spread over its neighbours";

  // Means alone (no dynamic precision) come back as they stand; saturation at the limits.
  std::vector<TrackRecord> raw = {{100, 0, 0, 25600, 0, 0}, {32767, 0, 0, 25600, 0, 0}, {-32768, 0, 0, 0, 0, 0}};
  // The last record has no precision of any kind, yet its mean must still come back.
  EXPECT_EQ(Solve(raw), (std::vector<std::int16_t>{100, 32767, -32768}));
}

}  // namespace
}  // namespace karavel::speech
