/*
 * Routes typed text segments to processor channels and first turns two-byte symbols into numbers,
 * kana, Greek letter names or spoken names. Dispatch does that translation and hands the pieces to
 * DispatchSegment, which offers them to the current channel and, if it declines, begins the one
 * chosen by type. Parameter notices only leave marks; channels are reopened at the next segment.
 * The channels live in a sub-arena whose remaining space is one work block, so things there are
 * closed in reverse order of opening: work block, range channel, then the others.
 */
#include "karavel/speech/segment_dispatcher.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/engine.h"
#include "karavel/speech/text_controller.h"

namespace karavel::speech {
namespace {

// Symbol table rows in the order of the words of gb::kSymbolNames.
struct NameRow {
  // The first byte is the high half: bytes A3 AB make 0xA3AB.
  std::uint16_t code;
  const char* english;
};

// Row i takes its Chinese name from word i of the list, so a row added or removed here needs the
// same change there. The order of the codes themselves does not matter to FindName.
constexpr NameRow kSymbolRows[] = {
    {0xA1AB, "to"}, {0xA1AC, "double vertical line"}, {0xA1C0, "plus or minus"}, {0xA1C1, "multiply by"},
    {0xA1C2, "is divided by"}, {0xA1C4, "and"}, {0xA1C5, "or"}, {0xA1C6, "sigma"}, {0xA1C7, "pi"},
    {0xA1C8, "union of"}, {0xA1C9, "intersection of"}, {0xA1CA, "element of"}, {0xA1CD, "perpendicular to"},
    {0xA1CE, "is parallel with"}, {0xA1CF, "angle"}, {0xA1D0, "arc"}, {0xA1D2, "integral"},
    {0xA1D3, "contor integral"}, {0xA1D4, "identically equal to"}, {0xA1D5, "approximately equal to"},
    {0xA1D6, "is approximately equal to"}, {0xA1D7, "on the order of"}, {0xA1D8, "varies as"},
    {0xA1D9, "is not equal to"}, {0xA1DA, "is not less than"}, {0xA1DB, "is not more than"},
    {0xA1DC, "is less than or equal to"}, {0xA1DD, "is more than or equal to"}, {0xA1DE, "infinity"},
    {0xA1DF, "since"}, {0xA1E0, "hence"}, {0xA1E1, "male"}, {0xA1E2, "female"}, {0xA1E3, "degree"},
    {0xA1E4, "minute"}, {0xA1E5, "second"}, {0xA1E6, "degree centigrade"}, {0xA1E7, "dollor"}, {0xA1E9, "cent"},
    {0xA1EA, "pound"}, {0xA1EB, "per mill"}, {0xA1EC, "section"}, {0xA1ED, "number"}, {0xA1F7, "triangle"},
    {0xA2E3, "Eurodollar"}, {0xA3A3, "sharp"}, {0xA3A4, "money"}, {0xA3A5, "per cent"}, {0xA3A6, "and"},
    {0xA3AA, "asterisk"}, {0xA3AB, "plus"}, {0xA3BC, "is less than"}, {0xA3BD, "is equal to"},
    {0xA3BE, "is more than"}, {0xA3C0, "at"}, {0xA3DC, "backslash"}, {0xA3DF, "underline"},
    {0xA3FC, "vertical line"},
};

// Punctuation rows in the order of the words of gb::kPunctuationNames.
constexpr NameRow kPunctuationRows[] = {
    {0xA1A2, "comma"}, {0xA1A3, "full stop"}, {0xA1A4, "break mark"}, {0xA1AA, "dash"}, {0xA1AD, "ellipsis"},
    {0xA1AE, "left single quotation mark"}, {0xA1AF, "right single quotation mark"},
    {0xA1B0, "left double quotation mark"}, {0xA1B1, "right double quotation mark"}, {0xA1B2, "left bracket"},
    {0xA1B3, "right bracket"}, {0xA1B4, "left angular bracket"}, {0xA1B5, "right angular bracket"},
    {0xA1B6, "left French quote"}, {0xA1B7, "right French quote"}, {0xA1B8, "left single quotation mark"},
    {0xA1B9, "right single quotation mark"}, {0xA1BA, "left double quotation mark"},
    {0xA1BB, "right double quotation mark"}, {0xA1BC, "left hollow bracket"}, {0xA1BD, "right hollow bracket"},
    {0xA1BE, "left solid bracket"}, {0xA1BF, "right solid bracket"}, {0xA3A1, "exclamation mark"},
    {0xA3A2, "double quotation mark"}, {0xA3A7, "single quotation mark"}, {0xA3A8, "left bracket"},
    {0xA3A9, "right bracket"}, {0xA3AC, "comma"}, {0xA3AD, "horizontal line"}, {0xA3AE, "dot"}, {0xA3AF, "slash"},
    {0xA3BA, "colon"}, {0xA3BB, "semicolon"}, {0xA3BF, "question mark"}, {0xA3DB, "left square bracket"},
    {0xA3DD, "right square bracket"}, {0xA3FB, "left brace"}, {0xA3FD, "right brace"},
};

// Indexed by number - 1, so DispatchNumber must stay within 1 to 20 when it reads English.
constexpr const char* kOrdinalWords[20] = {
    "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth",
    "eleventh", "twelfth", "thirteenth", "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth",
    "nineteenth", "twentieth",
};

constexpr const char* kGreekNames[24] = {
    "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lamda", "Mu",
    "Nu", "Xi", "Omicron", "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega",
};

constexpr std::uint8_t kFullStop[2] = {0xA1, 0xA3};   // 。
constexpr std::uint8_t kDot[2] = {0xA3, 0xAE};        // ．
constexpr std::uint16_t kHash = 0xA3A3, kStar = 0xA3AA;

// The index-th space-separated word of a name list; false past its end.
bool NthWord(const GbText& list, std::size_t index, const std::uint8_t** word, std::uint32_t* length) {
  // The word is not copied: it points into the list and has no terminator, so the length is
  // needed. Two spaces in a row enclose an empty word that counts, which would shift the later
  // names against their rows.
  const auto* p = reinterpret_cast<const std::uint8_t*>(list.bytes);
  const std::uint8_t* end = p + list.size;
  for (std::size_t i = 0; p < end; ++i) {
    const std::uint8_t* stop = std::find(p, end, static_cast<std::uint8_t>(' '));
    if (i == index) {
      *word = p;
      *length = static_cast<std::uint32_t>(stop - p);
      return true;
    }
    p = stop == end ? end : stop + 1;
  }
  return false;
}

template <std::size_t N>
bool FindName(const NameRow (&rows)[N], const GbText& chinese, std::uint16_t code, SymbolName* out) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].code != code) continue;
    out->english = rows[i].english;
    // A list with too few words makes the lookup fail, even though english is already set by then.
    return NthWord(chinese, i, &out->chinese, &out->chinese_length);
  }
  return false;
}

