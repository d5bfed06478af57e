// Part-of-speech categories and the readings of polyphonic characters.
//
// Category pairs (numbers least significant byte first): u8 default index D, u8 pair count M,
// M pairs {u8 category code, u8 index}, then one row of 14 u16 costs per index (row = the
// previous word's category, column = the current word's; code 0 is the sentence edge).
//
// Polyphone rules: u8 K1, u16 one-character key table, u16 one-character record table, u8 K2,
// u16 two-character key table, u16 two-character record table, u8 G, u16 vote-letter list.
// Key tables hold sorted GB keys; record tables K + 1 u16 starts. A record: u8 reading counts
// (low nibble the first character's, high nibble the second's), the readings (u16 SyllableCode),
// then rules {u8 length, condition 1, condition 2, u16 score, u8 vote slot, u8 reading choice}.
// A condition: u8 kind (9 = always), s8 offset, u8 extent, then the kind's data.
#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_categories.h"
#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

// Added up like any other cost, so a pair without an entry is dear but not forbidden.
constexpr std::uint16_t kNoCost = 0xFFFF;
constexpr std::size_t kMatrixColumns = 14;
constexpr std::size_t kMaxCandidates = 8;
constexpr std::int32_t kCandidateWeightCost = 307;
constexpr std::int32_t kDeBonus = 10000;
constexpr std::uint8_t kCategoryParticle = 12, kCategoryVerb = 13;
constexpr std::size_t kScoreSlots = 6;     // reading scores per character
constexpr std::size_t kVoteSlots = 16;
// Head start of the reading or category a word already has; rules have to outscore it to bring a
// change.
constexpr std::int32_t kPresentReadingScore = 100;
constexpr std::uint8_t kSplitVerbFlag = kSplitWordFlag;

// The letters of the category codes 1-20.
constexpr char kCategoryLetters[] = "?acdfmn|pqstuvhkorRy}";

// The code is the index into the letters: 6 gives 'n', 12 'u' and 13 'v'. Codes outside 1-20 give
// '\0', which the category test of the rules treats as no match.
char CategoryLetter(std::uint8_t code) { return code >= 1 && code <= 20 ? kCategoryLetters[code] : '\0'; }

// Translates category codes to matrix indices. Codes without a pair of their own share `fallback`;
// `matrix` is the byte offset of the first cost row.
struct PairMap {
  std::uint8_t fallback = 0;
  std::uint8_t count = 0;
  std::uint8_t index[256] = {};
  std::uint32_t matrix = 0;
};

bool ReadPairMap(ResStream* s, PairMap* map) {
  if (!s || !SeekResStream(s, 0)) return false;
  map->fallback = ReadResU8(s);
  map->count = ReadResU8(s);
  std::memset(map->index, map->fallback, sizeof map->index);
  for (std::size_t i = 0; i < map->count; ++i) {
    const std::uint8_t code = ReadResU8(s);
    map->index[code] = ReadResU8(s);
  }
  // Two header bytes and two for each pair: 13 pairs put the matrix at byte 28.
  map->matrix = 2 + 2u * map->count;
  return !s->failed;
}

// Per word of the chunk: its candidates and, for each, the best predecessor.
struct TagState {
  std::uint8_t start[256];
  std::uint8_t count[256];
  std::uint8_t codes[256][kMaxCandidates];
  std::uint8_t back[256][kMaxCandidates];
  // Only the previous word's totals are needed, so two rows alternate by the parity of the word
  // number, while `back` keeps every word for the walk back.
  std::int32_t cost[2][kMaxCandidates];
};

// A length below one counts as one syllable, so that walks over the chunk move forward.
std::uint8_t NextWordStart(const FrontEndWork* work, std::size_t i) {
  return static_cast<std::uint8_t>(i + std::max<int>(work->word_length[i], 1));
}

