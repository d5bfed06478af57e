/*
 * Turns symbol segments into timed silences and markup segments into parameter changes or an
 * immediate pause. A create function builds a processor in the instance's arena, and the
 * processor's Open builds a channel there that receives the segments through Handle. The pause
 * channel merely collects during Handle and writes one silence at End, while the markup channel
 * acts inside Handle and leaves Begin and End empty. Both work through pointers into the instance,
 * so neither may outlive it.
 */
#include "karavel/speech/segment_processors.h"

#include <algorithm>

#include "karavel/speech/bytes.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/text_controller.h"

namespace karavel::speech {
namespace {

// Codes hold the symbol's first byte high and its second byte low, as Hold builds them. Each code
// occurs once, so row order does not matter to FindPause.
constexpr PauseEntry kPauseTable[] = {
    {0xA1A2, 20, false},  {0xA1A4, 20, false},  {0xA1AA, 240, false}, {0xA3AD, 240, false},
    {0xA1C3, 240, true},  {0xA3AC, 240, true},  {0xA3BA, 240, true},  {0xA3BB, 240, true},
    {0x2020, 240, true},  {0xA1A3, 300, true},  {0xA1AD, 300, true},  {0xA3A1, 300, true},
    {0xA3AE, 300, true},  {0xA3BF, 300, true},
};

// What both processors are given: the output and the parameters of the instance.
struct ProcessorLinks {
  AudioSink* audio = nullptr;
  OutputGate* gate = nullptr;
  ParamStore* params = nullptr;
  EventSink* events = nullptr;
};

// The gate pointer is copied as it stands at creation; a gate assigned to the instance later would
// not reach processors that already exist.
ProcessorLinks LinksOf(TtsInstance& in) { return {&in.audio_sink, in.gate, &in.params, &in.event_sink}; }

// Punctuation pauses.

class PauseChannel final : public ProcessorChannel {
 public:
  explicit PauseChannel(const ProcessorLinks& links) : links_(links) {}
  void Close(TtsContext* context) override { ArenaDelete(context->arena, this); }
  void Begin(TtsContext*, void*, std::uint32_t) override { Clear(); }
  std::int32_t Handle(TtsContext*, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) override {
    if (type != kSegmentSymbol) return 0;
    if (length >= 2) Hold(text);
    return 1;
  }
  // Reports the symbol, writes the silence, then reports the clause end, in that order. Clearing
  // afterwards keeps a repeated End from writing the pause twice. The event carries the address of
  // symbol_, whose bytes a later Hold overwrites.
  void End(TtsContext*) override {
    if (pause_ > 0) {
      links_.events->ReportEvent(0, reinterpret_cast<ParamValue>(symbol_), 2, 0, 0);
      links_.gate->WriteSilence(links_.audio, pause_);
      links_.events->ReportClauseEnd(clause_end_);
    }
    Clear();
  }

 private:
  void Clear() {
    pause_ = 0;
    clause_end_ = 0;
  }
  // Pauses do not add up: the longest wins, and on a tie the first symbol stays. The clause flag
  // is separate and sticks once set. For 0xA3AC (240, true) followed by 0xA1AA (240, false), the
  // result is 240 ms, symbol 0xA3AC and a clause end of 1.
  void Hold(const std::uint8_t* text) {
    const PauseEntry* entry = FindPause(static_cast<std::uint16_t>(text[0] << 8 | text[1]));
    if (!entry) return;
    if (entry->clause_end) clause_end_ = 1;
    if (entry->milliseconds > pause_) {
      pause_ = entry->milliseconds;
      symbol_[0] = text[0];
      symbol_[1] = text[1];
    }
  }

  ProcessorLinks links_;
  std::uint8_t symbol_[2] = {};
  std::int32_t pause_ = 0;
  std::int32_t clause_end_ = 0;
};

class PauseProcessor final : public SegmentProcessor {
 public:
  explicit PauseProcessor(const ProcessorLinks& links) : links_(links) {}
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }
  std::int32_t Probe(TtsContext*, std::int32_t kind, ParamValue) override { return kind == 3 ? 2 : 0; }
  ProcessorChannel* Open(TtsContext* context) override { return ArenaNew<PauseChannel>(context->arena, links_); }

 private:
  ProcessorLinks links_;
};

// Markup tags.

std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c | 0x20) : c; }

class MarkupChannel final : public ProcessorChannel {
 public:
  explicit MarkupChannel(const ProcessorLinks& links) : links_(links) {}
  void Close(TtsContext* context) override { ArenaDelete(context->arena, this); }
  void Begin(TtsContext*, void*, std::uint32_t) override {}
  void End(TtsContext*) override {}
  std::int32_t Handle(TtsContext* context, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) override {
    if (type != kSegmentMarkup) return 0;
    // A tag is two leading bytes, a letter, the argument and two trailing bytes, so 7 bytes carry
    // a 2-byte argument. Below 5 the subtraction of unsigned lengths would wrap, hence the
    // separate branch.
    if (length < 5) {
      Set(context, &gb::kParamTextRange, 0);
    } else {
      Carry(context, Lower(text[2]), text + 3, length - 5);
    }
    return 1;
  }

