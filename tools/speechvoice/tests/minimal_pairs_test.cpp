// The demo voice's consonants and nasal codas as a listener tells them apart: karavel-say reads each
// syllable of a minimal pair alone, and our own analysis of its WAV measures the feature that the
// phonetics of Mandarin says separates the members. The thresholds are those of the published
// measurements named in data/speech/voice/README.md, taken at their conservative edge, not
// figures of this voice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "acoustics.h"

namespace karavel::speechvoice::testing {
namespace {

// Runs karavel-say over one text and reads its WAV (each test has files of its own: ctest runs
// tests side by side).
Samples Say(const std::string& text) {
  const std::string base = ::testing::TempDir() + "/speechvoice-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                           std::to_string(std::hash<std::string>{}(text));
  const std::string text_path = base + ".txt", wav = base + ".wav";
  std::ofstream(text_path, std::ios::binary) << text;
  const std::string command = std::string(KARAVEL_SAY) + " -o " + wav + " < " + text_path + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadWav(wav);
}

struct Measured {
  Samples samples;
  Syllable syllable;
};

const Measured& Measure(const std::string& text) {
  static std::map<std::string, Measured> cache;
  const auto it = cache.find(text);
  if (it != cache.end()) return it->second;
  Measured m;
  m.samples = Say(text);
  m.syllable = Analyse(m.samples);
  return cache.emplace(text, std::move(m)).first->second;
}

// Milliseconds from the first sound to the onset of voicing: the aspiration of a stop (its voice
// onset time) or the burst, frication and aspiration of an affricate.
double NoiseMs(const std::string& text) {
  const Syllable& y = Measure(text).syllable;
  EXPECT_GE(y.noise_onset, 0) << text;
  EXPECT_GE(y.voice_onset, y.noise_onset) << text;
  return (y.voice_onset - y.noise_onset) * kHopMs;
}

// The mean spectrum of the middle half of the noise before voicing.
std::vector<double> NoiseSpectrum(const std::string& text) {
  const Measured& m = Measure(text);
  const long from = SampleOf(m.syllable.noise_onset), to = SampleOf(m.syllable.voice_onset);
  return MeanSpectrum(m.samples, from + (to - from) / 4, to - (to - from) / 4);
}

std::string Describe(const std::string& text) {
  const Syllable& y = Measure(text).syllable;
  std::ostringstream out;
  out << text << ": noise from " << y.noise_onset * kHopMs << " ms, voiced " << y.voice_onset * kHopMs << "-"
      << y.voice_end * kHopMs << " ms, murmur " << y.murmur * kHopMs << " ms";
  return out.str();
}

// Stops: Mandarin's unaspirated stops release into voicing within 10-20 ms (up to about 30 ms for
// the velar), the aspirated ones after 70-110 ms.
TEST(MinimalPairs, AspiratedStopsVoiceLateAndUnaspiratedOnesEarly) {
  const std::pair<const char*, const char*> pairs[] = {{"爸", "怕"}, {"大", "他"}, {"高", "考"}};
  for (const auto& [plain, aspirated] : pairs) {
    const double plain_ms = NoiseMs(plain), aspirated_ms = NoiseMs(aspirated);
    EXPECT_LE(plain_ms, 35) << Describe(plain);
    EXPECT_GE(aspirated_ms, 70) << Describe(aspirated);
    EXPECT_LE(aspirated_ms, 130) << Describe(aspirated);
    EXPECT_GE(aspirated_ms - plain_ms, 45) << plain << aspirated;
  }
}

// Affricates: the aspirated ones add 50 ms or more of aspiration to a frication of about the same
// length as the unaspirated ones'.
TEST(MinimalPairs, AspiratedAffricatesHaveTheLongerNoise) {
  const std::pair<const char*, const char*> pairs[] = {{"字", "次"}, {"知", "吃"}, {"鸡", "七"}};
  for (const auto& [plain, aspirated] : pairs) {
    const double plain_ms = NoiseMs(plain), aspirated_ms = NoiseMs(aspirated);
    EXPECT_GE(plain_ms, 20) << Describe(plain);
    EXPECT_LE(plain_ms, 90) << Describe(plain);
    EXPECT_GE(aspirated_ms - plain_ms, 40) << Describe(plain) << "; " << Describe(aspirated);
  }
}

// Sibilants by place: s has its energy mainly above 5 kHz, sh within 2.5-4.5 kHz, x between them
// (about 3.5-6 kHz); so their centroids fall in the order s > x > sh. f is weak and spread out.
TEST(MinimalPairs, SibilantsAreHeardByPlace) {
  const auto s = NoiseSpectrum("三"), sh = NoiseSpectrum("山"), x = NoiseSpectrum("先");
  const double s_centroid = Centroid(s, 500, 8000), sh_centroid = Centroid(sh, 500, 8000);
  const double x_centroid = Centroid(x, 500, 8000);
  EXPECT_GT(BandShare(s, 500, 8000, 5000, 8000), 0.5) << Describe("三");
  EXPECT_GT(BandShare(sh, 500, 8000, 2500, 4500), 0.5) << Describe("山");
  EXPECT_GT(BandShare(x, 500, 8000, 3500, 6000), 0.5) << Describe("先");
  EXPECT_GT(s_centroid, x_centroid + 300) << s_centroid << " " << x_centroid;
  EXPECT_GT(x_centroid, sh_centroid + 300) << x_centroid << " " << sh_centroid;
  // f: some 10 dB or more below the sibilants.
  const Measured& f = Measure("分");
  const Measured& s_syllable = Measure("三");
  const auto noise_level = [](const Measured& m) {
    return LevelDb(m.samples, SampleOf(m.syllable.noise_onset),
                   static_cast<int>(SampleOf(m.syllable.voice_onset) - SampleOf(m.syllable.noise_onset)));
  };
  EXPECT_LT(noise_level(f), noise_level(s_syllable) - 10) << Describe("分") << "; " << Describe("三");
}

// Nasal codas: the vowel before -n ends with F2 raised toward the alveolar locus, the vowel before
// -ng with F2 drawn down toward the velar; and the velar murmur lasts longer.
TEST(MinimalPairs, NasalCodasDifferInF2AndMurmur) {
  const std::pair<const char*, const char*> pairs[] = {{"安", "昂"}, {"因", "英"}, {"分", "风"}};
  for (const auto& [alveolar, velar] : pairs) {
    const auto f2_at_end = [](const char* text) {
      const Measured& m = Measure(text);
      const Syllable& y = m.syllable;
      const long end = SampleOf(y.voice_end - y.murmur);
      return EnvelopePeak(MeanSpectrum(m.samples, end - 480, end), 1000, 2800);
    };
    const double n_f2 = f2_at_end(alveolar), ng_f2 = f2_at_end(velar);
    EXPECT_GT(n_f2 - ng_f2, 200) << Describe(alveolar) << " F2 " << n_f2 << "; " << Describe(velar) << " F2 " << ng_f2;
    const int n_murmur = Measure(alveolar).syllable.murmur, ng_murmur = Measure(velar).syllable.murmur;
    EXPECT_GE(n_murmur, 4) << Describe(alveolar);
    EXPECT_GE(ng_murmur, n_murmur + 4) << Describe(alveolar) << "; " << Describe(velar);
  }
}

}  // namespace
}  // namespace karavel::speechvoice::testing
