/*
 * Speaks a stream of typed text segments in Chinese, with English words, digits, pinyin and kana
 * mixed in. A channel's Handle turns a segment into runs of text that gather in one sentence held
 * in the caller's work memory. When the chunk takes no more, or a segment wants an utterance of
 * its own, Flush runs the front end, frames the sentence, synthesizes it and resets the work. The
 * processor keeps the settings, updated by parameter notifications, and its channels read them
 * through a pointer. Begin has to come before Handle, and End speaks what is still pending.
 */
#include "karavel/speech/chinese_processor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "karavel/speech/chinese_numbers.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/fixed_point.h"
#include "karavel/speech/text_controller.h"

namespace karavel::speech {
namespace {

constexpr std::uint8_t kAh[2] = {0xB0, 0xA1};          // 啊, the stand-in of a kana
constexpr std::uint8_t kPlaceholder[2] = {0xCC, 0xCC};  // 烫, the stand-in of a typed syllable
// The lead byte is the high half, as CodeOf builds it, so these compare directly with text: the
// bytes A3 AA give 0xA3AA.
constexpr std::uint16_t kHash = 0xA3A3, kStar = 0xA3AA, kIdeographicSpace = 0xA1A1, kSpaceLike = 0xDC87;
constexpr std::uint8_t kKanaTone = 9;
constexpr std::uint32_t kGroupSilenceMs = 50;
// Digits one utterance takes at once.
constexpr std::size_t kDigitPiece = 63;

// Closing quotes and brackets: inside an utterance they are passed over.
constexpr std::uint16_t kIgnoredSymbols[] = {
    0xA1E4, 0xA1E5, 0xA3A2, 0xA3A7, 0xA1AE, 0xA1AF, 0xA1B0, 0xA1B1, 0xA1B3, 0xA1B4, 0xA1B5, 0xA1B6, 0xA1B7,
    0xA1B8, 0xA1B9, 0xA1BA, 0xA1BB, 0xA3A9, 0xA6E1, 0xA6E4, 0xA6E5, 0xA6E6, 0xA6E7, 0xA6E8, 0xA6E9, 0xA6EA,
    0xA6EB, 0xA977,
};

// Kana by second byte A1-F6 (hiragana and katakana alike): initial and final in pinyin phones.
struct KanaReading {
  // An empty initial becomes kNoPhone in MandarinPhone, so a bare vowel fills the final's slot
  // alone.
  std::string_view initial, final;
};
// The index is the second byte minus 0xA1: 0xAB gives 10, the row {"k", "a"}.
constexpr KanaReading kKana[] = {
    {"", "a"},  {"", "a"},  {"", "i"},  {"", "i"},  {"", "u"},  {"", "u"},  {"", "eh"}, {"", "eh"}, {"", "ao"},
    {"", "ao"}, {"k", "a"}, {"g", "a"}, {"k", "i"}, {"g", "i"}, {"k", "u"}, {"g", "u"}, {"k", "eh"}, {"g", "eh"},
    {"k", "ao"}, {"g", "ao"}, {"s", "a"}, {"z", "a"}, {"s", "i"}, {"z", "i"}, {"s", "u"}, {"z", "u"}, {"s", "eh"},
    {"z", "eh"}, {"s", "ao"}, {"z", "ao"}, {"t", "a"}, {"d", "a"}, {"t", "i"}, {"d", "i"}, {"t", "u"}, {"t", "u"},
    {"d", "u"}, {"t", "eh"}, {"d", "eh"}, {"t", "ao"}, {"d", "ao"}, {"n", "a"}, {"n", "i"}, {"n", "u"}, {"n", "eh"},
    {"n", "ao"}, {"h", "a"}, {"b", "a"}, {"p", "a"}, {"h", "i"}, {"b", "i"}, {"p", "i"}, {"h", "u"}, {"b", "u"},
    {"p", "u"}, {"h", "eh"}, {"b", "eh"}, {"p", "eh"}, {"h", "ao"}, {"b", "ao"}, {"p", "ao"}, {"m", "a"}, {"m", "i"},
    {"m", "u"}, {"m", "eh"}, {"m", "ao"}, {"", "ia"}, {"", "ia"}, {"", "iou"}, {"", "iou"}, {"", "io"}, {"", "io"},
    {"r", "a"}, {"r", "i"}, {"r", "u"}, {"r", "eh"}, {"r", "ao"}, {"", "ua"}, {"", "ua"}, {"", "uei"}, {"", "uai"},
    {"", "uo"}, {"", "fn"}, {"", "v"}, {"k", "a"}, {"k", "eh"},
};
// ReadKana accepts second bytes up to 0xF6 and indexes without a further check, so the table must
// have exactly 86 rows; a missing one would be a read past its end.
static_assert(std::size(kKana) == 0xF6 - 0xA1 + 1);

// A Mandarin phone (ids below the English ones) by name; none for "".
PhoneId MandarinPhone(std::string_view name) {
  // Stopping below kFirstEnglishPhone keeps an English phone of the same name from being returned.
  for (PhoneId id = 1; id < kFirstEnglishPhone; ++id) {
    if (PhoneName(id) == name) return id;
  }
  return kNoPhone;
}

// Reads two bytes, so the caller must have checked the length first, as HandleSymbol does.
std::uint16_t CodeOf(const std::uint8_t* text) { return static_cast<std::uint16_t>(text[0] << 8 | text[1]); }

std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c | 0x20) : c; }

