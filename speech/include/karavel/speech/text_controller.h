#pragma once
// The text controller: the first stage of a synthesis run. It pulls GB runs from the input decoder,
// cuts them into typed tokens in a small window, merges tokens that belong together and, token by
// token, has them read by the text rule program (Chinese wording) or the English normaliser,
// sending typed segments to the segment dispatcher.
#include <cstdint>

#include "karavel/speech/modules.h"
#include "karavel/speech/output.h"
#include "karavel/speech/params.h"
#include "karavel/speech/resource.h"

namespace karavel::speech {

enum class TokenKind : std::uint8_t {
  kEnd = 0,            // end of input, or a consumed pinyin-recognition tag
  kMarkup = 1,         // a whole tag with its full-width brackets
  kSymbol = 2,         // one 2-byte GB character
  kDigits = 3,
  kDecimal = 4,        // digits '.' digits
  kLetters = 5,        // may hold one ASCII apostrophe after a contraction
  kHanzi = 6,
  kPinyin = 7,         // letters and one tone digit
  kPinyinLetters = 8,  // letters or the tone marks CDh and CFh while pinyin recognition is on
};

// What the dispatcher and its processors receive.
enum SegmentType : std::uint8_t {
  kSegmentMarkup = 1,
  kSegmentSymbol = 2,
  kSegmentChinese = 3,
  kSegmentEnglish = 4,
  kSegmentDigits = 5,
  kSegmentDigitsSecond = 6,
  kSegmentNumber = 7,
  kSegmentPinyin = 9,
  kSegmentPinyinLetters = 10,
  kSegmentZeroLed = 12,
  kSegmentKana = 13,
};

inline constexpr Guid kTextRuleProgram = MakeGuid("81221AFA-A316-40F4-826C-F2AEC87FE800");

inline constexpr std::uint32_t kWindowBytes = 384;
inline constexpr std::uint32_t kTokenSlots = 60;
inline constexpr int kTokenHistory = 4;

struct TokenView {
  TokenKind kind = TokenKind::kEnd;
  const std::uint8_t* text = nullptr;
  std::uint16_t length = 0;
  std::uint32_t source_start = 0, source_end = 0;
};

// The GB text of the tokens and their arrays. Token i (0 = the current one) lives at index first+i.
struct TokenWindow {
  std::uint16_t start = 0;   // bytes at the front that belong to consumed tokens
  std::uint16_t bytes = 0;   // bytes in use after start
  std::uint8_t text[kWindowBytes] = {};
  std::uint8_t first = 0;
  std::uint8_t count = 0;
  TokenKind kind[kTokenSlots] = {};
  std::uint16_t offset[kTokenSlots] = {};
  std::uint16_t length[kTokenSlots] = {};
  std::uint32_t source_start[kTokenSlots] = {};
  std::uint32_t source_end[kTokenSlots] = {};

  // The most recently consumed tokens, newest first, kept whatever the compaction.
  struct Consumed {
    TokenKind kind = TokenKind::kEnd;
    std::uint16_t length = 0;
    std::uint8_t text[kWindowBytes] = {};
  };
  Consumed history[kTokenHistory];
  std::uint8_t history_count = 0;

  // Token i: 0 .. count-1 are unconsumed, -1 .. -4 the consumed ones (newest first). A token that
  // is not there reads as kind 0 with no text.
  TokenView Token(int i) const;
  void Reset();
  void Consume(std::uint32_t n);
};

class TextControllerRecord;
// One English-wording step at the current token: dispatches and sets the consumed count.
using EnglishNormaliserFn = void (*)(TtsContext* context, TextControllerRecord& controller);

class TextControllerRecord final : public TextController {
 public:
  struct Links {
    CodePageSelector* decoder = nullptr;
    SegmentDispatcher* dispatcher = nullptr;
    ParamStore* params = nullptr;
    OutputGate* gate = nullptr;
    ProgressSink* progress = nullptr;
  };
  static TextControllerRecord* Create(TtsContext* context, const ResourceSet* resources, const Links& links);
  void Destroy(TtsContext* context) override;
  void Run(TtsContext* context) override;

  // Sends one segment to the dispatcher (nothing when there is none).
  void Dispatch(TtsContext* context, std::uint8_t type, const std::uint8_t* text, std::uint32_t length);
  // Dispatches the current token by its kind and consumes it: the step when nothing else reads it.
  void DispatchByKind(TtsContext* context);

  TokenWindow window;
  EnglishNormaliserFn english = nullptr;   // null: tokens are dispatched by their kind

  // Mirrors of the named parameters.
  std::int32_t state = 0;
  const std::uint8_t* language = nullptr;
  std::uint8_t number_strategy = 0;
  std::int32_t text_range = 0;
  std::uint8_t markup_on = 0;
  std::uint8_t pinyin_recognition = 0;

  // Rule evaluation (the text rule program).
  ResStream* rules = nullptr;
  const std::uint8_t* replacement = nullptr;
  std::uint8_t replacement_length = 0;
  std::uint8_t root_count = 0;
  std::uint8_t best_priority = 0;
  std::uint8_t consumed = 0;
  std::uint16_t action_offset = 0;
  std::int32_t ended = 0;

 private:
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);
  void Tokenize(TtsContext* context);
  void AddRun(std::uint32_t fill, std::uint32_t n, TokenKind kind);
  bool MergeMarkupTag();
  void AfterMarkupTag(TtsContext* context);
  void ReadStep(TtsContext* context);
  void RunRuleStep(TtsContext* context);
  void ReportSpan(std::uint32_t tokens);
  bool EndRun(TtsContext* context);

  Links links_;
};

// Creates the controller of an instance from its modules (null when the arena is exhausted).
struct TtsInstance;
TextController* CreateTextController(TtsInstance& instance);

}  // namespace karavel::speech
