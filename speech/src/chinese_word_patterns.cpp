// Word patterns: an automaton over the class letters of consecutive words finds personal names
// and other fixed word groups; the best match from each word becomes one word with an inner
// shape, the pattern's category and, in a name, the surname's own reading.
//
// Module layout (numbers least significant byte first): u16 not used, u16 L, then the root node's
// L items. A node is a run of u32 items: bits 0-7 the class letter, 8-14 the child's item count,
// 15 a pattern ends here, 16-31 the child's offset. When bit 15 is set a u32 pattern value stands
// at that offset and the child's items follow it. Pattern value: bits 0-15 cost, 16-23 category,
// 24-27 k (the group starts k words after the search's first word), 28-31 m (the group spans
// m - 1 words, one when m is below 2).
#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

// This is both the score a search begins with and the zero point of the values in class records: a
// stored 183 (0xB7) adds 5, 178 adds nothing and 170 takes away 8.
constexpr std::int32_t kStartScore = 178;
constexpr std::int32_t kLongerWordBonus = 7;
constexpr std::int32_t kEndRecordBonus = 35;
constexpr std::uint8_t kNameCategory = 20;
constexpr std::uint8_t kCategoryVerb = 13;
constexpr std::size_t kMaxClassLetters = 9;
constexpr std::size_t kMaxCandidates = 8;
// A byte offset, not a count: the root's items begin after the two u16 header fields.
constexpr std::uint32_t kRootItems = 4;
constexpr std::uint32_t kPatternEnds = 0x8000;
// The walk descends one word a level: the run's words and the two records bound its depth.
constexpr std::size_t kMaxDepth = kMaxChunkSyllables + 2;
// Items one search may try; a sound automaton stays far below it.
constexpr std::uint32_t kMaxSearchSteps = 1u << 16;

// letters[i] and values[i] form a pair for i below n. A value of 0 bars the word from that letter
// instead of giving it a low score (see ItemScore).
struct WordClassRecord {
  std::uint8_t n;
  std::uint8_t letters[kMaxClassLetters];
  std::uint8_t values[kMaxClassLetters];
};

// These records stand just before and just after the run, so a pattern can ask for its start or
// end. Less the base of 178, the start record gives 5 for q or r; the end record gives 46 for k
// and 0 for s.
constexpr WordClassRecord kStartRecord = {2, {'q', 'r'}, {0xB7, 0xB7}};
constexpr WordClassRecord kEndRecord = {2, {'k', 's'}, {0xE0, 0xB2}};

// Records by chunk syllable + 1, so that the sentence-start record before syllable 0 has a place.
struct PatternTemp {
  WordClassRecord records[kMaxSyllables];
};

// score and surname belong to the current path and are restored when Search leaves an item. The
// best fields and steps last for the whole search; best stays 0 when no pattern matched, which Run
// tests.
struct SearchState {
  std::int32_t score = kStartScore;
  std::int32_t best = 0;
  std::uint32_t best_value = 0;
  std::uint16_t best_surname = 0;
  std::uint16_t surname = 0;       // depth at which a word matched x (0 = none)
  std::uint32_t steps = 0;
};

struct Item {
  std::uint8_t letter;
  std::uint32_t child_count;
  bool ends;
  std::uint32_t child;             // offset of the pattern value or of the child's items
  std::uint32_t ChildItems() const { return child + (ends ? 4 : 0); }
};

// For example, 0x00408278 gives the letter x (0x78), two child items, a pattern end and offset 64:
// the pattern value stands at 64 and the children start at 68.
Item Decode(std::uint32_t raw) {
  return {static_cast<std::uint8_t>(raw), (raw >> 8) & 0x7F, (raw & kPatternEnds) != 0, raw >> 16};
}

bool ReadU32At(ResStream* s, std::uint32_t offset, std::uint32_t* value) {
  if (!SeekResStream(s, offset)) return false;
  *value = ReadResU32(s);
  return !s->failed;
}

// Checks the items the walk can reach: each item and pattern value lies inside the stream, and no
// path is deeper than a walk can go, as a transition back into its own path would make it. An
// item is checked once, with everything below it; `done` has a bit per byte of the stream.
class AutomatonCheck {
 public:
  AutomatonCheck(ResStream* s, std::uint8_t* done, std::uint32_t size) : s_(s), done_(done), size_(size) {}

