// The synthesis driver over small voices: state durations, frames and voicing, parameter tracks,
// runs and utterances, and the text events.
#include "karavel/speech/synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "karavel/speech/chinese_processor.h"
#include "karavel/speech/fixed_point.h"
#include "karavel/speech/output.h"
#include "demo_resource.h"
#include "recording_processor.h"
#include "test_resource.h"
#include "utterance_builder.h"
#include "voice_builder.h"

namespace karavel::speech {
namespace {

using testing::Bytes;

constexpr Guid kSpeaker = MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6");
constexpr PhoneId kM = 19, kA = 22, kH = 18, kAo = 32, kN = 20, kI = 23;

// Records of a voice whose numbers the tests work out by hand. Phone a: phone duration 3000 and
// alternating state means; every other phone 12000 and five states of 2000 (variances 100 of
// 1000). Log F0 and log gain 0 (150 Hz, gain 200); LSPs evenly spread.
std::string DriverVoiceText(std::uint16_t language, const std::string& voicing = "32767") {
  std::string lsps;
  for (int i = 1; i <= kLpcOrder; ++i) lsps += " " + std::to_string(1300 * i);
  return "language " + std::to_string(language) +
         "\nf0 150\nprecision 0 0 0\n"
         "duration long 12000 1000\nduration short 3000 1000\n"
         "states even 2000 100 2000 100 2000 100 2000 100 2000 100\n"
         "states alternating 2000 100 200 100 2000 100 200 100 2000 100\n"
         "pitch voiced " + voicing + " 0\n"
         "spectrum flat 0" + lsps + "\n"
         "tree phone-duration\n  phone = a: short\n  else: long\n"
         "tree state-duration\n  phone = a: alternating\n  else: even\n"
         "tree pitch *\n  else: voiced\n"
         "tree spectrum *\n  else: flat\n";
}

testing::VoiceModels DriverVoice(const std::string& voicing = "32767",
                                 std::vector<std::uint16_t> languages = {kMandarinLanguage, kEnglishLanguage}) {
  std::vector<speechres::VoiceBlock> blocks;
  for (std::uint16_t l : languages) blocks.push_back(speechres::ReadVoiceDescription(DriverVoiceText(l, voicing)));
  return {speechres::WriteDurationModel(blocks), speechres::WritePitchModel(blocks), speechres::WriteSpectrumModel(blocks)};
}

class CountingAudio final : public AudioSink {
 public:
  std::uint16_t SetAudioFormat(std::uint16_t format) override {
    formats.push_back(format);
    log += "F";
    return 0;
  }
  std::uint16_t MarkAudioEnd() override { return 0; }
  std::uint16_t WriteAudio(const void* data, std::uint32_t bytes) override {
    const auto* s = static_cast<const std::int16_t*>(data);
    samples.insert(samples.end(), s, s + bytes / 2);
    blocks.push_back(bytes / 2);
    log += "A";
    return 0;
  }
  std::uint16_t WriteSilence(std::uint32_t) override { return 0; }
  std::vector<std::uint16_t> formats;
  std::vector<std::int16_t> samples;
  std::vector<std::uint32_t> blocks;
  std::string log;  // "F" per format, "A" per block
};

struct Event {
  ParamValue kind;
  std::string text, transcription;
};

class RecordingEvents final : public EventSink {
 public:
  std::uint16_t ReportEvent(ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e) override {
    Event ev{a, {}, {}};
    if (b) ev.text.assign(reinterpret_cast<const char*>(b), static_cast<std::size_t>(c));
    if (d) ev.transcription.assign(reinterpret_cast<const char*>(d), static_cast<std::size_t>(e));
    events.push_back(ev);
    return 0;
  }
  std::uint16_t ReportClauseEnd(int flag) override {
    events.push_back({flag ? kEventClauseEnd : 0xC0, {}, {}});
    return 0;
  }
  std::uint16_t ReportEventFFFF() override {
    events.push_back({kEventFFFF, {}, {}});
    return 0;
  }
  std::uint16_t ReportEventFFFD() override {
    events.push_back({kEventFFFD, {}, {}});
    return 0;
  }
  std::vector<Event> events;
};

using testing::Syl;

std::unique_ptr<ChineseSentence> Utterance(const std::vector<Syl>& syllables, std::uint8_t style = 2) {
  auto u = testing::MakeUtterance(syllables);
  u->work.status_copy = style;
  return u;
}

class DriverFixture {
 public:
  explicit DriverFixture(const testing::VoiceModels& models = DriverVoice(), int expected_row = 0)
      : resource_(testing::VoiceImage(models, kSpeaker)) {
    EXPECT_TRUE(ArenaInit(&ctx, area_.data(), area_.size));
    InitResourceCache(&cache_, resource_.Descriptor());
    resources = OpenResourceSet(ctx, &cache_, 1);
    controls.state = 1;
    OpenBackEnd(ctx, &back_end, resources, kSpeaker, &audio, &controls, &event_slot, &display_form);
    work = std::make_unique<SynthesisWork>();
    EXPECT_EQ(SelectVoiceData(&back_end, &work->voice, kMandarinLanguage), expected_row);
    work->voice_kind = kMandarinLanguage;
  }
  ~DriverFixture() {
    CloseBackEnd(ctx, &back_end);
    CloseResourceSet(ctx, resources);
  }