// Gives at least one candidate, because the search needs a predecessor for each word. Code 6 at
// weight 0 stands in for words that are not Chinese and for those where neither the lexicon nor
// the syllable supplies a category.
std::size_t WordCandidates(TtsContext* ctx, FrontEndContext* fe, const FrontEndWork* work, std::size_t s,
                           std::uint8_t* codes, std::uint8_t* weights) {
  if (work->syllables[s].kind != kChineseSyllable) {
    codes[0] = 6;
    weights[0] = 0;
    return 1;
  }
  if (!work->word_entry[s]) {
    codes[0] = work->syllables[s].category ? work->syllables[s].category : 6;
    weights[0] = 0;
    return 1;
  }
  const std::size_t n = ReadCategoryCandidates(ctx, fe, work->word_entry[s], codes, weights);
  if (n > 0) return std::min(n, kMaxCandidates);
  codes[0] = 6;
  weights[0] = 0;
  return 1;
}

bool IsOneCharacter(const FrontEndWork* work, std::size_t s, const GbText& character) {
  return work->word_length[s] == 1 &&
         std::memcmp(work->chunk_text + work->syllables[s].text_offset, character.bytes, 2) == 0;
}

// With 13 pairs, row 2 and column 5 are read at 28 + 2 * (2 * 14 + 5) = 94. A code whose index
// lies outside the matrix costs kNoCost.
std::uint16_t CategoryPairCost(ResStream* stream, const PairMap& map, std::uint8_t previous, std::uint8_t current) {
  const std::uint8_t row = map.index[previous], column = map.index[current];
  if (!stream || row >= map.count || column >= map.count || column >= kMatrixColumns) return kNoCost;
  stream->failed = false;
  if (!SeekResStream(stream, map.matrix + 2 * static_cast<std::uint32_t>(row * kMatrixColumns + column))) return kNoCost;
  const std::uint16_t cost = ReadResU16(stream);
  return stream->failed ? kNoCost : cost;
}

}  // namespace

// Finds the cheapest category sequence by dynamic programming: each candidate keeps its best total
// so far and the predecessor that gave it, and the sequence is read back from the last word. The
// category goes to the first syllable of each word only.
void TagPartsOfSpeech(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  if (work->syllable_count == 0) return;
  PairMap map;
  // Without a readable table all pairs cost the same, so the candidate weights decide, apart from
  // the bonus below.
  ResStream* pairs = ReadPairMap(fe->category_pairs, &map) ? fe->category_pairs : nullptr;
  auto pairCost = [&](std::uint8_t p, std::uint8_t c) -> std::int32_t { return CategoryPairCost(pairs, map, p, c); };
  auto* t = static_cast<TagState*>(ArenaAllocTemp(ctx->arena, sizeof(TagState)));
  if (!t) return;
  std::size_t words = 0;
  for (std::size_t i = 0; i < work->syllable_count; i = NextWordStart(work, i)) {
    const std::size_t w = words++;
    std::uint8_t weights[kMaxCandidates];
    t->start[w] = static_cast<std::uint8_t>(i);
    t->count[w] = static_cast<std::uint8_t>(WordCandidates(ctx, fe, work, i, t->codes[w], weights));
    std::int32_t* cost = t->cost[w % 2];
    const std::int32_t* before = t->cost[(w + 1) % 2];
    const bool de = IsOneCharacter(work, i, gb::kCharDe);
    for (std::size_t c = 0; c < t->count[w]; ++c) {
      const std::uint8_t code = t->codes[w][c];
      const std::int32_t own = kCandidateWeightCost * weights[c];
      t->back[w][c] = 0;
      if (w == 0) {
        cost[c] = own + pairCost(0, code);
        continue;
      }
      std::int32_t best = 0;
      bool found = false;
      for (std::size_t p = 0; p < t->count[w - 1]; ++p) {
        const std::int32_t value = before[p] + pairCost(t->codes[w - 1][p], code);
        // A particle reading of this character takes a verb before it at once, bonus included,
        // even if an earlier predecessor was cheaper; later ones are not tried.
        if (de && code == kCategoryParticle && t->codes[w - 1][p] == kCategoryVerb) {
          best = value - kDeBonus;
          t->back[w][c] = static_cast<std::uint8_t>(p);
          found = true;
          break;
        }
        if (!found || value < best) {
          best = value;
          t->back[w][c] = static_cast<std::uint8_t>(p);
          found = true;
        }
      }
      cost[c] = own + best;
    }
  }
  const std::size_t last = words - 1;
  std::size_t chosen = 0;
  std::int32_t best = 0;
  for (std::size_t c = 0; c < t->count[last]; ++c) {
    // The chunk's end counts as a following word of code 0, just as its start precedes the first
    // word.
    const std::int32_t value = t->cost[last % 2][c] + pairCost(t->codes[last][c], 0);
    if (c == 0 || value < best) {
      best = value;
      chosen = c;
    }
  }
  // Runs backwards because back[w] names the choice for word w - 1. The entry of the first word is
  // 0 and leads nowhere.
  for (std::size_t w = words; w-- > 0;) {
    const std::uint8_t s = t->start[w];
    const std::uint8_t code = t->codes[w][chosen];
    work->syllables[s].category = code;
    if (code == kCategoryVerb && work->word_length[s] > 1 && IsSplitEntry(fe, work->word_entry[s])) {
      work->flags[s] |= kSplitVerbFlag;
    }
    chosen = t->back[w][chosen];
  }
  ArenaFreeTemp(ctx->arena, t, sizeof(TagState));
}

