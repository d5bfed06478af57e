// The Chinese processor behind the real dispatcher, over the demo lexicon and a small test voice.
// A recording back end writes each utterance into the trace as
//   "utt <text> [<readings>]"
// where each syllable reads "pinyin+tone digit" (Chinese) or "((phones)stress)" (English).
#include "karavel/speech/chinese_processor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo_resource.h"
#include "karavel/speech/fixed_point.h"
#include "recording_processor.h"
#include "voice_builder.h"

namespace karavel::speech::testing {
namespace {

constexpr Guid kVoiceSpeaker = MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6");

// The vectors with one entry a syllable run in parallel and leave out the border syllables, so
// index 0 is the first spoken syllable. The phones are listed for the utterance as a whole.
struct RecordedUtterance {
  std::string text;
  std::vector<std::string> readings;
  std::vector<std::uint8_t> tones, breaks, kinds;
  std::vector<PhoneId> phones;
  std::string english;  // every syllable read at once as English
  bool had_events = false;
};

// The recorder is a plain function, so it finds the current engine's list through this pointer.
// Only one ProcessorEngine may exist at a time: a second would take the pointer over, and the end
// of either clears it.
std::vector<RecordedUtterance>* g_utterances = nullptr;

void RecordUtterance(void*, const BackEndContext& back_end, const UtteranceAccessor& acc) {
  const ChineseSentence& u = *acc.utt;
  // Two border syllables stand at each end, so a count of 4 holds no speech and the spoken ones
  // run from 2 to count - 3.
  if (u.syllable_count <= 4) return;  // an empty utterance: nothing to say
  RecordedUtterance r;
  r.text = GbToUtf8(std::string(reinterpret_cast<const char*>(u.text), u.text_length));
  std::string joined;
  for (std::size_t s = 2; s + 2 < u.syllable_count; ++s) {
    char buffer[128];
    const std::size_t n = acc.TranscribeSyllables(s, 1, buffer, sizeof buffer);
    r.readings.emplace_back(buffer, n);
    r.tones.push_back(u.syllables[s].tone);
    r.breaks.push_back(u.syllables[s].break_level);
    r.kinds.push_back(u.syllables[s].kind);
    joined += (joined.empty() ? "" : " ") + r.readings.back();
  }
  char all[256];
  r.english.assign(all, acc.TranscribeSyllables(2, u.syllable_count - 4, all, sizeof all));
  for (std::size_t p = acc.FirstPhone(); p <= acc.LastPhone(); ++p) r.phones.push_back(acc.PhoneAt(p));
  r.had_events = back_end.event_slot && *back_end.event_slot;
  // Writing the utterance into the same trace as events and silences lets a test check their
  // order.
  TraceEvent("utt " + r.text + " [" + joined + "]");
  if (g_utterances) g_utterances->push_back(std::move(r));
}

struct Seg {
  std::uint8_t type;
  std::string text;  // UTF-8 for Chinese and symbols; bytes as they stand for the others
};

class ProcessorEngine : public DispatchEngine {
 public:
  // The test voice comes first, before the demo voice of the same speaker.
  explicit ProcessorEngine(const VoiceModels& voice = TestVoice())
      : DispatchEngine({VoiceImage(voice, kVoiceSpeaker), DemoResourceImage()}, DefaultEngineModules()) {
    // The list is a member, already built when this body runs, and the destructor takes the
    // recorder away before the list is destroyed.
    SetUtteranceRecorder(RecordUtterance, nullptr);
    g_utterances = &utterances;
  }
  ~ProcessorEngine() {
    SetUtteranceRecorder(nullptr, nullptr);
    g_utterances = nullptr;
  }
  ChineseProcessor* processor() { return dynamic_cast<ChineseProcessor*>(instance()->chinese_processor); }
  std::int32_t Probe(std::int32_t kind, ParamValue value = 0) { return processor()->Probe(instance()->context, kind, value); }

