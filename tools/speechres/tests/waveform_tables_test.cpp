// The designed waveform tables against the values they must meet.
#include "karavel/speechres/waveform_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace karavel::speechres {
namespace {

const WaveformTables& Tables() {
  static const WaveformTables tables = DesignWaveformTables();
  return tables;
}

TEST(WaveformTables, SharpeningTablesMeetTheirLeadingValues) {
  const auto& t = Tables();
  for (int i = 0; i <= 16; ++i) {
    EXPECT_EQ(t.gap_map[i], 164) << i;
    EXPECT_EQ(t.gap_class[i], 0) << i;
  }
  const int gaps[] = {170, 179, 187, 195};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.gap_map[17 + i], gaps[i]) << i;
  const int classes[] = {3, 6, 10, 13, 16, 19, 21};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.gap_class[17 + i], classes[i]) << i;
  const int weights[] = {16384, 16607, 16829, 17052};
  for (int d = 0; d < 4; ++d) EXPECT_EQ(t.pair_weight[d], weights[d]) << d;
  for (int i = 1; i < kWaveGapSize; ++i) {
    EXPECT_GE(t.gap_map[i], t.gap_map[i - 1]) << i;
    EXPECT_GE(t.gap_class[i], t.gap_class[i - 1]) << i;
    EXPECT_LE(t.gap_class[i], 254) << i;
  }
  for (int d = 1; d < kWaveWeightSize; ++d) {
    EXPECT_GT(t.pair_weight[d], t.pair_weight[d - 1]) << d;
    EXPECT_LT(t.pair_weight[d], 32767) << d;
  }
}

TEST(WaveformTables, BurstWindowRisesToThreeTenthsAndFalls) {
  const auto& w = Tables().burst_window;
  EXPECT_EQ(w.front(), 369);
  EXPECT_EQ(w.back(), 371);
  EXPECT_EQ(*std::max_element(w.begin(), w.end()), 9830);
  EXPECT_EQ(w[71], 9830);
  for (int i = 1; i < 72; ++i) EXPECT_GE(w[i], w[i - 1]) << i;
  for (int i = 72; i < kWaveBurstLength; ++i) EXPECT_LE(w[i], w[i - 1]) << i;
  // Raised cosine: a quarter of the way up it stands half-way between its ends.
  EXPECT_NEAR(w[35], (369 + 9830) / 2, 150);
}

TEST(WaveformTables, NoiseIsFixedZeroMeanAndDiffersPerClass) {
  const auto& t = Tables();
  EXPECT_EQ(t.noise, DesignWaveformTables().noise);
  for (const auto& n : t.noise) {
    double sum = 0, power = 0;
    for (int v : n) sum += v, power += double(v) * v;
    EXPECT_LT(std::abs(sum / kWaveNoiseLength), 50);
    EXPECT_NEAR(std::sqrt(power / kWaveNoiseLength), 8000, 100);
  }
  EXPECT_NE(t.noise[0], t.noise[1]);
}

// Each phase k is the pulse of phase 0 delayed by k/8 sample: the centre of its energy moves on
// by about 1/8 sample per phase, the shape stays, and no pulse carries a DC offset.
TEST(WaveformTables, PulsePhasesDelayByEighthsOfASample) {
  for (const auto& shapes : Tables().pulses) {
    double previous = -1;
    for (const auto& p : shapes) {
      double energy = 0, moment = 0, sum = 0;
      for (int n = 0; n < kWavePulseLength; ++n) {
        energy += double(p[n]) * p[n];
        moment += n * double(p[n]) * p[n];
        sum += p[n];
      }
      const double centre = moment / energy;
      if (previous >= 0) {
        EXPECT_NEAR(centre - previous, 0.125, 0.03);
      }
      previous = centre;
      EXPECT_LT(std::abs(sum), 0.02 * 32767);
      EXPECT_LE(*std::max_element(p.begin(), p.end()), 30000);
      EXPECT_EQ(p[0], 0);  // the whole response lies inside the shape
      EXPECT_EQ(p[kWavePulseLength - 1], 0);
    }
  }
}

TEST(WaveformTables, SourceDefinesEveryTable) {
  const std::string source = WaveformTablesSource(Tables(), "karavel/speech/waveform_tables.h");
  for (const char* name : {"kNoiseTable", "kBurstWindow", "kPulseShapes", "kGapMap", "kGapClass", "kPairWeight"})
    EXPECT_NE(source.find(std::string(name) + "["), std::string::npos) << name;
  EXPECT_NE(source.find("#include \"karavel/speech/waveform_tables.h\""), std::string::npos);
  EXPECT_NE(source.find("kGapMap[kGapTableSize] = {\n    164, 164,"), std::string::npos);
}

}  // namespace
}  // namespace karavel::speechres