// Whatever body allocates from the arena comes from the sub-arena. A return inside body leaves
// just the lambda, so the pop still takes place. The calls are kept side by side rather than
// nested: ProbeProcessors opens the range channel after its own push has been undone.
template <class F>
void InSubArena(TtsContext* context, SubArena* sub, F&& body) {
  SubArenaPush(context->arena, sub);
  body();
  SubArenaPop(context->arena);
}

}  // namespace

bool FindSymbolName(std::uint16_t code, SymbolName* out) { return FindName(kSymbolRows, gb::kSymbolNames, code, out); }

bool FindPunctuationName(std::uint16_t code, SymbolName* out) {
  return FindName(kPunctuationRows, gb::kPunctuationNames, code, out);
}

// Creation and parameters.

SegmentDispatcherRecord* SegmentDispatcherRecord::Create(TtsContext* context, SegmentProcessor* const* processors,
                                                         std::uint32_t count, ParamStore* params) {
  TtsArena* arena = context->arena;
  void* block = ArenaAlloc(arena, sizeof(SegmentDispatcherRecord));
  if (!block) return nullptr;
  auto* d = new (block) SegmentDispatcherRecord;
  d->params_ = params;
  count = std::min(count, kMaxProcessors);
  // The array has its full size whatever the count, so that Destroy can give back a fixed number
  // of bytes.
  d->processors_ = static_cast<SegmentProcessor**>(ArenaAlloc(arena, sizeof(SegmentProcessor*) * kMaxProcessors));
  if (d->processors_) {
    std::fill_n(d->processors_, kMaxProcessors, nullptr);
    std::copy_n(processors, count, d->processors_);
    d->processor_count_ = count;
    d->sub_arena_ = SubArenaCreate(arena, kSubArenaSize);
  }
  // True only when each earlier step worked, so this one flag sends the failures down a single
  // path; Destroy copes with the parts that were not made. A null params counts as a failure too.
  d->listening_ = d->sub_arena_ && params && AddParamListener(context, params, OnParam, d);
  if (!d->listening_) {
    d->Destroy(context);
    return nullptr;
  }
  return d;
}

