#pragma once
// The speech engine's interface: an instance is created in a work area the caller supplies,
// driven through numeric parameters and TtsRun, and destroyed. Nothing is taken from the heap.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/arena.h"
#include "karavel/speech/input_source.h"
#include "karavel/speech/modules.h"
#include "karavel/speech/output.h"
#include "karavel/speech/params.h"
#include "karavel/speech/resource.h"

namespace karavel::speech {

// The work area the speech host gives, and the smallest one TtsCreate accepts.
inline constexpr std::size_t kHostWorkAreaSize = 128000;
inline constexpr std::size_t kMinWorkAreaSize = 21376;

// Host callbacks; each returns 0 to go on, anything else stops the run with that code.
using NotifyCallback = std::uint16_t (*)(void* user, std::uint32_t id, ParamValue value);
// *count is the room on entry and the bytes delivered on return; result 1 = no more input.
using InputPullCallback = std::uint16_t (*)(void* user, void* destination, std::uint32_t* count);
using ProgressCallback = std::uint16_t (*)(void* user, std::uint32_t position, std::uint32_t length);
using AudioCallback = std::uint16_t (*)(void* user, std::uint16_t format_code, const void* samples, std::uint32_t bytes);
using EventCallback = std::uint16_t (*)(void* user, ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e);

// Callbacks travel as parameter values.
template <class Fn>
ParamValue CallbackValue(Fn* fn) {
  return reinterpret_cast<ParamValue>(fn);
}
template <class Fn>
Fn* ValueCallback(ParamValue value) {
  return reinterpret_cast<Fn*>(value);
}

inline constexpr Guid kInstanceSignature = MakeGuid("A85CB2EF-6A9F-480A-9B92-86AEB5ADCF37");

struct TtsInstance;

class InstanceProgressSink final : public ProgressSink {
 public:
  explicit InstanceProgressSink(TtsInstance* instance) : instance_(instance) {}
  std::uint16_t ReportProgress(std::uint32_t position, std::uint32_t length) override;
  std::uint16_t ReportProgressDone() override;

 private:
  TtsInstance* instance_;
};

class InstanceAudioSink final : public AudioSink {
 public:
  explicit InstanceAudioSink(TtsInstance* instance) : instance_(instance) {}
  std::uint16_t SetAudioFormat(std::uint16_t format_code) override;
  std::uint16_t MarkAudioEnd() override;
  std::uint16_t WriteAudio(const void* samples, std::uint32_t bytes) override;
  std::uint16_t WriteSilence(std::uint32_t milliseconds) override;

 private:
  TtsInstance* instance_;
};

class InstanceEventSink final : public EventSink {
 public:
  explicit InstanceEventSink(TtsInstance* instance) : instance_(instance) {}
  std::uint16_t ReportEvent(ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e) override;
  std::uint16_t ReportClauseEnd(int flag) override;
  std::uint16_t ReportEventFFFF() override;
  std::uint16_t ReportEventFFFD() override;

 private:
  TtsInstance* instance_;
};

struct TtsInstance {
  TtsContext* context = nullptr;
  std::array<std::uint8_t, 16> signature{};
  void* work_area = nullptr;
  std::size_t work_size = 0;
  ParamStore params;

  InputSource* input = nullptr;
  BufferInputSource buffer_input{this};
  PullInputSource pull_input{this};
  InstanceProgressSink progress_sink{this};
  InstanceAudioSink audio_sink{this};
  InstanceEventSink event_sink{this};

  OutputGate* gate = nullptr;
  ResourceSet* resources = nullptr;
  EngineModule* mapping = nullptr;
  DecoderEntry decoders[7];
  CodePageSelector* selector = nullptr;
  EngineModule* prompt_source = nullptr;
  EngineModule* prompt_list = nullptr;
  SegmentProcessor* markup_processor = nullptr;
  SegmentProcessor* pause_processor = nullptr;
  SegmentProcessor* chinese_processor = nullptr;
  SegmentDispatcher* dispatcher = nullptr;
  TextController* text_controller = nullptr;

  void* host_user = nullptr;
  ResourceCache* caches = nullptr;
  std::uint32_t cache_count = 0;

  NotifyCallback notify = nullptr;
  std::int32_t run_state = 0;

  std::uint8_t language = 0, speaker = 0, style = 0, text_range = 0, markup = 0;
  std::uint32_t pinyin_input = 0;
  ParamValue input_mode = 0;
  const std::uint8_t* text = nullptr;
  std::uint32_t text_length = 0;

  std::uint32_t progress_position = 0, progress_length = 0;
  ProgressCallback progress = nullptr;

  std::uint8_t number_strategy = 0, reading_of_one = 0;
  std::uint32_t name_reading = 0, read_punctuation = 0, given_prosody = 0, output_voice = 0;

  AudioCallback audio = nullptr;
  ParamValue display_form = 0;
  EventCallback event = nullptr;

  std::int16_t volume = 0, speed = 0, pitch = 0;

  bool running = false;
  bool setting = false;        // inside TtsSetParam: changes are not reported to the host
  std::uint16_t stop_code = 0;

  // Pull input.
  std::uint32_t pulled = 0;
  std::uint16_t format_code = 0;   // current engine audio format
  InputPullCallback input_pull = nullptr;
  std::uint8_t window[256] = {};
  std::uint32_t window_offset = 0, window_count = 0;
  bool end_of_input = false;

  std::uint16_t fallback_code_page = 936;   // the input code page while no selector exists

  ResamplerState resampler;
  std::uint16_t timbre_ratio = 128;   // 1/128 units
  std::uint8_t voice_change = 0;      // preset 1-5, 0 = none
  std::uint8_t effect_flags = 0;

  std::int16_t effect_buffer[kEffectBufferSamples] = {};
  EffectBlock effects;

  // Stores a host callback's result as the stop code; a nonzero one ends the run.
  std::uint16_t TakeHostResult(std::uint16_t code);
  void SetRunState(ParamValue state) { NotifyParamListeners(context, &params, &gb::kParamRunState, state); }
  std::uint32_t OutputRate() const;
};

std::uint16_t TtsCreate(TtsInstance** out, void* work_area, std::size_t work_size, void* host_user,
                        const ResourceDescriptor* descriptors, std::uint32_t count,
                        const EngineModules& modules = DefaultEngineModules());
std::uint16_t TtsDestroy(TtsInstance* instance);
std::uint16_t TtsRun(TtsInstance* instance);
std::uint16_t TtsExit(TtsInstance* instance);
std::uint16_t TtsGetParam(TtsInstance* instance, std::uint32_t id, ParamValue* value);
std::uint16_t TtsSetParam(TtsInstance* instance, std::uint32_t id, ParamValue value);

// The instance's own listener: mirrors named parameters and reports changes to the host.
std::uint16_t OnParamChanged(TtsContext* context, void* instance, ParamName name, ParamValue value);

}  // namespace karavel::speech
