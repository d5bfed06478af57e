// Prosodic words: the pattern rules merge the words of a chunk into prosodic words in a fixed
// order of passes, competing merges settled by priority, and every word's inner structure then
// becomes the break levels of its syllables.
//
// Module layout (numbers least significant byte first): u16 not used, then offset and rule count
// (u16 each) of table A (pair rules), B (three-word rules), C (four-syllable rules) and D
// (double-pair rules). A rule is u8 length L and L bytes: tables A-C i16 priority, u8 mask,
// u8 slot << 4 | merge kind, u8 shape, s8 category, conditions; table D i16 priority, u8 mask,
// two category bytes, conditions. See MatchPatternRule for the conditions.
#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

// Syllable indexes are kept in one byte and 255 means no word, so a word can start no later than
// syllable 254.
constexpr std::uint8_t kNoWord = 255;
constexpr std::uint8_t kNeutralTone = 9;
// A score below 0 asks for the pair to be looked at, while 0 records that it was tried or ruled
// out; the scoring passes skip whatever is not negative.
constexpr std::int16_t kUnscored = -1;
// A merge of this kind makes a full word with a new word_length, word_weight and possibly
// category. Other kinds change the shape and set kMergedWordFlag.
constexpr std::uint8_t kLexicalMerge = 1;
// Table t has its offset at pattern_tables[2 * t] and its rule count at 2 * t + 1.
constexpr std::size_t kPairTable = 0, kTripleTable = 1, kQuadTable = 2, kDoublePairTable = 3;
constexpr std::size_t kRuleHead = 6;          // bytes before the conditions (table D: 5)
constexpr std::size_t kDoublePairHead = 5;
constexpr std::uint8_t kCategoryConjunction = 2, kCategoryAdverb = 3, kCategoryPreposition = 8;
constexpr std::uint8_t kCategoryParticle = 12, kCategoryPronoun = 17;
constexpr std::uint8_t kAlternativeMark = 0x60;   // ` between alternatives of a pattern

// Scratch state for one run. The per-syllable arrays are indexed by a word's first syllable, not
// by its place in the list, so RemoveWords can shift the list without touching them. Score, kind,
// shape and category describe the pending merge of that word with its right neighbour.
struct MergeState {
  std::uint8_t words[260];      // entry 0 = none, entry k + 1 = first syllable of word k, none after
  std::size_t count;
  std::int16_t score[256];      // per syllable: -1 unscored, 0 nothing, above 0 a pending merge
  std::uint8_t kind[256];
  std::uint8_t shape[256];
  std::int8_t category[256];
  // Run fills this before it checks a window. A window rule whose priority is not above it is
  // refused, so a stronger pair that would take one of the window's outer words wins.
  std::int16_t context;         // best competing score around a window
  // The current_ fields are the arguments of the Merge methods and have to be set before a merge,
  // by a Check method, by TakeCurrent or by GroupSingleSyllables.
  std::uint8_t current_kind;
  std::uint8_t current_shape;
  std::int8_t current_category[2];
};

// One rule read from the module.
struct Rule {
  std::uint8_t length = 0;
  std::uint8_t bytes[255] = {};
  // The bytes form a signed little-endian number: 0x2C, 0x01 gives 1 * 256 + 44 = 300.
  std::int16_t priority() const { return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8); }
  std::uint8_t mask() const { return bytes[2]; }
  std::uint8_t slot() const { return bytes[3] >> 4; }
  std::uint8_t kind() const { return bytes[3] & 0x0F; }
  std::uint8_t shape() const { return bytes[4]; }
  std::int8_t category() const { return static_cast<std::int8_t>(bytes[5]); }
};

// Check methods choose a rule for the window at word j, and Merge methods apply it and return how
// many words left the list. In a shape the low four bits are the length, and bit k - 1 of the high
// four marks a break before syllable k, counted from 0: 0x23 is 2+1, 0x24 is 2+2, 0x44 is 3+1,
// 0x54 is 1+2+1. Later syllables of a word hold -1, -2 and so on, so Length and Shape are meant
// for first syllables.
class PatternRules {
 public:
  PatternRules(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, MergeState* m)
      : ctx_(ctx), fe_(fe), work_(work), m_(m) {}

  void Run();

 private:
  // Word k of the list (k may be -1, the place before the first word): its first syllable or none.
  std::uint8_t Word(std::ptrdiff_t k) const {
    // Place -1 lands on entry 0, which stays kNoWord, so callers may ask for the neighbour of the
    // first word without a test of their own.
    if (k < -1 || k + 1 >= static_cast<std::ptrdiff_t>(sizeof m_->words)) return kNoWord;
    return m_->words[k + 1];
  }
  bool Exists(std::uint8_t s) const { return s != kNoWord && s < work_->syllable_count; }
  std::size_t Length(std::uint8_t s) const { return Exists(s) ? static_cast<std::uint8_t>(work_->word_shape[s]) & 0x0F : 0; }
  std::uint8_t Shape(std::uint8_t s) const { return static_cast<std::uint8_t>(work_->word_shape[s]); }
  bool Chinese(std::uint8_t s) const { return Exists(s) && work_->syllables[s].kind == kChineseSyllable; }
  bool ChineseSingle(std::uint8_t s) const { return Chinese(s) && Shape(s) == 1; }
  bool Neutral(std::uint8_t s) const { return work_->syllables[s].tone == kNeutralTone; }
  std::uint8_t Category(std::uint8_t s) const { return work_->syllables[s].category; }
  // A missing word yields -1, so in a maximum of two neighbours the one that exists decides.
  std::int16_t ScoreOf(std::uint8_t s) const { return Exists(s) ? m_->score[s] : kUnscored; }
  void SetScore(std::uint8_t s, std::int16_t value) {
    if (Exists(s)) m_->score[s] = value;
  }

