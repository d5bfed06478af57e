// The word dictionary of longer words and names (Mandarin). Layout (offsets from the module
// start unless said otherwise):
//   0   u32 T, syllable-text table: u16 count, then {u16 id, NUL-terminated pinyin}
//   4   u32 B, block table: u32 count, then 6-byte blocks {u16 tag, u32 first characters}; the
//       blocks are consecutive ranges of the first-character table, the tag's low byte is the
//       category of their words
//   8   u32 S, first-character table: u16 characters, sorted within each block
//   12  u32 D, node table: u32 per first character, its first node (from E)
//   16  u32 E, data base
// Node: u8 n, n u16 characters of the edge, u32 child, u32 sibling (both from E, 0xFFFFFFFF none),
// u8 mark (bit 0: a word ends here; bits 1-6: characters 0-5 have an own reading; bit 7: another
// byte follows, whose bits 0-6 cover the next 7 characters). When a word ends here:
// {u16 syllable-text id, u16 tone digit} per own reading, then the sub-word lengths as 2-bit
// fields (length - 1), four per byte from bit 0, until they add up to the word's length.
//
// A node's child and sibling lie after it (the writer lays chains out in that order), so a link
// that points back is damage. Every walk is bounded by a step limit and every read by the
// stream, so a damaged module ends the search without a word.
#include <algorithm>

#include "karavel/speech/chinese_lexicon.h"

namespace karavel::speech {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kMaxWalkSteps = 4096;
constexpr std::size_t kMaxDictChars = 127;
constexpr std::size_t kMaxPinyin = 14;

std::uint16_t StoredChar(const std::uint8_t* c) { return static_cast<std::uint16_t>(c[0] | c[1] << 8); }

bool Seek(WordDictionary* wd, std::uint32_t offset) { return SeekResStream(wd->stream, offset); }

// The entry index of a first character within block [first, first + count), or -1 (bisection).
std::int64_t FindInBlock(WordDictionary* wd, std::uint16_t ch, std::uint32_t first, std::uint32_t count) {
  std::uint32_t lo = 0, hi = count;
  const std::uint32_t key = (ch & 0xFF) << 8 | ch >> 8;
  while (lo < hi && !wd->stream->failed) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    Seek(wd, wd->first_table + 2 * (first + mid));
    const std::uint16_t c = ReadResU16(wd->stream);
    const std::uint32_t k = (c & 0xFF) << 8 | c >> 8;
    if (k == key) return first + mid;
    if (k < key) lo = mid + 1; else hi = mid;
  }
  return -1;
}

struct Node {
  std::uint8_t n = 0;
  std::uint32_t edge = 0;   // offset of the edge characters
  std::uint32_t child = kNone;
  std::uint32_t sibling = kNone;
  std::uint32_t mark = 0;   // offset of the mark byte
};

bool ReadNode(WordDictionary* wd, std::uint32_t offset, Node* node) {
  if (offset == kNone || !Seek(wd, wd->data_base + offset)) return false;
  node->n = ReadResU8(wd->stream);
  node->edge = TellResStream(wd->stream);
  Seek(wd, node->edge + 2u * node->n);
  node->child = ReadResU32(wd->stream);
  node->sibling = ReadResU32(wd->stream);
  node->mark = TellResStream(wd->stream);
  return node->n > 0 && !wd->stream->failed;
}

// Walks from a first node along the text; the longest word found is recorded in wd.
bool WalkFrom(WordDictionary* wd, std::uint32_t first, const std::uint8_t* text, std::size_t chars) {
  std::size_t matched = 1;
  std::uint32_t offset = first;
  bool found = false;
  for (std::size_t step = 0; step < kMaxWalkSteps && matched < chars; ++step) {
    Node node;
    if (!ReadNode(wd, offset, &node)) break;
    if ((node.child != kNone && node.child <= offset) || (node.sibling != kNone && node.sibling <= offset)) {
      return false;  // a link back: damaged
    }
    Seek(wd, node.edge);
    if (ReadResU16(wd->stream) != StoredChar(text + 2 * matched)) {
      offset = node.sibling;
      continue;
    }
    if (matched + node.n > chars) break;
    bool same = true;
    for (std::size_t k = 1; k < node.n && same; ++k) {
      same = ReadResU16(wd->stream) == StoredChar(text + 2 * (matched + k));
    }
    if (!same || wd->stream->failed) break;
    matched += node.n;
    Seek(wd, node.mark);
    if (ReadResU8(wd->stream) & 1) {
      found = true;
      wd->length = static_cast<std::uint8_t>(std::min(matched, kMaxDictChars));
      wd->node = offset;
      wd->edge_size = node.n;
    }
    offset = node.child;
  }
  return found && !wd->stream->failed;
}

