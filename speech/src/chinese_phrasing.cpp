// Prosodic phrasing: the major breaks (level 4) of a chunk, chosen over stretches of at most
// about 16 syllables from the boundary costs of a decision tree and the costs of phrase lengths.
//
// Break tree: nodes of 6 bytes {u8 type, u8 slots, u8 feature, u8 -, u8 threshold, u8 -}, each
// followed by its table of u16 child offsets (from the module start); the root is at offset 0.
// Type 0 is a leaf whose cost is the u16 at bytes 2-3 and weight the u16 at bytes 4-5; type 1
// goes on at slot (feature value), of `slots` slots; type 2 at slot 1 when the threshold is below
// the feature value, else slot 0. A leaf has no child table, a type-2 node two slots.
// Phrase-length costs: 32 bytes of header, three u32 offsets: one u16 per length 1-14, 11 x 11
// u16 for two phrases and 11 x 11 x 11 u16 for three (lengths 1-11).
#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_numbers.h"
#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

// The largest u16 cost, not a ban: a blocked boundary can still be offered as a candidate and
// loses only through its price.
constexpr std::uint16_t kBlocked = 0xFFFF;
// Price of lengths that have no table entry, ten times the bound ChooseBreaks starts from for long
// stretches, so such an option loses there.
constexpr std::int64_t kNoLength = 65535000;
constexpr std::size_t kFeatures = 15;
constexpr std::size_t kTreeSteps = 64;       // deeper than any tree the builder writes
constexpr std::size_t kLongStretch = 17;     // from this many syllables on a stretch is cut
constexpr std::size_t kStretchWindow = 16;
// Added to a boundary's cost by its distance from the first allowed stretch end. Distances 8 and 9
// are free: a cost of 3000 at distance 7 makes 4000 and beats 5000 at distance 8.
constexpr std::uint16_t kStretchWeights[kStretchWindow] = {65535, 65535, 65535, 65535, 65535, 65535, 2116, 1000,
                                                           0,     0,     1000,  2116,  5846,  8576,  14692, 22844};

// ChooseBreaks charges `cost` where a major break falls and `weight` where the boundary is passed
// over.
struct BoundaryCost {
  std::uint16_t cost;
  std::uint16_t weight;
};

// Run prices the boundaries between words, then goes through the chunk in stretches: choose an
// end, pick up to three candidates, choose the breaks, and start again from the last one.
// Positions are syllable indices; a break at i lies before syllable i, and `count` is the end of
// the chunk.
struct Phrasing {
  FrontEndContext* fe;
  FrontEndWork* work;
  BoundaryCost* bc;  // one per syllable, and one after the last
  std::size_t count;

  bool IsWordStart(std::size_t i) const { return i < count && (work->word_length[i] > 0 || work->word_shape[i] > 0); }
  // Moves on by at least one, so starting from the end of a stretch gives a position past it,
  // which ends the callers' loops.
  std::size_t NextWordStart(std::size_t i) const {
    do ++i; while (i < count && !IsWordStart(i));
    return i;
  }
  std::int64_t Cost(std::size_t i) const { return bc[i].cost; }
  std::int64_t Weight(std::size_t i) const { return bc[i].weight; }

  // Unused lengths default to 1 and pass the range check. Lengths 4, 5 and 3 in table 2 give 3,
  // then 3 * 11 + 4 = 37, then 37 * 11 + 2 = 409, which is byte 818 of that table.
  std::int64_t LengthCost(std::size_t table, std::size_t a, std::size_t b = 1, std::size_t c = 1) const {
    const std::size_t limit = table == 0 ? 14 : 11;
    if (a < 1 || a > limit || b < 1 || b > limit || c < 1 || c > limit) return kNoLength;
    std::size_t index = a - 1;
    if (table >= 1) index = index * 11 + (b - 1);
    if (table == 2) index = index * 11 + (c - 1);
    ResStream* s = fe->phrase_costs;
    s->failed = false;
    if (!SeekResStream(s, fe->phrase_cost_offsets[table] + 2 * static_cast<std::uint32_t>(index))) return kNoLength;
    const std::uint16_t value = ReadResU16(s);
    return s->failed ? kNoLength : value;
  }

  bool ClassifyBoundary(const std::uint8_t* features, BoundaryCost* out) const;
  void ScoreWordBoundaries();
  std::size_t ChooseStretchEnd(std::size_t s) const;
  std::size_t PickBreakCandidates(std::size_t s, std::size_t e, std::size_t* candidates) const;
  std::size_t ChooseOneBreak(std::size_t s, std::size_t e, const std::size_t* candidates, std::size_t n,
                             std::size_t* result) const;
  std::size_t ChooseBreaks(std::size_t s, std::size_t e, const std::size_t* candidates, std::size_t n,
                           std::size_t* result) const;
  void Run();
};