 private:
  void Set(TtsContext* context, ParamName name, ParamValue value) {
    NotifyParamListeners(context, links_.params, name, value);
  }
  void SetDefaults(TtsContext* context) {
    Set(context, &gb::kParamReadPunctuation, 0);
    Set(context, &gb::kParamStyle, 2);
    Set(context, &gb::kParamTextRange, 0);
    Set(context, &gb::kParamNumberStrategy, 0);
    Set(context, &gb::kParamNameReading, 0);
    Set(context, &gb::kParamSpeed, 0);
    Set(context, &gb::kParamPitch, 0);
    Set(context, &gb::kParamVolume, 32767);
    Set(context, &gb::kParamReadingOfOne, 0);
  }
  void SetTextRange(TtsContext* context, std::uint8_t letter) {
    switch (Lower(letter)) {
      case 'a': Set(context, &gb::kParamTextRange, 0x110007); break;
      case 's': Set(context, &gb::kParamTextRange, 0x10001); break;
      case 't': Set(context, &gb::kParamTextRange, 0x10005); break;
      case 'v': Set(context, &gb::kParamTextRange, 0x10002); break;
      default: break;
    }
  }
  // Numbers 1 to 20 and 99 apply preset 0 even when FindSpeaker knows no such speaker; 51 to 55
  // apply presets 1 to 5 and leave the speaker parameter alone. Other numbers change nothing.
  void SelectSpeaker(TtsContext* context, std::int32_t n) {
    if ((n >= 1 && n <= 20) || n == 99) {
      ApplyVoiceChangePreset(context, links_.params, 0);
      if (const SpeakerEntry* s = FindSpeaker(n)) Set(context, &gb::kParamSpeaker, reinterpret_cast<ParamValue>(&s->id));
    } else if (n >= 51 && n <= 55) {
      ApplyVoiceChangePreset(context, links_.params, n - 50);
    }
  }
  void Carry(TtsContext* context, std::uint8_t letter, const std::uint8_t* argument, std::uint32_t n) {
    // The low four bits of the first argument byte: '7' (0x37) gives 7, and "12" gives 1 because
    // later bytes are not looked at. Without an argument it is 0. Multi-digit values go through
    // number instead.
    const ParamValue digit = n > 0 ? (argument[0] & 15) : 0;
    const auto number = [&] { return ParseTagInteger(argument, n); };
    switch (letter) {
      case 'b': Set(context, &gb::kParamReadPunctuation, digit); break;
      case 'd': SetDefaults(context); break;
      case 'e': Set(context, &gb::kParamEffectMode, digit); break;
      case 'f': Set(context, &gb::kParamStyle, digit); break;
      case 'g':
        if (digit >= 1 && digit <= 3) {
          Set(context, &gb::kParamLanguage, reinterpret_cast<ParamValue>(&kLanguageCodes[digit - 1]));
        }
        break;
      case 'j': Set(context, &gb::kParamTaiwanRules, digit); break;
      case 'l': if (n > 0) SetTextRange(context, argument[0]); break;
      case 'm': SelectSpeaker(context, number()); break;
      case 'n': Set(context, &gb::kParamNumberStrategy, digit); break;
      case 'p':
        // Written at once rather than held until End. The clamp must come before the cast, since
        // -1 would otherwise become 4294967295.
        links_.gate->WriteSilence(links_.audio, static_cast<std::uint32_t>(std::clamp(number(), 0, kLongestTagPause)));
        break;
      case 'r': Set(context, &gb::kParamNameReading, number()); break;
      case 's': Set(context, &gb::kParamSpeed, TagLevel(number())); break;
      case 't': Set(context, &gb::kParamPitch, TagLevel(number())); break;
      case 'v': Set(context, &gb::kParamVolume, TagLevel(number())); break;
      case 'w': Set(context, &gb::kParamDisableL3, 0); break;
      case 'y': Set(context, &gb::kParamReadingOfOne, digit); break;
      case 'z': Set(context, &gb::kParamGivenProsody, digit); break;
      default: break;
    }
  }

  ProcessorLinks links_;
};

class MarkupProcessor final : public SegmentProcessor {
 public:
  explicit MarkupProcessor(const ProcessorLinks& links) : links_(links) {}
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }
  std::int32_t Probe(TtsContext*, std::int32_t kind, ParamValue) override { return kind == 1 ? 2 : 0; }
  ProcessorChannel* Open(TtsContext* context) override { return ArenaNew<MarkupChannel>(context->arena, links_); }

 private:
  ProcessorLinks links_;
};

}  // namespace

const PauseEntry* FindPause(std::uint16_t code) {
  for (const PauseEntry& e : kPauseTable) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

// Maps level 5 to 0 with steps of 6553: 6 gives 6553, 0 gives -32765 and 10 gives 32765. Levels
// outside 0 to 10 hit the 16-bit limits. The 64-bit product keeps a huge tag number from
// overflowing before the clamp.
std::int32_t TagLevel(std::int32_t n) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>((std::int64_t{n} - 5) * 6553, -32768, 32767));
}

SegmentProcessor* CreatePauseProcessor(TtsInstance& in) { return ArenaNew<PauseProcessor>(in.context->arena, LinksOf(in)); }

SegmentProcessor* CreateMarkupProcessor(TtsInstance& in) { return ArenaNew<MarkupProcessor>(in.context->arena, LinksOf(in)); }

}  // namespace karavel::speech