// Position of the found word's readings: the first byte after the mark bytes; *bits gets the
// mark's reading bits, one per character (at most 64 characters tracked).
std::uint32_t ReadMarks(WordDictionary* wd, std::uint64_t* bits) {
  Node node;
  *bits = 0;
  if (!ReadNode(wd, wd->node, &node)) return 0;
  Seek(wd, node.mark);
  std::uint8_t b = ReadResU8(wd->stream);
  *bits = (b >> 1) & 0x3F;
  std::size_t shift = 6;
  for (std::size_t step = 0; (b & 0x80) && step < kMaxDictChars / 7 + 1 && !wd->stream->failed; ++step) {
    b = ReadResU8(wd->stream);
    if (shift < 64) *bits |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    shift += 7;
  }
  return TellResStream(wd->stream);
}

std::size_t CountBits(std::uint64_t bits) {
  std::size_t n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

// Sub-word lengths of the found word (at most `max`); returns their number.
std::size_t ReadSubWords(WordDictionary* wd, std::uint8_t* lengths, std::size_t max) {
  std::uint64_t bits = 0;
  const std::uint32_t readings = ReadMarks(wd, &bits);
  if (readings == 0 || wd->stream->failed) return 0;
  Seek(wd, readings + 4 * static_cast<std::uint32_t>(CountBits(bits)));
  std::size_t total = 0, count = 0;
  std::uint8_t b = 0;
  for (std::size_t field = 0; total < wd->length && count < max && !wd->stream->failed; ++field) {
    if (field % 4 == 0) b = ReadResU8(wd->stream);
    const std::size_t length = ((b >> (2 * (field % 4))) & 3) + 1;
    lengths[count++] = static_cast<std::uint8_t>(length);
    total += length;
  }
  return wd->stream->failed || total != wd->length ? 0 : count;
}

}  // namespace

bool SearchWordDictionary(WordDictionary* wd, const std::uint8_t* text, std::size_t bytes) {
  wd->length = 0;
  if (!wd->stream || bytes < 4) return false;
  wd->stream->failed = false;
  const std::size_t chars = bytes / 2;
  const std::uint16_t ch = StoredChar(text);
  if (!Seek(wd, wd->block_table)) return false;
  const std::uint32_t blocks = ReadResU32(wd->stream);
  std::uint32_t first = 0;
  // A character may start words of several blocks; each block holding it is tried in order until
  // a walk finds a word.
  for (std::uint32_t b = 0; b < blocks && b < kMaxWalkSteps && !wd->stream->failed; ++b) {
    Seek(wd, wd->block_table + 4 + 6 * b);
    const std::uint16_t tag = ReadResU16(wd->stream);
    const std::uint32_t count = ReadResU32(wd->stream);
    const std::int64_t index = FindInBlock(wd, ch, first, count);
    first += count;
    if (index < 0) continue;
    Seek(wd, wd->node_table + 4 * static_cast<std::uint32_t>(index));
    const std::uint32_t node = ReadResU32(wd->stream);
    if (WalkFrom(wd, node, text, chars)) {
      wd->category = tag & 0xFF;
      return true;
    }
    wd->stream->failed = false;
  }
  wd->length = 0;
  return false;
}

std::size_t DictWordLength(const WordDictionary* wd) { return wd->length; }
std::uint8_t DictWordCategory(const WordDictionary* wd) { return wd->category; }

std::size_t DictSubWordCount(WordDictionary* wd) {
  std::uint8_t lengths[kMaxDictChars];
  return wd->stream && wd->length ? ReadSubWords(wd, lengths, kMaxDictChars) : 0;
}

std::size_t DictSubWordLength(WordDictionary* wd, std::size_t i) {
  std::uint8_t lengths[kMaxDictChars];
  const std::size_t n = wd->stream && wd->length ? ReadSubWords(wd, lengths, kMaxDictChars) : 0;
  return i < n ? lengths[i] : 0;
}

std::size_t DictCharReading(WordDictionary* wd, std::size_t k, char* buffer) {
  if (!wd->stream || k >= wd->length || k >= 64) return 0;
  std::uint64_t bits = 0;
  const std::uint32_t readings = ReadMarks(wd, &bits);
  if (readings == 0 || !((bits >> k) & 1)) return 0;
  Seek(wd, readings + 4 * static_cast<std::uint32_t>(CountBits(bits & ((std::uint64_t{1} << k) - 1))));
  const std::uint16_t id = ReadResU16(wd->stream);
  const std::uint16_t tone = ReadResU16(wd->stream);
  Seek(wd, wd->syllable_table);
  const std::uint16_t count = ReadResU16(wd->stream);
  for (std::uint16_t i = 0; i < count && !wd->stream->failed; ++i) {
    const std::uint16_t entry = ReadResU16(wd->stream);
    std::size_t n = 0;
    for (std::uint8_t c = ReadResU8(wd->stream); c != 0 && !wd->stream->failed; c = ReadResU8(wd->stream)) {
      if (n < kMaxPinyin) buffer[n++] = static_cast<char>(c);
    }
    if (entry == id) {
      if (wd->stream->failed || n == 0) return 0;
      buffer[n] = static_cast<char>(tone & 0xFF);
      return n + 1;
    }
  }
  return 0;
}

}  // namespace karavel::speech