  bool ReadRule(std::size_t table, std::size_t index, std::uint32_t* at, Rule* rule);
  bool MatchPatternRule(std::size_t j, const std::uint8_t* conditions, std::size_t length);
  bool MatchCondition(std::size_t j, const std::uint8_t* c, std::size_t length, std::size_t* used);
  std::size_t TextOf(std::uint8_t s, const std::uint8_t** text) const;

  void ScorePairRule(std::size_t j, int mode);
  bool CheckDoublePairRule(std::size_t j);
  bool CheckQuadRule(std::size_t j);
  bool CheckTripleRule(std::size_t j);
  std::size_t MergeTwoWords(std::size_t j);
  std::size_t MergeThreeWords(std::size_t j);
  std::size_t MergeFourSyllables(std::size_t j);
  void GroupSingleSyllables();

  void BuildWordList();
  void ScoringPass(int mode);
  void RemoveWords(std::size_t k, std::size_t n);
  void SetInnerShapes(std::uint8_t s, std::size_t length);
  void MakeLexical(std::uint8_t s, std::size_t length);
  void TakeCurrent(std::uint8_t s);

  TtsContext* ctx_;
  FrontEndContext* fe_;
  FrontEndWork* work_;
  MergeState* m_;
};

// Rules vary in size, so a table has to be read in order from index 0 with the same *at, which
// moves past a rule after it was read in full. The seek on every call makes the stream's position
// between calls irrelevant.
bool PatternRules::ReadRule(std::size_t table, std::size_t index, std::uint32_t* at, Rule* rule) {
  ResStream* s = fe_->pattern_rules;
  if (index == 0) *at = fe_->pattern_tables[2 * table];
  if (!SeekResStream(s, *at)) return false;
  rule->length = ReadResU8(s);
  if (!ReadResBytes(s, rule->bytes, rule->length) || s->failed) return false;
  *at += 1u + rule->length;
  return true;
}

// The text of word s, from its first syllable to the syllable after it.
std::size_t PatternRules::TextOf(std::uint8_t s, const std::uint8_t** text) const {
  // For the last word end_syllable equals syllable_count, so the entry just past the last syllable
  // is read too and must hold a text offset; the result is capped at the text length.
  const std::size_t end_syllable = std::min<std::size_t>(s + Length(s), work_->syllable_count);
  const std::size_t start = work_->syllables[s].text_offset;
  const std::size_t end = std::min<std::size_t>(work_->syllables[end_syllable].text_offset, work_->length);
  *text = work_->chunk_text + start;
  return end > start ? end - start : 0;
}

bool Occurs(const std::uint8_t* needle, std::size_t n, const std::uint8_t* hay, std::size_t h) {
  // An empty needle occurs in any text, so an empty pattern satisfies the "contains" comparisons.
  if (n == 0) return true;
  if (n > h) return false;
  for (std::size_t i = 0; i + n <= h; ++i) {
    if (std::memcmp(hay + i, needle, n) == 0) return true;
  }
  return false;
}

// s is the tested text and p the pattern. Comparison 0 looks for s inside p, which lets a pattern
// list several characters or codes; 1 looks for p inside s; 2 and 3 negate these. A number without
// a case fails.
bool CompareBytes(int comparison, const std::uint8_t* s, std::size_t sn, const std::uint8_t* p, std::size_t pn) {
  switch (comparison) {
    case 0: return Occurs(s, sn, p, pn);
    case 1: return Occurs(p, pn, s, sn);
    case 2: return !Occurs(s, sn, p, pn);
    case 3: return !Occurs(p, pn, s, sn);
    case 4: return sn == pn && std::memcmp(s, p, sn) == 0;
    case 5: return sn != pn || std::memcmp(s, p, sn) != 0;
    case 7: {
      std::size_t from = 0;
      // The loop runs one step past the pattern so that the last alternative, which has no mark
      // after it, is tested as well. With ab`cd, i = 2 tests "ab" and i = 5 tests "cd".
      for (std::size_t i = 0; i <= pn; ++i) {
        if (i < pn && p[i] != kAlternativeMark) continue;
        if (Occurs(p + from, i - from, s, sn)) return true;
        from = i + 1;
      }
      return false;
    }
    default: return false;
  }
}

// Comparisons 1 and 3 are bit tests: all bits of e set, or none of them. With e = 0 both hold for
// any value.
bool CompareValue(int comparison, unsigned v, unsigned e) {
  switch (comparison) {
    case 0: return v < e;
    case 1: return (v & e) == e;
    case 2: return v > e;
    case 3: return (v & e) == 0;
    case 4: return v == e;
    default: return false;
  }
}

// These ranges are the hanzi rows of GB2312, 16 to 87, with each byte offset by 0xA0.
bool IsGbHanzi(const std::uint8_t* c) { return c[0] >= 0xB0 && c[0] <= 0xF7 && c[1] >= 0xA1 && c[1] <= 0xFE; }