// Compares the two bytes at `text` with the surname list, entry i lying at byte 2 * i, so both
// lists must keep the same order. Returns 0 for a character not listed or a syllable name not
// found, and the caller then leaves the reading alone.
SyllableCode SurnameReading(const std::uint8_t* text) {
  static constexpr struct {
    const char* pinyin;
    std::uint8_t digit;
  } kReadings[] = {  // in the order of gb::kSurnames
      {"bo", 2},   {"zha", 1},  {"qiu", 2},  {"shan", 4}, {"gan", 1},   {"geng", 1}, {"guo", 1}, {"hua", 4},
      {"jia", 3},  {"ju", 1},   {"ling", 2}, {"ni", 2},   {"ning", 4},  {"piao", 2}, {"ou", 1},  {"qu", 1},
      {"ren", 2},  {"wei", 4},  {"xiang", 1}, {"xiao", 1}, {"yan", 1},  {"ying", 1}, {"zai", 4}, {"zhan", 1},
      {"she", 2},  {"zheng", 1}, {"miao", 4}, {"xie", 2},  {"zi", 1},   {"zeng", 1}, {"xie", 4}, {"zhai", 2},
      {"bai", 3},  {"du", 1},   {"yue", 4},  {"sheng", 4}, {"xian", 3}, {"po", 2},   {"guan", 4}, {"jiang", 4},
      {"na", 1},   {"yao", 1},  {"yu", 4},   {"zhang", 3}, {"yun", 4},  {"nian", 3}, {"chong", 2}, {"le", 4},
      {"de", 2},   {"ka", 3},   {"tuo", 4},  {"jia", 2},
  };
  for (std::size_t i = 0; i < std::size(kReadings) && 2 * i + 1 < gb::kSurnames.size; ++i) {
    if (std::memcmp(text, gb::kSurnames.bytes + 2 * i, 2) != 0) continue;
    const std::uint16_t index = FindMandarinSyllableByName(kReadings[i].pinyin, std::strlen(kReadings[i].pinyin));
    return index == kNoSyllableIndex ? 0 : MakeSyllableCode(index, kReadings[i].digit);
  }
  return 0;
}

