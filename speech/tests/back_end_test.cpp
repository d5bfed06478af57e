// The back end's voice data: language blocks, decision trees, the context features and their
// class tables, and the utterance accessor they read through.
#include "karavel/speech/back_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "karavel/speech/chinese_english.h"
#include "karavel/speech/synthesis.h"
#include "karavel/speech/voice_check.h"
#include "demo_resource.h"
#include "test_resource.h"
#include "utterance_builder.h"
#include "voice_builder.h"

namespace karavel::speech {
namespace {

using testing::Bytes;

constexpr Guid kSpeaker = MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6");

// Mandarin phone ids by name.
constexpr PhoneId kM = 19, kA = 22, kH = 18, kAo = 32, kZ = 1, kZh = 7, kB = 11;

using testing::MakeUtterance;
using testing::Syl;

TEST(UtteranceAccessor, TranscribesChineseSyllablesWithTheirToneDigit) {
  auto u = MakeUtterance({{{kM, kA}, 7}, {{kA}, 5}, {{kH, kAo}, 7, 0, kChineseSyllable, 0, true}});
  UtteranceAccessor acc{u.get()};
  char buffer[16];
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(2, 1, buffer, sizeof buffer)), "ma3");
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(3, 1, buffer, sizeof buffer)), "a1");
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(4, 1, buffer, sizeof buffer)), "hao3");
  EXPECT_EQ(acc.TranscribeSyllables(2, 1, buffer, 6), 0u) << "a Chinese reading needs 7 bytes";

  // Cantonese: tone id minus 13, names from the Cantonese inventory.
  const SyllableForm* form = CantoneseSyllable(0);
  auto c = MakeUtterance({{{form->initial, form->final}, 15}}, kCantoneseMode);
  UtteranceAccessor cantonese{c.get()};
  EXPECT_EQ(std::string(buffer, cantonese.TranscribeSyllables(2, 1, buffer, sizeof buffer)),
            std::string(form->written) + "2");
}

TEST(UtteranceAccessor, TranscribesEnglishSyllablesWithTheirStress) {
  auto u = MakeUtterance({{{kEnHh, kEnAx}, kUnstressed, 0, kEnglishSyllable},
                          {{kEnL, kEnOw}, kPrimaryStress, 0, kEnglishSyllable}});
  UtteranceAccessor acc{u.get()};
  char buffer[64];
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(2, 2, buffer, sizeof buffer)), "((hh ax)0) ((l ow)1)");
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(3, 1, buffer, sizeof buffer)), "((l ow)0)");
  EXPECT_EQ(std::string(buffer, acc.TranscribeSyllables(2, 2, buffer, 12)), "((hh ax)0)") << "stops where it no longer fits";
}

TEST(UtteranceAccessor, IsolateThenRestoreLeavesTheUtteranceAsItWas) {
  auto u = MakeUtterance({{{kM, kA}, 7, 10}, {{kH, kAo}, 5, 2}, {{kB, kA}, 6, 4}, {{kZ, kA}, 8, 2}, {{kA}, 9, 2}});
  const auto before = std::make_unique<ChineseSentence>(*u);
  UtteranceAccessor acc{u.get()};
  const std::size_t first = u->syllables[4].first_phone, last = u->syllables[5].first_phone - 1;
  acc.IsolateRun(first, last);
  EXPECT_EQ(u->phones[first - 1], kBoundaryPhone);
  EXPECT_EQ(u->phones[last + 1], kBoundaryPhone);
  EXPECT_EQ(u->syllables[4].break_level, kUtteranceBreak);
  EXPECT_EQ(u->syllables[3].tone, 0);
  EXPECT_EQ(u->syllables[6].tone, 0);
  acc.RestoreRun(first, last);
  EXPECT_EQ(std::memcmp(u->phones, before->phones, sizeof u->phones), 0);
  for (std::size_t i = 0; i + 1 < kMaxSyllables; ++i) {
    EXPECT_EQ(u->syllables[i].tone, before->syllables[i].tone) << i;
    EXPECT_EQ(u->syllables[i].break_level, before->syllables[i].break_level) << i;
  }
}

