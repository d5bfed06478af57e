#pragma once
// The Chinese processor: the segment processor that reads aloud. It collects Chinese text, English
// words, digits and numbers, typed pinyin, phonetic runs and kana into one utterance at a time,
// runs the Chinese front end on it and hands the finished utterance to the acoustic back end. It
// mirrors the named parameters that reading depends on and scores the dispatcher's probes by the
// current speaker's voice data.
#include <cstdint>

#include "karavel/speech/back_end.h"
#include "karavel/speech/chinese_front_end.h"
#include "karavel/speech/modules.h"

namespace karavel::speech {

struct TtsInstance;
class AudioSink;
class EventSink;
class OutputGate;

// What the back end reads of the voice settings.
struct VoiceControls {
  std::uint8_t state = 0;
  std::uint16_t duration_factor = 1024;   // 1024 = unchanged
  std::int16_t pitch_factor = 128;        // 128 = unchanged
  std::int16_t timbre_factor = 128;       // 128 = unchanged
  std::int16_t volume = 0;
  std::int32_t vibrato_on = 0;
  std::int16_t vibrato_depth = 0;         // 32768 = 100 %
  std::uint16_t vibrato_step = 0;
  std::uint16_t vibrato_phase = 0;
};

// What the processor is given by its instance.
struct ChineseProcessorLinks {
  const ResourceSet* resources = nullptr;
  AudioSink* audio = nullptr;
  OutputGate* gate = nullptr;
  ParamStore* params = nullptr;
  EventSink* events = nullptr;
};

class ChineseProcessor final : public SegmentProcessor {
 public:
  // Null when the arena is exhausted.
  static ChineseProcessor* Create(TtsContext* context, const ChineseProcessorLinks& links);
  explicit ChineseProcessor(const ChineseProcessorLinks& links) : links_(links) {}
  void Destroy(TtsContext* context) override;
  std::int32_t Probe(TtsContext* context, std::int32_t kind, ParamValue value) override;
  ProcessorChannel* Open(TtsContext* context) override;

  const VoiceControls& controls() const { return controls_; }

 private:
  friend class ChineseChannel;
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);
  void SetSpeaker(TtsContext* context, ParamValue value);
  void SetFrequencyChange(ParamValue value);

  ChineseProcessorLinks links_;
  bool listening_ = false;
  EventSink* event_slot_ = nullptr;   // emptied while a typed pinyin syllable is read
  std::uint8_t display_form_ = 0;
  const Guid* speaker_ = nullptr;
  std::uint8_t style_ = 0;
  ParamValue text_range_ = 0;
  const std::uint8_t* language_ = nullptr;
  bool mandarin_voice_ = false;
  bool english_voice_ = false;
  std::uint8_t number_strategy_ = 0;
  std::uint8_t reading_of_one_ = 0;
  bool given_prosody_ = false;
  bool taiwan_rules_ = false;
  bool name_reading_ = false;
  VoiceControls controls_;
};

// The processor of an instance (its resources, sinks, gate and parameters).
SegmentProcessor* CreateChineseProcessor(TtsInstance& instance);

}  // namespace karavel::speech
