#pragma once
// The segment dispatcher: between the text controller and the segment processors (markup tags,
// punctuation pauses, the Chinese processor). Single symbols that stand for something readable
// become words first; then each segment goes to the channel of the processor that handles its
// type, which stays current while it takes segments and is ended when another one takes over.
#include <cstdint>

#include "karavel/speech/modules.h"
#include "karavel/speech/params.h"

namespace karavel::speech {

struct TtsInstance;

// A dispatch length meaning: up to the terminating NUL.
inline constexpr std::uint32_t kUpToNul = 0xFFFFFFFF;

class SegmentDispatcherRecord final : public SegmentDispatcher {
 public:
  static constexpr std::size_t kSubArenaSize = 55000;
  static constexpr std::uint32_t kMaxProcessors = 8;
  static constexpr std::uint8_t kMaxChannels = 6;
  static constexpr std::uint8_t kNoSlot = 255;

  // Null when the arena is exhausted. The processor list is copied (null entries are skipped at
  // probing); at most kMaxProcessors are used.
  static SegmentDispatcherRecord* Create(TtsContext* context, SegmentProcessor* const* processors,
                                         std::uint32_t count, ParamStore* params);
  void Destroy(TtsContext* context) override;
  std::uint16_t Begin(TtsContext* context) override;
  std::uint16_t End(TtsContext* context) override;
  // The symbol names, then the routing.
  std::uint16_t Dispatch(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                         std::uint32_t length) override;
  // The routing alone; returns the handling channel's answer (0: dropped or not taken).
  std::int32_t DispatchSegment(TtsContext* context, std::uint8_t type, const std::uint8_t* text, std::uint32_t length);

  std::uint8_t channel_count() const { return channel_count_; }
  std::uint32_t work_size() const { return work_size_; }
  const void* work_buffer() const { return work_; }

 private:
  SegmentDispatcherRecord() = default;
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);

  bool ReadsEnglish() const { return language_ && language_[0] == 1; }
  void NoticeL3(TtsContext* context);
  std::uint8_t OpenChannelForKind(TtsContext* context, std::int32_t kind, ParamValue value);
  void ProbeProcessors(TtsContext* context);
  void OpenRangeChannel(TtsContext* context);
  void CloseRangeChannel(TtsContext* context);
  void CloseAllChannels(TtsContext* context);
  void EndCurrent(TtsContext* context);
  std::uint8_t SlotForType(std::uint8_t type) const;

  // Symbol names.
  void DispatchNumber(TtsContext* context, int number, bool in_chinese);
  void DispatchNameWords(TtsContext* context, const std::uint8_t* name, std::uint32_t length);
  bool DispatchSymbolName(TtsContext* context, std::uint16_t code);

  SubArena* sub_arena_ = nullptr;
  SegmentProcessor** processors_ = nullptr;
  std::uint32_t processor_count_ = 0;
  ParamStore* params_ = nullptr;
  bool listening_ = false;
  bool reinit_ = false;
  ParamValue range_in_effect_ = 0;
  ParamValue speaker_ = 0;
  const std::uint8_t* language_ = nullptr;
  ParamValue text_range_ = 0;
  std::uint8_t opened_[kMaxChannels] = {};
  ProcessorChannel* channels_[kMaxChannels] = {};
  std::uint8_t channel_count_ = 0;
  bool given_prosody_ = false;
  bool read_punctuation_ = false;
  std::uint8_t markup_slot_ = kNoSlot, kind2_slot_ = kNoSlot, punctuation_slot_ = kNoSlot;
  std::uint8_t chinese_slot_ = kNoSlot, english_slot_ = kNoSlot, range_slot_ = kNoSlot;
  std::uint8_t current_ = kNoSlot;
  bool range_opened_ = false;
  void* work_ = nullptr;
  std::uint32_t work_size_ = 0;
};

// The dispatcher of an instance over its markup, pause and Chinese processors.
SegmentDispatcher* CreateSegmentDispatcher(TtsInstance& instance);

// The symbol name tables, for their tests: the Chinese and English name of a GB code (lead byte
// in bits 8-15); null when the table has no row for it.
struct SymbolName {
  const std::uint8_t* chinese;
  std::uint32_t chinese_length;
  const char* english;
};
bool FindSymbolName(std::uint16_t code, SymbolName* out);
bool FindPunctuationName(std::uint16_t code, SymbolName* out);

}  // namespace karavel::speech