// The first phone from `first` on with the name.
PhoneId PhoneNamed(std::string_view name, int first) {
  for (int id = first; id < kPhoneCount; ++id) {
    if (PhoneName(static_cast<PhoneId>(id)) == name) return static_cast<PhoneId>(id);
  }
  return kNoPhone;
}

int Feature(const UtteranceAccessor& acc, std::size_t phone, int n, std::uint8_t v) {
  FeatureContext c = MakeFeatureContext(acc, phone);
  c.v = v;
  return EvaluateFeature(&c, n);
}

TEST(ContextFeatures, APausePhoneTakesTheToneOfTheSyllableBefore) {
  auto u = MakeUtterance({{{kM, kA}, 7}, {{kH, kAo}, 5, 4, kChineseSyllable, 0, true}});
  UtteranceAccessor acc{u.get()};
  const std::size_t pause = u->syllables[3].first_phone - 1;
  ASSERT_EQ(u->phones[pause], kPausePhone);
  // Features 8-12: tone at -2..2.
  EXPECT_TRUE(Feature(acc, pause, 9, 7)) << "tone -1 is the syllable before";
  EXPECT_TRUE(Feature(acc, pause, 10, 0)) << "tone 0 is none";
  EXPECT_FALSE(Feature(acc, pause, 10, 7));
  EXPECT_TRUE(Feature(acc, pause, 11, 5)) << "tone +1 as usual";
  // Away from the pause, tone 0 is the syllable's own.
  EXPECT_TRUE(Feature(acc, u->syllables[3].first_phone, 10, 5));
  EXPECT_TRUE(Feature(acc, u->syllables[3].first_phone, 9, 7));
  EXPECT_FALSE(Feature(acc, pause, 16, 0x57)) << "G never holds at a pause";
  EXPECT_TRUE(Feature(acc, u->syllables[2].first_phone, 16, 0x57)) << "G: tones 7 then 5";
}

TEST(ContextFeatures, BoundaryClassOfEveryBreakPair) {
  struct Row {
    std::uint8_t before, after;
    std::size_t syllables;  // in the utterance
    int expected;
  };
  const Row rows[] = {
      {10, 10, 1, 3}, {10, 2, 3, 10}, {10, 4, 3, 10}, {10, 0, 3, 1}, {10, 0, 2, 1}, {0, 10, 3, 2}, {2, 10, 3, 2},
      {0, 4, 3, 5},   {2, 4, 3, 5},   {2, 2, 3, 9},   {4, 2, 3, 9}, {4, 0, 3, 4},  {2, 0, 3, 6},  {0, 2, 3, 7},
      {0, 0, 3, 8},   {1, 1, 3, 8},
  };
  for (const Row& r : rows) {
    std::vector<Syl> syllables(r.syllables, Syl{{kM, kA}, 5});
    auto u = MakeUtterance(syllables);
    const std::size_t s = 2 + (r.syllables == 3 ? 1 : 0);
    if (r.syllables == 3 || r.before < 10) u->syllables[s].break_level = r.before;
    if (r.syllables == 3) u->syllables[s + 1].break_level = r.after;
    if (r.syllables == 2) u->syllables[s + 1].break_level = r.after;
    UtteranceAccessor acc{u.get()};
    EXPECT_EQ(BoundaryClass(acc, s), r.expected) << int{r.before} << "/" << int{r.after} << " in " << r.syllables;
  }
  // One syllable between two utterance boundaries.
  auto one = MakeUtterance({{{kM, kA}, 7}});
  UtteranceAccessor acc{one.get()};
  EXPECT_EQ(BoundaryClass(acc, 2), 3);
  EXPECT_TRUE(Feature(acc, 2, 18, 3));
}