// The channels are closed while their sub-arena still exists, and the listener is removed before
// the object it points to is freed. Only the array of processor pointers is freed, not the
// processors.
void SegmentDispatcherRecord::Destroy(TtsContext* context) {
  TtsArena* arena = context->arena;
  if (sub_arena_) {
    CloseRangeChannel(context);
    CloseAllChannels(context);
  }
  if (listening_) RemoveParamListener(context, params_);
  if (sub_arena_) SubArenaRelease(arena, sub_arena_);
  if (processors_) ArenaFree(arena, processors_, sizeof(SegmentProcessor*) * kMaxProcessors);
  this->~SegmentDispatcherRecord();
  ArenaFree(arena, this, sizeof(SegmentDispatcherRecord));
}

// Records changes without touching the channels; DispatchSegment acts on them at its next call. A
// new speaker or language reopens everything, while a new text range is found there by comparison
// with range_in_effect_.
std::uint16_t SegmentDispatcherRecord::OnParam(TtsContext*, void* user, ParamName name, ParamValue value) {
  auto* d = static_cast<SegmentDispatcherRecord*>(user);
  if (name == &gb::kParamSpeaker) {
    if (value != d->speaker_) d->reinit_ = true;
    d->speaker_ = value;
  } else if (name == &gb::kParamLanguage) {
    const auto* code = reinterpret_cast<const std::uint8_t*>(value);
    // Compares addresses, not contents, and keeps the pointer, so the language code must stay
    // alive after the notice.
    if (code != d->language_) d->reinit_ = true;
    d->language_ = code;
  } else if (name == &gb::kParamTextRange) {
    d->text_range_ = value;
  } else if (name == &gb::kParamGivenProsody) {
    d->given_prosody_ = value != 0;
  } else if (name == &gb::kParamReadPunctuation) {
    d->read_punctuation_ = value != 0;
  }
  return 0;
}

// Channels.

void SegmentDispatcherRecord::NoticeL3(TtsContext* context) {
  // This object listens to the same store, but OnParam ignores this name, so the notice changes
  // nothing here.
  NotifyParamListeners(context, params_, &gb::kParamDisableL3, -1);
}

// The highest positive score wins, and the earlier processor wins a tie: scores 3, 7, 7 choose
// index 1. Scores of 0 or less count as a refusal.
std::uint8_t SegmentDispatcherRecord::OpenChannelForKind(TtsContext* context, std::int32_t kind, ParamValue value) {
  std::int32_t best = 0;
  std::uint32_t winner = 0;
  for (std::uint32_t i = 0; i < processor_count_; ++i) {
    if (!processors_[i]) continue;
    const std::int32_t score = processors_[i]->Probe(context, kind, value);
    if (score > best) best = score, winner = i;
  }
  if (best <= 0) return kNoSlot;
  // A processor gets one channel at most, so several kinds can share a slot.
  for (std::uint8_t slot = 0; slot < channel_count_; ++slot) {
    if (opened_[slot] == winner) return slot;
  }
  if (channel_count_ >= kMaxChannels) return kNoSlot;
  ProcessorChannel* channel = processors_[winner]->Open(context);
  if (!channel) return kNoSlot;
  opened_[channel_count_] = static_cast<std::uint8_t>(winner);
  channels_[channel_count_] = channel;
  return channel_count_++;
}