// Returns false on a malformed node, a failed read or too many steps, and the caller then blocks
// the boundary. `out` is written only at a leaf.
bool Phrasing::ClassifyBoundary(const std::uint8_t* features, BoundaryCost* out) const {
  ResStream* s = fe->phrase_tree;
  s->failed = false;
  const std::uint32_t size = ResStreamSize(s);
  std::uint32_t node = 0;
  for (std::size_t step = 0; step < kTreeSteps; ++step) {
    std::uint8_t bytes[6];
    if (!SeekResStream(s, node) || !ReadResBytes(s, bytes, 6)) return false;
    std::size_t slot = 0;
    switch (bytes[0]) {
      case 0:
        out->cost = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
        out->weight = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
        return true;
      case 1: {
        const std::uint8_t value = bytes[2] < kFeatures ? features[bytes[2]] : 0;
        if (value >= bytes[1]) return false;
        slot = value;
        break;
      }
      case 2: {
        const std::uint8_t value = bytes[2] < kFeatures ? features[bytes[2]] : 0;
        slot = bytes[4] < value ? 1 : 0;
        break;
      }
      default:
        return false;
    }
    if (!SeekResStream(s, node + 6 + 2 * static_cast<std::uint32_t>(slot))) return false;
    const std::uint16_t child = ReadResU16(s);
    // The root sits at offset 0, so a child offset of 0 could only restart the walk.
    if (s->failed || child == 0 || child >= size) return false;
    node = child;
  }
  return false;
}

std::uint8_t FeatureCategory(std::uint8_t category) { return category > 20 ? 6 : category; }
std::uint8_t FeatureLength(std::size_t length) { return static_cast<std::uint8_t>(std::min<std::size_t>(length, 7)); }

// Fills bc for the word starts after the first. Positions are kept as u8, so a chunk may hold at
// most 256 syllables.
void Phrasing::ScoreWordBoundaries() {
  std::uint8_t starts[256];
  std::size_t words = 0;
  for (std::size_t i = 0; i < count; i = NextWordStart(i)) starts[words++] = static_cast<std::uint8_t>(i);
  auto length = [&](std::size_t w) { return (w + 1 < words ? starts[w + 1] : count) - starts[w]; };
  auto shapeNibble = [&](std::size_t syllable) -> std::uint8_t {
    // The prosodic word that holds the syllable.
    std::size_t j = syllable;
    while (j > 0 && work->word_shape[j] <= 0) --j;
    return work->word_shape[j] > 0 ? static_cast<std::uint8_t>(work->word_shape[j] & 0x0F) : 0;
  };
  std::uint8_t previousNibble = shapeNibble(0);
  for (std::size_t w = 1; w < words; ++w) {
    const std::size_t at = starts[w];
    // Slots 0, 1 and 3 describe the word that starts here, 4, 5 and 7 the one before, 8-9 the one
    // after, 11-14 the outer two; 2, 6 and 10 hold prosodic word shapes. Neighbours outside the
    // chunk leave zeros.
    std::uint8_t f[kFeatures] = {};
    auto describe = [&](std::size_t word, std::size_t categoryAt, std::size_t lengthAt) {
      f[categoryAt] = FeatureCategory(work->syllables[starts[word]].category);
      f[lengthAt] = FeatureLength(length(word));
    };
    describe(w, 0, 1);
    f[2] = shapeNibble(at - 1);
    f[3] = work->word_weight[at];
    describe(w - 1, 4, 5);
    f[6] = previousNibble;
    f[7] = work->word_weight[starts[w - 1]];
    if (w + 1 < words) describe(w + 1, 8, 9);
    std::size_t sub = at;
    while (sub > 0 && work->word_shape[sub] <= 0) --sub;
    const std::size_t afterSub = sub + std::max<std::size_t>(work->word_shape[sub] & 0x0F, 1);
    f[10] = afterSub < count ? shapeNibble(afterSub) : 0;
    if (w >= 2) describe(w - 2, 11, 12);
    if (w + 2 < words) describe(w + 2, 13, 14);
    previousNibble = f[2];
    const std::uint8_t* c = work->chunk_text + work->syllables[at].text_offset;
    const std::uint8_t* before = work->chunk_text + work->syllables[at - 1].text_offset;
    const bool numberGoesOn = work->syllables[at].kind == kChineseSyllable && work->syllables[at - 1].kind == kChineseSyllable &&
                              IsDigitName(c) && IsNumberUnit(before) && !IsGroupUnit(before);
    // The tree is asked only after the cheaper tests pass; its failure blocks the boundary just as
    // they do.
    if (work->syllables[at].break_level < kMinorBreak || (work->flags[at] & kDictionaryWordFlag) || numberGoesOn ||
        !ClassifyBoundary(f, &bc[at])) {
      bc[at] = {kBlocked, 1};
    }
    if (bc[at].weight == 0) bc[at].weight = 1;
  }
  // The chunk end costs nothing, so the last test in ChooseBreaks cannot drop it.
  bc[count] = {0, 0xFFFF};
}

