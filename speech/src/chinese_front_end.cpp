// The Chinese front end's record, text entry, stage sequence and module opening.
#include "karavel/speech/chinese_front_end.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

// English runs are analysed in pieces of this many bytes.
constexpr std::size_t kEnglishPiece = 15;
constexpr PhoneId kLetterAPhone = 117;  // "ey": a final single letter a is read as the letter

// Opens a module; a stream that cannot even be read from its start counts as absent.
ResStream* OpenModule(TtsContext* ctx, const ResourceSet* resources, const Guid& id) {
  return resources ? OpenResourceByGuid(ctx, resources, id) : nullptr;
}

void CloseModule(TtsContext* ctx, ResStream*& stream) {
  if (stream) CloseResStream(ctx, stream);
  stream = nullptr;
}

// Reads header words at the start of a module; false (the module then counts as absent) when
// they are not all there.
bool ReadHeader(ResStream* stream, std::uint32_t offset, std::uint32_t* values, std::size_t count) {
  SeekResStream(stream, offset);
  for (std::size_t i = 0; i < count; ++i) values[i] = ReadResU32(stream);
  // Checked once after the last word, so on false some values may already be written and must not
  // be used.
  return !stream->failed;
}

bool IsCantoneseSpeaker(TtsContext* ctx, const ResourceSet* resources, const Guid& speaker) {
  if (!resources) return false;
  ResourceSet* speakerSet = SelectResourcesByGuid(ctx, resources, speaker);
  if (!speakerSet) return false;
  ResStream* probe = OpenResourceByGuid(ctx, speakerSet, kCantoneseMarkerId);
  const bool cantonese = probe != nullptr;
  if (probe) CloseResStream(ctx, probe);
  CloseResourceSet(ctx, speakerSet);
  return cantonese;
}

void OpenLexicon(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources) {
  fe->lexicon = OpenModule(ctx, resources, fe->language_mode == kCantoneseMode ? kCantoneseLexiconId : kMandarinLexiconId);
  std::uint32_t offsets[2];
  if (fe->lexicon && !ReadHeader(fe->lexicon, 0, offsets, 2)) CloseModule(ctx, fe->lexicon);
  if (!fe->lexicon) return;
  fe->category_table = offsets[0];
  fe->class_table = offsets[1];
}

void OpenWordDictionary(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources) {
  WordDictionary& wd = fe->word_dictionary;
  wd.stream = OpenModule(ctx, resources, kWordDictionaryId);
  std::uint32_t header[5];
  if (wd.stream && !ReadHeader(wd.stream, 0, header, 5)) CloseModule(ctx, wd.stream);
  if (!wd.stream) return;
  wd.syllable_table = header[0];
  wd.block_table = header[1];
  wd.first_table = header[2];
  wd.node_table = header[3];
  wd.data_base = header[4];
}

void OpenPhrasing(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources) {
  fe->phrase_tree = OpenModule(ctx, resources, kPhraseTreeId);
  fe->phrase_costs = OpenModule(ctx, resources, kPhraseCostsId);
  // The cost tables' offsets follow a 32-byte header.
  constexpr std::uint32_t kCostHeader = 32;
  if (fe->phrase_costs && !ReadHeader(fe->phrase_costs, kCostHeader, fe->phrase_cost_offsets, 3)) {
    CloseModule(ctx, fe->phrase_costs);
  }
}

// The text length of chunk syllable i: up to the next entry's text offset.
std::size_t SyllableTextLength(const FrontEndWork* work, std::size_t i) {
  // Entry i + 1 must hold a valid offset even for the last syllable, where it marks the end of the
  // text. Offsets 3 and 6 give 3 bytes; an end at or before the start gives 0.
  const std::uint8_t start = work->syllables[i].text_offset;
  const std::uint8_t end = work->syllables[i + 1].text_offset;
  return end > start ? end - start : 0;
}

// A final single letter a or A is read as the letter (ey), not by its written form.
void ReadFinalLetterA(FrontEndWork* work) {
  const std::size_t last = work->syllable_count - 1;
  const SyllableEntry& entry = work->syllables[last];
  if (work->word_length[last] != 1 || entry.kind != kEnglishSyllable || SyllableTextLength(work, last) != 1) return;
  const std::uint8_t letter = work->chunk_text[entry.text_offset];
  // Setting bit 0x20 turns A (0x41) into a (0x61). Text and phone offsets are still relative to
  // the chunk here, so this has to run before AppendChunk rewrites them.
  if ((letter | 0x20) == 'a' && entry.first_phone < work->phone_count) work->phones[entry.first_phone] = kLetterAPhone;
}