// One condition at c (length bytes left); *used gets its size. False also when it does not fit.
bool PatternRules::MatchCondition(std::size_t j, const std::uint8_t* c, std::size_t length, std::size_t* used) {
  if (length < 2) {
    *used = length;
    return false;
  }
  // The first byte holds the word place in its low three bits and an operand in the upper five.
  // 0x11 gives w = 1 and e = 2.
  const std::size_t w = c[0] & 7;
  const unsigned e = c[0] >> 3;
  const int kind = c[1] & 0x0F;
  const int comparison = (c[1] >> 4) & 7;
  const bool otherWord = (c[1] & 0x80) != 0;
  const bool hasPattern = kind >= 1 && kind <= 5;
  const std::uint8_t* pattern = c + 2;
  std::size_t patternLength = 0;
  *used = 2;
  if (hasPattern && !otherWord) {
    // Operand 0 means that a length byte follows; otherwise the operand itself, 1 to 31, is the
    // length of the pattern bytes after the head.
    if (e == 0) {
      if (length < 3) {
        *used = length;
        return false;
      }
      patternLength = c[2];
      pattern = c + 3;
      *used = 3 + patternLength;
    } else {
      patternLength = e;
      *used = 2 + patternLength;
    }
    if (*used > length) {
      *used = length;
      return false;
    }
  }
  // Place 0 is the word before the window and place 1 its first word, so a rule can look at the
  // left context.
  const std::uint8_t t = Word(static_cast<std::ptrdiff_t>(j + w) - 1);
  // At the edge of the chunk comparisons 0, 1 and 4 fail and the rest hold, so a rule demanding
  // that a neighbour lacks some text also matches where there is no neighbour.
  if (!Exists(t)) return !(comparison == 0 || comparison == 1 || comparison == 4);
  if (hasPattern && otherWord) {
    // Here the operand counts from the window's first word, without the shift by one used for w:
    // 0x11 compares word j with word j + 2.
    const std::uint8_t other = Word(static_cast<std::ptrdiff_t>(j + e));
    if (!Exists(other)) return false;
    patternLength = TextOf(other, &pattern);
  }
  const std::uint8_t* text = nullptr;
  const std::size_t textLength = TextOf(t, &text);
  switch (kind) {
    case 0: {
      // Positions are 0 for the first word, 1 for the last and 2 for those between. A sole word
      // counts as first because that test comes first.
      const unsigned position = t == Word(0) ? 0 : t == Word(static_cast<std::ptrdiff_t>(m_->count) - 1) ? 1 : 2;
      return CompareValue(comparison, position, e);
    }
    case 1: return CompareBytes(comparison, text, textLength, pattern, patternLength);
    case 2:
    case 3: {
      if (textLength < 2) return false;
      const std::uint8_t* character = kind == 2 ? text : text + textLength - 2;
      return CompareBytes(comparison, character, 2, pattern, patternLength);
    }
    case 4: {
      // A plainly merged word has no category of its own to test, so the condition fails whatever
      // the comparison, negative ones included.
      if ((work_->flags[t] & kMergedWordFlag) || work_->word_length[t] < 1) return false;
      const std::uint8_t category = Category(t);
      return CompareBytes(comparison, &category, 1, pattern, patternLength);
    }
    case 5: {
      if (!work_->word_entry[t]) return false;
      std::uint8_t codes[8], weights[8];
      const std::size_t n = ReadCategoryCandidates(ctx_, fe_, work_->word_entry[t], codes, weights);
      return CompareBytes(comparison, codes, n, pattern, patternLength);
    }
    case 6: return CompareValue(comparison, work_->flags[t], e);
    case 7: {
      // The operand is split again: its low three bits pick the first character and its top two
      // the distance to the second. 0x91 gives e = 18, first = 2 and second = 2 + 2 = 4, which
      // needs at least 10 bytes of text.
      const std::size_t first = e & 7;
      const std::size_t second = first + (c[0] >> 6);
      if (textLength < 4 || !IsGbHanzi(text) || !IsGbHanzi(text + 2) || 2 * second + 2 > textLength) return false;
      std::uint8_t pair[4];
      std::memcpy(pair, text + 2 * first, 2);
      std::memcpy(pair + 2, text + 2 * second, 2);
      LexiconMatch match;
      // The condition holds when the two picked characters, put side by side, are found with a
      // nonzero second reference in the lexicon.
      LookupLexicon(ctx_, fe_, pair, 2, &match);
      return match.reference[1] != 0;
    }
    case 8: return CompareValue(comparison, static_cast<unsigned>(Length(t)), e);
    case 9: {
      // Neutral syllables at the end are not counted: a three-syllable word ending in one neutral
      // syllable is compared as 2.
      std::size_t n = Length(t);
      while (n > 0 && work_->syllables[t + n - 1].tone == kNeutralTone) --n;
      return CompareValue(comparison, static_cast<unsigned>(n), e);
    }
    default: return false;
  }
}

// All conditions must hold, and an empty list matches any window. A condition that holds has used
// at least two bytes, so the loop moves on.
bool PatternRules::MatchPatternRule(std::size_t j, const std::uint8_t* conditions, std::size_t length) {
  for (std::size_t at = 0; at < length;) {
    std::size_t used = 0;
    if (!MatchCondition(j, conditions + at, length - at, &used)) return false;
    at += used;
  }
  return true;
}