bool IsDigitSegment(std::uint8_t type) {
  return type == kSegmentDigits || type == kSegmentDigitsSecond || type == kSegmentNumber || type == kSegmentZeroLed;
}

// A block of temporary memory from the arena's bottom, given back when it goes.
class ArenaTemp {
 public:
  // A failed allocation leaves a null pointer, which callers test through get(). Two blocks in one
  // scope go back in reverse order of allocation, because C++ destroys locals that way.
  ArenaTemp(TtsContext* ctx, std::size_t n) : arena_(ctx->arena), n_(n), p_(static_cast<std::uint8_t*>(ArenaAllocTemp(arena_, n))) {}
  ~ArenaTemp() {
    if (p_) ArenaFreeTemp(arena_, p_, n_);
  }
  // A copy would give the same block back twice.
  ArenaTemp(const ArenaTemp&) = delete;
  ArenaTemp& operator=(const ArenaTemp&) = delete;
  std::uint8_t* get() const { return p_; }

 private:
  // The order of these members matters: p_ is initialised from arena_, and members are initialised
  // in the order they are declared.
  TtsArena* arena_;
  std::size_t n_;
  std::uint8_t* p_;
};

}  // namespace

// One open stream of speech. It owns its front-end and back-end contexts but borrows the
// processor, which has to outlive it.
class ChineseChannel final : public ProcessorChannel {
 public:
  explicit ChineseChannel(ChineseProcessor* processor) : p_(processor) {}

  void OpenModules(TtsContext* ctx) {
    // Static, so that a reference to it stays valid after this method returns, whatever the
    // modules keep.
    static constexpr Guid kNoSpeaker{};
    const Guid& speaker = p_->speaker_ ? *p_->speaker_ : kNoSpeaker;
    InitFrontEndModules(ctx, &fe_, p_->links_.resources, speaker);
    OpenBackEnd(ctx, &back_, p_->links_.resources, speaker, p_->links_.audio, &p_->controls_, &p_->event_slot_,
                &p_->display_form_);
    // Set after OpenBackEnd, so that nothing done to back_ while it opens can overwrite it.
    back_.gate = p_->links_.gate;
  }
  // Frees the channel itself, so the caller must not touch it afterwards. Pending text is not
  // spoken here; that takes a call of End first.
  void Close(TtsContext* ctx) override {
    CloseBackEnd(ctx, &back_);
    ReleaseFrontEndModules(ctx, &fe_);
    ArenaDelete(ctx->arena, this);
  }
  // A block too small for the sentence leaves s_ null, and then Handle declines every segment and
  // End does nothing. The Taiwan setting is copied here, so a change made in mid-text waits for
  // the next Begin.
  void Begin(TtsContext*, void* work, std::uint32_t size) override {
    s_ = size >= sizeof(ChineseSentence) ? static_cast<ChineseSentence*>(work) : nullptr;
    if (!s_) return;
    std::memset(work, 0, sizeof(ChineseSentence));
    s_->opening_break = kUtteranceBreak;
    ResetSentence(&s_->work, s_);
    fe_.taiwan_rules = p_->taiwan_rules_ ? 1 : 0;
  }
  std::int32_t Handle(TtsContext* ctx, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) override;
  void End(TtsContext* ctx) override {
    if (s_ && (s_->syllable_count != 0 || s_->work.length != 0)) Flush(ctx, true);
  }