  TtsContext* ctx = nullptr;
  ResourceSet* resources = nullptr;
  BackEndContext back_end;
  VoiceControls controls;
  CountingAudio audio;
  RecordingEvents events;
  EventSink* event_slot = nullptr;
  std::uint8_t display_form = 0;
  std::unique_ptr<SynthesisWork> work;

 private:
  testing::WorkArea area_{64000};
  testing::TestResource resource_;
  ResourceCache cache_;
};

TEST(SynthesisDriver, StateDurationsFromTheVoice) {
  // Hand-worked: h = (100 << 15) / 1000 = 3276, g = 6554 + 5h = 22934.
  //   M 12000, Σm 10000: ρ = (2000 << 15) / g = 2857; 2000 + (2857 · 3276 >> 15) = 2285.
  //   M 3000, Σm 6400: ρ = −4857; 2000 − 486 = 1514, 200 − 486 → 100.
  struct Row {
    PhoneId phone;
    std::uint32_t factor;
    bool single;
    std::uint32_t expected[5];
  };
  const Row rows[] = {
      {kM, 1024, false, {2285, 2285, 2285, 2285, 2285}},
      {kA, 1024, false, {1514, 100, 1514, 100, 1514}},
      {kM, 513, false, {1144, 1144, 1144, 1144, 1144}},   // the fastest speed halves them
      {kA, 512, false, {757, 50, 757, 50, 757}},
      {kM, 1024, true, {3427, 3427, 3427, 3427, 3427}},  // a single syllable takes half as long again
  };
  DriverFixture f;
  for (const Row& r : rows) {
    auto u = Utterance({{{r.phone}, 5}});
    UtteranceAccessor acc{u.get()};
    StateItem items[5];
    PhoneStates(&f.back_end, &acc, f.work.get(), 2, r.factor, r.single, items);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(items[k].duration, r.expected[k]) << int{r.phone} << " factor " << r.factor << " state " << k;
      EXPECT_EQ(items[k].state, k);
      EXPECT_EQ(items[k].phone, 2);
      EXPECT_FALSE(items[k].silent);
      EXPECT_EQ(items[k].voicing, 32767);
    }
  }
}

void QueueStates(SynthesisWork* w, std::vector<std::uint32_t> durations, std::vector<std::uint16_t> voicing) {
  ResetFrameQueue(w);
  for (std::size_t k = 0; k < durations.size(); ++k) {
    w->items[k].duration = durations[k];
    w->items[k].voicing = voicing[k];
  }
}

std::vector<int> FramesPerItem(const SynthesisWork& w) {
  std::vector<int> count(kStateItems, 0);
  for (std::size_t j = 0; j < w.frame_count; ++j) ++count[w.frames[j].item];
  return count;
}

TEST(SynthesisDriver, FramesFallOnTheFrameCentresOfTheirStates) {
  DriverFixture f;
  SynthesisWork& w = *f.work;
  QueueStates(&w, {2285, 2285, 2285, 2285, 2285}, {32767, 32767, 32767, 32767, 32767});
  GenerateFrames(f.ctx, &f.back_end, nullptr, &w, 0, 0, 5);
  // Centres 250 + 500k: [0, 2285) holds 250 .. 2250, [2285, 4570) 2750 .. 4250, and so on.
  EXPECT_EQ(FramesPerItem(w), (std::vector<int>{5, 4, 5, 4, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w.frame_count, 23);
  EXPECT_EQ(w.next_frame_time, 250 + 23 * 500);
  EXPECT_EQ(w.state_end, 5 * 2285);
  EXPECT_EQ(w.voiced, 1);
  EXPECT_EQ(w.previous_weight, 32767);
}

TEST(SynthesisDriver, AVoicingChangeSplitsTheQueueOnlyAfterMoreThanFiveFrames) {
  struct Row {
    std::uint32_t voiced_duration;
    int voiced_frames;
    int queued_after;  // frames queued once the unvoiced state is laid out
    bool rendered;
  };
  // The unvoiced state of 2285 units gets 4 frames either way.
  const Row rows[] = {{2285, 5, 9, false}, {2751, 6, 4, true}};
  for (const Row& r : rows) {
    DriverFixture f;
    SynthesisWork& w = *f.work;
    auto u = Utterance({{{kM}, 5}});
    UtteranceAccessor acc{u.get()};
    PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);  // records for the frames
    QueueStates(&w, {r.voiced_duration, 2285}, {32767, 0});
    GenerateFrames(f.ctx, &f.back_end, nullptr, &w, 0, 0, 1);
    EXPECT_EQ(w.frame_count, r.voiced_frames);
    GenerateFrames(f.ctx, &f.back_end, nullptr, &w, 0, 1, 1);
    EXPECT_EQ(w.frame_count, r.queued_after) << r.voiced_duration;
    EXPECT_EQ(w.voiced, 0) << "the queue takes the new voicing";
    EXPECT_EQ(w.spectrum_history, r.rendered ? 1 : 0) << r.voiced_duration;
    EXPECT_EQ(w.f0_history, r.rendered ? 1 : 0) << r.voiced_duration;
  }
}

TEST(SynthesisDriver, AFullQueueKeepsALookaheadOfThreeFrames) {
  struct Row {
    std::uint16_t queued;
    std::uint16_t rendered;  // min(n, max(6, n/2 + n/4)) − 3
  };
  const Row rows[] = {{64, 45}, {7, 3}, {6, 3}, {12, 6}};
  for (const Row& r : rows) {
    DriverFixture f;
    SynthesisWork& w = *f.work;
    auto u = Utterance({{{kM}, 5}});
    UtteranceAccessor acc{u.get()};
    PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);
    ResetFrameQueue(&w);
    w.frame_count = r.queued;
    for (std::size_t j = 0; j < r.queued; ++j) w.frames[j].item = static_cast<std::uint8_t>(j * 5 / r.queued);
    w.voiced = 1;
    w.next_frame_time = 250 + 500 * r.queued;
    w.state_end = 500 * r.queued;
    const std::uint8_t kept_first = w.frames[r.rendered].item;
    GenerateParameters(f.ctx, &f.back_end, &w, 0, 1);
    EXPECT_EQ(w.frame_count, r.queued - r.rendered) << r.queued;
    EXPECT_EQ(w.frames[0].item, kept_first);
    EXPECT_EQ(w.next_frame_time, 250 + 500 * (r.queued - r.rendered));
    EXPECT_EQ(w.state_end, 500 * (r.queued - r.rendered));
  }
}

TEST(SynthesisDriver, ParametersOfConstantRecords) {
  struct Row {
    const char* voicing;
    bool vibrato;
  };
  const Row rows[] = {{"32767", false}, {"32767", true}, {"0", false}, {"0", true}};
  for (const Row& r : rows) {
    DriverFixture f(DriverVoice(r.voicing));
    SynthesisWork& w = *f.work;
    f.controls.vibrato_on = r.vibrato ? 1 : 0;
    f.controls.vibrato_depth = 0;
    f.controls.vibrato_step = 1000;
    f.controls.vibrato_phase = 65000;
    auto u = Utterance({{{kM}, 5}});
    UtteranceAccessor acc{u.get()};
    ResetFrameQueue(&w);
    PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);
    GenerateFrames(f.ctx, &f.back_end, &acc, &w, 0, 0, 5);
    ASSERT_EQ(w.frame_count, 23);
    const bool voiced = w.voiced != 0;
    EXPECT_EQ(voiced, r.voicing[0] != '0');
    GenerateParameters(f.ctx, &f.back_end, &w, 0, voiced ? 0 : 1);  // the voicing ends: all 23 leave
    EXPECT_EQ(w.frame_count, 0);
    for (std::size_t j = 0; j < 23; ++j) {
      // 150 Hz: 4096 · 200 / 150 = 5461 (a period is in 1/4096 of a 5 ms frame); 0.6 frame unvoiced.
      if (voiced) {
        EXPECT_NEAR(w.batch.period[j], 5461, 1) << r.voicing << " frame " << j;
      } else {
        EXPECT_EQ(w.batch.period[j], 2457) << j;
      }
      EXPECT_NEAR(w.batch.gain[j], 200, 1) << j;  // 200 · e^0
      for (int k = 0; k < kLpcOrder; ++k) EXPECT_NEAR(w.lsp_tracks[k][j + 1], 1300 * (k + 1), 1) << j << " " << k;
    }
    for (int k = 0; k < kLpcOrder; ++k) EXPECT_EQ(w.lsp_tracks[k][0], w.lsp_tracks[k][1]) << "no history yet";
    EXPECT_EQ(f.controls.vibrato_phase, static_cast<std::uint16_t>(65000 + (r.vibrato ? 23 : 0) * 1000))
        << "the phase advances through voiced and unvoiced frames alike";
    EXPECT_EQ(w.f0_history, voiced ? 1 : 0);
    EXPECT_EQ(w.spectrum_history, 1);
  }
}