// Finds the pair rule for words j and j + 1 and leaves its result at the first syllable of word j.
// The first rule that fits decides, so the order in the table matters. A nonzero mode marks a
// neutral single syllable on the right, which gets a merge even without a rule.
void PatternRules::ScorePairRule(std::size_t j, int mode) {
  const std::uint8_t a = Word(static_cast<std::ptrdiff_t>(j));
  const std::uint8_t b = Word(static_cast<std::ptrdiff_t>(j) + 1);
  if (!Exists(a)) return;
  // Marking the pair as tried first means that each early return below leaves it at 0 and it is
  // not scored again in the next pass.
  if (m_->score[a] == kUnscored) m_->score[a] = 0;
  if (!Chinese(a) || !Chinese(b)) return;
  if (mode == 2) mode = Length(b) == 1 && Neutral(b) ? 1 : 0;
  const std::size_t la = Length(a), lb = Length(b);
  // Bits 0 to 3 of g say which of the four words from j on are longer than one syllable. Two long
  // words in the pair itself are refused at once.
  unsigned g = (la > 1 ? 1u : 0u) + (lb > 1 ? 2u : 0u);
  if (g == 3 || la + lb > 6) return;
  // Without a neutral right word, five syllables are possible just as 4+1: 2+3 and 3+2 were
  // refused above, and 1+4 fails on lb.
  if (!mode && !(la + lb < 6 && (la + lb != 5 || lb <= 1) && lb <= 2 && Category(b) != 0)) return;
  const std::uint8_t c = Word(static_cast<std::ptrdiff_t>(j) + 2);
  const std::uint8_t d = Word(static_cast<std::ptrdiff_t>(j) + 3);
  // The fourth word's bit is set just when the third word is long too.
  if (Chinese(c) && Shape(c) != 1) {
    g += 4;
    if (Chinese(d) && Shape(d) != 1) g += 8;
  }
  Rule rule;
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < fe_->pattern_tables[2 * kPairTable + 1]; ++i) {
    if (!ReadRule(kPairTable, i, &at, &rule) || rule.length < kRuleHead) return;
    // The rule's mask names the places that must not be long; one shared bit with g rules it out
    // before its conditions are read.
    if ((g & rule.mask()) != 0 || !MatchPatternRule(j, rule.bytes + kRuleHead, rule.length - kRuleHead)) continue;
    const std::uint8_t t = Word(static_cast<std::ptrdiff_t>(j + rule.slot()));
    // The slot names the word whose own pending merge competes. If that score is as high, the
    // search ends, without trying later rules or the default of 90.
    if (ScoreOf(t) >= rule.priority()) return;
    if (rule.kind() == kLexicalMerge && Exists(t) && (work_->flags[t] & kMergedWordFlag)) continue;
    const unsigned singles = (1u << rule.slot()) | (1u << (rule.slot() + 1));
    // Five extra points go to a rule whose slot word and the next one are both unmarked in g. With
    // slot 0, g = 0 and priority 100 the score is 105; with g = 1 it stays 100.
    m_->score[a] = static_cast<std::int16_t>(rule.priority() + ((g & singles) == 0 ? 5 : 0));
    m_->kind[a] = rule.kind();
    m_->shape[a] = rule.shape();
    m_->category[a] = rule.category();
    return;
  }
  if (mode) {
    m_->score[a] = 90;
    m_->kind[a] = 2;
    m_->shape[a] = 0;
    m_->category[a] = 0;
  }
}

// Looks for a rule that merges four words as two pairs. Each has one or two syllables and no pair
// may be 2+2, so both merges come to two or three syllables and MergeTwoWords cannot refuse them.
bool PatternRules::CheckDoublePairRule(std::size_t j) {
  std::size_t lengths[4];
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint8_t s = Word(static_cast<std::ptrdiff_t>(j + k));
    if (!Chinese(s) || Category(s) == 0 || Length(s) < 1 || Length(s) > 2) return false;
    lengths[k] = Length(s);
  }
  const unsigned f = (lengths[0] > 1 ? 1u : 0u) + (lengths[1] > 1 ? 2u : 0u);
  const unsigned l = (lengths[2] > 1 ? 4u : 0u) + (lengths[3] > 1 ? 8u : 0u);
  if (f == 3 || l == 12) return false;
  Rule rule;
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < fe_->pattern_tables[2 * kDoublePairTable + 1]; ++i) {
    if (!ReadRule(kDoublePairTable, i, &at, &rule) || rule.length < kDoublePairHead) return false;
    if (((f | l) & rule.mask()) != 0) continue;
    if (!MatchPatternRule(j, rule.bytes + kDoublePairHead, rule.length - kDoublePairHead)) continue;
    // The first matching rule settles the matter: if it does not beat the neighbours, weaker or
    // later rules are not tried.
    if (rule.priority() <= m_->context) return false;
    m_->context = rule.priority();
    // Kind 0 and shape 0 make both merges plain ones, with the shape worked out from the lengths.
    m_->current_kind = 0;
    m_->current_shape = 0;
    m_->current_category[0] = static_cast<std::int8_t>(rule.bytes[3]);
    m_->current_category[1] = static_cast<std::int8_t>(rule.bytes[4]);
    return true;
  }
  return false;
}

// Four single syllables are required, so no length mask is needed and the rule's mask byte is not
// looked at.
bool PatternRules::CheckQuadRule(std::size_t j) {
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint8_t s = Word(static_cast<std::ptrdiff_t>(j + k));
    if (!ChineseSingle(s) || Category(s) == 0) return false;
  }
  Rule rule;
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < fe_->pattern_tables[2 * kQuadTable + 1]; ++i) {
    if (!ReadRule(kQuadTable, i, &at, &rule) || rule.length < kRuleHead) return false;
    if (!MatchPatternRule(j, rule.bytes + kRuleHead, rule.length - kRuleHead)) continue;
    if (rule.priority() <= m_->context) return false;
    m_->current_kind = rule.kind();
    m_->current_shape = rule.shape();
    m_->current_category[0] = rule.category();
    return true;
  }
  return false;
}

bool PatternRules::CheckTripleRule(std::size_t j) {
  std::size_t lengths[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint8_t s = Word(static_cast<std::ptrdiff_t>(j + k));
    if (!Chinese(s) || Category(s) == 0) return false;
    lengths[k] = Length(s);
  }
  unsigned g = 0;
  // At most one of the three words may be long, and g gets the bit of that word.
  if (lengths[0] > 1) {
    if (lengths[1] != 1 || lengths[2] != 1) return false;
    g = 1;
  } else if (lengths[1] > 1) {
    if (lengths[2] != 1) return false;
    g = 2;
  } else if (lengths[2] > 1) {
    g = 4;
  }
  // A first word of four syllables is accepted in the form 2+2, since MergeThreeWords can then cut
  // it in the middle.
  if (lengths[0] == 4) {
    if (Shape(Word(static_cast<std::ptrdiff_t>(j))) != 0x24) return false;
  } else if (lengths[0] > 2 || lengths[1] > 2 || lengths[2] > 2) {
    return false;
  }
  const std::uint8_t fourth = Word(static_cast<std::ptrdiff_t>(j) + 3);
  if (Chinese(fourth) && Shape(fourth) != 1) g += 8;
  Rule rule;
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < fe_->pattern_tables[2 * kTripleTable + 1]; ++i) {
    if (!ReadRule(kTripleTable, i, &at, &rule) || rule.length < kRuleHead) return false;
    if ((g & rule.mask()) != 0 || !MatchPatternRule(j, rule.bytes + kRuleHead, rule.length - kRuleHead)) continue;
    if (rule.priority() <= m_->context) return false;
    if (rule.kind() == kLexicalMerge && Exists(fourth) && (work_->flags[fourth] & kMergedWordFlag)) continue;
    m_->current_kind = rule.kind();
    m_->current_shape = rule.shape();
    m_->current_category[0] = rule.category();
    return true;
  }
  return false;
}