  // Dispatches the segments between a begin and an end; returns the trace.
  std::string Segments(const std::vector<Seg>& segments) {
    // Everything recorded is cleared first, so one engine can serve several calls and each sees
    // only its own results.
    ClearTrace();
    utterances.clear();
    taken.clear();
    SegmentDispatcherRecord* d = dispatcher();
    TtsContext* ctx = instance()->context;
    d->Begin(ctx);
    for (const Seg& s : segments) {
      // These types carry Chinese text and are converted to GB. The others, such as digits, pinyin
      // and phonetic bytes, must reach the dispatcher unchanged.
      const bool gb_text = s.type == kSegmentChinese || s.type == kSegmentSymbol || s.type == kSegmentMarkup ||
                           s.type == kSegmentKana;
      const std::string bytes = gb_text ? Gb(s.text) : s.text;
      // In these tests -1 means the Chinese processor used the segment itself, and 1 that another
      // processor took it.
      taken.push_back(d->DispatchSegment(ctx, s.type, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         static_cast<std::uint32_t>(bytes.size())));
    }
    d->End(ctx);
    return TraceText(trace());
  }
  // The utterances' texts joined by " / ".
  std::string Texts() const {
    std::string out;
    for (const RecordedUtterance& u : utterances) out += (out.empty() ? "" : " / ") + u.text;
    return out;
  }