 private:
  FrontEndWork& W() { return s_->work; }
  // Holds only for an utterance that opens after a full utterance break, such as the first one
  // after Begin or one that follows a forced flush.
  bool NameMode() const { return p_->name_reading_ && s_->opening_break >= kUtteranceBreak; }
  // Text bytes the utterance still takes.
  std::size_t Room() { return kMaxUtteranceText - std::min<std::size_t>(kMaxUtteranceText, std::size_t{W().held_text} + W().length); }

  void Flush(TtsContext* ctx, bool forced);
  void AppendText(TtsContext* ctx, std::uint8_t runType, const std::uint8_t* bytes, std::size_t n);
  void AppendDigitNames(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao);
  void ReadDigitString(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao);
  void ReadGroupedDigits(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao);
  void ReadNumberString(TtsContext* ctx, const std::uint8_t* digits, std::size_t n);
  void ReadZeroLed(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, int mode, bool yao);
  void ReadDigitSegment(TtsContext* ctx, std::uint8_t type, const std::uint8_t* digits, std::size_t n);
  std::int32_t HandleMarkup(TtsContext* ctx, const std::uint8_t* text, std::size_t length);
  std::int32_t HandleSymbol(TtsContext* ctx, const std::uint8_t* text, std::size_t length);
  void ApplyGivenReading(const std::uint8_t* name, std::size_t n);
  void ReadPinyinSyllable(TtsContext* ctx, const std::uint8_t* text, std::size_t n);
  void ReadKana(TtsContext* ctx, const std::uint8_t* text);
  // The open run's last character: its two chunk phones and its syllable entry; false when they lie
  // outside the chunk's arrays.
  bool LastOfOpenRun(std::size_t* phone, std::size_t* syllable);

  ChineseProcessor* p_;
  FrontEndContext fe_;
  BackEndContext back_;
  // Points into the memory given to Begin; the channel does not own or free it.
  ChineseSentence* s_ = nullptr;
};

// Speaks the pending sentence; an empty one returns at once, so callers may flush without asking.
// A forced flush closes with an utterance break whatever the front end decided, while an unforced
// one keeps the front end's level and carries it over as the opening break of the next utterance.
void ChineseChannel::Flush(TtsContext* ctx, bool forced) {
  if (s_->syllable_count == 0 && W().length == 0) return;
  RunChineseFrontEnd(ctx, &fe_, &W(), s_, p_->given_prosody_, NameMode());
  // Has to run before the break levels are written, because the indexes 2 and syllable_count - 2
  // below refer to the framed list.
  FinishUtterance(s_);
  // Stores the break carried over from the previous utterance, before opening_break is replaced
  // below.
  s_->syllables[2].break_level = s_->opening_break;
  SyllableEntry& after = s_->syllables[s_->syllable_count - 2];
  s_->opening_break = forced ? kUtteranceBreak : after.break_level;
  after.break_level = s_->opening_break;
  s_->syllables[0].kind = fe_.language_mode;
  W().status_copy = p_->style_;
  UtteranceAccessor accessor{s_};
  SynthesizeUtterance(ctx, &back_, &accessor);
  // Must follow synthesis, which reads the sentence through the accessor. The opening break is
  // still read below and by the next Flush, so the reset has to leave it in place.
  ResetSentence(&W(), s_);
  // Break events are reported for unforced flushes only. The levels are tested from the highest
  // down, and a level under kMinorBreak reports nothing.
  if (forced || !p_->event_slot_) return;
  if (s_->opening_break >= kMajorBreak) {
    p_->event_slot_->ReportEventFFFD();
  } else if (s_->opening_break >= kMinorBreak) {
    p_->event_slot_->ReportEventFFFF();
  }
}

// Feeds the bytes in as many pieces as the chunk accepts, flushing between them. If it takes 40 of
// 100 bytes, those are spoken and the other 60 are offered to the emptied chunk. Progress resets
// the refusal count; two refusals in a row end the loop and drop the rest, which keeps it from
// running forever.
void ChineseChannel::AppendText(TtsContext* ctx, std::uint8_t runType, const std::uint8_t* bytes, std::size_t n) {
  // Each refusal is followed by a flush, after which the chunk takes at least one piece.
  for (int refusals = 0; n > 0 && refusals < 2;) {
    const std::size_t taken = AppendToSentence(ctx, &fe_, &W(), runType, bytes, n);
    bytes += taken;
    n -= taken;
    refusals = taken == 0 ? refusals + 1 : 0;
    if (n > 0) Flush(ctx, false);
  }
}