void PatternRules::RemoveWords(std::size_t k, std::size_t n) {
  std::uint8_t* list = m_->words + 1;
  // With five words, k = 1 and n = 2, the last two entries move to places 1 and 2 and the freed
  // places become kNoWord. k + n must not exceed count.
  std::memmove(list + k, list + k + n, m_->count - k - n);
  m_->count -= n;
  std::memset(list + m_->count, kNoWord, n);
}

void PatternRules::SetInnerShapes(std::uint8_t s, std::size_t length) {
  for (std::size_t k = 1; k < length && s + k < work_->syllable_count; ++k) {
    work_->word_shape[s + k] = static_cast<std::int8_t>(-static_cast<int>(k));
  }
}

// Rewrites word_length like a lexicon word's, so the merged word passes the later tests for
// word_length of at least 1.
void PatternRules::MakeLexical(std::uint8_t s, std::size_t length) {
  work_->word_length[s] = static_cast<std::int8_t>(length);
  for (std::size_t k = 1; k < length && s + k < work_->syllable_count; ++k) {
    work_->word_length[s + k] = static_cast<std::int8_t>(-static_cast<int>(k));
  }
}

void PatternRules::TakeCurrent(std::uint8_t s) {
  m_->current_kind = m_->kind[s];
  m_->current_shape = m_->shape[s];
  m_->current_category[0] = m_->category[s];
}

// Joins words j and j + 1 and returns 1, or returns 0 if the list keeps its size, either because
// nothing changed or because five syllables were cut anew.
std::size_t PatternRules::MergeTwoWords(std::size_t j) {
  const std::ptrdiff_t jj = static_cast<std::ptrdiff_t>(j);
  const std::uint8_t a = Word(jj), b = Word(jj + 1);
  if (!Exists(a) || !Exists(b)) return 0;
  // Decided before any flag changes. If a part is already a plain merge, a lexical merge is still
  // carried out, but as a plain one.
  const bool lexical = m_->current_kind == kLexicalMerge && work_->word_length[a] >= 1 &&
                       !(work_->flags[a] & kMergedWordFlag) && !(work_->flags[b] & kMergedWordFlag);
  const std::size_t la = Length(a), lb = Length(b), sum = la + lb;
  if (la == 0 || lb == 0 || (la > 1 && lb > 1) || sum > 5) return 0;
  std::uint8_t shape = 0;
  if (sum == 2) {
    shape = 2;
  } else if ((m_->current_shape & 0x0F) == sum) {
    // The rule's shape is used if its length agrees with the real one; otherwise the shape follows
    // from the parts.
    shape = m_->current_shape;
  } else if (sum == 3) {
    shape = la == 1 ? 3 : 0x23;
  } else if (sum == 4) {
    if (lb != 1) return 0;
    if (Neutral(b)) {
      // A neutral syllable leans on what precedes it: 2+1 plus one becomes 2+2, and other
      // three-syllable words become 3+1.
      shape = Shape(a) == 0x23 ? 0x24 : 0x44;
    } else if (Neutral(static_cast<std::uint8_t>(a + la - 1))) {
      shape = 0x44;
    } else {
      // Without neutral tones, 2+1 plus one becomes 2+2, 1+2 plus one becomes 1+2+1, and an
      // unmarked three becomes 3+1.
      shape = Shape(a) == 0x23 ? 0x24 : Shape(a) == 0x13 ? 0x54 : 0x44;
    }
  }
  if (sum == 5) {
    if (lb != 1) return 0;
    // The long word gives its end to the single syllable instead.
    const bool keepThree = Shape(a) == 0x44 || Shape(a) == 0x54;
    // A word of form 3+1 or 1+2+1 plus one becomes 3 and 2 syllables; other forms, such as 2+2,
    // become 2 and 3, the three shaped 2+1.
    const std::size_t kept = keepThree ? 3 : 2;
    const auto n = static_cast<std::uint8_t>(a + kept);
    work_->word_shape[a] = static_cast<std::int8_t>(kept);
    SetInnerShapes(a, kept);
    work_->word_shape[n] = static_cast<std::int8_t>(keepThree ? 2 : 0x23);
    SetInnerShapes(n, keepThree ? 2 : 3);
    if (Category(n) == 0) work_->syllables[n].category = Category(a);
    // Entry j + 2 of the array is word j + 1, which now starts at n, so no word is removed.
    m_->words[j + 2] = n;
    work_->flags[a] |= kMergedWordFlag;
    work_->flags[n] |= kMergedWordFlag;
    m_->score[a] = 0;
    m_->score[n] = ChineseSingle(Word(jj + 2)) ? kUnscored : 0;
    SetScore(Word(jj - 1), 0);
    // Run takes 0 as a refusal: it clears the score of a and then scores the new word at n if that
    // was left unscored.
    return 0;
  }
  const std::uint8_t before = Word(jj - 1);
  // This has to come before RemoveWords, while j + 2 is still the word after the pair. A single
  // syllable there may still join, so the merged word is opened for scoring again.
  m_->score[a] = ChineseSingle(Word(jj + 2)) ? kUnscored : 0;
  if (Exists(before)) m_->score[before] = Shape(before) == 1 ? kUnscored : 0;
  const std::uint8_t wa = work_->word_weight[a], wb = work_->word_weight[b];
  RemoveWords(j + 1, 1);
  work_->word_shape[a] = static_cast<std::int8_t>(shape);
  SetInnerShapes(a, sum);
  if (!lexical) {
    work_->flags[a] |= kMergedWordFlag;
    return 1;
  }
  MakeLexical(a, sum);
  // The second form can pass the range of a byte: 200 and 200 give 800 / 3 = 266, stored as 255.
  const unsigned weight = wb < wa ? (wb + 2u * wa) / 3 : (3u * wb + wa) / 3;
  work_->word_weight[a] = static_cast<std::uint8_t>(std::min(weight, 255u));
  // A positive value sets the category, -1 takes that of the second word, and other values keep
  // that of the first.
  if (m_->current_category[0] > 0) {
    work_->syllables[a].category = static_cast<std::uint8_t>(m_->current_category[0]);
  } else if (m_->current_category[0] == -1) {
    work_->syllables[a].category = Category(b);
  }
  // Cleared last, since the category may just have been copied from b.
  work_->syllables[b].category = 0;
  return 1;
}