TEST(ContextFeatures, MatchBoundaryClassSets) {
  struct Row {
    std::uint8_t v;
    std::vector<int> members;
  };
  const Row rows[] = {{128, {1, 4, 6}}, {129, {2, 5, 7}}, {130, {1, 4}}, {131, {2, 5}}, {132, {}}, {255, {}}, {5, {5}}};
  for (const Row& r : rows) {
    for (int c = 0; c <= 10; ++c) {
      const bool expected = std::find(r.members.begin(), r.members.end(), c) != r.members.end();
      EXPECT_EQ(MatchBoundaryClass(c, r.v), expected) << int{r.v} << " " << c;
    }
  }
}

TEST(ContextFeatures, PhoneClasses) {
  struct Row {
    PhoneId phone;
    std::uint8_t c;
    bool expected;
  };
  const PhoneId fn = PhoneNamed("fn", 22), fng = PhoneNamed("fng", 22), cGw = PhoneNamed("gw", 128),
                cKw = PhoneNamed("kw", 128), cIyut = PhoneNamed("iyut", 128);
  const Row rows[] = {
      {kZ, 0, true},     {kZh, 0, false},   {kZh, 3, true},  {kZ, 6, true},     {kZh, 6, true},  {kB, 82, false},
      {kEnB, 82, true},  {kEnHh, 84, true}, {fn, 29, true},  {fng, 33, true},   {fn, 33, false}, {kAo, 26, true},
      {kAo, 44, true},   {cGw, 159, true},  {cKw, 159, true}, {cGw, 158, false}, {cIyut, 217, true},
      {kA, 242, false},  {kA, 246, false},  {kZ, 247, true}, {kA, 247, false},  {kA, 248, true}, {kEnL, 248, false},
      {kEnS, 249, true}, {kEnL, 249, false}, {kEnW, 249, false}, {kEnL, 250, true}, {kEnR, 250, true},
      {kEnS, 250, false}, {243, 251, true}, {244, 251, true}, {245, 251, false}, {244, 252, true}, {246, 252, false},
      {245, 253, true},  {246, 253, true},  {244, 253, false}, {244, 254, true}, {246, 254, true}, {245, 254, false},
      {243, 255, true},  {246, 255, true},  {242, 255, false}, {247, 255, false},
  };
  for (const Row& r : rows) EXPECT_EQ(PhoneInClass(r.phone, r.c), r.expected) << int{r.phone} << " in " << int{r.c};
}

TEST(ContextFeatures, ToneClassesAndCategoryRanges) {
  struct ToneRow {
    std::uint8_t tone, c;
    bool expected;
  };
  const ToneRow tones[] = {{5, 0, true}, {6, 0, true}, {7, 0, false}, {8, 6, true}, {7, 6, false}, {13, 7, true},
                           {9, 7, false}, {2, 8, true}, {1, 8, false}, {19, 15, true}, {18, 15, false}, {5, 16, false},
                           {0, 0, false}};
  for (const ToneRow& r : tones) EXPECT_EQ(ToneInClass(r.tone, r.c), r.expected) << int{r.tone} << " in " << int{r.c};
  struct CategoryRow {
    std::uint8_t category, c;
    bool expected;
  };
  const CategoryRow categories[] = {{21, 0, true}, {41, 0, true}, {20, 0, false}, {42, 0, false}, {34, 4, false},
                                    {35, 4, true}, {52, 6, true}, {54, 10, true}, {55, 10, false}, {0, 11, true},
                                    {1, 11, false}, {0, 12, false}, {21, 255, false}};
  for (const CategoryRow& r : categories) {
    EXPECT_EQ(CategoryInRange(r.category, r.c), r.expected) << int{r.category} << " in " << int{r.c};
  }
}