  std::vector<RecordedUtterance> utterances;
  std::vector<std::int32_t> taken;
};

TEST(ChineseProcessor, MirrorsTheVoiceSettings) {
  ProcessorEngine e;
  ASSERT_EQ(e.code(), kTtsOk);
  const VoiceControls& v = e.processor()->controls();
  struct Row {
    ParamName name;
    ParamValue value;
    int duration, pitch;
  };
  // The rows build on each other in one engine. The last speed, -32768, doubles the duration from
  // 1024 to 2048, and that value is still there in the pitch row and in the timbre check after it.
  const Row rows[] = {
      {&gb::kParamSpeed, 0, 1024, 128},       {&gb::kParamSpeed, 32767, 513, 128}, {&gb::kParamSpeed, -32768, 2048, 128},
      {&gb::kParamPitch, 3640, 2048, 139},
  };
  for (const Row& r : rows) {
    e.SetNamed(r.name, r.value);
    EXPECT_EQ(v.duration_factor, r.duration) << r.value;
    EXPECT_EQ(v.pitch_factor, r.pitch) << r.value;
  }
  // The highest timbre (255/128) lengthens and lowers: 2048 * 255 / 128, 139 * 128 / 255.
  e.SetNamed(&gb::kParamTimbre, 32767);
  EXPECT_EQ(v.timbre_factor, 255);
  EXPECT_EQ(v.duration_factor, 4080);
  EXPECT_EQ(v.pitch_factor, 69);

  // The frequency is stored low byte first: 0x01F4 is 500. The depth is 70 % of 32768, cut to
  // 22937. The parameter carries the record's address, and a null address turns the vibrato off.
  const std::uint8_t record[4] = {70, 0, 0xF4, 0x01};  // 70 %, 500 Hz
  e.SetNamed(&gb::kParamFrequencyChange, reinterpret_cast<ParamValue>(record));
  EXPECT_EQ(v.vibrato_on, 1);
  EXPECT_EQ(v.vibrato_depth, 22937);
  EXPECT_EQ(v.vibrato_step, 655);
  e.SetNamed(&gb::kParamFrequencyChange, 0);
  EXPECT_EQ(v.vibrato_on, 0);
}

TEST(ChineseProcessor, ProbesFollowTheSpeakersVoiceData) {
  {
    ProcessorEngine e;
    EXPECT_EQ(e.Probe(12), 3);
    EXPECT_EQ(e.Probe(13), 1);
    EXPECT_EQ(e.Probe(11, 0x10002), 3);
    EXPECT_EQ(e.Probe(11, 0x110007), 1);
    EXPECT_EQ(e.Probe(1), 0);
  }
  {
    // With Mandarin data alone, probe 13 falls from 1 to 0 and an English word leaves no utterance
    // or event, while probe 12 is unchanged.
    ProcessorEngine e(TestVoice({kMandarinLanguage}));
    EXPECT_EQ(e.Probe(12), 3);
    EXPECT_EQ(e.Probe(13), 0);
    EXPECT_EQ(e.Segments({{kSegmentEnglish, "hotel"}}), "") << "English words are refused";
  }
  {
    VoiceModels text_only = TestVoice();
    // Removing the spectrum changes neither answer, so these two probes do not depend on it.
    text_only.spectrum.clear();
    ProcessorEngine e(text_only);
    EXPECT_EQ(e.Probe(12), 3);
    EXPECT_EQ(e.Probe(13), 1);
  }
}

TEST(ChineseProcessor, TheSentenceRecordFitsTheDispatchersWorkBuffer) {
  ProcessorEngine e;
  e.Segments({{kSegmentChinese, "你好"}});
  // The processor keeps its sentence in the dispatcher's buffer, so that buffer must be at least
  // as large as the record. A new field in ChineseSentence counts against this size.
  EXPECT_GE(e.dispatcher()->work_size(), sizeof(ChineseSentence));
  EXPECT_EQ(e.Texts(), "你好");
}

TEST(ChineseProcessor, DigitsAndNumbers) {
  struct Row {
    std::vector<Seg> segments;
    const char* texts;
  };
  // A run of leading zeros is read once, so "0000" gives 零 and "007" gives 零七. Two digit segments
  // in a row stay two utterances, but a number between Chinese text joins the sentence around it.
  const Row rows[] = {
      {{{kSegmentZeroLed, "0000"}}, "零"},
      {{{kSegmentZeroLed, "007"}}, "零七"},
      {{{kSegmentNumber, "25"}}, "二十五"},
      {{{kSegmentDigits, "1"}}, "幺"},
      {{{kSegmentDigits, "110"}}, "幺幺零"},
      {{{kSegmentDigitsSecond, "1"}}, "一"},
      {{{kSegmentDigits, "12"}, {kSegmentDigits, "34"}}, "幺二 / 三四"},
      {{{kSegmentChinese, "他"}, {kSegmentNumber, "3"}, {kSegmentChinese, "个"}}, "他三个"},
  };
  for (const Row& r : rows) {
    ProcessorEngine e;
    e.Segments(r.segments);
    EXPECT_EQ(e.Texts(), r.texts) << r.segments[0].text;
  }
}

TEST(ChineseProcessor, OneReadsYiWithTheSettingOrInCantonese) {
  {
    // The block ends the first engine before the Cantonese one starts, as both would use the same
    // recorder. The Cantonese voice reads 一 without the setting.
    ProcessorEngine e;
    e.SetNamed(&gb::kParamReadingOfOne, 1);
    e.Segments({{kSegmentDigits, "1"}});
    EXPECT_EQ(e.Texts(), "一");
  }
  VoiceModels cantonese = TestVoice();
  cantonese.cantonese = true;
  ProcessorEngine e(cantonese);
  e.Segments({{kSegmentDigits, "1"}});
  EXPECT_EQ(e.Texts(), "一") << "in Cantonese";
}

TEST(ChineseProcessor, LongDigitStringsAreReadInPieces) {
  ProcessorEngine e;
  // The first piece takes 63 names, which is 126 bytes, and the second takes the 7 left over.
  e.Segments({{kSegmentDigits, std::string(70, '5')}});
  ASSERT_EQ(e.utterances.size(), 2u) << e.Texts();
  EXPECT_EQ(e.utterances[0].readings.size(), 63u);
  EXPECT_EQ(e.utterances[1].readings.size(), 7u);

  // A number too long for the chunk is read digit by digit.
  e.Segments({{kSegmentNumber, std::string(40, '2')}});
  std::size_t syllables = 0;
  for (const RecordedUtterance& u : e.utterances) syllables += u.readings.size();
  EXPECT_EQ(syllables, 40u) << e.Texts();
  EXPECT_EQ(e.Texts().find("十"), std::string::npos);
}

TEST(ChineseProcessor, ElevenDigitsAreReadInGroupsWithSilenceBetween) {
  ProcessorEngine e;
  // The digits are split as 3 4 4 and each group is an utterance of its own. Both searches include
  // the neighbouring utterance, so a silence in the wrong place fails.
  const std::string trace = e.Segments({{kSegmentDigits, "13912345678"}});
  EXPECT_EQ(e.Texts(), "幺三九 / 幺二三四 / 五六七八");
  // 50 ms at 16 kHz between the groups, none after the last.
  EXPECT_NE(trace.find("utt 幺三九 [yao1 san1 jiu3] | silence 800 | utt 幺二三四"), std::string::npos) << trace;
  EXPECT_NE(trace.find("silence 800 | utt 五六七八"), std::string::npos) << trace;
}

TEST(ChineseProcessor, FourDigitsAfterAFullUtteranceAreReadWhole) {
  ProcessorEngine e;
  e.SetNamed(&gb::kParamGivenProsody, 1);
  // 60 characters (120 bytes) run through the front end by a ［z…］ tag, then four digits.
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "我";
  // The four digits need 8 bytes, and 120 + 8 is more than a chunk was seen to hold. The second
  // utterance must still have all four, not only those that would fit behind the sixty characters.
  e.Segments({{kSegmentChinese, sixty}, {kSegmentMarkup, "［z1］"}, {kSegmentDigits, "2468"}});
  ASSERT_EQ(e.utterances.size(), 2u) << e.Texts();
  EXPECT_EQ(e.utterances[1].text, "二四六八");
}

TEST(ChineseProcessor, SymbolsInsideAnUtterance) {
  ProcessorEngine e;
  // A closing mark after text is used up without ending the utterance and leaves nothing in its
  // text.
  e.Segments({{kSegmentChinese, "他说"}, {kSegmentSymbol, "”"}, {kSegmentSymbol, "）"}, {kSegmentChinese, "好"}});
  EXPECT_EQ(e.Texts(), "他说好");
  EXPECT_EQ(e.taken[1], -1);

  // With an empty chunk the symbol goes elsewhere (here: the pause processor).
  e.Segments({{kSegmentSymbol, "”"}, {kSegmentChinese, "好"}});
  EXPECT_EQ(e.taken[0], 1) << "the pause channel took it";
  EXPECT_EQ(e.Texts(), "好");
}

TEST(ChineseProcessor, GivenProsodyMarks) {
  ProcessorEngine e;
  e.SetNamed(&gb::kParamGivenProsody, 1);
  // The marks add no syllables, so 走 is syllable 2 and 好 syllable 4, and each mark shows as the
  // break before the syllable after it: ＃ a major one, ＊ a minor one.
  e.Segments({{kSegmentChinese, "我们"}, {kSegmentSymbol, "＃"}, {kSegmentChinese, "走吧"}, {kSegmentSymbol, "＊"},
              {kSegmentChinese, "好"}});
  ASSERT_EQ(e.utterances.size(), 1u) << e.Texts();
  const RecordedUtterance& u = e.utterances[0];
  ASSERT_EQ(u.breaks.size(), 5u);
  EXPECT_GE(u.breaks[2], kMajorBreak);
  EXPECT_EQ(u.breaks[4], kMinorBreak);
  // The pause phone stands right before 走's phones.
  const auto zou = std::find(u.phones.begin(), u.phones.end(), PhoneId{1});  // z
  ASSERT_NE(zou, u.phones.end());
  EXPECT_EQ(*(zou - 1), kPausePhone);
}

TEST(ChineseProcessor, TypedPinyinIsReadAloneAndReportedOnce) {
  ProcessorEngine e;
  // Typed pinyin splits the text into three utterances. Its event is reported just before its
  // utterance, which therefore carries none; events on both would report it twice. The recorded
  // text is 烫, so only the reading shows what was typed.
  const std::string trace = e.Segments({{kSegmentChinese, "你"}, {kSegmentPinyin, "hao3"}, {kSegmentChinese, "吗"}});
  ASSERT_EQ(e.utterances.size(), 3u) << trace;
  EXPECT_EQ(e.utterances[1].readings, std::vector<std::string>{"hao3"});
  EXPECT_FALSE(e.utterances[1].had_events);
  EXPECT_TRUE(e.utterances[0].had_events);
  EXPECT_TRUE(e.utterances[2].had_events);
  EXPECT_NE(trace.find("event 2 | utt 烫 [hao3]"), std::string::npos) << trace;
}

TEST(ChineseProcessor, GivenReadingsAndKana) {
  ProcessorEngine e;
  // The tag follows its character and replaces the reading, ma1 becoming ma3. The tone is stored
  // as 7 for the third tone, counted from 5 for the first.
  e.Segments({{kSegmentChinese, "妈"}, {kSegmentMarkup, "［＝ma3］"}});
  ASSERT_EQ(e.utterances.size(), 1u);
  EXPECT_EQ(e.utterances[0].readings, std::vector<std::string>{"ma3"});
  EXPECT_EQ(e.utterances[0].tones, std::vector<std::uint8_t>{7});
  EXPECT_EQ(e.taken[1], -1);

  e.Segments({{kSegmentEnglish, "ok"}, {kSegmentMarkup, "［＝ma3］"}});
  EXPECT_EQ(e.taken[1], 1) << "after English text the tag is refused and goes to the markup processor";
  ASSERT_EQ(e.utterances.size(), 1u);
  EXPECT_EQ(e.utterances[0].kinds, std::vector<std::uint8_t>(e.utterances[0].kinds.size(), kEnglishSyllable));

  // Kana keeps its own character in the text and gets the neutral tone, stored as 9 and written as
  // 5 in the reading.
  e.Segments({{kSegmentKana, "か"}});
  ASSERT_EQ(e.utterances.size(), 1u);
  EXPECT_EQ(e.utterances[0].text, "か");
  EXPECT_EQ(e.utterances[0].tones, std::vector<std::uint8_t>{9});
  EXPECT_EQ(e.utterances[0].readings, std::vector<std::string>{"ka5"});
}

TEST(ChineseProcessor, PhoneticRunsAreEnglishSyllables) {
  ProcessorEngine e;
  // The bytes go through as they stand and become two English syllables, the first unstressed and
  // the second with stress 1. They are compared in one transcription of the whole utterance.
  e.Segments({{kSegmentPinyinLetters, "\x68\xC1\xCD\x6C\xC1\x75"}});
  ASSERT_EQ(e.utterances.size(), 1u);
  EXPECT_EQ(e.utterances[0].english, "((hh ax)0) ((l ow)1)");
  EXPECT_EQ(e.utterances[0].kinds, (std::vector<std::uint8_t>{kEnglishSyllable, kEnglishSyllable}));
}

}  // namespace
}  // namespace karavel::speech::testing