std::size_t PatternRules::MergeThreeWords(std::size_t j) {
  const std::ptrdiff_t jj = static_cast<std::ptrdiff_t>(j);
  const std::uint8_t a = Word(jj), b = Word(jj + 1), c = Word(jj + 2);
  if (!Exists(a) || !Exists(b) || !Exists(c)) return 0;
  const bool lexical = m_->current_kind == kLexicalMerge && work_->word_length[a] >= 1 &&
                       !(work_->flags[a] & kMergedWordFlag) && !(work_->flags[c] & kMergedWordFlag);
  const std::size_t la = Length(a), lb = Length(b), sum = la + lb + Length(c);
  if (la == 0 || lb == 0 || Length(c) == 0) return 0;
  // Six syllables are 4+1+1 and become two words: the first two syllables, and the other two with
  // both singles as 3+1. Three list entries turn into two, hence the result 1.
  if (sum == 6) {
    if (la != 4) return 0;
    const auto n = static_cast<std::uint8_t>(a + 2);
    work_->word_shape[a] = 2;
    SetInnerShapes(a, 2);
    work_->word_shape[n] = 0x44;
    SetInnerShapes(n, 4);
    m_->words[j + 2] = n;
    RemoveWords(j + 2, 1);
    work_->flags[a] |= kMergedWordFlag;
    work_->flags[n] |= kMergedWordFlag;
    m_->score[a] = 0;
    m_->score[n] = 0;
    SetScore(Word(jj - 1), 0);
    return 1;
  }
  if (sum > 4) return 0;
  std::uint8_t shape = 0;
  if ((m_->current_shape & 0x0F) == sum) {
    shape = m_->current_shape;
  } else if (sum == 3) {
    shape = Neutral(c) ? 0x23 : 3;
  } else if (la == 2) {
    // The lengths are 2+1+1 here. A neutral middle syllable joins the first word, giving 3+1;
    // otherwise the two singles pair up as 2+2.
    shape = Neutral(b) ? 0x44 : 0x24;
  } else {
    // A long middle word gives 1+2+1, while 1+1+2 becomes 2+2.
    shape = lb == 2 ? 0x54 : 0x24;
  }
  m_->score[a] = ChineseSingle(Word(jj + 3)) ? kUnscored : 0;
  SetScore(Word(jj - 1), 0);
  const unsigned weight = (work_->word_weight[a] + work_->word_weight[b] + work_->word_weight[c]) / 3u;
  RemoveWords(j + 1, 2);
  work_->word_shape[a] = static_cast<std::int8_t>(shape);
  SetInnerShapes(a, sum);
  if (!lexical) {
    work_->flags[a] |= kMergedWordFlag;
    return 2;
  }
  MakeLexical(a, sum);
  work_->word_weight[a] = static_cast<std::uint8_t>(weight);
  const std::int8_t category = m_->current_category[0];
  // Negative values count onward from the first word: -1 takes the category of b and -2 that of c.
  if (category == -2) {
    work_->syllables[a].category = Category(c);
  } else if (category == -1) {
    work_->syllables[a].category = Category(b);
  } else if (category > 0) {
    work_->syllables[a].category = static_cast<std::uint8_t>(category);
  }
  work_->syllables[b].category = 0;
  work_->syllables[c].category = 0;
  return 2;
}

std::size_t PatternRules::MergeFourSyllables(std::size_t j) {
  const std::ptrdiff_t jj = static_cast<std::ptrdiff_t>(j);
  const std::uint8_t a = Word(jj), last = Word(jj + 3);
  // The distance of three and the last shape of 1 prove that the four list entries cover exactly
  // four syllables.
  if (!Exists(a) || !Exists(last) || last != a + 3 || Shape(last) != 1) return 0;
  bool lexical = m_->current_kind == kLexicalMerge && work_->word_length[a] >= 1;
  unsigned weights = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    lexical = lexical && !(work_->flags[a + k] & kMergedWordFlag);
    weights += work_->word_weight[a + k];
  }
  work_->word_shape[a] = static_cast<std::int8_t>((m_->current_shape & 0x0F) == 4 ? m_->current_shape : 0x24);
  SetInnerShapes(a, 4);
  m_->score[a] = ChineseSingle(Word(jj + 4)) ? kUnscored : 0;
  SetScore(Word(jj - 1), 0);
  RemoveWords(j + 1, 3);
  if (!lexical) {
    work_->flags[a] |= kMergedWordFlag;
    return 3;
  }
  MakeLexical(a, 4);
  work_->word_weight[a] = static_cast<std::uint8_t>(weights / 4);
  const std::int8_t category = m_->current_category[0];
  if (category > 0) {
    work_->syllables[a].category = static_cast<std::uint8_t>(category);
  } else if (category < 0 && -category <= 3) {
    // Subtracting a negative value steps forward: -2 reads the category at a + 2. This must happen
    // before the loop below clears the inner categories.
    work_->syllables[a].category = Category(static_cast<std::uint8_t>(a - category));
  }
  for (std::size_t k = 1; k < 4; ++k) work_->syllables[a + k].category = 0;
  return 3;
}