TEST(ContextFeatures, FeaturesOfAWordAndAPhrase) {
  // 妈 好 | 吧: one word of two syllables, a minor break, then one more.
  auto u = MakeUtterance({{{kM, kA}, 7, 10, kChineseSyllable, 22}, {{kH, kAo}, 5, 0, kChineseSyllable, 30},
                          {{kB, kA}, 6, 2, kChineseSyllable, 60}});
  UtteranceAccessor acc{u.get()};
  const std::size_t m = u->syllables[2].first_phone, ao = m + 3;
  EXPECT_TRUE(Feature(acc, m, 3, kM));         // C, k = 0
  EXPECT_TRUE(Feature(acc, m, 4, kA));         // C, k = 1
  EXPECT_TRUE(Feature(acc, m + 1, 0, 0) == 0) << "A: a vowel after a consonant";
  EXPECT_TRUE(Feature(acc, m, 6, 16));         // D: m in class 16
  EXPECT_TRUE(Feature(acc, m, 19, 'H'));       // I: first phone of its syllable
  EXPECT_TRUE(Feature(acc, m + 1, 19, 'T'));
  EXPECT_FALSE(Feature(acc, m, 24, 2));        // K: the unit of level 4 holds 3 syllables
  EXPECT_TRUE(Feature(acc, m, 24, 3));
  EXPECT_FALSE(Feature(acc, m, 25, 2));        // level 10 unit holds 3 syllables
  EXPECT_TRUE(Feature(acc, m, 25, 3));
  EXPECT_TRUE(Feature(acc, m, 20, 'H'));       // J 0/2: unit of level 0 = the syllable; start 10 ≥ 2
  EXPECT_TRUE(Feature(acc, ao, 20, 'T'));      // 好 ends before the minor break
  EXPECT_TRUE(Feature(acc, m, 34, 22));        // N
  EXPECT_TRUE(Feature(acc, ao, 35, 3));        // O: 30 in 30-33
  EXPECT_TRUE(Feature(acc, m, 37, 10));        // Q
  EXPECT_TRUE(Feature(acc, ao, 40, 2));        // T: break after 好 is 2
  EXPECT_TRUE(Feature(acc, ao, 41, 10));       // U: the word starts at the utterance break
  EXPECT_TRUE(Feature(acc, m, 43, 2));         // W: the word ends before a minor break
  const std::size_t b = u->syllables[4].first_phone;
  EXPECT_TRUE(Feature(acc, ao, 27, 1));        // L 2/4: 好 is in the first level-2 unit
  EXPECT_TRUE(Feature(acc, b, 27, 2));         // 吧 in the second
  EXPECT_FALSE(Feature(acc, b, 27, 1));
  EXPECT_TRUE(Feature(acc, m, 31, 2));         // M 2/4: second from the end
  EXPECT_TRUE(Feature(acc, m, 36, 0));         // P: m is before the nucleus a
  EXPECT_TRUE(Feature(acc, m + 1, 36, 1));
  EXPECT_TRUE(Feature(acc, m, 45, 0x32));      // Y: 2 ≤ 3 ≤ 3
  EXPECT_FALSE(Feature(acc, m, 45, 0x24));     // 4 ≤ 3 fails
  EXPECT_TRUE(Feature(acc, m, 46, 3));         // Z
  for (int n = 53; n < kFeatureCount; ++n) {
    for (std::uint8_t v : {0, 1, 10, 255}) EXPECT_FALSE(Feature(acc, m, n, v)) << n;
  }
  EXPECT_FALSE(Feature(acc, m, 87, 0));
}

// Voice blocks.

class VoiceFixture {
 public:
  explicit VoiceFixture(const testing::VoiceModels& models) : VoiceFixture(testing::VoiceImage(models, kSpeaker)) {}
  explicit VoiceFixture(const Bytes& image) : resource_(image) {
    EXPECT_TRUE(ArenaInit(&ctx, area_.data(), area_.size));
    InitResourceCache(&cache_, resource_.Descriptor());
    resources = OpenResourceSet(ctx, &cache_, 1);
    free_before = ArenaFreeSpace(ctx->arena);
    OpenBackEnd(ctx, &back_end, resources, kSpeaker, nullptr, nullptr, nullptr, nullptr);
  }
  ~VoiceFixture() {
    CloseBackEnd(ctx, &back_end);
    EXPECT_EQ(ArenaFreeSpace(ctx->arena), free_before);
    CloseResourceSet(ctx, resources);
  }
  int Select(std::uint8_t language) { return SelectVoiceData(&back_end, &voice, language); }

