#pragma once
// The Chinese front end: turns the GB text of one utterance into phones and syllables with tone,
// word grouping, category and break level, which the acoustic back end reads.
//
// Text enters chunk by chunk (AppendToSentence); runs of Chinese characters (type 1) and English
// letters (type 2) are analysed when they close, and RunChineseFrontEnd runs the chunk-wide
// stages and appends the chunk to the utterance. FinishUtterance frames the utterance with
// boundary phones. All temporaries come from the engine arena and are given back by each stage.
//
// Calling order for one utterance: ResetSentence; AppendToSentence / CloseRun as the text comes;
// RunChineseFrontEnd for each chunk; FinishUtterance; the back end; ResetSentence again.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/arena.h"
#include "karavel/speech/chinese_inventory.h"
#include "karavel/speech/guid.h"
#include "karavel/speech/resource.h"

namespace karavel::speech {

enum LanguageMode : std::uint8_t { kMandarinMode = 1, kCantoneseMode = 4 };

inline constexpr std::size_t kMaxUtteranceText = 126;
inline constexpr std::size_t kMaxPhones = 760;
inline constexpr std::size_t kMaxSyllables = 258;
inline constexpr std::size_t kMaxChunkSyllables = 255;
// After FinishUtterance an utterance holds at most 257 syllable entries: the last of the 258 stays
// free for the processor's save area. Chunks stop at this many syllables before the framing.
inline constexpr std::size_t kMaxOpenSyllables = kMaxSyllables - 3;

// Break levels before a syllable.
inline constexpr std::uint8_t kMinorBreak = 2;
inline constexpr std::uint8_t kMajorBreak = 4;
inline constexpr std::uint8_t kEnglishWordBreak = 10;

// Syllable kinds.
inline constexpr std::uint8_t kChineseSyllable = 1;
inline constexpr std::uint8_t kEnglishSyllable = 2;

// Syllable flags of the chunk.
inline constexpr std::uint8_t kSplitWordFlag = 0x01;
inline constexpr std::uint8_t kFixedReadingFlag = 0x02;
inline constexpr std::uint8_t kMergedWordFlag = 0x04;
inline constexpr std::uint8_t kDictionaryWordFlag = 0x08;
inline constexpr std::uint8_t kGivenMinorBreakFlag = 0x10;
inline constexpr std::uint8_t kGivenMajorBreakFlag = 0x40;

// Category of a character outside the lexicon's range.
inline constexpr std::uint8_t kOutsideCategory = 110;

// Run types.
inline constexpr std::uint8_t kNoRun = 0;
inline constexpr std::uint8_t kChineseRun = 1;
inline constexpr std::uint8_t kEnglishRun = 2;

struct SyllableEntry {
  std::uint16_t first_phone = 0;   // chunk phone while working, utterance phone once appended
  std::uint8_t text_offset = 0;    // chunk-relative while working, utterance-relative afterwards
  std::uint8_t break_level = 0;
  std::uint8_t kind = 0;           // 1 Chinese, 2 English
  std::uint8_t tone = 0;           // Chinese: tone id; English: stress 1-3
  std::uint8_t category = 0;       // of the word that starts here
  std::uint8_t unused = 0;
};

// The chunk under analysis.
struct FrontEndWork {
  std::uint8_t length;             // bytes of chunk text
  std::uint8_t status_copy;        // kept by the processor
  std::uint8_t* chunk_text;        // behind the utterance text already held
  std::uint8_t run_type;
  std::uint8_t run_start;          // chunk offset of the open run
  std::uint16_t phone_count;
  std::uint8_t phones[kMaxPhones];
  std::uint8_t phone_syllables[kMaxPhones];
  std::uint8_t syllable_count;
  std::uint8_t flags[256];         // the entry after the last syllable belongs to the next chunk
  SyllableEntry* syllables;        // utterance entry of the chunk's first syllable
  std::uint8_t syllable_room;      // chunk syllables that still fit the utterance
  std::uint8_t held_text;          // utterance text held before the chunk
  std::int8_t word_length[256];    // at a word start its length, at its k-th following syllable -k
  std::int8_t word_shape[256];     // at a word start its shape code, inside -k
  std::uint8_t word_weight[256];
  std::uint32_t word_entry[256];   // lexicon reference (0 = none)
};

// One utterance, owned by the Chinese processor, which clears it whole when a reading starts.
struct ChineseSentence {
  std::uint8_t text_length;
  std::uint8_t text[kMaxUtteranceText + 1];
  std::uint16_t phone_count;
  std::uint8_t phones[kMaxPhones];
  std::uint8_t phone_syllables[kMaxPhones];
  std::uint16_t syllable_count;    // wider than a byte: FinishUtterance may reach 257
  SyllableEntry syllables[kMaxSyllables];
  std::uint8_t opening_break;      // kept by the processor
  std::int32_t digit_segment_flag; // kept by the processor
  std::int32_t l3_chunk_length;    // kept by the processor
  FrontEndWork work;
};

// The word dictionary's header and the word found last.
struct WordDictionary {
  ResStream* stream = nullptr;
  std::uint32_t syllable_table = 0;
  std::uint32_t block_table = 0;
  std::uint32_t first_table = 0;
  std::uint32_t node_table = 0;
  std::uint32_t data_base = 0;
  // The word found last.
  std::uint8_t length = 0;          // characters
  std::uint8_t category = 0;
  std::uint32_t node = 0;           // offset of its node (relative to the data base)
  std::uint8_t edge_size = 0;       // characters of that node's edge
};

struct FrontEndContext {
  std::uint8_t language_mode = kMandarinMode;
  std::int32_t taiwan_rules = 0;
  ResStream* lexicon = nullptr;
  std::uint32_t category_table = 0;
  std::uint32_t class_table = 0;
  ResStream* english_dictionary = nullptr;
  std::uint32_t english_offsets[2] = {};
  ResStream* letter_to_sound = nullptr;
  WordDictionary word_dictionary;
  ResStream* word_patterns = nullptr;
  std::uint16_t pattern_root_items = 0;
  ResStream* category_pairs = nullptr;
  ResStream* polyphone_rules = nullptr;
  ResStream* pattern_rules = nullptr;
  std::uint16_t pattern_tables[8] = {};   // offset and rule count of the pair, three-word,
                                          // four-syllable and double-pair tables
  ResStream* phrase_tree = nullptr;
  ResStream* phrase_costs = nullptr;
  std::uint32_t phrase_cost_offsets[3] = {};
};

// Identifiers of the front end's resource modules.
inline constexpr Guid kMandarinLexiconId = MakeGuid("{1DAE236A-73C2-45D3-BB04-A780116BCDAD}");
inline constexpr Guid kCantoneseLexiconId = MakeGuid("{DEBED807-B753-401D-8742-A2A8D3C63B0C}");
inline constexpr Guid kWordPatternsId = MakeGuid("{41005F49-A9E2-4D7F-83E6-B916278A1114}");
inline constexpr Guid kEnglishDictionaryId = MakeGuid("{4C7F5471-07F7-4478-A006-725C3FD3DA29}");
inline constexpr Guid kLetterToSoundId = MakeGuid("{783B19FF-F760-4400-A22E-B375CDD86DE1}");
inline constexpr Guid kCategoryPairsId = MakeGuid("{26508D1F-9731-4DCB-92DF-DB6477553FC1}");
inline constexpr Guid kMandarinPolyphoneId = MakeGuid("{C7E90EEC-5500-45ED-8DF5-186C33183903}");
inline constexpr Guid kCantonesePolyphoneId = MakeGuid("{4680CCE1-D8A1-454C-8FC7-2F223B0C1383}");
inline constexpr Guid kPatternRulesId = MakeGuid("{1A2D8B27-412D-441A-B98D-0528158762CA}");
inline constexpr Guid kPhraseTreeId = MakeGuid("{B81DA539-C005-48BE-AFAC-C837B14E9DCA}");
inline constexpr Guid kPhraseCostsId = MakeGuid("{AD37CA1C-BE3C-4930-B0AB-22DEDF2F96FD}");
inline constexpr Guid kWordDictionaryId = MakeGuid("{4A55619A-C9DF-499A-8260-274128630C73}");
// Present in a speaker's container when the speaker reads Cantonese.
inline constexpr Guid kCantoneseMarkerId = MakeGuid("{A728D074-3612-406F-8277-134CEB5E4089}");

// Decides the language mode from the speaker's container and opens the modules; a module that is
// absent or damaged is left closed and its stage does nothing.
void InitFrontEndModules(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources, const Guid& speaker);
void ReleaseFrontEndModules(TtsContext* ctx, FrontEndContext* fe);

void ResetSentence(FrontEndWork* work, ChineseSentence* sentence);
// Takes the bytes into the chunk as a run of the type (0 only closes the open run). Returns the
// bytes taken: 0 when text is already held and the bytes would pass 126 bytes.
std::size_t AppendToSentence(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, std::uint8_t runType,
                             const std::uint8_t* bytes, std::size_t count);
void CloseRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
void FlushPendingRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
void AddPhoneticRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, const std::uint8_t* bytes,
                    std::size_t count);
void RunChineseFrontEnd(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, ChineseSentence* sentence,
                        bool givenProsody, bool nameMode);
void FinishUtterance(ChineseSentence* sentence);

// Writes a syllable code with the setter of the language mode; returns the tone digit.
std::uint8_t SetSyllableOfMode(const FrontEndContext* fe, SyllableCode code, PhoneId* initial, PhoneId* final,
                               std::uint8_t* tone);

}  // namespace karavel::speech