bool IsGroupStopChar(const std::uint8_t* c) {
  for (std::size_t i = 0; i + 1 < gb::kGroupStopChars.size; i += 2) {
    if (std::memcmp(c, gb::kGroupStopChars.bytes + i, 2) == 0) return true;
  }
  return false;
}

// Runs last and gathers the single syllables still left into plain words of two or three.
void PatternRules::GroupSingleSyllables() {
  for (std::size_t i = 0; i < m_->count; ++i) {
    const std::uint8_t s = Word(static_cast<std::ptrdiff_t>(i));
    // Particles and prepositions do not start a run, though a run that began earlier may take them
    // in.
    if (!ChineseSingle(s) || Category(s) == kCategoryParticle || Category(s) == kCategoryPreposition) continue;
    std::size_t n = 1;
    while (i + n < m_->count) {
      const std::uint8_t last = Word(static_cast<std::ptrdiff_t>(i + n) - 1);
      const std::uint8_t next = Word(static_cast<std::ptrdiff_t>(i + n));
      // The test is on the last syllable taken, so a conjunction or pronoun is still included and
      // closes the run.
      if (!ChineseSingle(next) || Category(last) == kCategoryConjunction || Category(last) == kCategoryPronoun) break;
      if (Category(last) == kCategoryAdverb && IsGroupStopChar(work_->chunk_text + work_->syllables[next].text_offset)) break;
      ++n;
    }
    if (n < 2) continue;
    m_->current_kind = 0;
    m_->current_category[0] = 0;
    m_->current_shape = 2;
    std::size_t k = i;
    // Pairs are taken off until two or three remain, so no single is left over: 5 becomes 2+3 and
    // 7 becomes 2+2+3. Each merge shrinks the list, so k moves by one per new word.
    while (n == 2 || n > 3) {
      MergeTwoWords(k++);
      n -= 2;
    }
    if (n == 3) {
      m_->current_shape = 3;
      MergeThreeWords(k++);
    }
    // k is the first word after the run, and the loop's own increment brings i there.
    i = k - 1;
  }
}

void PatternRules::BuildWordList() {
  std::memset(m_->words, kNoWord, sizeof m_->words);
  m_->count = 0;
  for (std::size_t i = 0; i < work_->syllable_count;) {
    const auto s = static_cast<std::uint8_t>(i);
    m_->words[++m_->count] = s;
    m_->kind[s] = m_->shape[s] = 0;
    m_->category[s] = 0;
    if (work_->word_length[s] < 1) {
      m_->score[s] = 0;
    } else if (Length(s) == static_cast<std::size_t>(work_->word_length[s])) {
      m_->score[s] = kUnscored;
    } else {
      // The shape's length differs from word_length, so the word was regrouped earlier. It is
      // closed to pair scoring on both sides, which is why the word before gets 0 as well.
      m_->score[s] = 0;
      SetScore(Word(static_cast<std::ptrdiff_t>(m_->count) - 2), 0);
    }
    // At least one syllable is consumed, so a shape of length 0 cannot stall the loop.
    i += std::max<std::size_t>(Length(s), 1);
  }
}

// Scores the pairs still marked unscored; the last word has no right neighbour and is left out.
void PatternRules::ScoringPass(int mode) {
  for (std::size_t j = 0; j + 1 < m_->count; ++j) {
    const std::uint8_t a = Word(static_cast<std::ptrdiff_t>(j));
    if (m_->score[a] >= 0) continue;
    int pairMode = mode;
    if (mode == 1) {
      const std::uint8_t b = Word(static_cast<std::ptrdiff_t>(j) + 1);
      pairMode = work_->word_length[b] == 1 && Neutral(b) ? 1 : 0;
    }
    ScorePairRule(j, pairMode);
  }
}

// Windows of four words go first, then windows of three, then pairs by score. The scoring passes
// between them supply the competing scores and pick up words that the merges opened again.
void PatternRules::Run() {
  BuildWordList();
  ScoringPass(1);
  for (std::size_t j = 0; j + 3 < m_->count; ++j) {
    const std::ptrdiff_t jj = static_cast<std::ptrdiff_t>(j);
    // The neighbours' scores stand for pairs that would take the first or last word of this
    // window, so the rule has to beat both.
    m_->context = std::max(ScoreOf(Word(jj - 1)), ScoreOf(Word(jj + 3)));
    if (CheckDoublePairRule(j)) {
      MergeTwoWords(j);
      m_->current_category[0] = m_->current_category[1];
      // The first merge removed one entry, so the second pair now starts at j + 1; the extra step
      // below then skips the new word.
      MergeTwoWords(j + 1);
      ++j;
    } else if (CheckQuadRule(j)) {
      MergeFourSyllables(j);
    }
  }
  ScoringPass(2);
  for (std::size_t j = 0; j + 2 < m_->count; ++j) {
    const std::ptrdiff_t jj = static_cast<std::ptrdiff_t>(j);
    m_->context = std::max(ScoreOf(Word(jj - 1)), ScoreOf(Word(jj + 2)));
    if (CheckTripleRule(j)) MergeThreeWords(j);
  }
  ScoringPass(2);
  // Greedy merging, best pair first. Every round merges or clears a score, so it ends within
  // a round per word and score; the limit only guards against damaged state.
  const std::size_t limit = 4 * m_->count + 8;
  for (std::size_t round = 0; round < limit; ++round) {
    std::size_t best = m_->count;
    for (std::size_t j = 0; j + 1 < m_->count; ++j) {
      const std::int16_t score = m_->score[Word(static_cast<std::ptrdiff_t>(j))];
      // The >= lets the later of two equal pairs win.
      if (score > 0 && (best == m_->count || score >= m_->score[Word(static_cast<std::ptrdiff_t>(best))])) best = j;
    }
    if (best == m_->count) break;
    const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(best);
    const std::uint8_t a = Word(j);
    TakeCurrent(a);
    if (MergeTwoWords(best) > 0) {
      // In the first three rounds a fresh two-syllable word may grow at once through a three-word
      // rule, ahead of the remaining pairs.
      if (round < 3 && Length(a) == 2 && best + 1 < m_->count) {
        m_->context = std::max(ScoreOf(Word(j - 1)), ScoreOf(Word(j + 2)));
        if (CheckTripleRule(best)) MergeThreeWords(best);
      }
      // The merged word and the one before it have new neighbours, so their pairs are scored again
      // if the merge left them open.
      if (m_->score[a] < 0) ScorePairRule(best, 2);
      if (best > 0 && ScoreOf(Word(j - 1)) < 0) ScorePairRule(best - 1, 2);
    } else {
      m_->score[a] = 0;  // refused: the pair stays as it is
      if (ScoreOf(Word(j + 1)) < 0) ScorePairRule(best + 1, 2);
    }
  }
  GroupSingleSyllables();
}