  TtsContext* ctx = nullptr;
  ResourceSet* resources = nullptr;
  BackEndContext back_end;
  SelectedVoice voice;
  std::size_t free_before = 0;

 private:
  testing::WorkArea area_{64000};
  testing::TestResource resource_;
  ResourceCache cache_;
};

TEST(VoiceData, SelectsTheBlockOfEachLanguageAndWalksItsTrees) {
  VoiceFixture f(testing::TestVoice());
  auto u = MakeUtterance({{{kM, kA}, 7}});
  UtteranceAccessor acc{u.get()};
  const std::size_t m = u->syllables[2].first_phone;
  for (std::uint8_t language : {kMandarinLanguage, kEnglishLanguage}) {
    ASSERT_EQ(f.Select(language), 0) << int{language};
    EXPECT_EQ(f.voice.f0_reference, 200);
    EXPECT_EQ(f.voice.voice_class, 1);
    EXPECT_EQ(f.voice.sample_rate, 16000);
    // Phone a: the yes leaf (record 1 at 4); phone m: the no leaf (record 0 at 0).
    EXPECT_EQ(WalkDecisionTree(f.back_end.durations, f.voice.phone_duration, acc, m + 1), 1);
    EXPECT_EQ(ReadLeafRecord(f.back_end.durations, f.voice.phone_duration, false, false, 4),
              f.voice.phone_duration.records + 4);
    EXPECT_EQ(WalkDecisionTree(f.back_end.durations, f.voice.phone_duration, acc, m), 0);
    EXPECT_EQ(ReadLeafRecord(f.back_end.durations, f.voice.phone_duration, false, false, 4),
              f.voice.phone_duration.records);
    for (int k = 0; k < kStateCount; ++k) {
      EXPECT_EQ(WalkDecisionTree(f.back_end.pitch, f.voice.pitch[k], acc, m + 1), 1);
      EXPECT_EQ(ReadLeafRecord(f.back_end.pitch, f.voice.pitch[k], false, false, 11), f.voice.pitch[k].records + 11);
      EXPECT_EQ(WalkDecisionTree(f.back_end.spectrum, f.voice.spectrum[k], acc, m), 0);
      EXPECT_EQ(ReadLeafRecord(f.back_end.spectrum, f.voice.spectrum[k], true, false, 225), f.voice.spectrum[k].records);
    }
  }
  EXPECT_EQ(f.Select(3), -1);
}

// The demo voice of the built data file, as its descriptions give it: pitch state 0 of ma3 is the
// dipping tone's log F0 -5325 (ln 0.85); the sonorant initial m lasts 55 ms, its five states 1100
// units each with a variance of a quarter of that (275).
TEST(VoiceData, TheDemoVoiceReadsAsDescribed) {
  VoiceFixture f(testing::DemoResourceImage());
  auto u = MakeUtterance({{{kM, kA}, 7}});
  UtteranceAccessor acc{u.get()};
  const std::size_t m = u->syllables[2].first_phone;
  for (std::uint8_t language : {kMandarinLanguage, kEnglishLanguage}) {
    ASSERT_EQ(f.Select(language), 0) << int{language};
    EXPECT_EQ(f.voice.f0_reference, 150);
    EXPECT_EQ(f.voice.voice_class, 0);
  }
  ASSERT_EQ(f.Select(kMandarinLanguage), 0);
  ResStream* pitch = f.back_end.pitch;
  ASSERT_GE(WalkDecisionTree(pitch, f.voice.pitch[0], acc, m + 1), 0);
  const std::int64_t record = ReadLeafRecord(pitch, f.voice.pitch[0], false, false, 11);
  ASSERT_GE(record, 0);
  ASSERT_TRUE(SeekResStream(pitch, static_cast<std::uint32_t>(record)));
  EXPECT_EQ(ReadResU16(pitch), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(ReadResU16(pitch)), -5325);

  ResStream* durations = f.back_end.durations;
  ASSERT_GE(WalkDecisionTree(durations, f.voice.state_duration, acc, m), 0);
  const std::int64_t states = ReadLeafRecord(durations, f.voice.state_duration, false, false, 20);
  ASSERT_GE(states, 0);
  ASSERT_TRUE(SeekResStream(durations, static_cast<std::uint32_t>(states)));
  for (int k = 0; k < kStateCount; ++k) {
    EXPECT_EQ(ReadResU16(durations), 1100);
    EXPECT_EQ(ReadResU16(durations), 275);
  }
}