namespace {

struct PolyphoneHeader {
  std::uint8_t keys[2];
  std::uint16_t key_table[2];
  std::uint16_t record_table[2];
  std::uint8_t vote_letters;
  std::uint16_t vote_list;
};

// The reads must follow the stored order, five bytes per key length and three for the vote list.
// The failure flag is looked at once, after the last read.
bool ReadPolyphoneHeader(ResStream* s, PolyphoneHeader* h) {
  if (!SeekResStream(s, 0)) return false;
  for (std::size_t k = 0; k < 2; ++k) {
    h->keys[k] = ReadResU8(s);
    h->key_table[k] = ReadResU16(s);
    h->record_table[k] = ReadResU16(s);
  }
  h->vote_letters = ReadResU8(s);
  h->vote_list = ReadResU16(s);
  return !s->failed;
}

// The rule state of one chunk.
struct RuleState {
  std::uint8_t word_start[256];
  std::size_t word_count;
  std::size_t current;
  std::uint32_t record;          // offset of the current key's record
  std::uint32_t record_end;
  // The first six slots belong to the first character, the next six to the second.
  std::int32_t scores[2 * kScoreSlots];
  std::int32_t votes[kVoteSlots];
  int mode;                      // 0 the word's own key, 1 its first character, 2 its second
};

// Run looks up each short Chinese word, lets the rules of its record add scores and votes, then
// settles readings and category from the totals. The methods share one stream, so each seeks
// before it reads, and they pass the current word, record and mode through RuleState.
class Polyphones {
 public:
  Polyphones(FrontEndContext* fe, FrontEndWork* work, RuleState* state, const PolyphoneHeader& h)
      : fe_(fe), work_(work), s_(fe->polyphone_rules), st_(state), h_(h) {}

  void Run();

 private:
  bool FindPolyphoneKey(const std::uint8_t* text, std::size_t length);
  bool EvaluatePolyphoneRules();
  // The result bytes of a rule whose conditions hold (null when they do not).
  bool EvaluateRule(const std::uint8_t* rule, std::size_t length, const std::uint8_t** result);
  bool EvaluateRuleCondition(std::size_t anchor, const std::uint8_t* c, std::size_t length, std::size_t* used,
                             std::size_t* matched);
  bool TestWord(int kind, std::size_t word, const std::uint8_t* data, std::size_t size) const;
  void ChoosePolyphoneReadings(std::uint32_t record, std::uint32_t recordEnd);
  void VoteCategory();

  // A word's text reaches to the offset of the syllable after it. For the last word that is the
  // entry behind the last syllable, which therefore needs a valid offset; the result is capped at
  // the chunk's length.
  const std::uint8_t* TextOf(std::size_t word, std::size_t* bytes) const {
    const std::uint8_t s = st_->word_start[word];
    const std::size_t end = std::min<std::size_t>(s + std::max<int>(work_->word_length[s], 1), work_->syllable_count);
    const std::size_t from = work_->syllables[s].text_offset;
    const std::size_t to = std::min<std::size_t>(work_->syllables[end].text_offset, work_->length);
    *bytes = to > from ? to - from : 0;
    return work_->chunk_text + from;
  }

  FrontEndContext* fe_;
  FrontEndWork* work_;
  ResStream* s_;
  RuleState* st_;
  PolyphoneHeader h_;
};

// Binary search by raw bytes, so the keys must be sorted as unsigned bytes. `length` is 1 or 2
// characters of two bytes each. A hit overwrites record and record_end in the state.
bool Polyphones::FindPolyphoneKey(const std::uint8_t* text, std::size_t length) {
  const std::size_t table = length == 2 ? 1 : 0;
  const std::size_t keyBytes = 2 * length;
  std::size_t low = 0, high = h_.keys[table];
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    std::uint8_t key[4] = {};
    if (!SeekResStream(s_, h_.key_table[table] + static_cast<std::uint32_t>(middle * keyBytes)) ||
        !ReadResBytes(s_, key, static_cast<std::uint32_t>(keyBytes))) {
      return false;
    }
    const int order = std::memcmp(key, text, keyBytes);
    if (order == 0) {
      if (!SeekResStream(s_, h_.record_table[table] + static_cast<std::uint32_t>(2 * middle))) return false;
      // Two neighbouring starts are read in a row: the second is where the next record begins and
      // so where this one ends.
      st_->record = ReadResU16(s_);
      st_->record_end = ReadResU16(s_);
      return !s_->failed && st_->record < st_->record_end && st_->record_end <= ResStreamSize(s_);
    }
    if (order < 0) low = middle + 1; else high = middle;
  }
  return false;
}