// Sixteen or fewer remaining syllables form the last stretch. Otherwise the search begins at the
// first word start after syllable s + 5, so a cut stretch has at least six syllables.
std::size_t Phrasing::ChooseStretchEnd(std::size_t s) const {
  if (count - s < kLongStretch) return count;
  std::size_t holder = s + 5;
  while (holder > s && !IsWordStart(holder)) --holder;
  const std::size_t i = NextWordStart(holder);
  std::size_t best = count;
  std::int64_t bestValue = 0;
  for (std::size_t j = i; j < i + kStretchWindow && j < count; j = NextWordStart(j)) {
    const std::int64_t value = Cost(j) + kStretchWeights[j - i];
    if (best == count || value < bestValue) {
      best = j;
      bestValue = value;
    }
  }
  return best;
}

// The three cheapest break candidates of (s, e), cheapest first.
std::size_t Phrasing::PickBreakCandidates(std::size_t s, std::size_t e, std::size_t* candidates) const {
  std::size_t n = 0;
  // Insertion by cost. With 500, 900 and 1200 in the list, an offer of 700 stops at index 1, moves
  // 900 to index 2 and drops 1200.
  auto offer = [&](std::size_t j) {
    std::size_t at = n;
    while (at > 0 && Cost(candidates[at - 1]) > Cost(j)) --at;
    if (at >= 3) return;
    for (std::size_t k = std::min<std::size_t>(n, 2); k > at; --k) candidates[k] = candidates[k - 1];
    candidates[at] = j;
    n = std::min<std::size_t>(n + 1, 3);
  };
  std::size_t first = e;
  // Of the boundaries one to four syllables in, only the cheapest is offered, and only at 16000 or
  // less. Later ones are offered at whatever cost.
  for (std::size_t j = NextWordStart(s); j < e && j <= s + 4; j = NextWordStart(j)) {
    if (Cost(j) <= 16000 && (first == e || Cost(j) < Cost(first))) first = j;
  }
  if (first != e) offer(first);
  for (std::size_t j = NextWordStart(s + 4 < e ? s + 4 : e); j < e; j = NextWordStart(j)) offer(j);
  // Nothing is trimmed when both cheapest candidates leave six syllables or fewer after them. The
  // tests below drop candidates dearer than 20000; losing the second also loses the third, which
  // costs at least as much.
  if (n >= 2 && e - candidates[0] < 7 && e - candidates[1] < 7) return n;
  if (n >= 1 && e - candidates[0] >= 7 && e - s < 12) {
    if (n >= 2 && Cost(candidates[1]) > 20000) n = 1;
  } else if (e - s < 15) {
    if (n >= 3 && Cost(candidates[2]) > 20000) n = 2;
  }
  return n;
}

// The constants put a handicap of 4000 on breaking, 6555500 against 6551500, and of 2000 at the
// start of the chunk. Only the two cheapest candidates count, and the second is tried only if the
// first beats the unbroken stretch.
std::size_t Phrasing::ChooseOneBreak(std::size_t s, std::size_t e, const std::size_t* candidates, std::size_t n,
                                     std::size_t* result) const {
  result[0] = e;
  if (n == 0) return 1;
  const std::int64_t none = LengthCost(0, e - s) + 6551500 + (s == 0 ? 2000 : 0);
  auto withBreak = [&](std::size_t c) {
    return Cost(c) - Weight(c) + LengthCost(1, c - s, e - c) + 2000 + 6553500;
  };
  std::int64_t best = withBreak(candidates[0]);
  if (best >= none) return 1;
  std::size_t c = candidates[0];
  if (n >= 2 && withBreak(candidates[1]) < best) c = candidates[1];
  result[0] = c;
  result[1] = e;
  return 2;
}