TEST(VoiceData, ABlockListingTwoLanguagesServesEither) {
  testing::VoiceModels m;
  const speechres::VoiceBlock block = testing::TestVoiceBlock(1, 140);
  m.durations = speechres::ModelStream({speechres::LanguageBlock({1, 2}, speechres::DurationFields(block))});
  m.pitch = speechres::ModelStream({speechres::LanguageBlock({2, 1}, speechres::PitchFields(block))});
  m.spectrum = speechres::ModelStream({speechres::LanguageBlock({0x0301, 0x0102}, speechres::SpectrumFields(block))});
  VoiceFixture f(m);
  for (std::uint8_t language : {1, 2}) {
    ASSERT_EQ(f.Select(language), 0) << int{language};
    EXPECT_EQ(f.voice.f0_reference, 140);
    EXPECT_EQ(f.voice.voice_class, 0);
  }
  EXPECT_EQ(f.Select(3), -1) << "only the low byte of an id names the language";
}

TEST(VoiceData, SampleRateAndMissingModels) {
  {
    VoiceFixture f(testing::TestVoice({1}, 22050));
    EXPECT_EQ(f.Select(1), -1);
    EXPECT_TRUE(SpeakerSupportsLanguage(f.ctx, f.resources, 1, kSpeaker));
    EXPECT_FALSE(SpeakerSupportsLanguage(f.ctx, f.resources, 2, kSpeaker));
  }
  {
    testing::VoiceModels text_only = testing::TestVoice();
    text_only.spectrum.clear();
    VoiceFixture f(text_only);
    EXPECT_EQ(f.Select(1), 0) << "without a spectrum model the voice gives text events only";
    EXPECT_EQ(f.back_end.spectrum, nullptr);
    EXPECT_TRUE(SpeakerSupportsLanguage(f.ctx, f.resources, 1, kSpeaker));
    EXPECT_TRUE(SpeakerSupportsLanguage(f.ctx, f.resources, 2, kSpeaker));
    EXPECT_FALSE(SpeakerSupportsLanguage(f.ctx, f.resources, 1, MakeGuid("00000000-0000-0000-0000-000000000001")));
  }
  {
    testing::VoiceModels nothing;
    nothing.voice_data = false;
    nothing.durations = testing::TestVoice().durations;
    VoiceFixture f(nothing);
    EXPECT_FALSE(SpeakerSupportsLanguage(f.ctx, f.resources, 1, kSpeaker));
    EXPECT_EQ(f.Select(1), -1);
  }
}

