#pragma once
// The modules an engine instance is built from. Each is a record taken from the engine arena whose
// first operation destroys it (and gives its memory back); TtsCreate creates them in a fixed order
// through an EngineModules table and TtsDestroy destroys them in the reverse order.
//
// A module that is not in the table is absent: the engine runs with the modules that exist (with
// no text controller a run ends at once). Tests pass their own table of stand-ins.
#include <cstdint>

#include "karavel/speech/arena.h"
#include "karavel/speech/params.h"

namespace karavel::speech {

struct TtsInstance;

class EngineModule {
 public:
  virtual void Destroy(TtsContext* context) = 0;

 protected:
  ~EngineModule() = default;
};

// Character class of a decoded run of GB text.
enum class CharClass : std::uint8_t { kNone = 0, kSymbol = 2, kDigit = 3, kLetter = 5, kHanzi = 6, kPhonetic = 8 };

class InputDecoder : public EngineModule {
 public:
  // Input position of the first byte not yet decoded into output.
  virtual std::uint32_t Position() = 0;
  // Moves the source and drops everything held back.
  virtual void Seek(std::uint32_t position) = 0;
  // Decodes one run into buffer[0..*size); *size becomes the bytes written.
  virtual CharClass Decode(std::uint8_t* buffer, std::uint32_t* size) = 0;

 protected:
  ~InputDecoder() = default;
};

struct DecoderEntry {
  std::uint16_t code_page = 0;
  InputDecoder* decoder = nullptr;
};

// The input code pages, in the order of the decoder table.
inline constexpr std::uint16_t kDecoderCodePages[7] = {936, 950, 437, 23456, 65001, 1200, 1201};

class CodePageSelector : public InputDecoder {
 public:
  virtual std::uint16_t GetCodePage() = 0;
  // A code page that is not in the table is ignored.
  virtual void SetCodePage(std::uint16_t code_page) = 0;
  // Begins a new input: seeks the current decoder to 0.
  virtual void Reset() = 0;

 protected:
  ~CodePageSelector() = default;
};

// Receives the typed segments of the text side (begin, each segment, end) and passes them to the
// processors.
class SegmentDispatcher : public EngineModule {
 public:
  virtual std::uint16_t Begin(TtsContext* context) = 0;
  // Ends the current channel, which flushes the last sentence.
  virtual std::uint16_t End(TtsContext* context) = 0;
  virtual std::uint16_t Dispatch(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                                 std::uint32_t length) = 0;

 protected:
  ~SegmentDispatcher() = default;
};

// What a processor opens for the dispatcher: it collects the segments it takes between begin and
// end and flushes them at end.
class ProcessorChannel {
 public:
  // Gives the channel's memory back (called inside the dispatcher's sub-arena).
  virtual void Close(TtsContext* context) = 0;
  // The channel becomes current; `work` is scratch memory it may use until its end.
  virtual void Begin(TtsContext* context, void* work, std::uint32_t size) = 0;
  // Nonzero when the channel took the segment, 0 when the segment is not its business.
  virtual std::int32_t Handle(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                              std::uint32_t length) = 0;
  virtual void End(TtsContext* context) = 0;

 protected:
  ~ProcessorChannel() = default;
};

// Probe kinds: 1 markup, 2 (asked, answered by none), 3 punctuation, 11 a text range (the value),
// 12 Chinese reading, 13 English reading.
class SegmentProcessor : public EngineModule {
 public:
  // How well the processor serves the kind: 0 cannot, higher is better.
  virtual std::int32_t Probe(TtsContext* context, std::int32_t kind, ParamValue value) = 0;
  // Opens a channel from the current arena; null when it is exhausted.
  virtual ProcessorChannel* Open(TtsContext* context) = 0;

 protected:
  ~SegmentProcessor() = default;
};

class TextController : public EngineModule {
 public:
  // Reads the whole input, or until "TTS 状态" becomes 0.
  virtual void Run(TtsContext* context) = 0;

 protected:
  ~TextController() = default;
};

// Factories, each building one module for the instance (which holds what the module is given:
// resources, parameter store, sinks, gate and the modules made before it). A factory that returns
// null has run out of arena; TtsCreate then fails.
struct EngineModules {
  EngineModule* (*mapping)(TtsInstance& instance) = nullptr;
  InputDecoder* (*decoder)(TtsInstance& instance, std::uint16_t code_page) = nullptr;
  CodePageSelector* (*selector)(TtsInstance& instance) = nullptr;
  EngineModule* (*prompt_source)(TtsInstance& instance) = nullptr;
  EngineModule* (*prompt_list)(TtsInstance& instance) = nullptr;
  SegmentProcessor* (*markup_processor)(TtsInstance& instance) = nullptr;
  SegmentProcessor* (*pause_processor)(TtsInstance& instance) = nullptr;
  SegmentProcessor* (*chinese_processor)(TtsInstance& instance) = nullptr;
  SegmentDispatcher* (*dispatcher)(TtsInstance& instance) = nullptr;
  TextController* (*text_controller)(TtsInstance& instance) = nullptr;
};

// The modules that exist in this build (modules.cpp lists them).
const EngineModules& DefaultEngineModules();

}  // namespace karavel::speech
