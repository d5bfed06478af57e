// The demo voice over the demo phrases, syllable by syllable: the engine reads each phrase, every
// utterance it hands to the synthesis is rendered again here with its state durations known, so
// that each final can be found in the audio and its F0 measured by our own analysis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "karavel/speech/arena.h"
#include "karavel/speech/back_end.h"
#include "karavel/speech/chinese_processor.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/sample_collector.h"
#include "karavel/speech/synthesis.h"
#include "speech_file.h"
#include "voice_analysis.h"

namespace karavel::say::testing {
namespace {

using namespace speech;

constexpr double kSamplesPerUnit = 0.16;  // durations are in 10 µs units

// A Mandarin syllable of a rendered utterance: its tone digit and where its final's states lie.
struct Syllable {
  std::string reading;             // "ma3"
  int tone = 0;                    // 1-5
  std::array<double, 5> centres{};  // sample positions of the final's state centres
};

struct Reading {
  std::vector<std::int16_t> samples;
  double state_samples = 0;        // the rendered states' durations, summed
  std::vector<Syllable> syllables;
};

std::vector<Reading>* g_readings = nullptr;

// The final of syllable s: its last phone that is not a pause.
std::size_t FinalOf(const UtteranceAccessor& a, std::size_t s) {
  std::size_t end = a.SyllableEnd(s);
  while (end > a.utt->syllables[s].first_phone + 1u && a.PhoneAt(static_cast<std::ptrdiff_t>(end - 1)) >= kPausePhone) {
    --end;
  }
  return end - 1;
}

// Replaces the synthesis of the engine: times the utterance's states, then renders it into our
// own sink with the engine's voice and controls.
void RenderAgain(void*, const BackEndContext& live, const UtteranceAccessor& given) {
  auto sentence = std::make_unique<ChineseSentence>(*given.utt);
  UtteranceAccessor a{sentence.get()};
  const std::size_t before = a.FirstPhone(), last = a.LastPhone();
  if (last <= before + 1) return;
  VoiceControls controls = *live.controls;
  SampleCollector audio;
  BackEndContext back = live;
  back.audio = &audio;
  back.gate = nullptr;
  back.controls = &controls;
  back.event_slot = nullptr;

  Reading r;
  auto timing = std::make_unique<SynthesisWork>();
  if (SelectVoiceData(&back, &timing->voice, a.SyllableKind(1)) != 0) return;
  // states[p][k]: the centre of phone p's state k. The run begins with the last state of the phone
  // before.
  std::vector<std::array<double, 5>> states(last + 2);
  StateItem items[kSynthStates];
  PhoneStates(&back, &a, timing.get(), before, controls.duration_factor, a.IsSingleSyllable(), items);
  double t = items[4].duration * kSamplesPerUnit;
  for (std::size_t p = before + 1; p <= last; ++p) {
    PhoneStates(&back, &a, timing.get(), p, controls.duration_factor, a.IsSingleSyllable(), items);
    for (int k = 0; k < kSynthStates; ++k) {
      states[p][k] = t + items[k].duration * kSamplesPerUnit / 2;
      t += items[k].duration * kSamplesPerUnit;
    }
  }
  r.state_samples = t;
  // Entries 0-1 and the last two frame the utterance.
  for (std::size_t s = 2; s + 2 < a.utt->syllable_count && s < kMaxSyllables; ++s) {
    if (a.SyllableKind(s) != kChineseSyllable) continue;
    const std::size_t final = FinalOf(a, s);
    if (final <= before || final > last) continue;
    char name[16];
    const std::size_t n = a.TranscribeSyllables(s, 1, name, sizeof name);
    if (n < 2) continue;
    const int digit = name[n - 1] - '0';  // 6-9 are variants of tones 1-4
    r.syllables.push_back({std::string(name, n), digit > 5 ? digit - 5 : digit, states[final]});
  }

  std::vector<std::uint64_t> area(8000);
  TtsContext* ctx = nullptr;
  if (!ArenaInit(&ctx, area.data(), area.size() * sizeof area[0])) return;
  auto work = std::make_unique<SynthesisWork>();
  SynthesizeUtteranceIn(ctx, &back, work.get(), &a);
  r.samples = std::move(audio.samples);
  if (g_readings) g_readings->push_back(std::move(r));
}

std::uint16_t DropAudio(void*, std::uint16_t, const void*, std::uint32_t) { return 0; }

// Reads UTF-8 text through the engine over the demo speech data file; each utterance is rendered
// again by RenderAgain.
std::vector<Reading> ReadThroughTheEngine(const std::string& text) {
  SpeechFile file(KARAVEL_SPEECH_RESOURCE);
  EXPECT_FALSE(file.empty());
  const ResourceDescriptor d = file.Descriptor();
  std::vector<std::uint64_t> work(kHostWorkAreaSize / sizeof(std::uint64_t));
  TtsInstance* tts = nullptr;
  std::vector<Reading> readings;
  if (TtsCreate(&tts, work.data(), kHostWorkAreaSize, nullptr, &d, 1, DefaultEngineModules()) != kTtsOk) {
    ADD_FAILURE() << "the engine does not start";
    return readings;
  }
  g_readings = &readings;
  SetUtteranceRecorder(RenderAgain, nullptr);
  EXPECT_EQ(TtsSetParam(tts, kIdAudioCallback, CallbackValue(&DropAudio)), kTtsOk);
  EXPECT_EQ(TtsSetParam(tts, kIdInputCodePage, 65001), kTtsOk);
  EXPECT_EQ(TtsSetParam(tts, kIdTextAddress, reinterpret_cast<ParamValue>(text.data())), kTtsOk);
  EXPECT_EQ(TtsSetParam(tts, kIdTextLength, static_cast<ParamValue>(text.size())), kTtsOk);
  EXPECT_EQ(TtsRun(tts), kTtsOk);
  SetUtteranceRecorder(nullptr, nullptr);
  g_readings = nullptr;
  TtsDestroy(tts);
  return readings;
}

const std::vector<Reading>& DemoReadings() {
  static const std::vector<Reading> readings = ReadThroughTheEngine(DemoPhrases());
  return readings;
}

// The designed F0 of each tone at the final's first, middle and last state, against the 150 Hz
// reference: level, rising, dipping, falling, neutral.
constexpr double kToneShapes[5][3] = {
    {1.25, 1.25, 1.25}, {0.95, 1.125, 1.30}, {0.85, 0.70, 0.80}, {1.35, 1.075, 0.80}, {0.95, 0.95, 0.95}};

// The tone (1-5) whose designed shape lies nearest the measured F0s (log distance); 0 when a
// point has no F0.
int NearestTone(const double f0[3]) {
  int best = 0;
  double best_distance = 1e9;
  for (int tone = 1; tone <= 5; ++tone) {
    double distance = 0;
    for (int k = 0; k < 3; ++k) {
      if (f0[k] <= 0) return 0;
      const double d = std::log(f0[k] / (150 * kToneShapes[tone - 1][k]));
      distance += d * d;
    }
    if (distance < best_distance) best_distance = distance, best = tone;
  }
  return best;
}

// F0 of a 30 ms window centred at a sample position.
double F0At(const std::vector<std::int16_t>& s, double centre) {
  const auto from = static_cast<std::ptrdiff_t>(centre) - 240;
  if (from < 0 || from + 480 > static_cast<std::ptrdiff_t>(s.size())) return 0;
  return F0Of(s.data() + from, 480);
}

TEST(VoiceTiming, MostSyllablesOfTheDemoPhrasesShowTheirTone) {
  const auto& readings = DemoReadings();
  ASSERT_GT(readings.size(), 100u);
  // Each batch of frames ends at its last pulse, so the audio runs a little ahead of the states:
  // their times are scaled to the utterance's length.
  int syllables = 0, matching = 0;
  int heard_as[6][6] = {};  // designed tone, heard tone (0: no F0 somewhere)
  for (const Reading& r : readings) {
    const double scale = double(r.samples.size()) / r.state_samples;
    for (const Syllable& y : r.syllables) {
      double f0[3];
      for (int k = 0; k < 3; ++k) f0[k] = F0At(r.samples, y.centres[2 * k] * scale);
      const int heard = NearestTone(f0);
      ++syllables;
      ++heard_as[y.tone][heard];
      matching += heard == y.tone;
    }
  }
  std::string table;
  for (int i = 1; i <= 5; ++i) {
    for (int j = 0; j <= 5; ++j) table += std::to_string(heard_as[i][j]) + " ";
    table += "\n";
  }
  ASSERT_GT(syllables, 900);
  EXPECT_GE(matching, 0.96 * syllables) << matching << " of " << syllables << "\n" << table;
}

// A sentence lasts as long as its states, within 10 %.
TEST(VoiceTiming, EachUtteranceLastsAsLongAsItsStates) {
  const auto& readings = DemoReadings();
  ASSERT_GT(readings.size(), 100u);
  for (const Reading& r : readings) {
    EXPECT_NEAR(double(r.samples.size()), r.state_samples, 0.1 * r.state_samples)
        << (r.syllables.empty() ? std::string() : r.syllables.front().reading);
  }
}

}  // namespace
}  // namespace karavel::say::testing