void ChineseChannel::AppendDigitNames(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao) {
  ArenaTemp names(ctx, 2 * kDigitPiece);
  // Goes in as the buffer's capacity and comes back as the number of bytes written, at two bytes a
  // digit name.
  std::size_t written = 2 * kDigitPiece;
  if (!names.get() || n > kDigitPiece || !ReadDigits(digits, n, names.get(), &written, yao)) return;
  AppendText(ctx, kChineseRun, names.get(), written);
}

// Strings of 5 to 63 digits are read in groups. Longer ones are cut into pieces of 63, so 130
// digits give 63, 63 and 4, with a flush after the first two; the last piece stays open for the
// text that follows.
void ChineseChannel::ReadDigitString(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao) {
  if (n >= 5 && n <= kDigitPiece) {
    ReadGroupedDigits(ctx, digits, n, yao);
    return;
  }
  // Makes room beforehand, so that a short string of up to four digits (eight bytes) is not split
  // between two utterances.
  if (2 * n > Room()) Flush(ctx, false);
  while (n > kDigitPiece) {
    AppendDigitNames(ctx, digits, kDigitPiece, yao);
    Flush(ctx, false);
    digits += kDigitPiece;
    n -= kDigitPiece;
  }
  AppendDigitNames(ctx, digits, n, yao);
}

// Reading groups (a telephone number's parts), each after a forced flush and a short silence.
void ChineseChannel::ReadGroupedDigits(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, bool yao) {
  // The first group starts an utterance of its own; being unforced, this flush leaves the text
  // before it the break the front end chose.
  Flush(ctx, false);
  ArenaTemp names(ctx, 2 * kDigitPiece);
  ArenaTemp sizes(ctx, 256);
  std::size_t written = 2 * kDigitPiece;
  if (!names.get() || !sizes.get() || !ReadDigits(digits, n, names.get(), &written, yao)) return;
  const std::size_t groups = GroupDigits(names.get(), written, sizes.get(), 256);
  std::size_t at = 0;
  for (std::size_t g = 0; g < groups && at < written; ++g) {
    // The pause goes between groups, not before the first or after the last, and the last group
    // stays open for what follows.
    if (g > 0) {
      Flush(ctx, true);
      // The gate, when there is one, gets the silence together with the sink to write to;
      // otherwise the sink is written directly.
      if (p_->links_.gate) {
        p_->links_.gate->WriteSilence(p_->links_.audio, kGroupSilenceMs);
      } else if (p_->links_.audio) {
        p_->links_.audio->WriteSilence(kGroupSilenceMs);
      }
    }
    // Group sizes count names, not bytes: sizes 3, 4 and 4 take 6, 8 and 8 bytes of the 22 that
    // eleven digits give. The minimum stops a last group that is too large at the end of the
    // names.
    const std::size_t bytes = std::min<std::size_t>(2u * sizes.get()[g], written - at);
    AppendText(ctx, kChineseRun, names.get() + at, bytes);
    at += bytes;
  }
}

void ChineseChannel::ReadNumberString(TtsContext* ctx, const std::uint8_t* digits, std::size_t n) {
  // Allows four bytes a digit, enough for its name and a unit after it.
  if (4 * n > Room()) {
    Flush(ctx, false);
    // Reached only when room was short: 32 digits or more (2 * 32 = 64 > 63) are then read one by
    // one, while 31 (62) still go on as a number.
    if (2 * n > kDigitPiece) {
      ReadDigitString(ctx, digits, n, false);
      return;
    }
  }
  ArenaTemp reading(ctx, 4 * kDigitPiece);
  std::uint8_t* cursor = reading.get();
  // ReadDecimal moves the cursor past what it wrote, so the length is its distance from the
  // buffer's start.
  if (!cursor || !ReadDecimal(digits, n, &cursor, 4 * n)) return;
  AppendText(ctx, kChineseRun, reading.get(), static_cast<std::size_t>(cursor - reading.get()));
}