namespace karavel::speech::testing {
namespace {

TEST(ChineseProcessor, SpeakerSwitchesWithATextOnlyVoiceLoseNoSpace) {
  VoiceModels text_only = TestVoice();
  text_only.spectrum.clear();
  ProcessorEngine e(text_only);
  e.Segments({{kSegmentChinese, "你好"}});
  // The sizes are taken after a first utterance, so that what the first use sets up is not counted
  // as a loss. Each round ends on the starting speaker, which makes the final figures comparable,
  // and ten rounds let even a small loss add up.
  const std::uint32_t work = e.dispatcher()->work_size();
  const std::size_t free = ArenaFreeSpace(e.instance()->context->arena);
  for (int i = 0; i < 10; ++i) {
    e.SetNamed(&gb::kParamSpeaker, reinterpret_cast<ParamValue>(&kSpeakerTable[0].id));
    e.Segments({{kSegmentChinese, "你好"}});
    e.SetNamed(&gb::kParamSpeaker, reinterpret_cast<ParamValue>(&kVoiceSpeaker));
    e.Segments({{kSegmentChinese, "你好"}});
    EXPECT_EQ(e.Texts(), "你好");
  }
  EXPECT_EQ(e.dispatcher()->work_size(), work) << "every channel close gives its streams back";
  EXPECT_EQ(ArenaFreeSpace(e.instance()->context->arena), free);
}

// The simplified Chinese of every demo phrase.
std::vector<std::string> DemoPhrases() {
  std::ifstream in(KARAVEL_DEMO_PHRASES);
  std::vector<std::string> phrases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '+') continue;
    // The wanted text is the second field. In "x | 你好 | y" the first separator is at 1 and the
    // second at 10, so 6 bytes are taken from position 4. Lines with fewer than two separators are
    // skipped.
    const std::size_t a = line.find(" | ");
    const std::size_t b = a == std::string::npos ? a : line.find(" | ", a + 3);
    if (b != std::string::npos) phrases.push_back(line.substr(a + 3, b - a - 3));
  }
  return phrases;
}

TEST(ChineseProcessor, TheDemoPhrasesFitTheHostsWorkAreaWithRoomForTheBackEnd) {
  const std::vector<std::string> phrases = DemoPhrases();
  // A phrase file that cannot be opened gives an empty list, which would pass all the checks below
  // without testing anything.
  ASSERT_GT(phrases.size(), 50u);
  ProcessorEngine e;
  ASSERT_EQ(e.code(), kTtsOk);
  std::size_t utterances = 0;
  for (const std::string& phrase : phrases) {
    e.Run(phrase);
    utterances += e.utterances.size();
    e.utterances.clear();
  }
  EXPECT_GE(utterances, phrases.size());
  const TtsArena* arena = e.instance()->context->arena;
  // The peak covers all the phrases, since they run in one engine, so the longest one decides. At
  // least 8192 bytes must be left over for the back end, whose place the recorder takes here.
  EXPECT_LE(arena->peak_used() + 8192, arena->capacity());
  RecordProperty("arena_peak_used", static_cast<int>(arena->peak_used()));
  std::printf("arena peak over %zu demo phrases: %zu of %zu bytes\n", phrases.size(), arena->peak_used(),
              arena->capacity());
}

}  // namespace
}  // namespace karavel::speech::testing