  bool Node(std::uint32_t at, std::uint32_t count, std::size_t depth) {
    if (count == 0) return true;
    if (depth > kMaxDepth) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t itemAt = at + 4 * i;
      // Must come before the bitmap is indexed, since the map covers size_ bytes. An item that
      // starts inside but runs past the end is caught by the read below.
      if (itemAt >= size_) return false;
      if (done_[itemAt / 8] & (1u << (itemAt % 8))) continue;
      std::uint32_t raw = 0, value = 0;
      if (!ReadU32At(s_, itemAt, &raw)) return false;
      const Item item = Decode(raw);
      if (item.ends && !ReadU32At(s_, item.child, &value)) return false;
      if (!Node(item.ChildItems(), item.child_count, depth + 1)) return false;
      // The bit is set after the recursion. Set earlier, it would let a link back into the current
      // path pass as already checked; as it is, such a loop descends until depth exceeds kMaxDepth
      // and the check fails.
      done_[itemAt / 8] = static_cast<std::uint8_t>(done_[itemAt / 8] | 1u << (itemAt % 8));
    }
    return true;
  }

 private:
  ResStream* s_;
  std::uint8_t* done_;
  std::uint32_t size_;
};

bool AutomatonFits(TtsContext* ctx, ResStream* s, std::uint16_t rootItems) {
  // The cap still covers what the walk can reach: 65535 root items end at byte 262144, and child
  // offsets have 16 bits. It bounds the map at 32769 bytes however large the stream is.
  const std::uint32_t size = std::min<std::uint32_t>(ResStreamSize(s), kRootItems + 4 * (0xFFFFu + 1));
  const std::size_t mapBytes = size / 8 + 1;
  auto* done = static_cast<std::uint8_t*>(ArenaAllocTemp(ctx->arena, mapBytes));
  // Without memory for the map the automaton counts as unfit, and OpenWordPatterns then leaves the
  // stage switched off.
  if (!done) return false;
  std::memset(done, 0, mapBytes);
  const bool fits = AutomatonCheck(s, done, size).Node(kRootItems, rootItems, 0);
  ArenaFreeTemp(ctx->arena, done, mapBytes);
  return fits;
}

// choices limits the test to the first characters of the list, so RegroupSingles accepts three of
// them for a run of five and four for a run of six.
bool IsNameGroupChar(const std::uint8_t* c, std::size_t choices) {
  for (std::size_t i = 0; i < choices && 2 * i + 1 < gb::kNameGroupChars.size; ++i) {
    if (std::memcmp(c, gb::kNameGroupChars.bytes + 2 * i, 2) == 0) return true;
  }
  return false;
}

class WordPatterns {
 public:
  WordPatterns(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, PatternTemp* t, std::size_t first)
      : ctx_(ctx), fe_(fe), work_(work), t_(t), first_(first), end_(work->syllable_count) {}

  void Run();

 private:
  bool Inside(std::ptrdiff_t pos) const { return pos >= static_cast<std::ptrdiff_t>(first_) && pos < static_cast<std::ptrdiff_t>(end_); }
  // The result is at least 1, so loops that step by it advance even where word_length is 0 or
  // negative, and it never reaches past end_. The places of the two sentinel records count as one
  // syllable.
  std::size_t LengthAt(std::ptrdiff_t pos) const {
    if (!Inside(pos)) return 1;
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::max<int>(work_->word_length[pos], 1)), 1, end_ - pos);
  }
  const WordClassRecord& RecordAt(std::ptrdiff_t pos) const { return t_->records[pos + 1]; }
  const std::uint8_t* TextAt(std::size_t pos) const { return work_->chunk_text + work_->syllables[pos].text_offset; }
  // The end is the offset of the syllable after the word, so for the last word the entry at index
  // end_ must hold a valid text_offset. Offsets that do not increase give 0, which Repeats treats
  // as no repeat.
  std::size_t TextBytes(std::size_t pos, std::size_t length) const {
    const std::size_t start = work_->syllables[pos].text_offset;
    const std::size_t end = work_->syllables[pos + length].text_offset;
    return end > start ? end - start : 0;
  }

  void BuildRecords();
  void Search(std::uint32_t items, std::uint32_t count, std::ptrdiff_t previous, std::ptrdiff_t pos,
              std::int32_t previousScore, std::size_t depth);
  bool ItemScore(std::uint8_t letter, std::ptrdiff_t previous, std::ptrdiff_t pos, std::int32_t previousScore,
                 std::int32_t* score);
  bool BuiltInScore(std::uint8_t letter, std::size_t pos, std::int32_t* score);
  bool Repeats(std::ptrdiff_t previous, std::ptrdiff_t pos) const;
  bool HasVerbCandidate(std::size_t pos);
  void Apply(std::size_t p);
  void ReadSurname(std::size_t pos);
  void SetShape(std::size_t start, std::size_t length, std::int8_t shape);
  void RegroupSingles(std::size_t start, std::size_t r, std::uint8_t category);
  void MarkGroup(std::size_t start, std::size_t n);

  TtsContext* ctx_;
  FrontEndContext* fe_;
  FrontEndWork* work_;
  PatternTemp* t_;
  std::size_t first_;
  std::size_t end_;
  SearchState state_;
};