std::size_t Phrasing::ChooseBreaks(std::size_t s, std::size_t e, const std::size_t* candidates, std::size_t n,
                                   std::size_t* result) const {
  if (n < 2) return ChooseOneBreak(s, e, candidates, n, result);
  std::size_t sorted[3] = {candidates[0], candidates[1], n >= 3 ? candidates[2] : candidates[1]};
  std::sort(sorted, sorted + 3);
  if (n < 3) sorted[2] = sorted[1];
  const std::size_t a = sorted[0], b = sorted[1], c = sorted[2];
  // Charges the stretch as if unbroken; each option below takes back the weights of the places
  // where it breaks.
  std::int64_t w = 0;
  for (std::size_t i = s; i < e; ++i) w += Weight(i);
  const std::int64_t d = Cost(e);
  std::size_t size = 1;
  std::int64_t best = 0;
  // Table 0 ends at 14 syllables, so a longer stretch has no unbroken option. If nothing beats the
  // bound set for it, the cheapest candidate becomes the only break and the next round starts
  // there.
  if (e - s <= 14) {
    best = LengthCost(0, e - s) + w + d;
    result[0] = e;
  } else {
    best = 6553500;
    result[0] = candidates[0];
  }
  auto take = [&](std::int64_t value, std::initializer_list<std::size_t> positions) {
    if (value >= best) return;
    best = value;
    size = 0;
    for (std::size_t p : positions) result[size++] = p;
  };
  // Cost 1200, weight 300 and length cost 900 give 1200 + 900 + 2000 - 300 = 3800 on top of w + d,
  // so this break wins if the unbroken length cost is above 3800. A tie keeps the earlier option,
  // hence fewer breaks.
  for (std::size_t h : {a, b, c}) take(Cost(h) + LengthCost(1, h - s, e - h) + 2000 + w + d - Weight(h), {h, e});
  const std::pair<std::size_t, std::size_t> pairs[] = {{a, b}, {b, c}, {a, c}};
  for (const auto& [h, l] : pairs) {
    const bool distinct = s != h && h != l && l != e && s != l && h != e;
    const std::int64_t lengths = distinct && h > s && l > h && e > l ? LengthCost(2, h - s, l - h, e - l) : kNoLength;
    take((lengths == kNoLength ? kNoLength : lengths + 5000) + Cost(h) + Cost(l) + w + d - Weight(h) - Weight(l),
         {h, l, e});
  }
  // A dear stretch end is given up after two breaks: the next round starts at the second one and
  // chooses a new end for the syllables behind it.
  if (size == 3 && Cost(e) > 1540 && Cost(result[2]) > Cost(result[1])) size = 2;
  return size;
}

void Phrasing::Run() {
  // Positions that are not word starts are never scored and must count as 0 in the weight sum of
  // ChooseBreaks.
  std::memset(bc, 0, sizeof(BoundaryCost) * (count + 1));
  ScoreWordBoundaries();
  for (std::size_t s = 0, round = 0; s < count && round < count; ++round) {
    const std::size_t e = ChooseStretchEnd(s);
    std::size_t candidates[3];
    const std::size_t n = PickBreakCandidates(s, e, candidates);
    std::size_t result[3];
    const std::size_t size = e - s < 12 ? ChooseOneBreak(s, e, candidates, n, result) : ChooseBreaks(s, e, candidates, n, result);
    for (std::size_t k = 0; k < size; ++k) {
      if (result[k] < count) work->syllables[result[k]].break_level = kMajorBreak;
    }
    s = result[size - 1] > s ? result[size - 1] : e;
  }
}

}  // namespace

// Break levels stay as they are when a resource or the working memory is lacking.
void BreakProsodicPhrases(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  const std::size_t count = work->syllable_count;
  if (count == 0 || !fe->phrase_tree || !fe->phrase_costs) return;
  const std::size_t bytes = sizeof(BoundaryCost) * (kMaxChunkSyllables + 1);
  auto* bc = static_cast<BoundaryCost*>(ArenaAllocTemp(ctx->arena, bytes));
  if (!bc) return;
  Phrasing{fe, work, bc, count}.Run();
  ArenaFreeTemp(ctx->arena, bc, bytes);
  // Has to follow the phrasing, so that major breaks just set between two English syllables are
  // replaced as well.
  for (std::size_t i = 1; i < count; ++i) {
    SyllableEntry& entry = work->syllables[i];
    if (entry.kind == kEnglishSyllable && work->syllables[i - 1].kind == kEnglishSyllable && entry.break_level > 1) {
      entry.break_level = kEnglishWordBreak;
    }
  }
}

}  // namespace karavel::speech