// Takes the even kinds only; the caller turns the result round for the odd ones.
bool Polyphones::TestWord(int kind, std::size_t word, const std::uint8_t* data, std::size_t size) const {
  std::size_t bytes = 0;
  const std::uint8_t* text = TextOf(word, &bytes);
  switch (kind) {
    case 2: {
      const char letter = CategoryLetter(work_->syllables[st_->word_start[word]].category);
      return letter && std::memchr(data, letter, size) != nullptr;
    }
    // Whole-word list, each entry led by its length in bytes, so a two-character word is stored
    // under 4. A length running past the data ends the test without a match.
    case 4:
      for (std::size_t at = 0; at < size;) {
        const std::size_t n = data[at];
        if (at + 1 + n > size) return false;
        if (n == bytes && std::memcmp(data + at + 1, text, n) == 0) return true;
        at += 1 + n;
      }
      return false;
    // True as soon as the word shares one character with the list; both sides move in steps of two
    // bytes.
    case 6:
      for (std::size_t at = 0; at + 1 < size; at += 2) {
        for (std::size_t k = 0; k + 1 < bytes; k += 2) {
          if (std::memcmp(data + at, text + k, 2) == 0) return true;
        }
      }
      return false;
    default:
      return false;
  }
}

// Kinds 0 and 1 ask whether the window of words lies outside the chunk or touches it. Kinds 2, 4
// and 6 want a matching word in it, 3, 5 and 7 want none. `used` tells where the next part of the
// rule begins and is meaningful only on success.
bool Polyphones::EvaluateRuleCondition(std::size_t anchor, const std::uint8_t* c, std::size_t length,
                                       std::size_t* used, std::size_t* matched) {
  *matched = st_->current;
  if (length < 1) return false;
  const int kind = c[0];
  if (kind == 9) {
    *used = 1;
    return true;
  }
  if (length < 3 || kind > 7) return false;
  const int offset = static_cast<std::int8_t>(c[1]);
  const int extent = c[2];
  const std::uint8_t* data = c + 3;
  std::size_t size = 0;
  *used = 3;
  if (kind >= 2) {
    if (length < 4) return false;
    size = c[3];
    data = c + 4;
    *used = 4 + size;
    if (*used > length) return false;
  }
  const int count = static_cast<int>(st_->word_count);
  // Offsets below 50 count from the current word, the others from the anchor after taking off 50:
  // 51 is the word after the anchor. Both ends are included, so at word 4 offset -2 with extent 1
  // covers words 2 and 3.
  const int start = offset < 50 ? static_cast<int>(st_->current) + offset : static_cast<int>(anchor) + offset - 50;
  const int end = start + extent;
  const bool empty = end < 0 || start >= count;
  if (kind == 0) return empty;
  if (kind == 1) return !empty;
  bool found = false;
  for (int w = std::max(start, 0); !empty && w <= std::min(end, count - 1) && !found; ++w) {
    if (TestWord(kind & ~1, static_cast<std::size_t>(w), data, size)) {
      found = true;
      *matched = static_cast<std::size_t>(w);
    }
  }
  // In an empty window nothing is found, so a negative condition holds there and a positive one
  // fails.
  return (kind % 2 == 0) ? found : !found;
}

bool Polyphones::EvaluateRule(const std::uint8_t* rule, std::size_t length, const std::uint8_t** result) {
  std::size_t used1 = 0, used2 = 0, matched = 0, ignored = 0;
  if (!EvaluateRuleCondition(st_->current, rule, length, &used1, &matched)) return false;
  const int kind = rule[0];
  // After a positive match the second condition can be placed relative to the word that matched.
  // The other kinds single out no word, so the current one serves as anchor.
  const std::size_t anchor = (kind == 2 || kind == 4 || kind == 6) ? matched : st_->current;
  if (!EvaluateRuleCondition(anchor, rule + used1, length - used1, &used2, &ignored)) return false;
  // The result takes four bytes: the score, the vote slot and the reading choice.
  if (used1 + used2 + 4 > length) return false;
  *result = rule + used1 + used2;
  return true;
}