void WordPatterns::BuildRecords() {
  std::memset(t_, 0, sizeof *t_);
  t_->records[first_] = kStartRecord;
  for (std::size_t pos = first_; pos < end_; pos += LengthAt(pos)) {
    WordClassRecord& r = t_->records[pos + 1];
    // Other words keep an empty record from the memset. They can still match the letters that
    // BuiltInScore knows.
    if (work_->word_entry[pos] && work_->syllables[pos].kind == kChineseSyllable) {
      r.n = static_cast<std::uint8_t>(ReadWordClasses(ctx_, fe_, work_->word_entry[pos], r.letters, r.values));
    }
  }
  t_->records[end_ + 1] = kEndRecord;
}

bool WordPatterns::Repeats(std::ptrdiff_t previous, std::ptrdiff_t pos) const {
  if (!Inside(previous) || !Inside(pos)) return false;
  const std::size_t a = static_cast<std::size_t>(previous), b = static_cast<std::size_t>(pos);
  const std::size_t n = TextBytes(a, LengthAt(previous));
  return n > 0 && LengthAt(previous) == LengthAt(pos) && n == TextBytes(b, LengthAt(pos)) &&
         std::memcmp(TextAt(a), TextAt(b), n) == 0;
}

bool WordPatterns::HasVerbCandidate(std::size_t pos) {
  std::uint8_t codes[kMaxCandidates], weights[kMaxCandidates];
  const std::size_t n = std::min(ReadCategoryCandidates(ctx_, fe_, work_->word_entry[pos], codes, weights), kMaxCandidates);
  return std::find(codes, codes + n, kCategoryVerb) != codes + n;
}

// The scores of the letters the program knows, for a word inside the run without the letter.
bool WordPatterns::BuiltInScore(std::uint8_t letter, std::size_t pos, std::int32_t* score) {
  const std::size_t length = LengthAt(static_cast<std::ptrdiff_t>(pos));
  switch (letter) {
    case 'd':
    case 'm':
    case 'n': {
      static constexpr struct {
        std::uint8_t below;
        std::int8_t score;
      } kWeightScores[] = {{20, -90}, {84, -56}, {111, -17}, {139, 12}, {168, 30}, {231, 41}};
      const std::uint8_t weight = work_->word_weight[pos];
      *score = 48;
      // The first limit above the weight decides: weight 100 is not below 84 but is below 111, so
      // it scores -17. From 231 upwards the 48 stands.
      for (const auto& step : kWeightScores) {
        if (weight < step.below) {
          *score = step.score;
          break;
        }
      }
      // A possible verb is less welcome as m or n: the -17 of weight 100 becomes -37 for m and -27
      // for n, while d keeps -17.
      if (letter != 'd' && HasVerbCandidate(pos)) *score -= letter == 'm' ? 20 : 10;
      return true;
    }
    case 'o':
      // A two-syllable word of one doubled character costs nothing; two different characters cost
      // 27.
      if (length != 2) return false;
      *score = std::memcmp(TextAt(pos), TextAt(pos + 1), 2) == 0 ? 0 : -27;
      return true;
    case 'q':
    case 'r':
      *score = 0;
      return true;
    case 's':
      *score = length == 1 ? 8 : 0;
      return true;
    default:
      return false;
  }
}