TEST(VoiceData, RepeatedOpeningOfATextOnlyVoiceGivesItsSpaceBack) {
  testing::VoiceModels text_only = testing::TestVoice();
  text_only.spectrum.clear();
  VoiceFixture f(text_only);
  const std::size_t free = ArenaFreeSpace(f.ctx->arena);
  for (int i = 0; i < 20; ++i) {
    BackEndContext other;
    OpenBackEnd(f.ctx, &other, f.resources, kSpeaker, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(other.durations, nullptr);
    CloseBackEnd(f.ctx, &other);
  }
  EXPECT_EQ(ArenaFreeSpace(f.ctx->arena), free);
}

// Damaged models: each is refused or walks to -1, never past its stream.
TEST(VoiceData, DamagedModelsGiveATextOnlyVoice) {
  auto u = MakeUtterance({{{kM, kA}, 7}});
  UtteranceAccessor acc{u.get()};
  const std::size_t a = u->syllables[2].first_phone + 1;

  // A jump outside the tree, and a jump back to the root (a cycle).
  for (std::uint16_t jump : {0x7FFF, 0}) {
    testing::VoiceModels m = testing::TestVoice({1});
    VoiceFixture probe(m);
    ASSERT_EQ(probe.Select(1), 0);
    const std::uint32_t root = probe.voice.phone_duration.root;
    m.durations[root + 2] = static_cast<std::uint8_t>(jump);
    m.durations[root + 3] = static_cast<std::uint8_t>(jump >> 8);
    VoiceFixture f(m);
    ASSERT_EQ(f.Select(1), 0);
    EXPECT_EQ(WalkDecisionTree(f.back_end.durations, f.voice.phone_duration, acc, a), -1) << jump;
  }
  {
    // A record offset past the records.
    VoiceFixture f(testing::TestVoice({1}));
    ASSERT_EQ(f.Select(1), 0);
    EXPECT_EQ(WalkDecisionTree(f.back_end.durations, f.voice.phone_duration, acc, a), 1);
    EXPECT_EQ(ReadLeafRecord(f.back_end.durations, f.voice.phone_duration, false, true, 4), -1)
        << "record 4 shifted by 4 passes the 8 bytes of records";
  }
  // A block list longer than its stream, a block size past the stream, an id list past its block.
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Damage damages[] = {{"block count", 0, 9}, {"block size", 4, 0x7F}, {"language count", 6, 0xFF}};
  for (const Damage& d : damages) {
    testing::VoiceModels m = testing::TestVoice({1});
    m.pitch[d.at] = d.value;
    VoiceFixture f(m);
    EXPECT_EQ(f.Select(1), -1) << d.what;
  }
  {
    // State records larger than the block.
    testing::VoiceModels m = testing::TestVoice({1});
    m.spectrum[2 + 8 + 6 + 10 + 3] = 0x7F;  // high byte of state 0's u32 record size
    VoiceFixture f(m);
    EXPECT_EQ(f.Select(1), -1);
  }
}

// The whole-tree check finds a node that leads out of its tree or names a record past the record
// area, which a walk would only meet for the phones that reach it.
TEST(VoiceData, EveryNodeOfATreeIsCheckedBeforeUse) {
  {
    VoiceFixture f(testing::TestVoice({1}));
    ASSERT_EQ(f.Select(1), 0);
    EXPECT_TRUE(VoiceTreesSound(&f.back_end, f.voice));
    EXPECT_TRUE(TreeSound(f.back_end.durations, f.voice.phone_duration, false, false, 4));
    // Record 1 at 4 is the last of 8 bytes: one byte more per record, or offsets 4 larger, pass them.
    EXPECT_FALSE(TreeSound(f.back_end.durations, f.voice.phone_duration, false, false, 5));
    EXPECT_FALSE(TreeSound(f.back_end.durations, f.voice.phone_duration, false, true, 4));
    // The tree cut by a byte: its last leaf no longer fits.
    TreeSpan cut = f.voice.phone_duration;
    --cut.end;
    EXPECT_FALSE(TreeSound(f.back_end.durations, cut, false, false, 4));
  }
  // The root's "yes" to the tree's last byte and one past it.
  for (const bool past : {false, true}) {
    testing::VoiceModels m = testing::TestVoice({1});
    VoiceFixture probe(m);
    ASSERT_EQ(probe.Select(1), 0);
    const TreeSpan tree = probe.voice.phone_duration;
    const std::uint32_t jump = tree.end - tree.root - (past ? 0 : 1);
    m.durations[tree.root + 2] = static_cast<std::uint8_t>(jump);
    m.durations[tree.root + 3] = static_cast<std::uint8_t>(jump >> 8);
    VoiceFixture f(m);
    ASSERT_EQ(f.Select(1), 0);
    EXPECT_EQ(TreeSound(f.back_end.durations, f.voice.phone_duration, false, false, 4), !past) << jump;
    EXPECT_EQ(VoiceTreesSound(&f.back_end, f.voice), !past);
  }
}

// Speech data holds a voice only when its directories, its Mandarin blocks and every tree of them
// are sound: damage that would read as silence or break off a reading is found before any use.
TEST(SpeechDataCheck, OnlyStructurallySoundDataHoldsAVoice) {
  const Bytes demo = testing::DemoResourceImage();
  ASSERT_GT(demo.size(), 100000u);
  auto holds = [](const Bytes& image) {
    return SpeechDataHoldsAVoice(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  };
  auto zeroed = [&](std::size_t at, std::size_t n) {
    Bytes b = demo;
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), n, 0);
    return b;
  };
  Bytes halves(demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 2), demo.end());
  halves.insert(halves.end(), demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 2));
  Bytes added = demo;
  added.push_back('\n');
  // Where the top directory's entries end, read from the container layout.
  auto u32 = [&](std::size_t at) {
    return std::uint32_t{demo[at]} | std::uint32_t{demo[at + 1]} << 8 | std::uint32_t{demo[at + 2]} << 16 |
           std::uint32_t{demo[at + 3]} << 24;
  };
  std::ptrdiff_t dataEnd = 0;
  for (std::uint32_t e = 0; e < u32(12); ++e) {
    dataEnd = std::max<std::ptrdiff_t>(dataEnd, std::ptrdiff_t{u32(16 + 24 * e + 16)} + u32(16 + 24 * e + 20));
  }
  ASSERT_LE(dataEnd, static_cast<std::ptrdiff_t>(demo.size()));
  struct Case {
    const char* what;
    Bytes image;
    bool holds;
  } cases[] = {
      {"the demo data", demo, true},
      {"a byte added after the last entry", added, true},
      {"emptied", {}, false},
      {"only a directory head", Bytes(demo.begin(), demo.begin() + 16), false},
      {"its head zeroed (no entries)", zeroed(0, 64), false},
      {"cut at the end of its last entry", Bytes(demo.begin(), demo.begin() + dataEnd), true},
      {"cut one byte into its last entry", Bytes(demo.begin(), demo.begin() + dataEnd - 1), false},
      {"cut to half", Bytes(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 2)), false},
      {"its halves swapped", halves, false},
      {"a text-only container", testing::VoiceImage({}, MakeGuid("00000000-0000-0000-0000-000000000001")), false},
      {"a small sound voice", testing::VoiceImage(testing::TestVoice({1}), kSpeaker), true},
      {"a voice without Mandarin", testing::VoiceImage(testing::TestVoice({2}), kSpeaker), false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.image), c.holds) << c.what;

  // The speaker's own directory: its real entry count, and a count whose directory passes the end of
  // the speaker's entry.
  const Bytes image = testing::VoiceImage(testing::TestVoice({1}), kSpeaker);
  const std::uint32_t speakerAt = image[16 + 16] | image[16 + 17] << 8;  // the top directory's one entry
  const std::uint32_t speakerSize = image[16 + 20] | image[16 + 21] << 8;
  ASSERT_EQ(image[speakerAt + 12], 4u) << "durations, pitch, spectrum and the voice data mark";
  for (const std::uint32_t entries : {4u, (speakerSize - 16) / 24 + 1}) {
    Bytes damaged = image;
    damaged[speakerAt + 12] = static_cast<std::uint8_t>(entries);
    damaged[speakerAt + 13] = static_cast<std::uint8_t>(entries >> 8);
    EXPECT_EQ(holds(damaged), entries == 4u) << entries;
  }
  // An entry the voice itself does not read (the fourth, the voice data mark) reaching past the
  // speaker's container: the engine would take the directory as damaged when it selects in it.
  const std::size_t mark = speakerAt + 16 + 24 * 3;
  const std::uint32_t markAt = image[mark + 16] | image[mark + 17] << 8;
  for (const std::uint32_t size : {speakerSize - markAt, speakerSize - markAt + 1}) {
    Bytes damaged = image;
    damaged[mark + 20] = static_cast<std::uint8_t>(size);
    damaged[mark + 21] = static_cast<std::uint8_t>(size >> 8);
    damaged[mark + 22] = damaged[mark + 23] = 0;
    EXPECT_EQ(holds(damaged), size == speakerSize - markAt) << size;
  }
}

}  // namespace
}  // namespace karavel::speech