// Splits the shapes 1+3 and 2+2 into words of their own and sets the break levels before each
// syllable from the words' inner structure.
void MarkWordBreaks(FrontEndWork* work) {
  const std::size_t count = work->syllable_count;
  for (std::size_t i = 0; i < count;) {
    auto shape = static_cast<std::uint8_t>(work->word_shape[i]);
    // 0x24 at syllable i becomes two words of shape 2, and 0x14 becomes 1 and 3. The first part is
    // handled now and the second when the loop reaches it.
    if ((shape == 0x14 || shape == 0x24) && i + 3 < count) {
      const std::size_t first = shape == 0x14 ? 1 : 2;
      work->word_shape[i] = static_cast<std::int8_t>(first);
      work->word_shape[i + first] = static_cast<std::int8_t>(4 - first);
      work->syllables[i + first].category = work->syllables[i].category;
      shape = static_cast<std::uint8_t>(first);
    }
    // Shape length 0 counts as one syllable, and a word cannot reach past the end of the chunk.
    const std::size_t length = std::clamp<std::size_t>(shape & 0x0F, 1, count - i);
    work->syllables[i].break_level = kMinorBreak;
    if (i + length < count) work->syllables[i + length].break_level = kMinorBreak;
    for (std::size_t k = 1; k < length; ++k) {
      SyllableEntry& syllable = work->syllables[i + k];
      // For 0x23 the high bits are 2, so k = 1 is unmarked and gets level 0, while k = 2 is marked
      // and gets level 1 unless its tone is neutral.
      const bool marked = ((shape >> 4) >> (k - 1)) & 1;
      if (!marked || syllable.tone == kNeutralTone) {
        syllable.break_level = 0;
      } else if (k == 1 && (shape == 0x13 || shape == 0x54)) {
        syllable.break_level = kMinorBreak;
      } else {
        syllable.break_level = 1;
      }
      // Needed after a split, where the last syllable of a 2+2 word changes from -3 to -1.
      work->word_shape[i + k] = static_cast<std::int8_t>(-static_cast<int>(k));
    }
    i += length;
  }
}

// Every rule of every table must lie inside the module.
bool RuleTablesFit(ResStream* s, const std::uint16_t* tables) {
  for (std::size_t t = 0; t < 4; ++t) {
    std::uint32_t at = tables[2 * t];
    for (std::size_t i = 0; i < tables[2 * t + 1]; ++i) {
      if (!SeekResStream(s, at)) return false;
      const std::uint8_t length = ReadResU8(s);
      // A 32-bit position cannot wrap here: a 16-bit offset plus 65535 rules of at most 256 bytes
      // stays far below its limit.
      at += 1u + length;
      if (s->failed || at > ResStreamSize(s)) return false;
    }
  }
  return true;
}

}  // namespace

void OpenPatternRules(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources) {
  fe->pattern_rules = resources ? OpenResourceByGuid(ctx, resources, kPatternRulesId) : nullptr;
  ResStream* s = fe->pattern_rules;
  if (!s) return;
  SeekResStream(s, 2);
  for (std::uint16_t& value : fe->pattern_tables) value = ReadResU16(s);
  // A damaged module is closed and dropped as a whole, so ApplyPatternRules then sets breaks from
  // the existing shapes alone.
  if (s->failed || !RuleTablesFit(s, fe->pattern_tables)) {
    CloseResStream(ctx, s);
    fe->pattern_rules = nullptr;
  }
}

void ApplyPatternRules(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  if (work->syllable_count == 0) return;
  const std::size_t first = std::max<std::size_t>(static_cast<std::uint8_t>(work->word_shape[0]) & 0x0F, 1);
  // If the first word already covers the chunk, there is nothing to merge.
  if (fe->pattern_rules && first < work->syllable_count) {
    auto* m = static_cast<MergeState*>(ArenaAllocTemp(ctx->arena, sizeof(MergeState)));
    if (m) {
      std::memset(m, 0, sizeof *m);
      // ReadRule gives up while this flag is set, so a failed read in an earlier chunk would
      // otherwise disable the rules for this one.
      fe->pattern_rules->failed = false;
      PatternRules(ctx, fe, work, m).Run();
      ArenaFreeTemp(ctx->arena, m, sizeof(MergeState));
    }
  }
  // Runs in every case with syllables, even without a module or scratch memory, because break
  // levels are needed either way.
  MarkWordBreaks(work);
}

}  // namespace karavel::speech