bool WordPatterns::ItemScore(std::uint8_t letter, std::ptrdiff_t previous, std::ptrdiff_t pos,
                             std::int32_t previousScore, std::int32_t* score) {
  // A repeated word lifts the pair to a total of at least 2: after -17 it scores 19, after 12 it
  // scores 0. This comes before the record lookup, so even a stored 0 for n does not bar a repeat.
  if (letter == 'n' && Repeats(previous, pos)) {
    *score = 2 - previousScore >= 1 ? 2 - previousScore : 0;
    return true;
  }
  const WordClassRecord& r = RecordAt(pos);
  const std::size_t n = std::min<std::size_t>(r.n, kMaxClassLetters);
  for (std::size_t i = 0; i < n; ++i) {
    if (r.letters[i] != letter) continue;
    // The refusal is final: the built-in score is not tried for a letter the record lists with 0.
    if (r.values[i] == 0) return false;
    *score = r.values[i] - kStartScore;
    return true;
  }
  if (!Inside(pos)) return false;
  const std::size_t at = static_cast<std::size_t>(pos);
  const bool weighted = letter == 'd' || letter == 'm' || letter == 'n';
  // These letters need the word's weight and, for m and n, its category candidates, so they are
  // limited to one-syllable words with a lexicon entry.
  if (weighted && !(LengthAt(pos) == 1 && work_->word_entry[at])) return false;
  return BuiltInScore(letter, at, score);
}

// Tries each item of a node on the word at pos and, on a match, descends to the next word with the
// item's children. Shorter patterns are scored on the way, so a path can offer several matches;
// the highest result wins and a tie keeps the one found first.
void WordPatterns::Search(std::uint32_t items, std::uint32_t count, std::ptrdiff_t previous, std::ptrdiff_t pos,
                          std::int32_t previousScore, std::size_t depth) {
  ResStream* s = fe_->word_patterns;
  const std::size_t length = LengthAt(pos);
  for (std::uint32_t i = 0; i < count; ++i) {
    // steps is shared by all levels, so once the limit is passed every open level returns at its
    // next item. The best match found until then remains valid.
    if (++state_.steps > kMaxSearchSteps || depth > kMaxDepth) return;
    std::uint32_t raw = 0;
    if (!ReadU32At(s, items + 4 * i, &raw)) return;
    const Item item = Decode(raw);
    std::int32_t score = 0;
    if (!ItemScore(item.letter, previous, pos, previousScore, &score)) continue;
    const std::int32_t savedScore = state_.score;
    const std::uint16_t savedSurname = state_.surname;
    // The first x on a path wins. Depth 0 is the search's first word and equals the value for
    // none, so an x there is not remembered.
    if (item.letter == 'x' && state_.surname == 0) state_.surname = static_cast<std::uint16_t>(depth);
    state_.score += score;
    std::uint32_t value = 0;
    if (item.ends && ReadU32At(s, item.child, &value)) {
      const std::int32_t cost = static_cast<std::int32_t>(value & 0xFFFF);
      // Example: 178 plus 5 for the start record and 8 for a one-syllable word is 191; against a
      // cost of 180 the result is 11. The bonuses are added after this test, so they rank matches
      // but cannot rescue one that fails it.
      if (state_.score > cost) {
        std::int32_t result = state_.score - cost;
        if (Inside(pos) && length > 1) result += kLongerWordBonus;
        if (pos == static_cast<std::ptrdiff_t>(end_)) result += kEndRecordBonus;
        if (result > state_.best) {
          state_.best = result;
          state_.best_value = value;
          state_.best_surname = state_.surname;
        }
      }
    }
    const std::ptrdiff_t next = pos + static_cast<std::ptrdiff_t>(length);
    // The end record sits at end_ and has length 1, so the step after it goes beyond end_ and the
    // descent stops there.
    if (next <= static_cast<std::ptrdiff_t>(end_)) Search(item.ChildItems(), item.child_count, pos, next, score, depth + 1);
    state_.score = savedScore;
    state_.surname = savedSurname;
  }
}

// Overwrites the phones and tone in place, but leaves a fixed reading, a longer word or a
// character without a surname reading as it was.
void WordPatterns::ReadSurname(std::size_t pos) {
  if (fe_->language_mode != kMandarinMode || LengthAt(static_cast<std::ptrdiff_t>(pos)) != 1) return;
  if (work_->syllables[pos].kind != kChineseSyllable || (work_->flags[pos] & kFixedReadingFlag)) return;
  const SyllableCode code = SurnameReading(TextAt(pos));
  if (!code) return;
  SyllableEntry& e = work_->syllables[pos];
  SetMandarinSyllable(code, &work_->phones[e.first_phone], &work_->phones[e.first_phone + 1], &e.tone);
}