// Adds up every rule of the current record that holds, not just the first. Returns whether one
// held, even if its score was 0.
bool Polyphones::EvaluatePolyphoneRules() {
  if (!SeekResStream(s_, st_->record)) return false;
  const std::uint8_t counts = ReadResU8(s_);
  const std::uint8_t c1 = counts & 0x0F, c2 = counts >> 4;
  // Skips the count byte and the readings: counts of 0x32 mean two readings and three, so the
  // rules begin 11 bytes into the record.
  std::uint32_t at = st_->record + 1 + 2u * (c1 + c2);
  bool fired = false;
  // Every rule takes at least its length byte: the walk ends at the record's end.
  while (at < st_->record_end) {
    if (!SeekResStream(s_, at)) break;
    const std::uint8_t length = ReadResU8(s_);
    std::uint8_t rule[255];
    if (at + 1 + length > st_->record_end || !ReadResBytes(s_, rule, length)) break;
    at += 1u + length;
    const std::uint8_t* result = nullptr;
    if (!EvaluateRule(rule, length, &result)) continue;
    fired = true;
    const std::int32_t score = result[0] | result[1] << 8;
    const std::uint8_t slot = result[2], choice = result[3];
    // A slot or reading number beyond the arrays adds nothing, so a rule can score a reading
    // without voting, or the reverse.
    if (slot < kVoteSlots) st_->votes[slot] += score;
    auto add = [&](std::size_t character, std::size_t reading) {
      if (reading < kScoreSlots) st_->scores[character * kScoreSlots + reading] += score;
    };
    // A rule of the word's own key scores both characters: choice 0x21 means reading 1 of the
    // first and reading 2 of the second. A rule found under a single character's key uses the low
    // half only, for that character.
    if (st_->mode == 0) {
      add(0, choice & 0x0F);
      add(1, choice >> 4);
    } else {
      add(st_->mode == 1 ? 0 : 1, choice & 0x0F);
    }
  }
  return fired;
}

// Picks from the readings in the word's own record. Scores that came from single-character records
// are taken by index, so their numbering counts as that of this list.
void Polyphones::ChoosePolyphoneReadings(std::uint32_t record, std::uint32_t recordEnd) {
  if (!SeekResStream(s_, record)) return;
  const std::uint8_t counts = ReadResU8(s_);
  const std::size_t c[2] = {static_cast<std::size_t>(counts & 0x0F), static_cast<std::size_t>(counts >> 4)};
  if (record + 1 + 2 * (c[0] + c[1]) > recordEnd) return;  // the readings do not fit the record
  const std::uint8_t start = st_->word_start[st_->current];
  const std::size_t characters = std::min<std::size_t>(std::max<int>(work_->word_length[start], 1), 2);
  for (std::size_t k = 0; k < characters; ++k) {
    const std::size_t syllable = start + k;
    SyllableEntry& entry = work_->syllables[syllable];
    PhoneId* phones = &work_->phones[entry.first_phone];
    const std::size_t readings = std::min(c[k], kScoreSlots);
    SyllableCode codes[kScoreSlots] = {};
    // The second character's readings follow directly after all of the first one's, including
    // those beyond the six that can be scored.
    SeekResStream(s_, record + 1 + 2 * static_cast<std::uint32_t>(k == 0 ? 0 : c[0]));
    for (std::size_t r = 0; r < readings; ++r) codes[r] = ReadResU16(s_);
    if (s_->failed) return;
    std::int32_t* scores = &st_->scores[k * kScoreSlots];
    for (std::size_t r = 0; r < readings; ++r) {
      PhoneId initial = kNoPhone, final = kNoPhone;
      std::uint8_t tone = 0;
      SetSyllableOfMode(fe_, codes[r], &initial, &final, &tone);
      // Codes are compared as phones and tone, since that is how the syllable holds its present
      // reading. With 100 for the present reading, a rival at 80 loses and one at 250 wins.
      if (initial == phones[0] && final == phones[1] && tone == entry.tone) {
        scores[r] += kPresentReadingScore;
        break;
      }
    }
    std::size_t best = 0;
    // A tie goes to the lower index; if nothing has scored, reading 0 is taken.
    for (std::size_t r = 1; r < readings; ++r) {
      if (scores[r] > scores[best]) best = r;
    }
    if (readings > 0 && !(work_->flags[syllable] & kFixedReadingFlag)) {
      SetSyllableOfMode(fe_, codes[best], &phones[0], &phones[1], &entry.tone);
    }
  }
}