void SetGivenBreaks(FrontEndWork* work, bool givenProsody) {
  // Without given prosody just syllable 0 is set, from the mark carried over by StartNextChunk;
  // the rest keep the levels they have. With given prosody every level comes from the flags, a
  // major mark winning over a minor one.
  const std::size_t count = givenProsody ? work->syllable_count : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t flags = work->flags[i];
    work->syllables[i].break_level =
        (flags & kGivenMajorBreakFlag) ? kMajorBreak : (flags & kGivenMinorBreakFlag) ? kMinorBreak : 0;
  }
}

// Appends the chunk's phones and syllables to the utterance, with a boundary phone where the kind
// of syllable changes and a pause phone before a major break. Empty phones are dropped. Phones
// that would pass the utterance's list (two places stay for the closing frame) are dropped.
void AppendChunk(FrontEndWork* work, ChineseSentence* sentence) {
  const std::size_t s = sentence->syllable_count;
  std::size_t p = sentence->phone_count;
  const std::size_t room = kMaxPhones - 2;
  auto append = [&](std::uint8_t phone, std::size_t syllable) {
    if (p >= room) return;
    sentence->phones[p] = phone;
    sentence->phone_syllables[p] = static_cast<std::uint8_t>(syllable);
    ++p;
  };
  bool placed[256] = {};
  std::size_t remembered = kNoSyllable;
  for (std::size_t k = 0; k < work->phone_count; ++k) {
    const std::uint8_t phone = work->phones[k];
    const std::size_t i = work->phone_syllables[k];
    if (i >= work->syllable_count) continue;
    // remembered moves on only at a sounding phone, so a syllable that opens with empty phones
    // enters here again; its start is then rewritten to lie after a boundary or pause phone
    // inserted meanwhile.
    if (i != remembered) {
      if (phone != kNoPhone) {
        std::uint8_t inserted = 0;
        // A change of kind wins over a major break, so at most one phone is inserted. The chunk's
        // first syllable has no neighbour to compare with and can get only the pause.
        if (i > 0 && work->syllables[i].kind != work->syllables[i - 1].kind) {
          inserted = kBoundaryPhone;
        } else if (work->syllables[i].break_level >= kMajorBreak) {
          inserted = kPausePhone;
        }
        // The inserted phone is credited to the last syllable that sounded, not to the one about
        // to start; before the chunk's first sound that is kNoSyllable, added to the offset and
        // wrapped into a byte.
        if (inserted) append(inserted, (s + remembered) & 0xFF);
      }
      work->syllables[i].first_phone = static_cast<std::uint16_t>(p);
      placed[i] = true;
    }
    if (phone != kNoPhone) {
      append(phone, s + i);
      remembered = i;
    }
  }
  // Silent syllables start where the next sounding one does; every text offset becomes
  // utterance-relative once.
  std::uint16_t next_first = static_cast<std::uint16_t>(p);
  // Walks backwards so a silent syllable can copy the start of its successor: with starts 9,
  // silent, 11 the middle one gets 11, and trailing silent ones get the end of the phones.
  for (std::size_t i = work->syllable_count; i-- > 0;) {
    if (!placed[i]) work->syllables[i].first_phone = next_first;
    next_first = work->syllables[i].first_phone;
  }
  for (std::size_t i = 0; i < work->syllable_count; ++i) work->syllables[i].text_offset += work->held_text;
  sentence->phone_count = static_cast<std::uint16_t>(p);
}