// Number mode 0: a leading zero is read once, the zeros after it not at all, the rest as a number.
void ChineseChannel::ReadZeroLed(TtsContext* ctx, const std::uint8_t* digits, std::size_t n, int mode, bool yao) {
  if (mode == 1) return ReadDigitString(ctx, digits, n, yao);
  if (mode == 2 || digits[0] != '0') return ReadNumberString(ctx, digits, n);
  // "0050" gives one zero and then "50" as a number; "000" gives one zero and nothing more.
  ReadDigitString(ctx, digits, 1, false);
  std::size_t skip = 1;
  while (skip < n && digits[skip] == '0') ++skip;
  if (skip < n) ReadNumberString(ctx, digits + skip, n - skip);
}

// Picks digit-by-digit or number reading from the segment type and the mode: mode 1 forces digits,
// mode 2 forces a number, and otherwise the type decides.
void ChineseChannel::ReadDigitSegment(TtsContext* ctx, std::uint8_t type, const std::uint8_t* digits, std::size_t n) {
  const ParamValue range = p_->text_range_;
  // Two values of the text range override the number strategy; with any other range the strategy
  // parameter counts.
  const int mode = range == 0x10002 ? 2 : range == 0x10001 ? 1 : p_->number_strategy_;
  const bool yao = fe_.language_mode != kCantoneseMode && p_->reading_of_one_ == 0;
  switch (type) {
    case kSegmentDigits:
      mode == 2 ? ReadNumberString(ctx, digits, n) : ReadDigitString(ctx, digits, n, yao);
      break;
    case kSegmentDigitsSecond:
      // Differs from the first digit type in one point: without mode 1 forcing digits, the yao
      // reading is not used.
      mode == 2 ? ReadNumberString(ctx, digits, n) : ReadDigitString(ctx, digits, n, mode == 1 && yao);
      break;
    case kSegmentNumber:
      mode == 1 ? ReadDigitString(ctx, digits, n, yao) : ReadNumberString(ctx, digits, n);
      break;
    // Handle passes four digit types, so what arrives here is kSegmentZeroLed.
    default:
      ReadZeroLed(ctx, digits, n, mode, yao);
      break;
  }
}

// Returns -1 when the tag was used up here and 0 when it was not recognised. The third byte
// selects the tag; the two before it are not examined.
std::int32_t ChineseChannel::HandleMarkup(TtsContext* ctx, const std::uint8_t* text, std::size_t length) {
  if (length < 3) return 0;
  const std::uint8_t letter = Lower(text[2]);
  if (letter == 'w') {
    NotifyParamListeners(ctx, p_->links_.params, &gb::kParamDisableL3, 0);
    return -1;
  }
  if (letter == 'z') {
    // Settles the pending text under the present prosody setting before the notification below can
    // change it. Nothing is spoken here: the text stays in the sentence until the next flush.
    CloseRun(ctx, &fe_, &W());
    RunChineseFrontEnd(ctx, &fe_, &W(), s_, p_->given_prosody_, NameMode());
    // The chunk's entry after its last syllable: the front end has not framed the utterance yet.
    s_->opening_break = s_->syllables[std::min<std::size_t>(s_->syllable_count, kMaxSyllables - 1)].break_level;
    // The low four bits turn an ASCII digit into its value, '1' (0x31) into 1; a tag without a
    // digit counts as 0.
    NotifyParamListeners(ctx, p_->links_.params, &gb::kParamGivenProsody, length > 3 ? text[3] & 0x0F : 0);
    return -1;
  }
  // The reading lies between four bytes in front and two behind, so a tag of 10 bytes holds a
  // 4-byte name such as "hao3". It applies to the last character read, hence the need for an open
  // Chinese run.
  if (length >= 6 && text[2] == 0xA3 && text[3] == 0xBD && W().run_type == kChineseRun) {
    ApplyGivenReading(text + 4, length - 6);
    return -1;
  }
  return 0;
}