// Expects the channels to be closed already, as the count is simply reset. The fixed kinds are
// opened before the range channel, so that a range channel of its own is last in the array and can
// be closed without disturbing them.
void SegmentDispatcherRecord::ProbeProcessors(TtsContext* context) {
  channel_count_ = 0;
  InSubArena(context, sub_arena_, [&] {
    markup_slot_ = OpenChannelForKind(context, 1, 0);
    kind2_slot_ = OpenChannelForKind(context, 2, 0);
    punctuation_slot_ = OpenChannelForKind(context, 3, 0);
    chinese_slot_ = OpenChannelForKind(context, 12, 0);
    english_slot_ = OpenChannelForKind(context, 13, 0);
  });
  OpenRangeChannel(context);
  reinit_ = false;
}

void SegmentDispatcherRecord::OpenRangeChannel(TtsContext* context) {
  InSubArena(context, sub_arena_, [&] {
    if (text_range_ != 0) {
      const std::uint8_t before = channel_count_;
      range_slot_ = OpenChannelForKind(context, 11, text_range_);
      // The range may be served by a channel that was open before; only one opened here may be
      // closed with the range.
      range_opened_ = channel_count_ > before;
    }
    // Takes whatever the sub-arena has left, so nothing more can be opened in it until
    // CloseRangeChannel frees the block.
    const std::size_t free = ArenaFreeSpace(context->arena);
    work_ = free ? ArenaAlloc(context->arena, free) : nullptr;
    work_size_ = work_ ? static_cast<std::uint32_t>(free) : 0;
  });
  // Noted even when no channel was found, so that the same range is not tried again for each
  // segment.
  range_in_effect_ = text_range_;
}

void SegmentDispatcherRecord::CloseRangeChannel(TtsContext* context) {
  InSubArena(context, sub_arena_, [&] {
    if (work_) ArenaFree(context->arena, work_, work_size_);
    work_ = nullptr;
    work_size_ = 0;
    if (range_opened_ && channel_count_ > 0) {
      // A range channel opened for the purpose is the last entry, so lowering the count lands on
      // it.
      --channel_count_;
      channels_[channel_count_]->Close(context);
      channels_[channel_count_] = nullptr;
    }
    range_slot_ = kNoSlot;
    range_opened_ = false;
  });
}

// Closes the last opened first. No End is sent from here; DispatchSegment calls EndCurrent before
// it.
void SegmentDispatcherRecord::CloseAllChannels(TtsContext* context) {
  InSubArena(context, sub_arena_, [&] {
    while (channel_count_ > 0) {
      --channel_count_;
      channels_[channel_count_]->Close(context);
      channels_[channel_count_] = nullptr;
    }
  });
  markup_slot_ = kind2_slot_ = punctuation_slot_ = chinese_slot_ = english_slot_ = range_slot_ = kNoSlot;
  current_ = kNoSlot;
}

void SegmentDispatcherRecord::EndCurrent(TtsContext* context) {
  if (current_ < channel_count_) channels_[current_]->End(context);
  current_ = kNoSlot;
}

// Chooses no channel; the first segment does that.
std::uint16_t SegmentDispatcherRecord::Begin(TtsContext* context) {
  NoticeL3(context);
  current_ = kNoSlot;
  return 0;
}

std::uint16_t SegmentDispatcherRecord::End(TtsContext* context) {
  EndCurrent(context);
  return 0;
}

// Routing.

std::uint8_t SegmentDispatcherRecord::SlotForType(std::uint8_t type) const {
  // A text range takes over the types that depend on a language; markup, symbols and type 11 keep
  // their slots.
  const bool ranged = text_range_ != 0;
  switch (type) {
    case kSegmentMarkup: return markup_slot_;
    case kSegmentSymbol: return punctuation_slot_;
    case kSegmentChinese: case kSegmentPinyin: case kSegmentKana: return ranged ? range_slot_ : chinese_slot_;
    case kSegmentEnglish: case kSegmentPinyinLetters: return ranged ? range_slot_ : english_slot_;
    case kSegmentDigits: case kSegmentDigitsSecond: case kSegmentNumber: case kSegmentZeroLed: {
      if (ranged) return range_slot_;
      // The first byte of the language code chooses who reads digits: 0 Chinese, 1 English, others
      // nobody. No language set counts as 0.
      const std::uint8_t wording = language_ ? language_[0] : 0;
      return wording == 0 ? chinese_slot_ : wording == 1 ? english_slot_ : kNoSlot;
    }
    case 11: return kind2_slot_;
    default: return kNoSlot;
  }
}