// Empties the work area for the next chunk; the marks stored after the last syllable become
// those of the next chunk's first syllable.
void StartNextChunk(FrontEndWork* work, ChineseSentence* sentence) {
  const std::size_t count = work->syllable_count;
  // Read before the flags are cleared below, or the mark after the last syllable would be lost.
  const std::uint8_t carried = work->flags[count];
  sentence->text_length = static_cast<std::uint8_t>(sentence->text_length + work->length);
  sentence->syllable_count = static_cast<std::uint16_t>(sentence->syllable_count + count);
  work->phone_count = 0;
  work->length = 0;
  work->syllable_count = 0;
  work->run_start = 0;
  // The pointers and the room below follow from the totals just raised: after a first chunk of 3
  // syllables and 9 bytes, text continues at byte 9 and syllables at entry 5.
  work->held_text = sentence->text_length;
  work->chunk_text = sentence->text + sentence->text_length;
  work->syllables = &sentence->syllables[sentence->syllable_count];
  work->syllables[0].first_phone = 0;
  work->syllable_room = static_cast<std::uint8_t>(kMaxOpenSyllables - sentence->syllable_count);
  std::memset(work->flags, 0, sizeof work->flags);
  work->flags[0] = carried;
  std::memset(work->word_length, 0, sizeof work->word_length);
  std::memset(work->word_shape, 0, sizeof work->word_shape);
  std::memset(work->word_weight, 0, sizeof work->word_weight);
  std::memset(work->word_entry, 0, sizeof work->word_entry);
}

}  // namespace

std::uint8_t SetSyllableOfMode(const FrontEndContext* fe, SyllableCode code, PhoneId* initial, PhoneId* final,
                               std::uint8_t* tone) {
  return fe->language_mode == kCantoneseMode ? SetCantoneseSyllable(code, initial, final, tone)
                                             : SetMandarinSyllable(code, initial, final, tone);
}

void InitFrontEndModules(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources, const Guid& speaker) {
  // The mode comes first because the lexicon and the polyphone rules are chosen by it.
  fe->language_mode = IsCantoneseSpeaker(ctx, resources, speaker) ? kCantoneseMode : kMandarinMode;
  const bool cantonese = fe->language_mode == kCantoneseMode;
  OpenLexicon(ctx, fe, resources);
  OpenWordPatterns(ctx, fe, resources);
  fe->english_dictionary = OpenModule(ctx, resources, kEnglishDictionaryId);
  fe->letter_to_sound = OpenModule(ctx, resources, kLetterToSoundId);
  fe->category_pairs = OpenModule(ctx, resources, kCategoryPairsId);
  fe->polyphone_rules = OpenModule(ctx, resources, cantonese ? kCantonesePolyphoneId : kMandarinPolyphoneId);
  OpenPatternRules(ctx, fe, resources);
  OpenPhrasing(ctx, fe, resources);
  OpenWordDictionary(ctx, fe, resources);
}

// Closes in the reverse order of opening. Every pointer is nulled, so a second call has nothing to
// close.
void ReleaseFrontEndModules(TtsContext* ctx, FrontEndContext* fe) {
  CloseModule(ctx, fe->word_dictionary.stream);
  CloseModule(ctx, fe->phrase_costs);
  CloseModule(ctx, fe->phrase_tree);
  CloseModule(ctx, fe->pattern_rules);
  CloseModule(ctx, fe->polyphone_rules);
  CloseModule(ctx, fe->category_pairs);
  CloseModule(ctx, fe->letter_to_sound);
  CloseModule(ctx, fe->english_dictionary);
  CloseModule(ctx, fe->word_patterns);
  CloseModule(ctx, fe->lexicon);
}

void ResetSentence(FrontEndWork* work, ChineseSentence* sentence) {
  sentence->text_length = 0;
  std::memset(sentence->text, 0, sizeof sentence->text);
  std::memset(sentence->phones, 0, sizeof sentence->phones);
  std::memset(sentence->phone_syllables, 0, sizeof sentence->phone_syllables);
  std::fill(std::begin(sentence->syllables), std::end(sentence->syllables), SyllableEntry{});
  // Entries 0 and 1 of both lists are kept for the opening frame that FinishUtterance fills, so
  // the first real phone and syllable sit at index 2.
  sentence->phone_count = 2;
  sentence->syllable_count = 2;
  std::memset(static_cast<void*>(work), 0, sizeof *work);
  work->chunk_text = sentence->text;
  work->syllables = &sentence->syllables[2];
  work->syllable_room = static_cast<std::uint8_t>(kMaxOpenSyllables - 2);
}

