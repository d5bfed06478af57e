#pragma once
// A segment dispatcher for the text side's tests: it records begin, end and every segment (type
// and GB bytes), so that a run reads as a trace.
#include <string>
#include <vector>

#include "karavel/speech/engine.h"

namespace karavel::speech::testing {

struct Segment {
  int type = 0;          // 0 for begin and end
  std::string text;      // GB bytes, or "begin" / "end"
  bool operator==(const Segment&) const = default;
};

inline std::vector<Segment>* g_trace = nullptr;

class RecordingDispatcher final : public SegmentDispatcher {
 public:
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }
  std::uint16_t Begin(TtsContext*) override {
    if (g_trace) g_trace->push_back({0, "begin"});
    return 0;
  }
  std::uint16_t End(TtsContext*) override {
    if (g_trace) g_trace->push_back({0, "end"});
    return 0;
  }
  std::uint16_t Dispatch(TtsContext*, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) override {
    if (g_trace) g_trace->push_back({type, std::string(reinterpret_cast<const char*>(text), length)});
    return 0;
  }
};

inline SegmentDispatcher* MakeRecordingDispatcher(TtsInstance& in) {
  return ArenaNew<RecordingDispatcher>(in.context->arena);
}

// The default modules with the recording dispatcher.
inline EngineModules RecordingModules() {
  EngineModules m = DefaultEngineModules();
  m.dispatcher = MakeRecordingDispatcher;
  return m;
}

}  // namespace karavel::speech::testing