// Returns what the channel's Handle returned, or 0 when no open channel fits the type and the
// segment is dropped.
std::int32_t SegmentDispatcherRecord::DispatchSegment(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                                                      std::uint32_t length) {
  if (length == kUpToNul) length = text ? static_cast<std::uint32_t>(std::strlen(reinterpret_cast<const char*>(text))) : 0;
  if (reinit_) {
    EndCurrent(context);
    CloseRangeChannel(context);
    CloseAllChannels(context);
    // Channels opened for the former speaker or language are replaced before the segment is
    // routed. After this or a range change, the segment is not offered to the former channel but
    // goes by its type. A range set back to 0 closes nothing: SlotForType merely stops choosing
    // range_slot_.
    ProbeProcessors(context);
  } else if (text_range_ != 0 && text_range_ != range_in_effect_) {
    // The range channel may be closed here: it stops being current first.
    if (current_ != kNoSlot && current_ == range_slot_) {
      EndCurrent(context);
      NoticeL3(context);
    }
    CloseRangeChannel(context);
    OpenRangeChannel(context);
  } else if (current_ < channel_count_) {
    const std::int32_t taken = channels_[current_]->Handle(context, type, text, length);
    // A nonzero answer means the current channel took the segment, so it may keep types that
    // SlotForType would send elsewhere. With 0 it is ended below and a channel is chosen afresh.
    if (taken != 0) return taken;
  }
  const std::uint8_t slot = SlotForType(type);
  if (current_ < channel_count_) {
    // Asked before EndCurrent, which resets current_. Leaving markup sends no notice; a processor
    // that serves markup and another kind has one slot for both and counts as markup here.
    const bool markup = current_ == markup_slot_;
    EndCurrent(context);
    if (!markup) NoticeL3(context);
  }
  current_ = slot;
  // reinit_ can be true here only if the speaker or language changed during this call. The
  // channels are then out of date, so the segment is dropped and the next call reopens them.
  if (slot >= channel_count_ || reinit_) {
    current_ = kNoSlot;
    return 0;
  }
  // The work block can be shared because the previous channel has been ended before this one
  // begins.
  channels_[slot]->Begin(context, work_, work_size_);
  return channels_[slot]->Handle(context, type, text, length);
}

// Symbol names.

void SegmentDispatcherRecord::DispatchNumber(TtsContext* context, int number, bool in_chinese) {
  // Chinese gets digits without a leading zero, 12 as "12" and 7 as "7"; English gets the ordinal,
  // 3 as "third".
  if (in_chinese) {
    std::uint8_t digits[2];
    std::uint32_t n = 0;
    if (number >= 10) digits[n++] = static_cast<std::uint8_t>('0' + number / 10);
    digits[n++] = static_cast<std::uint8_t>('0' + number % 10);
    DispatchSegment(context, kSegmentNumber, digits, n);
  } else {
    DispatchSegment(context, kSegmentEnglish, reinterpret_cast<const std::uint8_t*>(kOrdinalWords[number - 1]), kUpToNul);
  }
}

// Sends each word as its own segment, typed by its first byte: "plus or minus" becomes three
// English segments. Empty words between spaces are skipped.
void SegmentDispatcherRecord::DispatchNameWords(TtsContext* context, const std::uint8_t* name, std::uint32_t length) {
  const std::uint8_t* end = name + length;
  for (const std::uint8_t* p = name; p < end;) {
    const std::uint8_t* stop = std::find(p, end, static_cast<std::uint8_t>(' '));
    if (stop > p) {
      DispatchSegment(context, *p >= 0x80 ? kSegmentChinese : kSegmentEnglish, p, static_cast<std::uint32_t>(stop - p));
    }
    p = stop == end ? end : stop + 1;
  }
}

