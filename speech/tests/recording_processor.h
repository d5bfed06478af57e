#pragma once
// Stand-ins behind the real segment dispatcher: a Chinese processor that records what reaches it,
// and host callbacks that record silences and events, so that with the real markup and pause
// processors a run of the text side reads as one trace:
//   "L3 | begin | 3:中文 | end | L3 | event ， | silence 3840 | clause end | ..."
// Channel openings and closings go to a log of their own; parameter changes to a list.
#include <string>
#include <vector>

#include "karavel/speech/engine.h"
#include "karavel/speech/segment_dispatcher.h"
#include "text_engine.h"

namespace karavel::speech::testing {

struct ParamChange {
  ParamName name;
  ParamValue value;
};
inline std::vector<ParamChange>* g_params = nullptr;
inline std::vector<std::string>* g_channels = nullptr;

inline void TraceEvent(std::string text) {
  if (g_trace) g_trace->push_back({0, std::move(text)});
}

// What a recording processor answers and takes.
struct RecordingRole {
  const char* name;
  std::int32_t (*probe)(std::int32_t kind, ParamValue value);
  bool (*takes)(std::uint8_t type);
};

class RecordingChannel final : public ProcessorChannel {
 public:
  explicit RecordingChannel(const RecordingRole& role) : role_(role) {}
  void Close(TtsContext* context) override {
    if (g_channels) g_channels->push_back(std::string("close ") + role_.name);
    ArenaDelete(context->arena, this);
  }
  void Begin(TtsContext*, void* work, std::uint32_t size) override {
    work_size = size;
    if (size > 0) static_cast<std::uint8_t*>(work)[size - 1] = 0;   // the whole buffer is the channel's
    TraceEvent(Named("begin"));
  }
  std::int32_t Handle(TtsContext*, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) override {
    if (!role_.takes(type)) return 0;
    if (g_trace) g_trace->push_back({type, std::string(reinterpret_cast<const char*>(text), length)});
    return -1;
  }
  void End(TtsContext*) override { TraceEvent(Named("end")); }

  std::uint32_t work_size = 0;

 private:
  std::string Named(const char* what) const {
    return std::string(role_.name) == "chinese" ? what : std::string(what) + " " + role_.name;
  }
  const RecordingRole& role_;
};

class RecordingProcessor final : public SegmentProcessor {
 public:
  explicit RecordingProcessor(const RecordingRole& role) : role_(role) {}
  void Destroy(TtsContext* context) override {
    if (listening_) RemoveParamListener(context, params_);
    ArenaDelete(context->arena, this);
  }
  std::int32_t Probe(TtsContext*, std::int32_t kind, ParamValue value) override { return role_.probe(kind, value); }
  ProcessorChannel* Open(TtsContext* context) override {
    if (g_channels) g_channels->push_back(std::string("open ") + role_.name);
    return ArenaNew<RecordingChannel>(context->arena, role_);
  }
  // Records parameter changes and the L3 notices, as the Chinese processor would mirror them.
  void Listen(TtsContext* context, ParamStore* params) {
    params_ = params;
    listening_ = AddParamListener(context, params, OnParam, this);
  }