// The low four bits of a shape are the unit's length, which the tone sandhi reads back through
// UnitLength; the high bits tell its inner split. The following syllables get -1, -2 and so on.
void WordPatterns::SetShape(std::size_t start, std::size_t length, std::int8_t shape) {
  work_->word_shape[start] = shape;
  for (std::size_t k = 1; k < length; ++k) work_->word_shape[start + k] = static_cast<std::int8_t>(-static_cast<int>(k));
}

// A run of r one-character words from start, regrouped; every group start gets the category.
void WordPatterns::RegroupSingles(std::size_t start, std::size_t r, std::uint8_t category) {
  auto group = [&](std::size_t at, std::size_t length, std::int8_t shape) {
    SetShape(at, length, shape);
    work_->syllables[at].category = category;
  };
  if (r < 2) return;
  if (r <= 3) return group(start, r, static_cast<std::int8_t>(r));
  if (r == 4) return group(start, 4, 0x24);
  std::size_t at = start, left = r;
  // Pairs are taken off the front until five or six remain: nine singles become 2+2 and a rest of
  // five, eight become 2 and a rest of six.
  for (; left > 6; left -= 2, at += 2) group(at, 2, 2);
  const std::uint8_t* third = TextAt(at + 2);
  // The third character decides the split: if it is in the list, five become 2+3 and six become
  // 2+2+2; otherwise they become 3+2 and 3+3.
  if (left == 5) {
    const bool split = IsNameGroupChar(third, 3);
    group(at, split ? 2 : 3, split ? 2 : 3);
    group(at + (split ? 2 : 3), split ? 3 : 2, split ? 3 : 2);
  } else if (IsNameGroupChar(third, 4)) {
    for (std::size_t k = 0; k < 3; ++k) group(at + 2 * k, 2, 2);
  } else {
    group(at, 3, 3);
    group(at + 3, 3, 3);
  }
}

// Turns the group into one word for LengthAt, so Run steps over it whole. It must follow all shape
// work in Apply, which still needs the old word lengths. The entry is cleared because the one
// there described the first word alone.
void WordPatterns::MarkGroup(std::size_t start, std::size_t n) {
  work_->word_length[start] = static_cast<std::int8_t>(n);
  for (std::size_t k = 1; k < n; ++k) work_->word_length[start + k] = static_cast<std::int8_t>(-static_cast<int>(k));
  work_->word_entry[start] = 0;
}

void WordPatterns::Apply(std::size_t p) {
  const std::uint32_t value = state_.best_value;
  const std::uint8_t category = static_cast<std::uint8_t>(value >> 16);
  // For example, 0x3114005A means cost 90, category 20, k = 1 and m = 3: the group starts at p and
  // spans two words.
  const std::size_t k = (value >> 24) & 0x0F, m = value >> 28;
  if (k < 1) return;  // the group would start at the search's own first word
  // The group's words: S first, E last.
  std::size_t words[kMaxChunkSyllables];
  std::size_t count = 0;
  std::size_t at = p;
  for (std::size_t skip = 1; skip < k && at < end_; ++skip) at += LengthAt(static_cast<std::ptrdiff_t>(at));
  const std::size_t wanted = m < 2 ? 1 : m - 1;
  for (; count < wanted && at < end_; at += LengthAt(static_cast<std::ptrdiff_t>(at))) words[count++] = at;
  if (count == 0) return;
  // Turns the depth into a 1-based place in the group: with k = 2, a surname at depth 2 is the
  // group's first word. One found before the group gives 0 and is ignored.
  const std::size_t surname = state_.best_surname >= k ? state_.best_surname - k + 1 : 0;
  if (category == kNameCategory && surname >= 1 && surname <= count) ReadSurname(words[surname - 1]);
  const std::size_t s = words[0];
  auto lengthOf = [&](std::size_t i) { return LengthAt(static_cast<std::ptrdiff_t>(words[i])); };
  const std::size_t n = words[count - 1] + lengthOf(count - 1) - s;
  work_->syllables[s].category = category;
  // Up to four syllables form one unit. Lengths 1 and 2 give 0x13, which lets a leading third tone
  // stay as it is in the sandhi; 2 and 1 give plain 3; 1 and 3 give 0x14.
  if (n < 5) {
    std::int8_t shape = static_cast<std::int8_t>(n);
    if (n == 3 && count == 2 && lengthOf(0) == 1) shape = 0x13;
    if (n == 4) shape = count == 2 && lengthOf(0) == 1 && lengthOf(1) == 3 ? 0x14 : 0x24;
    SetShape(s, n, shape);
    MarkGroup(s, n);
    return;
  }
  std::size_t last = count - 1;  // E
  // A single syllable at the end is joined to the word before it rather than left alone: 2+1
  // becomes a unit of 3 and 3+1 one of 4. With 4+1 the five are divided anew, as 2+3 if the word
  // had shape 0x24, otherwise 3+2.
  if (count >= 2 && lengthOf(last) == 1 && lengthOf(last - 1) >= 2 && lengthOf(last - 1) <= 4) {
    const std::size_t w = words[last - 1], wl = lengthOf(last - 1);
    const bool twoThenThree = static_cast<std::uint8_t>(work_->word_shape[w]) == 0x24;
    if (wl == 2) SetShape(w, 3, 3);
    if (wl == 3) SetShape(w, 4, 0x24);
    if (wl == 4) {
      SetShape(w, twoThenThree ? 2 : 3, twoThenThree ? 2 : 3);
      SetShape(w + (twoThenThree ? 2 : 3), twoThenThree ? 3 : 2, twoThenThree ? 3 : 2);
    }
    if (last - 1 == 0) return MarkGroup(s, n);
    last -= 2;
  }
  std::size_t i = 0;
  // A leading single joins a following two-syllable word as a unit of three, and the loop below
  // starts after both.
  if (last >= 1 && lengthOf(0) == 1 && lengthOf(1) == 2) {
    SetShape(s, 3, 3);
    i = 2;
  }
  std::size_t singles = 0;  // one-character words in a row, ending before word i
  // end is the syllable after the last single, and singles take one syllable each, so end -
  // singles is where their run starts.
  auto flush = [&](std::size_t end) {
    if (singles > 0) RegroupSingles(end - singles, singles, category);
    singles = 0;
  };
  for (; i <= last; ++i) {
    const std::size_t w = words[i], length = lengthOf(i);
    work_->syllables[w].category = category;
    if (length == 1) {
      ++singles;
      continue;
    }
    flush(w);
    if (length <= 4) SetShape(w, length, length == 4 ? 0x24 : static_cast<std::int8_t>(length));
  }
  flush(words[last] + lengthOf(last));
  MarkGroup(s, n);
}