std::int32_t ChineseChannel::HandleSymbol(TtsContext* ctx, const std::uint8_t* text, std::size_t length) {
  if (length < 2) return 0;
  const std::uint16_t c = CodeOf(text);
  if (p_->given_prosody_ && (c == kHash || c == kStar)) {
    CloseRun(ctx, &fe_, &W());
    // With the run closed, syllable_count is the index just after its last syllable, so the mark
    // lands at the boundary where the break belongs.
    W().flags[W().syllable_count] |= c == kHash ? kGivenMajorBreakFlag : kGivenMinorBreakFlag;
    return -1;
  }
  if (W().length == 0) return 0;
  if (c == kIdeographicSpace || c == kSpaceLike) {
    // Passes no bytes, only a change of run type, so the space itself never enters the text.
    AppendToSentence(ctx, &fe_, &W(), kNoRun, text, 0);
    return -1;
  }
  return std::find(std::begin(kIgnoredSymbols), std::end(kIgnoredSymbols), c) != std::end(kIgnoredSymbols) ? -1 : 0;
}

// Finds where the last character's phones and syllable will be once the run is laid out. With 6
// phones and 3 syllables settled and two characters open, that is phone 8 and syllable 4, the same
// places LayOutSyllables computes later.
bool ChineseChannel::LastOfOpenRun(std::size_t* phone, std::size_t* syllable) {
  const std::size_t i = (std::size_t{W().length} - std::min(W().run_start, W().length)) / 2;
  if (i == 0) return false;
  *phone = std::size_t{W().phone_count} + 2 * i - 2;
  *syllable = std::size_t{W().syllable_count} + i - 1;
  // The chunk's syllables are a window into the sentence's array, so the entries before it count
  // against kMaxSyllables too.
  const std::size_t used = static_cast<std::size_t>(W().syllables - s_->syllables);
  return *phone + 1 < kMaxPhones && *syllable + 1 < std::size(W().flags) && used + *syllable + 1 < kMaxSyllables;
}

// Gives the last open character a reading written as letters and a tone digit: "hao3" is looked up
// as "hao" and takes tone 3. An unknown name or a missing digit changes nothing.
void ChineseChannel::ApplyGivenReading(const std::uint8_t* name, std::size_t n) {
  if (n < 2 || name[n - 1] < '0' || name[n - 1] > '9') return;
  std::size_t phone = 0, syllable = 0;
  if (!LastOfOpenRun(&phone, &syllable)) return;
  const char* letters = reinterpret_cast<const char*>(name);
  const std::uint16_t index = fe_.language_mode == kCantoneseMode ? FindCantoneseSyllableByName(letters, n - 1)
                                                                  : FindMandarinSyllableByName(letters, n - 1);
  if (index == kNoSyllableIndex) return;
  SetSyllableOfMode(&fe_, MakeSyllableCode(index, static_cast<std::uint8_t>(name[n - 1] - '0')), &W().phones[phone],
                    &W().phones[phone + 1], &W().syllables[syllable].tone);
  // Without this flag the layout would clear the phones just written, and segmentation would put
  // the lexicon's reading there.
  W().flags[syllable] |= kFixedReadingFlag;
}

// Speaks a typed syllable as an utterance of its own: a placeholder character enters the run and
// receives the typed reading.
void ChineseChannel::ReadPinyinSyllable(TtsContext* ctx, const std::uint8_t* text, std::size_t n) {
  if (W().length != 0) Flush(ctx, false);
  AppendText(ctx, kChineseRun, kPlaceholder, 2);
  ApplyGivenReading(text, n);
  EventSink* events = p_->event_slot_;
  // With the slot empty, Flush and the back end find no sink, so the placeholder is not reported.
  // The typed letters are reported instead, before the speech, and the slot is put back at the
  // end.
  p_->event_slot_ = nullptr;
  if (events) events->ReportEvent(2, reinterpret_cast<ParamValue>(text), static_cast<ParamValue>(n), 0, 0);
  Flush(ctx, true);
  if (events) events->ReportClauseEnd(0);
  p_->event_slot_ = events;
}

// Enters the run as a Chinese character, so that it gets a syllable and two phones, and then
// receives its own reading.
void ChineseChannel::ReadKana(TtsContext* ctx, const std::uint8_t* text) {
  AppendText(ctx, kChineseRun, kAh, 2);
  std::size_t phone = 0, syllable = 0;
  if (W().length < 2 || !LastOfOpenRun(&phone, &syllable)) return;
  W().chunk_text[W().length - 2] = text[0];
  W().chunk_text[W().length - 1] = text[1];
  if (text[1] < 0xA1 || text[1] > 0xF6) return;
  const KanaReading& kana = kKana[text[1] - 0xA1];
  W().phones[phone] = MandarinPhone(kana.initial);
  W().phones[phone + 1] = MandarinPhone(kana.final);
  W().syllables[syllable].tone = kKanaTone;
  W().flags[syllable] |= kFixedReadingFlag;
}

