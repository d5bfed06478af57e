// The demo voice's targets: LSPs in order with room between them, filters that peak at the
// formants asked for, gains that bring vowels near their intended peak, and descriptions that match
// the committed ones.
#include "karavel/speechvoice/demo_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "karavel/speech/waveform.h"

namespace karavel::speechvoice {
namespace {

double Response(const std::int32_t* lpc, double f) {
  const double w = 2 * std::numbers::pi * f / 16000;
  double re = 1, im = 0;
  for (int j = 0; j < speech::kLpcOrder; ++j) {
    re -= lpc[j] / 32768.0 * std::cos(w * (j + 1));
    im += lpc[j] / 32768.0 * std::sin(w * (j + 1));
  }
  return 1 / std::hypot(re, im);
}

TEST(DemoVoice, FormantLspsRiseWithTheMinimumGap) {
  const std::vector<Formant> a = {{800, 110}, {1300, 130}, {2600, 180}};
  const auto lsp = FormantLsps(a);
  ASSERT_EQ(lsp.size(), 24u);
  for (std::size_t i = 1; i < lsp.size(); ++i) EXPECT_GE(lsp[i] - lsp[i - 1], 164) << i;
  // A pair of LSPs brackets each formant: 800 Hz is 3277 in LSP units.
  const auto below = std::lower_bound(lsp.begin(), lsp.end(), 3277);
  ASSERT_NE(below, lsp.begin());
  EXPECT_LT(*below - *(below - 1), 800);
  // Resonances too sharp to leave the gap are refused.
  EXPECT_TRUE(FormantLsps({{800, 5}, {1300, 5}, {2600, 5}}).empty());
}

// The vowel targets of the design, through the engine's filter: a peak within 10 % of each formant
// (u's low pair included: its bandwidths are widened until they hold).
TEST(DemoVoice, VowelTargetsPeakAtTheirFormants) {
  const std::vector<std::vector<Formant>> vowels = {
      {{800, 110}, {1300, 130}, {2600, 180}}, {{300, 90}, {2300, 120}, {3000, 180}},
      {{350, 180}, {700, 200}, {2500, 200}},  {{500, 100}, {1100, 120}, {2600, 180}},
      {{300, 90}, {1900, 120}, {2400, 180}},
  };
  for (const auto& formants : vowels) {
    const Lsps lsps = CheckedTargetLsps(formants);
    std::int32_t lpc[speech::kLpcOrder];
    speech::LspToLpc(lsps.data(), lpc);
    for (const Formant& f : formants) {
      bool peak = false;  // a local maximum within 10 %
      for (double g = 0.9 * f.frequency; g <= 1.1 * f.frequency; g += 1)
        peak = peak || (Response(lpc, g) > Response(lpc, g - 1) && Response(lpc, g) >= Response(lpc, g + 1));
      EXPECT_TRUE(peak) << formants[0].frequency << " " << f.frequency;
    }
  }
}

TEST(DemoVoice, CalibratedGainMeetsThePeak) {
  const Lsps lsps = CheckedTargetLsps({{800, 110}, {1300, 130}, {2600, 180}});
  const std::int16_t g = CalibratedLogGain(lsps, true, 4369, 8000);
  const std::int16_t louder = CalibratedLogGain(lsps, true, 4369, 16000);
  EXPECT_NEAR(louder - g, 8192 * std::log(2.0), 60);  // twice the peak: log gain up by ln 2
  EXPECT_GT(CalibratedLogGain(lsps, false, 2457, 8000), -32768);
}

std::string Committed(const char* name) {
  std::ifstream in(std::string(KARAVEL_VOICE_FOLDER) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoVoice, CommittedDescriptionsAreTheGeneratorsOutput) {
  EXPECT_EQ(Committed("mandarin.voice"), DemoVoiceDescription(1)) << "run speechvoice data/speech/voice";
  EXPECT_EQ(Committed("english.voice"), DemoVoiceDescription(2)) << "run speechvoice data/speech/voice";
}

}  // namespace
}  // namespace karavel::speechvoice