 private:
  static std::uint16_t OnParam(TtsContext*, void*, ParamName name, ParamValue value) {
    if (g_params) g_params->push_back({name, value});
    if (name == &gb::kParamDisableL3) TraceEvent(value == -1 ? "L3" : "L3=" + std::to_string(value));
    return 0;
  }
  const RecordingRole& role_;
  ParamStore* params_ = nullptr;
  bool listening_ = false;
};

inline bool ChineseTakes(std::uint8_t type) {
  return (type >= 3 && type <= 7) || type == 9 || type == 10 || type == 12 || type == 13;
}

// As the Chinese processor with Mandarin and English voices: kind 12 scores 3, kind 13 scores 1,
// a text range by its high half.
inline constexpr RecordingRole kRecordingChinese{
    "chinese",
    [](std::int32_t kind, ParamValue value) -> std::int32_t {
      if (kind == 12 || (kind == 11 && (value >> 16) == 1)) return 3;
      if (kind == 13 || (kind == 11 && (value >> 16) == 0x11)) return 1;
      return 0;
    },
    ChineseTakes};

// A processor that serves only text ranges, so that the range gets a channel of its own.
inline constexpr RecordingRole kRecordingRange{
    "range", [](std::int32_t kind, ParamValue) -> std::int32_t { return kind == 11 ? 5 : 0; }, ChineseTakes};

inline SegmentProcessor* MakeRecordingChinese(TtsInstance& in) {
  auto* p = ArenaNew<RecordingProcessor>(in.context->arena, kRecordingChinese);
  if (p) p->Listen(in.context, &in.params);
  return p;
}

inline SegmentProcessor* MakeRecordingRange(TtsInstance& in) {
  return ArenaNew<RecordingProcessor>(in.context->arena, kRecordingRange);
}

// The default modules (real controller, dispatcher, markup and pause processors) with the
// recording Chinese processor.
inline EngineModules DispatchModules() {
  EngineModules m = DefaultEngineModules();
  m.chinese_processor = MakeRecordingChinese;
  return m;
}

inline std::uint16_t RecordAudio(void*, std::uint16_t format, const void* data, std::uint32_t bytes) {
  if (format == 0 || !g_trace) return 0;
  const auto* s = static_cast<const std::int16_t*>(data);
  bool silent = true;
  for (std::uint32_t i = 0; i < bytes / 2; ++i) silent = silent && s[i] == 0;
  const std::string kind = silent ? "silence " : "audio ";
  std::uint32_t samples = bytes / 2;
  if (!g_trace->empty() && g_trace->back().type == 0 && g_trace->back().text.rfind(kind, 0) == 0) {
    samples += static_cast<std::uint32_t>(std::stoul(g_trace->back().text.substr(kind.size())));
    g_trace->pop_back();
  }
  TraceEvent(kind + std::to_string(samples));
  return 0;
}

inline std::uint16_t RecordEvent(void*, ParamValue a, ParamValue b, ParamValue c, ParamValue, ParamValue) {
  if (a == 0) {
    TraceEvent("event " + GbToUtf8(std::string(reinterpret_cast<const char*>(b), static_cast<std::size_t>(c))));
  } else if (a == kEventClauseEnd) {
    TraceEvent("clause end");
  } else {
    TraceEvent("event " + std::to_string(a));
  }
  return 0;
}

// A text engine over the dispatch modules with 16-bit 16 kHz audio current and recording host
// callbacks.
class DispatchEngine : public TextEngine {
 public:
  explicit DispatchEngine(std::vector<std::vector<std::uint8_t>> images = {},
                          const EngineModules& modules = DispatchModules(), std::size_t work_size = kHostWorkAreaSize)
      : TextEngine(std::move(images), modules, work_size) {
    g_params = &params_;
    g_channels = &channels_;
    if (code() != kTtsOk) return;
    Set(kIdAudioCallback, CallbackValue(&RecordAudio));
    Set(kIdEventCallback, CallbackValue(&RecordEvent));
    UseSixteenKilohertz();
  }
  ~DispatchEngine() {
    g_params = nullptr;
    g_channels = nullptr;
  }
  void UseSixteenKilohertz() { instance()->audio_sink.SetAudioFormat(0x0210); }
  SegmentDispatcherRecord* dispatcher() { return dynamic_cast<SegmentDispatcherRecord*>(instance()->dispatcher); }
  // The last value a named parameter was set to during the last run, or `none`.
  ParamValue LastSet(ParamName name, ParamValue none = -99999) const {
    ParamValue v = none;
    for (const ParamChange& c : params_) {
      if (c.name == name) v = c.value;
    }
    return v;
  }
  std::string Run(std::string_view utf8) {
    params_.clear();
    return TextEngine::Run(utf8);
  }

  std::vector<ParamChange> params_;
  std::vector<std::string> channels_;
};

}  // namespace karavel::speech::testing
