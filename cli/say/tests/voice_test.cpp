// The demo voice as a listener meets it: WAVs written by karavel-say, measured by our own analysis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "voice_analysis.h"

namespace karavel::say::testing {
namespace {

// Runs karavel-say over the text with extra options and reads its WAV.
std::vector<std::int16_t> Say(const std::string& text, const std::string& options = "") {
  // ctest runs the tests as processes side by side: each test has files of its own.
  const std::string base = ::testing::TempDir() + "/karavel-say-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string text_path = base + ".txt", wav = base + ".wav";
  std::ofstream(text_path, std::ios::binary) << text;
  const std::string command =
      std::string(KARAVEL_SAY) + " " + options + " -o " + wav + " < " + text_path + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadWav(wav);
}

double Seconds(const std::vector<std::int16_t>& s) { return double(s.size()) / kRate; }

bool Clips(const std::vector<std::int16_t>& s) {
  return std::any_of(s.begin(), s.end(), [](std::int16_t v) { return v >= 32767 || v <= -32767; });
}

// The mean F0 of the voiced 10 ms steps within [from, to) of a track.
double MeanF0(const std::vector<double>& track, std::size_t from, std::size_t to) {
  double sum = 0;
  int n = 0;
  for (std::size_t i = from; i < to && i < track.size(); ++i) {
    if (track[i] > 0) sum += track[i], ++n;
  }
  return n > 0 ? sum / n : 0;
}

// The median of the voiced steps within [from, to).
double MedianF0(const std::vector<double>& track, std::size_t from, std::size_t to) {
  std::vector<double> v;
  for (std::size_t i = from; i < to && i < track.size(); ++i) {
    if (track[i] > 0) v.push_back(track[i]);
  }
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The voiced stretch of a track: first and one past the last voiced step.
std::pair<std::size_t, std::size_t> Voiced(const std::vector<double>& track) {
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < track.size(); ++i) {
    if (track[i] <= 0) continue;
    if (last == 0) first = i;
    last = i + 1;
  }
  return {first, last};
}

TEST(Voice, AQuestionSoundsLikeSpeech) {
  const auto s = Say("请问，去火车站怎么走？");
  ASSERT_FALSE(s.empty());
  EXPECT_GE(Seconds(s), 1.5);
  EXPECT_LE(Seconds(s), 4.0);
  EXPECT_FALSE(Clips(s));
  const auto levels = FrameLevels(s);
  // The comma: the longest run of frames below −50 dBFS between the first and last sounding ones.
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] > -40) last = i, first = first == 0 && i > 0 ? i : first;
  }
  std::size_t best = 0, best_at = 0, run = 0;
  for (std::size_t i = first; i <= last; ++i) {
    run = levels[i] < -50 ? run + 1 : 0;
    if (run > best) best = run, best_at = i + 1 - run;
  }
  EXPECT_GE(best * 20, 200u) << "comma pause in ms";
  int outside = 0, loud = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (i >= best_at && i < best_at + best) continue;
    ++outside;
    loud += levels[i] > -40;
  }
  EXPECT_GE(loud, 0.6 * outside);
  EXPECT_NEAR(SyllablePeaks(levels), 9, 1);
}

// 阿 alone is a1 (啊 alone is read as the neutral particle).
TEST(Voice, SustainedAHasTheDesignedPitchAndFormants) {
  const auto s = Say("阿");
  const auto track = F0Track(s);
  const auto [from, to] = Voiced(track);
  ASSERT_GT(to, from + 6);
  EXPECT_NEAR(MeanF0(track, from + 2, to - 2), 187.5, 0.05 * 187.5);
  const std::size_t middle = (from + to) / 2 * 160;
  const auto formants = Formants(s.data() + middle, 512);
  ASSERT_GE(formants.size(), 2u);
  EXPECT_NEAR(formants[0], 800, 0.15 * 800);
  EXPECT_NEAR(formants[1], 1300, 0.15 * 1300);
}

// 妈 麻 马 骂: F0 at the end against the start of the voiced stretch, as the tones are designed
// (1.25 → 1.25, 0.95 → 1.30, 0.85 → 0.80 through 0.70, 1.35 → 0.80).
TEST(Voice, FourTonesHaveTheirShapes) {
  struct Row {
    const char* text;
    double ratio;
    bool dips;
  };
  const Row rows[] = {{"妈", 1.0, false}, {"麻", 1.30 / 0.95, false}, {"马", 0.80 / 0.85, true}, {"骂", 0.80 / 1.35, false}};
  for (const Row& r : rows) {
    const auto track = F0Track(Say(r.text));
    const auto [from, to] = Voiced(track);
    ASSERT_GT(to, from + 8) << r.text;
    const std::size_t third = (to - from) / 3;
    const double start = MedianF0(track, from, from + 4), end = MedianF0(track, to - 4, to);
    const double middle = MedianF0(track, from + third, to - third);
    EXPECT_NEAR(end / start, r.ratio, 0.1 * r.ratio) << r.text << " " << start << " " << end;
    if (r.dips) {
      EXPECT_LT(middle, std::min(start, end)) << r.text;
    }
  }
}

TEST(Voice, SibilantsStartWithNoiseAndVoicingStaysInRange) {
  for (const char* text : {"四", "是"}) {
    const auto s = Say(text);
    const auto levels = FrameLevels(s);
    const auto onset = std::find_if(levels.begin(), levels.end(), [](double l) { return l > -45; }) - levels.begin();
    ASSERT_LT(static_cast<std::size_t>(onset), levels.size()) << text;
    EXPECT_GT(ZeroCrossingRate(s.data() + onset * kFrame, kFrame), 0.3) << text;
    for (double f : F0Track(s)) {
      if (f > 0) {
        EXPECT_TRUE(f >= 80 && f <= 300) << text << " " << f;
      }
    }
  }
}

TEST(Voice, FastestSpeedShortensAndNothingClips) {
  const std::string text = "请问，去火车站怎么走？";
  const double normal = Seconds(Say(text)), fast = Seconds(Say(text, "--speed 32767"));
  EXPECT_GE(fast, 0.4 * normal);
  EXPECT_LE(fast, 0.6 * normal);
  // Every simplified phrase of the demo set, at the default volume.
  const std::string all = DemoPhrases();
  ASSERT_GT(all.size(), 1000u);
  const auto s = Say(all);
  EXPECT_GT(Seconds(s), 60);
  EXPECT_FALSE(Clips(s));
}

}  // namespace
}  // namespace karavel::say::testing