// Returns the number of bytes taken. Text of one type gathers in the chunk until the type changes;
// a return of 0 for a non-empty piece means the utterance is full and nothing was stored.
std::size_t AppendToSentence(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, std::uint8_t runType,
                             const std::uint8_t* bytes, std::size_t count) {
  const std::size_t held = std::size_t{work->held_text} + work->length;
  if (held + count > kMaxUtteranceText) {
    // A piece that does not fit is refused whole, so the caller can end the utterance and offer it
    // again; only an empty utterance cuts it to the limit.
    if (held > 0) return 0;
    count = kMaxUtteranceText;
  }
  // The old run has to be flushed before new bytes are copied, since a run extends from run_start
  // to length and would take them in.
  if (work->run_type != kNoRun && work->run_type != runType) {
    FlushPendingRun(ctx, fe, work);
    work->run_type = kNoRun;
  }
  if (runType == kNoRun) return count;
  if (work->run_type != runType) {
    work->run_type = runType;
    work->run_start = work->length;
  }
  std::memcpy(work->chunk_text + work->length, bytes, count);
  work->length = static_cast<std::uint8_t>(work->length + count);
  return count;
}

// Turns the pending bytes into syllables but leaves run_type as it is; the callers reset it,
// otherwise a Chinese run could be segmented again.
void FlushPendingRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  if (work->run_type == kChineseRun) {
    // Taken before segmentation adds syllables, so the pattern match starts at the first one of
    // this run.
    const std::size_t first = work->syllable_count;
    SegmentChineseRun(ctx, fe, work);
    MatchWordPatterns(ctx, fe, work, first);
  } else if (work->run_type == kEnglishRun) {
    while (work->run_start < work->length) {
      ProcessEnglishRun(ctx, fe, work);
      // The last step is cut to what is left, so run_start lands on length: 40 bytes go as 15, 15
      // and 10.
      work->run_start = static_cast<std::uint8_t>(work->run_start + std::min<std::size_t>(kEnglishPiece, work->length - work->run_start));
    }
  }
}

void CloseRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  FlushPendingRun(ctx, fe, work);
  work->run_type = kNoRun;
  work->run_start = work->length;
}

// Flushes no pending run; one still open has to go through CloseRun first to keep the syllables in
// text order.
void AddPhoneticRun(TtsContext*, FrontEndContext*, FrontEndWork* work, const std::uint8_t* bytes, std::size_t count) {
  ReadPhoneticRun(work, bytes, count);
}

void RunChineseFrontEnd(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, ChineseSentence* sentence,
                        bool givenProsody, bool nameMode) {
  if (work->run_type != kNoRun) CloseRun(ctx, fe, work);
  if (work->syllable_count == 0) return;
  TagPartsOfSpeech(ctx, fe, work);
  ApplyPolyphoneRules(ctx, fe, work, nameMode);
  ReadFinalLetterA(work);
  if (!givenProsody) {
    ApplyPatternRules(ctx, fe, work);
    BreakProsodicPhrases(ctx, fe, work);
  }
  // Runs after phrasing so the mark carried into syllable 0 is not overwritten, and before
  // AppendChunk, which reads the levels to place pauses.
  SetGivenBreaks(work, givenProsody);
  ApplyToneSandhi(ctx, fe, work);
  AppendChunk(work, sentence);
  StartNextChunk(work, sentence);
}

// Adds the two-entry frame at both ends, once, after the last chunk. With 3 syllables and 9
// phones, s is 5 and p is 11: phone 11 becomes the closing boundary and the counts become 7 and
// 13. The two places AppendChunk leaves spare make p + 1 fit.
void FinishUtterance(ChineseSentence* sentence) {
  const std::size_t s = sentence->syllable_count;
  const std::size_t p = sentence->phone_count;
  sentence->syllables[s].first_phone = static_cast<std::uint16_t>(p);
  sentence->syllables[s].text_offset = sentence->text_length;
  sentence->syllable_count = static_cast<std::uint16_t>(s + 2);
  sentence->phone_count = static_cast<std::uint16_t>(p + 2);
  sentence->phones[1] = kBoundaryPhone;
  sentence->phone_syllables[1] = 2;
  sentence->phone_syllables[0] = kNoSyllable;
  sentence->phones[p] = kBoundaryPhone;
  sentence->phone_syllables[p] = static_cast<std::uint8_t>(s - 1);
  sentence->phone_syllables[p + 1] = kNoSyllable;
  sentence->syllables[1].kind = sentence->syllables[2].kind;
  sentence->syllables[s].kind = sentence->syllables[s - 1].kind;
}

}  // namespace karavel::speech