// Returns -1 for a segment it has dealt with and 0 for one it declines, for instance when the
// speaker has no voice for that language.
std::int32_t ChineseChannel::Handle(TtsContext* ctx, std::uint8_t type, const std::uint8_t* text, std::uint32_t length) {
  if (!s_) return 0;
  if (!IsDigitSegment(type)) {
    s_->digit_segment_flag = 0;
  } else if (s_->digit_segment_flag) {
    // Two digit segments in a row are parted by a flush, so "12" followed by "34" does not run
    // together. Any other segment in between, even an empty one, clears the flag.
    Flush(ctx, false);
  }
  if (length == 0) return -1;
  switch (type) {
    case kSegmentMarkup: return HandleMarkup(ctx, text, length);
    case kSegmentSymbol: return HandleSymbol(ctx, text, length);
    case kSegmentChinese:
      if (!p_->mandarin_voice_) return 0;
      AppendText(ctx, kChineseRun, text, length);
      return -1;
    case kSegmentEnglish:
      if (!p_->english_voice_) return 0;
      AppendText(ctx, kEnglishRun, text, length);
      // Closes the run at once, so the next segment starts a new one.
      CloseRun(ctx, &fe_, &W());
      return -1;
    case kSegmentDigits: case kSegmentDigitsSecond: case kSegmentNumber: case kSegmentZeroLed:
      if (!p_->mandarin_voice_) return 0;
      ReadDigitSegment(ctx, type, text, length);
      s_->digit_segment_flag = -1;
      return -1;
    case kSegmentPinyin:
      if (!p_->mandarin_voice_) return 0;
      ReadPinyinSyllable(ctx, text, length);
      return -1;
    case kSegmentPinyinLetters:
      if (!p_->english_voice_) return 0;
      // The phonetic letters get an utterance to themselves, with a flush before and after.
      if (W().length != 0) Flush(ctx, false);
      AddPhoneticRun(ctx, &fe_, &W(), text, length);
      Flush(ctx, false);
      return -1;
    case kSegmentKana:
      if (length < 2) return 0;
      ReadKana(ctx, text);
      return -1;
    default: return 0;
  }
}

// The processor.

ChineseProcessor* ChineseProcessor::Create(TtsContext* context, const ChineseProcessorLinks& links) {
  auto* p = ArenaNew<ChineseProcessor>(context->arena, links);
  if (!p) return nullptr;
  // Kept apart from the links because ReadPinyinSyllable empties it for a while.
  p->event_slot_ = links.events;
  if (links.params) {
    p->listening_ = AddParamListener(context, links.params, OnParam, p);
    if (!p->listening_) {
      // A processor that cannot listen would miss its settings, so it is freed and creation fails.
      ArenaDelete(context->arena, p);
      return nullptr;
    }
  }
  return p;
}

void ChineseProcessor::Destroy(TtsContext* context) {
  // Comes before the delete, since a later notification would write into freed memory.
  if (listening_) RemoveParamListener(context, links_.params);
  ArenaDelete(context->arena, this);
}

// Kind 11 decides by the upper half of the value, so 0x10002 counts as 1; kinds 12 and 13 look at
// the language record and need it to be set. A match without a suitable voice gives 0.
std::int32_t ChineseProcessor::Probe(TtsContext*, std::int32_t kind, ParamValue value) {
  if ((kind == 12 && language_ && language_[1] == 1) || (kind == 11 && (value >> 16) == 1)) return mandarin_voice_ ? 3 : 0;
  if ((kind == 13 && language_ && language_[2] == 1) || (kind == 11 && (value >> 16) == 0x11)) return english_voice_ ? 1 : 0;
  return 0;
}

ProcessorChannel* ChineseProcessor::Open(TtsContext* context) {
  auto* channel = ArenaNew<ChineseChannel>(context->arena, this);
  if (channel) channel->OpenModules(context);
  return channel;
}