// Vote slot i stands for letter i of the list. Ties go to the lower slot, and the category changes
// only if the winning total is above 0.
void Polyphones::VoteCategory() {
  SyllableEntry& entry = work_->syllables[st_->word_start[st_->current]];
  const std::size_t letters = std::min<std::size_t>(h_.vote_letters, kVoteSlots);
  std::uint8_t list[kVoteSlots] = {};
  if (!SeekResStream(s_, h_.vote_list) || !ReadResBytes(s_, list, static_cast<std::uint32_t>(letters))) return;
  for (std::size_t i = 0; i < letters; ++i) {
    if (CategoryLetter(entry.category) == static_cast<char>(list[i])) st_->votes[i] += kPresentReadingScore;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < letters; ++i) {
    if (st_->votes[i] > st_->votes[best]) best = i;
  }
  if (letters > 0 && st_->votes[best] > 0) entry.category = CategoryCode(static_cast<char>(list[best]));
}

// All word starts are collected first because rules look at words on both sides. Words are then
// settled from left to right, so a category changed by a vote is what the rules of later words
// see.
void Polyphones::Run() {
  st_->word_count = 0;
  for (std::size_t i = 0; i < work_->syllable_count; i = NextWordStart(work_, i)) {
    st_->word_start[st_->word_count++] = static_cast<std::uint8_t>(i);
  }
  for (st_->current = 0; st_->current < st_->word_count; ++st_->current) {
    const std::uint8_t start = st_->word_start[st_->current];
    const int length = work_->word_length[start];
    if (work_->syllables[start].kind != kChineseSyllable || length < 1 || length > 2) continue;
    const std::uint8_t* text = work_->chunk_text + work_->syllables[start].text_offset;
    if (!FindPolyphoneKey(text, static_cast<std::size_t>(length))) continue;
    std::memset(st_->scores, 0, sizeof st_->scores);
    std::memset(st_->votes, 0, sizeof st_->votes);
    st_->mode = 0;
    const bool fired = EvaluatePolyphoneRules();
    // A single character without a matching rule keeps its reading and category. A two-character
    // word goes on, since the keys of its characters may still have rules that hold.
    if (!fired && length == 1) continue;
    // Kept aside because the lookups of the single characters overwrite the record in the state,
    // while the readings must come from the word's own.
    const std::uint32_t record = st_->record, recordEnd = st_->record_end;
    if (length == 2) {
      for (int mode = 1; mode <= 2; ++mode) {
        st_->mode = mode;
        if (FindPolyphoneKey(text + 2 * (mode - 1), 1)) EvaluatePolyphoneRules();
      }
    }
    ChoosePolyphoneReadings(record, recordEnd);
    VoteCategory();
  }
}

}  // namespace

// In Mandarin name mode only the first syllable is looked at, as a surname, and no rules run. In
// the other modes the rule table is applied to the whole chunk; without the table or memory the
// readings stay.
void ApplyPolyphoneRules(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, bool nameMode) {
  if (work->syllable_count == 0) return;
  if (nameMode && fe->language_mode == kMandarinMode) {
    SyllableEntry& first = work->syllables[0];
    const SyllableCode code = first.kind == kChineseSyllable ? SurnameReading(work->chunk_text + first.text_offset) : 0;
    if (code && !(work->flags[0] & kFixedReadingFlag)) {
      SetMandarinSyllable(code, &work->phones[first.first_phone], &work->phones[first.first_phone + 1], &first.tone);
    }
    return;
  }
  PolyphoneHeader header;
  if (!fe->polyphone_rules) return;
  // ReadPolyphoneHeader judges success by this flag and does not clear it, so an earlier failure
  // would make it give up.
  fe->polyphone_rules->failed = false;
  if (!ReadPolyphoneHeader(fe->polyphone_rules, &header)) return;
  auto* state = static_cast<RuleState*>(ArenaAllocTemp(ctx->arena, sizeof(RuleState)));
  if (!state) return;
  std::memset(state, 0, sizeof *state);
  Polyphones(fe, work, state, header).Run();
  ArenaFreeTemp(ctx->arena, state, sizeof(RuleState));
}

}  // namespace karavel::speech