bool SegmentDispatcherRecord::DispatchSymbolName(TtsContext* context, std::uint16_t code) {
  SymbolName name{};
  // Symbols are named whatever the settings, punctuation only on request. Otherwise the result is
  // false and Dispatch passes the mark on as a plain symbol.
  const bool found = FindSymbolName(code, &name) || (read_punctuation_ && FindPunctuationName(code, &name));
  if (!found) return false;
  if (ReadsEnglish()) {
    DispatchNameWords(context, reinterpret_cast<const std::uint8_t*>(name.english),
                      static_cast<std::uint32_t>(std::strlen(name.english)));
  } else {
    DispatchNameWords(context, name.chinese, name.chinese_length);
  }
  return true;
}

std::uint16_t SegmentDispatcherRecord::Dispatch(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                                                std::uint32_t length) {
  if (length == kUpToNul) length = text ? static_cast<std::uint32_t>(std::strlen(reinterpret_cast<const char*>(text))) : 0;
  if (length == 0 || !text) return 0;
  // Only symbols of at least two bytes are translated; the first two bytes alone decide how.
  if (type != kSegmentSymbol || length < 2) return static_cast<std::uint16_t>(DispatchSegment(context, type, text, length));
  const std::uint8_t c = text[0], t = text[1];
  const bool chinese = !ReadsEnglish();
  if (c == 0xA2) {
    int number = 0;
    bool framed = false;
    bool always_chinese = false;
    // The trail byte's distance from the start of its range gives the number: A2 B3 is 3, framed
    // by marks, and A2 CF is 0xCF - 0xC4 = 11. Trail bytes between the ranges leave 0 and go on to
    // the name tables, as A2 E3 does to reach "Eurodollar".
    if (t >= 0xB1 && t <= 0xC4) number = t - 0xB0, framed = true;
    else if (t >= 0xA1 && t <= 0xAA) number = t - 0xA0;
    else if (t >= 0xC5 && t <= 0xD8) number = t - 0xC4;
    else if (t >= 0xD9 && t <= 0xE2) number = t - 0xD8;
    else if (t >= 0xE5 && t <= 0xEE) number = t - 0xE4, always_chinese = true;
    else if (t >= 0xF1 && t <= 0xFC) number = t - 0xF0;
    if (number > 0) {
      // The framing marks go straight to DispatchSegment, so they are not spoken by name even when
      // punctuation is read out.
      if (framed) DispatchSegment(context, kSegmentSymbol, kFullStop, 2);
      DispatchNumber(context, number, chinese || always_chinese);
      if (framed) DispatchSegment(context, kSegmentSymbol, kDot, 2);
      return 0;
    }
  }
  if ((c == 0xA4 && t >= 0xA1 && t <= 0xF3) || (c == 0xA5 && t >= 0xA1 && t <= 0xF6)) {
    return static_cast<std::uint16_t>(DispatchSegment(context, kSegmentKana, text, 2));
  }
  if (c == 0xA6 && ((t >= 0xA1 && t <= 0xB8) || (t >= 0xC1 && t <= 0xD8))) {
    // Two runs of 24 codes share one name table: A6 A2 and A6 C2 both give position 1, "Beta".
    const int position = t >= 0xC1 ? t - 0xC1 : t - 0xA1;
    return static_cast<std::uint16_t>(
        DispatchSegment(context, kSegmentEnglish, reinterpret_cast<const std::uint8_t*>(kGreekNames[position]), kUpToNul));
  }
  const auto code = static_cast<std::uint16_t>(c << 8 | t);
  // With given prosody these two characters pass on as symbols instead of being read as "sharp"
  // and "asterisk".
  const bool prosody_mark = given_prosody_ && (code == kHash || code == kStar);
  if (!prosody_mark && DispatchSymbolName(context, code)) return 0;
  return static_cast<std::uint16_t>(DispatchSegment(context, type, text, length));
}

SegmentDispatcher* CreateSegmentDispatcher(TtsInstance& in) {
  // The order settles ties between equal scores. A missing processor may stay null, since probing
  // skips it, and Create copies the array, so a local one is enough.
  SegmentProcessor* const processors[3] = {in.markup_processor, in.pause_processor, in.chinese_processor};
  return SegmentDispatcherRecord::Create(in.context, processors, 3, &in.params);
}

}  // namespace karavel::speech