// Keeps the address and not a copy, so the Guid must stay valid while the processor uses it. A
// zero value clears both voice flags, and Handle then declines Chinese, English, digits and
// pinyin.
void ChineseProcessor::SetSpeaker(TtsContext* context, ParamValue value) {
  speaker_ = reinterpret_cast<const Guid*>(value);
  mandarin_voice_ = speaker_ && SpeakerSupportsLanguage(context, links_.resources, kMandarinLanguage, *speaker_);
  english_voice_ = speaker_ && SpeakerSupportsLanguage(context, links_.resources, kEnglishLanguage, *speaker_);
}

// Takes the address of a record of at least four bytes, or zero to switch the vibrato off. A first
// byte of 50 gives depth 50 * 32768 / 100 = 16384; the period is little-endian in bytes 2 and 3,
// and 300 gives a step of 327680 / 300 = 1092.
void ChineseProcessor::SetFrequencyChange(ParamValue value) {
  if (value == 0) {
    controls_.vibrato_on = 0;
    return;
  }
  const auto* record = reinterpret_cast<const std::uint8_t*>(value);
  const std::uint16_t period = static_cast<std::uint16_t>(record[2] | record[3] << 8);
  controls_.vibrato_on = 1;
  controls_.vibrato_depth = static_cast<std::int16_t>(record[0] * 32768 / 100);
  // A zero period would divide by zero: such a record leaves the vibrato standing still.
  controls_.vibrato_step = period ? static_cast<std::uint16_t>(327680 / period) : 0;
}

// Names are compared by address, not by content, so a sender has to use the same gb objects.
// Unknown names are ignored.
std::uint16_t ChineseProcessor::OnParam(TtsContext* context, void* user, ParamName name, ParamValue value) {
  auto* p = static_cast<ChineseProcessor*>(user);
  VoiceControls& v = p->controls_;
  const auto byte = static_cast<std::uint8_t>(value);
  const auto level = static_cast<std::int16_t>(value);
  if (name == &gb::kParamSpeaker) {
    p->SetSpeaker(context, value);
  } else if (name == &gb::kParamStyle) {
    p->style_ = byte;
  } else if (name == &gb::kParamTextRange) {
    p->text_range_ = value;
  } else if (name == &gb::kParamLanguage) {
    p->language_ = reinterpret_cast<const std::uint8_t*>(value);
  } else if (name == &gb::kParamNumberStrategy) {
    p->number_strategy_ = byte;
  } else if (name == &gb::kParamReadingOfOne) {
    p->reading_of_one_ = byte;
  } else if (name == &gb::kParamGivenProsody) {
    p->given_prosody_ = value != 0;
  } else if (name == &gb::kParamTaiwanRules) {
    p->taiwan_rules_ = value != 0;
  } else if (name == &gb::kParamNameReading) {
    p->name_reading_ = value != 0;
  } else if (name == &gb::kParamDisplayForm) {
    p->display_form_ = byte;
  } else if (name == &gb::kParamVolume) {
    v.volume = level;
  } else if (name == &gb::kParamSpeed) {
    // Starts again from 1024, so repeated speed changes do not pile up. The shift by 7 makes a
    // timbre factor of 128 neutral.
    v.duration_factor = static_cast<std::uint16_t>(SpeedScale16(1024, level) * v.timbre_factor >> 7);
  } else if (name == &gb::kParamPitch) {
    v.pitch_factor = static_cast<std::int16_t>((ScaleCurveRising(level) << 7) / v.timbre_factor);
  } else if (name == &gb::kParamTimbre) {
    // A factor of 128 leaves both values as they are. With 160, a duration of 1024 becomes 1280
    // and a pitch factor of 128 becomes 16384 / 160 = 102, so speech gets longer and lower.
    const std::int32_t t = ScaleCurveRising(level);
    v.duration_factor = static_cast<std::uint16_t>(v.duration_factor * t >> 7);
    v.pitch_factor = static_cast<std::int16_t>((v.pitch_factor << 7) / t);
    v.timbre_factor = static_cast<std::int16_t>(t);
  } else if (name == &gb::kParamRunState) {
    v.state = byte;
  } else if (name == &gb::kParamFrequencyChange) {
    p->SetFrequencyChange(value);
  }
  return 0;
}

SegmentProcessor* CreateChineseProcessor(TtsInstance& in) {
  // The links are filled by position and point into the instance, which must therefore outlive the
  // processor.
  return ChineseProcessor::Create(in.context, {in.resources, &in.audio_sink, in.gate, &in.params, &in.event_sink});
}

}  // namespace karavel::speech