// The search from one word finds groups that begin after it, so its result is applied on the next
// turn, when w has moved to the following word. The first search starts from the start record,
// which lets a group begin at first_.
void WordPatterns::Run() {
  BuildRecords();
  const std::uint16_t root = fe_->pattern_root_items;
  const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(first_) - 1;
  state_ = SearchState{};
  Search(kRootItems, root, start - 1, start, 0, 0);
  std::ptrdiff_t previous = start;
  for (std::size_t w = first_; w < end_;) {
    if (state_.best > 0) Apply(w);
    // Read after Apply, so a new group is passed as one word and its parts are not searched again.
    const std::size_t length = LengthAt(static_cast<std::ptrdiff_t>(w));
    if (w + length >= end_) break;
    state_ = SearchState{};
    // The records are not rebuilt: a group just formed is matched by the classes of its first
    // word, but with the group's length.
    Search(kRootItems, root, previous, static_cast<std::ptrdiff_t>(w), 0, 0);
    previous = static_cast<std::ptrdiff_t>(w);
    w += length;
  }
}

}  // namespace

void OpenWordPatterns(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources) {
  fe->word_patterns = resources ? OpenResourceByGuid(ctx, resources, kWordPatternsId) : nullptr;
  ResStream* s = fe->word_patterns;
  if (!s) return;
  SeekResStream(s, 2);
  fe->pattern_root_items = ReadResU16(s);
  // A module that fails here is closed and the pointer cleared, so MatchWordPatterns returns at
  // once and words stay as they were.
  if (s->failed || !AutomatonFits(ctx, s, fe->pattern_root_items)) {
    CloseResStream(ctx, s);
    fe->word_patterns = nullptr;
  }
}

void MatchWordPatterns(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, std::size_t first) {
  if (!fe->word_patterns || first >= work->syllable_count) return;
  auto* t = static_cast<PatternTemp*>(ArenaAllocTemp(ctx->arena, sizeof(PatternTemp)));
  if (!t) return;
  // Clears a failure left by an earlier search, which would otherwise make every read in this one
  // fail.
  fe->word_patterns->failed = false;
  WordPatterns(ctx, fe, work, t, first).Run();
  ArenaFreeTemp(ctx->arena, t, sizeof(PatternTemp));
}

}  // namespace karavel::speech