// The maximum-likelihood track of frames with static, delta and delta-delta means and
// precisions, solved in floating point: the equations as the track solver sets them up, without
// its fixed-point scaling.
struct TrackFrame {
  double mean, delta, accel, ps, pd, pa;
};

std::vector<double> SolveInDoubles(const std::vector<TrackFrame>& frames) {
  const std::size_t n = frames.size();
  std::vector<std::vector<double>> r(n, std::vector<double>(n + 1, 0.0));  // R with r beside it
  for (std::size_t t = 0; t < n; ++t) {
    const double ps = frames[t].ps == 0 ? 1 : frames[t].ps;
    r[t][t] += ps;
    r[t][n] += ps * frames[t].mean;
  }
  for (std::size_t t = 1; t + 1 < n; ++t) {
    const TrackFrame& f = frames[t];
    r[t - 1][t - 1] += 2 * f.pd + 4 * f.pa;
    r[t + 1][t + 1] += 2 * f.pd + 4 * f.pa;
    r[t][t] += 16 * f.pa;
    r[t - 1][t] -= 8 * f.pa, r[t][t - 1] -= 8 * f.pa;
    r[t][t + 1] -= 8 * f.pa, r[t + 1][t] -= 8 * f.pa;
    r[t - 1][t + 1] += 4 * f.pa - 2 * f.pd, r[t + 1][t - 1] += 4 * f.pa - 2 * f.pd;
    r[t - 1][n] += f.pa * f.accel - f.pd * f.delta;
    r[t + 1][n] += f.pa * f.accel + f.pd * f.delta;
    r[t][n] -= 2 * f.pa * f.accel;
  }
  for (std::size_t i = 0; i < n; ++i) {  // Gauss-Jordan; R is positive definite
    for (std::size_t k = 0; k < n; ++k) {
      if (k == i) continue;
      const double factor = r[k][i] / r[i][i];
      for (std::size_t c = i; c <= n; ++c) r[k][c] -= factor * r[i][c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = r[i][n] / r[i][i];
  return x;
}

// A sentence long enough to fill the queue is made in several batches, each pitch track solved
// on its own. The next batch starts from one frame of history, the last pitch the batch before
// rendered, so the voice glides on across the border instead of jumping to the next state's
// pitch.
TEST(SynthesisDriver, PitchJoinsAcrossABatchBorderThroughItsHistory) {
  constexpr std::size_t kQueued = kFrameQueue;  // 64 frames: 48 solved, 45 rendered, 19 left
  constexpr std::size_t kSolved = 48, kRendered = 45;
  constexpr std::size_t kStep = 46;  // the pitch rises from the state of frame 46 on
  constexpr double kLow = -2000, kHigh = 2000;  // log F0 below and above 150 Hz
  DriverFixture f;
  SynthesisWork& w = *f.work;
  auto u = Utterance({{{kM}, 5}});
  UtteranceAccessor acc{u.get()};
  PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);
  for (int k = 0; k < 2; ++k) {
    w.items[k].f0 = StreamValue{};
    w.items[k].f0.mean = static_cast<std::int16_t>(k ? kHigh : kLow);
  }
  ResetFrameQueue(&w);
  w.frame_count = kQueued;
  for (std::size_t j = 0; j < kQueued; ++j) w.frames[j].item = j < kStep ? 0 : 1;
  w.voiced = 1;
  w.next_frame_time = 250 + 500 * kQueued;
  w.state_end = 500 * kQueued;
  std::vector<std::uint16_t> periods;
  GenerateParameters(f.ctx, &f.back_end, &w, 0, 1);  // the queue is full: a batch leaves
  ASSERT_EQ(w.frame_count, kQueued - kRendered);
  periods.assign(w.batch.period, w.batch.period + kRendered);
  GenerateParameters(f.ctx, &f.back_end, &w, 0, 0);  // the voicing ends: the rest leaves
  ASSERT_EQ(w.frame_count, 0);
  periods.insert(periods.end(), w.batch.period, w.batch.period + (kQueued - kRendered));

  // Every precision index is 0: each precision is the strongest, 32767. The history frame has
  // static precision 32767 and no dynamic ones.
  auto frame = [&](std::size_t j) {
    return TrackFrame{j < kStep ? kLow : kHigh, 0, 0, 32767, 32767, 32767};
  };
  std::vector<TrackFrame> first, second;
  for (std::size_t j = 0; j < kSolved; ++j) first.push_back(frame(j));
  const double history = SolveInDoubles(first)[kRendered - 1];
  second.push_back({history, 0, 0, 32767, 0, 0});
  for (std::size_t j = kRendered; j < kQueued; ++j) second.push_back(frame(j));
  const std::vector<double> secondTrack = SolveInDoubles(second);
  std::vector<double> expected = SolveInDoubles(first);
  expected.resize(kRendered);
  expected.insert(expected.end(), secondTrack.begin() + 1, secondTrack.end());
  for (std::size_t j = 0; j < kQueued; ++j) {
    // 150 Hz at log F0 0: a period of 4096 · 200 / 150 in 1/4096 of a frame.
    const double period = 4096.0 * 200 / 150 * std::exp(-expected[j] / 32768);
    EXPECT_NEAR(periods[j], period, 3) << "frame " << j;
  }
}

// A third batch starts from the last pitch the second rendered, which itself began with a frame of
// history: the pitch glides on from the second batch's own last rendered frame, not the frame
// before it.
TEST(SynthesisDriver, PitchJoinsAcrossEveryBatchBorder) {
  constexpr std::size_t kQueued = kFrameQueue;  // 64 frames: 48 solved, 45 rendered, 19 left
  constexpr std::size_t kSolved = 48, kRendered = 45;
  constexpr std::size_t kTotal = kQueued + kRendered;  // the queue filled again once
  constexpr std::size_t kRise = 46, kFall = 88;        // frames of the high state: 46 to 87
  constexpr double kLow = -2000, kHigh = 2000;
  DriverFixture f;
  SynthesisWork& w = *f.work;
  auto u = Utterance({{{kM}, 5}});
  UtteranceAccessor acc{u.get()};
  PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);
  for (int k = 0; k < 2; ++k) {
    w.items[k].f0 = StreamValue{};
    w.items[k].f0.mean = static_cast<std::int16_t>(k ? kHigh : kLow);
  }
  auto state = [&](std::size_t j) -> std::uint8_t { return j >= kRise && j < kFall ? 1 : 0; };
  ResetFrameQueue(&w);
  w.frame_count = kQueued;
  for (std::size_t j = 0; j < kQueued; ++j) w.frames[j].item = state(j);
  w.voiced = 1;
  w.next_frame_time = 250 + 500 * kQueued;
  w.state_end = 500 * kQueued;
  std::vector<std::uint16_t> periods;
  GenerateParameters(f.ctx, &f.back_end, &w, 0, 1);
  ASSERT_EQ(w.frame_count, kQueued - kRendered);
  periods.assign(w.batch.period, w.batch.period + kRendered);
  // The queue filled again: the frames kQueued .. kTotal - 1 join the 19 left.
  for (std::size_t j = kQueued; j < kTotal; ++j) w.frames[j - kRendered].item = state(j);
  w.frame_count = kQueued;
  w.next_frame_time += 500 * kRendered;
  w.state_end += 500 * kRendered;
  GenerateParameters(f.ctx, &f.back_end, &w, 0, 1);
  ASSERT_EQ(w.frame_count, kQueued - kRendered);
  periods.insert(periods.end(), w.batch.period, w.batch.period + kRendered);
  GenerateParameters(f.ctx, &f.back_end, &w, 0, 0);
  ASSERT_EQ(w.frame_count, 0);
  periods.insert(periods.end(), w.batch.period, w.batch.period + (kQueued - kRendered));
  ASSERT_EQ(periods.size(), kTotal);

  // Each batch solved in doubles from the last frame the one before rendered.
  auto frame = [&](std::size_t j) { return TrackFrame{state(j) ? kHigh : kLow, 0, 0, 32767, 32767, 32767}; };
  auto solve = [&](std::optional<double> history, std::size_t from, std::size_t to) {
    std::vector<TrackFrame> frames;
    if (history) frames.push_back({*history, 0, 0, 32767, 0, 0});
    for (std::size_t j = from; j < to; ++j) frames.push_back(frame(j));
    std::vector<double> track = SolveInDoubles(frames);
    if (history) track.erase(track.begin());
    return track;
  };
  const std::vector<double> first = solve(std::nullopt, 0, kSolved);
  const std::vector<double> second = solve(first[kRendered - 1], kRendered, kRendered + kSolved);
  const std::vector<double> third = solve(second[kRendered - 1], 2 * kRendered, kTotal);
  ASSERT_GT(std::abs(second[kRendered - 1] - second[kRendered - 2]), 100) << "the border falls on a slope";
  std::vector<double> expected(first.begin(), first.begin() + kRendered);
  expected.insert(expected.end(), second.begin(), second.begin() + kRendered);
  expected.insert(expected.end(), third.begin(), third.end());
  for (std::size_t j = 0; j < kTotal; ++j) {
    const double period = 4096.0 * 200 / 150 * std::exp(-expected[j] / 32768);
    EXPECT_NEAR(periods[j], period, 3) << "frame " << j;
  }
}

TEST(SynthesisDriver, ARunBecomesSpeechAsLongAsItsStates) {
  // Phones rendered: the boundary before (its last state, 2285), m (5 × 2285), a (1514, 100, 1514,
  // 100, 1514) and the boundary after (5 × 2285): 29877 units, frames at 250 .. 29750, so 60
  // frames of 80 samples, 4800 samples. The last pulse starts before the last frame, so a run is
  // a little shorter: within 10 % of its states.
  for (const char* voicing : {"32767", "0"}) {
    DriverFixture f(DriverVoice(voicing));
    auto u = Utterance({{{kM, kA}, 5}});
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    EXPECT_EQ(f.audio.formats, std::vector<std::uint16_t>{0x0210});
    EXPECT_GE(f.audio.samples.size(), 4320u) << voicing;
    EXPECT_LE(f.audio.samples.size(), 4800u) << voicing;
    for (std::uint32_t block : f.audio.blocks) EXPECT_LE(block, 352u);
    std::size_t loud = 0;
    for (std::int16_t x : f.audio.samples) loud += x != 0;
    EXPECT_GT(loud, f.audio.samples.size() / 2) << voicing;
    EXPECT_EQ(f.work->frame_count, 0) << "everything queued is rendered at the end";
  }
}

TEST(SynthesisDriver, DamagedRecordsGiveSilentStates) {
  struct Row {
    const char* what;
    Bytes testing::VoiceModels::*model;
    std::uint32_t duration[5];
    int jump = -1;  // written over the phone-duration root's jump instead
  };
  // Byte 13 is the high byte of the first block's flags: record offsets become 4 larger, and the
  // last record of each area (phone a's records are) runs past its area. The phone-duration root
  // asks "phone = a", so phone a takes its jump: outside the tree, or back to the root (a cycle).
  const Row rows[] = {{"durations", &testing::VoiceModels::durations, {100, 100, 100, 100, 100}},
                      {"pitch", &testing::VoiceModels::pitch, {1514, 100, 1514, 100, 1514}},
                      {"spectrum", &testing::VoiceModels::spectrum, {1514, 100, 1514, 100, 1514}},
                      {"jump outside the tree", nullptr, {100, 100, 100, 100, 100}, 0x7FFF},
                      {"jump back to the root", nullptr, {100, 100, 100, 100, 100}, 0}};
  for (const Row& r : rows) {
    testing::VoiceModels m = DriverVoice();
    if (r.jump >= 0) {
      DriverFixture probe(m);
      const std::uint32_t root = probe.work->voice.phone_duration.root;
      ASSERT_GE(m.durations[root], 0x80) << "the root asks a question";
      m.durations[root + 2] = static_cast<std::uint8_t>(r.jump);
      m.durations[root + 3] = static_cast<std::uint8_t>(r.jump >> 8);
    } else {
      (m.*r.model)[13] |= 0x80;
    }
    DriverFixture f(m);
    SynthesisWork& w = *f.work;
    auto u = Utterance({{{kA}, 5}});
    UtteranceAccessor acc{u.get()};
    ResetFrameQueue(&w);
    PhoneStates(&f.back_end, &acc, &w, 2, 1024, false, w.items);
    for (int k = 0; k < 5; ++k) {
      EXPECT_TRUE(w.items[k].silent) << r.what;
      EXPECT_EQ(w.items[k].duration, r.duration[k]) << r.what;
      EXPECT_EQ(w.items[k].voicing, 0) << r.what;
    }
    GenerateFrames(f.ctx, &f.back_end, &acc, &w, 0, 0, 5);
    const std::size_t n = w.frame_count;
    EXPECT_GT(n, 0u) << r.what;
    GenerateParameters(f.ctx, &f.back_end, &w, 0, 1);
    for (std::size_t j = 0; j < n; ++j) EXPECT_EQ(w.batch.gain[j], 0) << r.what << " " << j;
    FlushWaveform(w.wave);
    for (std::int16_t x : f.audio.samples) ASSERT_EQ(x, 0) << r.what;
  }
}

TEST(SynthesisDriver, StyleZeroReadsEachTextPositionAsAnUtteranceOfItsOwn) {
  struct Row {
    std::uint8_t style;
    std::size_t runs;
  };
  const Row rows[] = {{0, 2}, {2, 1}, {1, 1}};
  for (const Row& r : rows) {
    DriverFixture f;
    auto u = Utterance({{{kN, kI}, 6}, {{kH, kAo}, 7}}, r.style);
    const auto before = std::make_unique<ChineseSentence>(*u);
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    // Each run sets the audio format once.
    EXPECT_EQ(f.audio.formats, std::vector<std::uint16_t>(r.runs, 0x0210)) << int{r.style};
    EXPECT_EQ(std::memcmp(u->phones, before->phones, sizeof u->phones), 0) << "the framing is undone";
    // The last entry is the save area.
    EXPECT_EQ(std::memcmp(u->syllables, before->syllables, sizeof(SyllableEntry) * (kMaxSyllables - 1)), 0);
  }
}

TEST(SynthesisDriver, AnotherSyllableKindRendersTheQueueAndSetsTheFormatAgain) {
  struct Row {
    std::vector<std::uint16_t> languages;
    std::size_t formats;
  };
  // Mandarin, English, Mandarin: the run's format, then one per change of block. Without an
  // English block the English syllable keeps the Mandarin one.
  const Row rows[] = {{{kMandarinLanguage, kEnglishLanguage}, 3}, {{kMandarinLanguage}, 1}};
  for (const Row& r : rows) {
    DriverFixture f(DriverVoice("32767", r.languages));
    auto u = Utterance({{{kM, kA}, 5, 10}, {{kM, kA}, 1, 0, kEnglishSyllable}, {{kM, kA}, 5, 0}});
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    EXPECT_EQ(f.audio.formats, std::vector<std::uint16_t>(r.formats, 0x0210)) << r.languages.size();
    if (r.formats == 3) {
      // What was queued for the Mandarin syllable is rendered before the English format.
      EXPECT_LT(f.audio.log.find('A'), f.audio.log.find('F', 1)) << f.audio.log;
    }
  }
}

// The events of a run as "kind:text[:transcription]", with "|" for the second operation (0),
// "FFFF" and "FFFD".
std::string EventTrace(const std::vector<Event>& events) {
  std::string out;
  for (const Event& e : events) {
    if (!out.empty()) out += " ";
    if (e.kind == 0xC0) {
      out += "|";
    } else if (e.kind == kEventFFFF) {
      out += "FFFF";
    } else if (e.kind == kEventFFFD) {
      out += "FFFD";
    } else {
      out += std::to_string(e.kind) + ":" + (e.text == "\xA1\xA1" ? std::string("space") : e.text);
      if (!e.transcription.empty()) out += ":" + e.transcription;
    }
  }
  return out;
}

TEST(SynthesisDriver, TextEventsReportEachPieceWithTheBreakBeforeIt) {
  struct Row {
    const char* what;
    std::vector<Syl> syllables;
    const char* expected;
  };
  const Row rows[] = {
      {"breaks",
       {{{kM, kA}, 5, 10}, {{kM, kA}, 5, 0}, {{kM, kA}, 5, 2}, {{kM, kA}, 5, 4}},
       "2:s0 | 2:s1 | FFFF 2:s2 | FFFD 2:s3 |"},
      {"english word between characters",
       {{{kM, kA}, 5, 10},
        {{kH, kA}, 1, 0, kEnglishSyllable, 0, false, "hello,"},
        {{kA}, 2, 0, kEnglishSyllable, 0, false, ""},
        {{kM, kA}, 5, 0}},
       "2:s0 | 0:space | 3:hello | 0:space | 2:s3 |"},
      {"nothing but punctuation stays one byte",
       {{{kM, kA}, 5, 10}, {{kA}, 1, 0, kEnglishSyllable, 0, false, "?!"}},
       "2:s0 | 0:space | 3:?"},
  };
  for (const Row& r : rows) {
    DriverFixture f;
    f.event_slot = &f.events;
    auto u = Utterance(r.syllables);
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    std::string expected = r.expected;
    if (expected.back() != '|') expected += " |";
    EXPECT_EQ(EventTrace(f.events.events), expected) << r.what;
  }
}

// A block list that runs past its stream leaves the voice without a block: nothing is read. A
// voice without a spectrum model is text-only: the text is reported, no audio written.
TEST(SynthesisDriver, WithoutABlockOrASpectrumNothingSounds) {
  struct Row {
    const char* what;
    bool damaged_block_list;
    int row;
    const char* events;
  };
  const Row rows[] = {{"block list longer than its stream", true, -1, ""},
                      {"no spectrum model", false, 0, "2:s0 | 2:s1 |"}};
  for (const Row& r : rows) {
    testing::VoiceModels m = DriverVoice();
    if (r.damaged_block_list) {
      m.pitch[0] = 9;
    } else {
      m.spectrum.clear();
    }
    DriverFixture f(m, r.row);
    f.event_slot = &f.events;
    auto u = Utterance({{{kM, kA}, 5, 10}, {{kM, kA}, 5, 0}});
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    EXPECT_TRUE(f.audio.samples.empty()) << r.what;
    EXPECT_TRUE(f.audio.formats.empty()) << r.what;
    EXPECT_EQ(EventTrace(f.events.events), r.events) << r.what;
  }
}

TEST(SynthesisDriver, StateZeroStopsTheRunWithoutFlushing) {
  for (std::uint8_t style : {0, 2}) {
    DriverFixture f;
    f.event_slot = &f.events;
    f.controls.state = 0;
    auto u = Utterance({{{kM, kA}, 5, 10}, {{kM, kA}, 5, 0}}, style);
    UtteranceAccessor acc{u.get()};
    SynthesizeUtteranceIn(f.ctx, &f.back_end, f.work.get(), &acc);
    EXPECT_EQ(EventTrace(f.events.events), style == 0 ? "" : "2:s0") << "no end event, no second piece";
    EXPECT_EQ(f.work->frame_count, style == 0 ? 0 : 5) << "the state before the first phone stays queued";
    EXPECT_TRUE(f.audio.samples.empty());
  }
}

// Through the whole engine, over the demo lexicon and the driver's voice: the text events of
// reading pieces as the host receives them (kinds 0, 2 and 3 only).
std::vector<Event>* g_host_events = nullptr;

std::uint16_t RecordHostEvent(void*, ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e) {
  if (!g_host_events || (a != 0 && a != 2 && a != 3)) return 0;
  Event ev{a, {}, {}};
  if (b) ev.text = testing::GbToUtf8(std::string(reinterpret_cast<const char*>(b), static_cast<std::size_t>(c)));
  if (d) ev.transcription.assign(reinterpret_cast<const char*>(d), static_cast<std::size_t>(e));
  g_host_events->push_back(ev);
  return 0;
}

class SpeakingEngine : public testing::DispatchEngine {
 public:
  SpeakingEngine()
      : DispatchEngine({testing::VoiceImage(DriverVoice(), kSpeaker), testing::DemoResourceImage()},
                       DefaultEngineModules()) {
    g_host_events = &events;
    Set(kIdEventCallback, CallbackValue(&RecordHostEvent));
  }
  ~SpeakingEngine() { g_host_events = nullptr; }
  std::string Read(std::string_view utf8) {
    events.clear();
    Run(utf8);
    std::string out;
    for (const Event& e : events) {
      if (!out.empty()) out += " ";
      out += std::to_string(e.kind) + ":" + (e.text == "\u3000" ? std::string("space") : e.text);
      if (!e.transcription.empty()) out += ":" + e.transcription;
    }
    return out;
  }
  std::vector<Event> events;
};

TEST(SynthesisDriver, TheEngineReportsEachCharacterWithItsReading) {
  SpeakingEngine e;
  ASSERT_EQ(e.code(), kTtsOk);
  e.Set(kIdDisplayForm, 1);
  struct Row {
    const char* text;
    const char* expected;
  };
  // Readings after tone sandhi (个 is neutral in 一个, yí ge).
  const Row rows[] = {
      {"你好", "2:你:ni2 2:好:hao3"},
      {"一个", "2:一:yi2 2:个:ge5"},
      {"不是", "2:不:bu2 2:是:shi4"},
      {"展览馆", "2:展:zhan2 2:览:lan2 2:馆:guan3"},
  };
  for (const Row& r : rows) EXPECT_EQ(e.Read(r.text), r.expected) << r.text;
  e.Set(kIdDisplayForm, 0);
  EXPECT_EQ(e.Read("你好"), "2:你 2:好") << "no transcription in display form 0";
}

TEST(SynthesisDriver, TheEngineMarksAnEnglishWordWithIdeographicSpaces) {
  SpeakingEngine e;
  ASSERT_EQ(e.code(), kTtsOk);
  EXPECT_EQ(e.Read("我说hello你好"), "2:我 2:说 0:space 3:hello 0:space 2:你 2:好");
}

}  // namespace
}  // namespace karavel::speech
