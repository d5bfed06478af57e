/*
 * Converts text between QX code, GB2312 and UTF-16. The byte-text loops split their input into
 * single bytes and pairs; QX and GB pairs are converted by row and cell arithmetic, with fixed
 * tables for the exceptions. The Unicode steps read tables held by two classes, which copy the
 * bytes they are given and stay empty when a check fails, so they have to be set before use. The
 * UTF-16 and UTF-8 entry points chain these loops through GB2312, while QxToUnicode uses its own
 * tables directly.
 */
#include "karavel/engine/qx_code.h"

#include <algorithm>
#include <array>

#include "karavel/engine/qx_symbol_tables.h"
#include "karavel/platform/codepage.h"
#include "table_bytes.h"

namespace karavel::engine {
namespace {

struct RemapRange {
  std::uint16_t first, last, target;
};

// Code page 932 IBM extensions and their NEC-selected equivalents, in code order.
constexpr std::array<RemapRange, 15> kIbmRemap{{
    {0xFA40, 0xFA49, 0xEEEF}, {0xFA4A, 0xFA53, 0x8754}, {0xFA54, 0xFA57, 0xEEF9},
    {0xFA58, 0xFA58, 0x878A}, {0xFA59, 0xFA59, 0x8782}, {0xFA5A, 0xFA5A, 0x8784},
    {0xFA5B, 0xFA5B, 0x879A}, {0xFA5C, 0xFA7E, 0xED40}, {0xFA80, 0xFA9B, 0xED63},
    {0xFA9C, 0xFAFC, 0xED80}, {0xFB40, 0xFB5B, 0xEDE1}, {0xFB5C, 0xFB7E, 0xEE40},
    {0xFB80, 0xFB9B, 0xEE63}, {0xFB9C, 0xFBFC, 0xEE80}, {0xFC40, 0xFC4B, 0xEEE1},
}};

// Single QX bytes 0xA1-0xA5: 。「」、· in GB2312.
constexpr std::array<std::uint16_t, 5> kSingleA1ToGb{0xA1A3, 0xA1B8, 0xA1B9, 0xA1A2, 0xA1A4};
// Single QX bytes 0xD9-0xDD: ḿ ń ň ǹ ɡ, which GB2312 lacks, as their plain letters.
constexpr std::array<char, 5> kSingleD9ToGb{'m', 'n', 'n', 'n', 'g'};
// Single QX bytes 0xDE-0xDF: the syllable separators · and ’.
constexpr std::array<std::uint16_t, 2> kSingleDEToGb{0xA1A4, 0xA1AF};

struct GbkException {
  std::uint16_t gbk, qx;
};
// GBK codes outside GB2312 (trail below 0xA1) that have a QX code: 〇 ― ‥ ≒.
constexpr std::array<GbkException, 4> kGbkExceptions{{
    {0xA996, 0x815A}, {0xA844, 0x815C}, {0xA845, 0x8164}, {0xA850, 0x81E0}}};

constexpr std::uint16_t Pair(unsigned lead, unsigned trail) {
  return static_cast<std::uint16_t>((lead & 0xFF) << 8 | (trail & 0xFF));
}

int SymbolRowIndex(const auto& rows, unsigned gbLead) {
  auto it = std::find(rows.begin(), rows.end(), gbLead);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

bool IsGb2312Row(unsigned lead) { return (lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7); }
bool IsGbCell(unsigned trail) { return trail >= 0xA1 && trail <= 0xFE; }

// Walks a byte text that ends at the end of the view or at a NUL.
class ByteWalker {
 public:
  // Cutting at the first NUL means that a 0 from Peek can only stand for the end of the text. The
  // walker keeps a view, so the caller's bytes must outlive it.
  explicit ByteWalker(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  unsigned char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
  }
  bool HasAhead(std::size_t ahead) const { return pos_ + ahead < text_.size(); }
  void Skip(std::size_t n) { pos_ += n; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class PairState { Complete, Truncated, BadTrail };

// What follows a lead byte: a trail, the end of the text, or a byte that cannot be a trail.
PairState PairAt(const ByteWalker& walk, bool (*isTrail)(unsigned char)) {
  if (!walk.HasAhead(1)) return PairState::Truncated;
  return isTrail(walk.Peek(1)) ? PairState::Complete : PairState::BadTrail;
}

// Wider than a GB2312 cell, so that a GBK pair is consumed whole and GbCharToQx can find its
// exception or give one placeholder.
bool IsGbTrailByte(unsigned char byte) { return byte >= 0x40 && byte != 0x7F && byte != 0xFF; }

}  // namespace

bool IsGbLeadByte(unsigned char byte) { return byte >= 0x80 && byte != 0xFF; }

std::optional<std::uint16_t> RemapIbmExtensionCode(std::uint16_t code) {
  // The ranges ascend, so a code below the current first lies in a gap and the search can stop.
  // Ranges break off where source or target would cross trail 0x7F, which keeps the plain offset
  // valid: 0xFA5C-0xFA7E gives 0xED40-0xED62, and 0xFA80 starts at 0xED63.
  for (const RemapRange& range : kIbmRemap) {
    if (code < range.first) break;
    if (code <= range.last) return static_cast<std::uint16_t>(range.target + (code - range.first));
  }
  return std::nullopt;
}

std::uint16_t QxToGbArithmetic(std::uint16_t qx) {
  unsigned lead = qx >> 8, trail = qx & 0xFF;
  if (lead > 0x9F) lead -= 0x40;
  if (trail > 0x7F) --trail;
  // A lead holds two GB rows, the odd one in its lower trails and the even one from trail 0x9F up.
  // 0x8940 gives row 0x31, cell 0x21, so 0xB1A1; 0x889F has its trail lowered to 0x9E, then to
  // 0x40, and gives row 0x30, so 0xB0A1.
  unsigned row = (lead - 0x70) * 2;
  if (trail < 0x9E) {
    --row;
  } else {
    trail -= 0x5E;
  }
  // Leads 0xED and 0xEE give rows 0x79-0x7C, which fold to 0x74-0x77, GB rows F4-F7. Lower leads
  // reach those rows too (0xEA9F and 0xED40 both give 0xF4A1), so the fold has no single inverse.
  if (row > 0x78) row -= 5;
  return Pair(row | 0x80, (trail - 0x1F) | 0x80);
}

std::uint16_t GbToQxArithmetic(std::uint16_t gb) {
  unsigned r = (gb >> 8) & 0x7F, c = gb & 0x7F;
  unsigned trail, h;
  // An even row takes the upper trails of the same lead as the odd row before it. 0xB0A1 gives
  // trail 0x9E, raised to 0x9F to step over 0x7F, and h 0x17, so 0x889F.
  if (r % 2 == 1) {
    trail = c + 0x1F;
    h = r / 2;
  } else {
    trail = c + 0x7D;
    h = r / 2 - 1;
  }
  if (trail > 0x7E) ++trail;
  unsigned lead = h <= 0x2E ? h + 0x71 : h + 0xB1;
  return Pair(lead, trail);
}

std::uint16_t QxCharToGb(std::uint16_t qx, const QxSymbolTables& symbols) {
  if (!IsSjisLeadByte(qx >> 8) || !IsSjisTrailByte(qx & 0xFF)) return kGbPlaceholder;
  // The arithmetic covers leads up to 0xEF, so the remap comes first; a code it does not know is
  // treated as 0x8140, the Shift-JIS full-width space.
  if ((qx >> 8) >= 0xF0) qx = RemapIbmExtensionCode(qx).value_or(0x8140);
  // Has to follow the remap, which can produce such a code: 0xFA54 becomes 0xEEF9 and then 0x81CA,
  // the Shift-JIS not sign. The arithmetic alone would fold it into GB row F7.
  if ((qx >> 8) == 0xEE) {
    unsigned trail = qx & 0xFF;
    if (trail == 0xED || trail == 0xEE) qx = 0x8140;
    if (trail == 0xF9) qx = 0x81CA;
  }
  std::uint16_t gb = QxToGbArithmetic(qx);
  int row = SymbolRowIndex(kQxToGbSymbolRows, gb >> 8);
  if (row < 0) return gb;
  // The trail check at the top keeps the cell within 0xA1-0xFE, so the index stays within 0-93.
  std::uint16_t entry = symbols.qxToGb[row][(gb & 0xFF) - 0xA1];
  return entry == 0 ? kGbPlaceholder : entry;
}

std::uint16_t QxCharToGb(std::uint16_t qx) { return QxCharToGb(qx, kQxSymbolTables); }

void QxSingleToGb(unsigned char byte, std::string& out) {
  if (byte >= 0xA1 && byte <= 0xA5) {
    AppendPair(out, kSingleA1ToGb[byte - 0xA1]);
  } else if (byte >= 0xA6 && byte <= 0xD7) {
    // The two sets of letters lie 25 bytes apart: 0xA6 and 0xBF both end with k = 0 and give
    // 0xA8A1.
    unsigned k = byte - 0xA6;
    if (k >= 25) k -= 25;
    AppendPair(out, Pair(0xA8, 0xA1 + k));
  } else if (byte == 0xD8) {
    AppendPair(out, 0xA8BA);
  } else if (byte >= 0xD9 && byte <= 0xDD) {
    out.push_back(kSingleD9ToGb[byte - 0xD9]);
  } else if (byte >= 0xDE && byte <= 0xDF) {
    AppendPair(out, kSingleDEToGb[byte - 0xDE]);
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

std::uint16_t GbCharToQx(std::uint16_t gb, const QxSymbolTables& symbols) {
  unsigned lead = gb >> 8, trail = gb & 0xFF;
  // Must precede the GB2312 test, which would turn these codes into the placeholder because of
  // their low trails.
  if (trail <= 0xA0) {
    for (const GbkException& e : kGbkExceptions) {
      if (e.gbk == gb) return e.qx;
    }
  }
  // Only GB2312 rows and cells have a QX code; anything else would land on unrelated QX codes.
  if (!IsGb2312Row(lead) || !IsGbCell(trail)) return kQxPlaceholder;
  int row = SymbolRowIndex(kGbToQxSymbolRows, lead);
  if (row >= 0) {
    std::uint16_t entry = symbols.gbToQx[row][trail - 0xA1];
    return entry == 0 ? kQxPlaceholder : entry;
  }
  std::uint16_t qx = GbToQxArithmetic(gb);
  unsigned qxTrail = qx & 0xFF;
  // 0xCFFE arrives here as 0x989E; its trail drops to 0x9D to close the gap at 0x7F, giving index
  // 42, the last of 43. Row D0 shares lead 0x98 but starts at trail 0x9F, so it is not caught.
  if ((qx >> 8) == 0x98 && qxTrail >= 0x73 && qxTrail <= 0x9E) {
    if (qxTrail > 0x7F) --qxTrail;
    return Pair(0x87, symbols.rowCfTrails[qxTrail - 0x73]);
  }
  return qx;
}

std::uint16_t GbCharToQx(std::uint16_t gb) { return GbCharToQx(gb, kQxSymbolTables); }

// --- Tables ------------------------------------------------------------------------------------

bool GbUnicodeTables::SetGbToUnicode(TableBytes bytes) {
  // Clearing first means that a refused table also discards the one set before. Bytes beyond the
  // expected size are ignored.
  gbUni_.clear();
  if (bytes.size() < kGbUniSize) return false;
  gbUni_.assign(bytes.begin(), bytes.begin() + kGbUniSize);
  return true;
}

bool GbUnicodeTables::SetUnicodeToGb(TableBytes bytes) {
  uniGb_.clear();
  if (bytes.empty() || bytes.size() % kUniGbRecordSize != 0) return false;
  // Bisection needs ascending keys; an unsorted table is refused rather than searched wrongly.
  for (std::size_t at = kUniGbRecordSize; at < bytes.size(); at += kUniGbRecordSize) {
    // Equal neighbours are refused as well, so a code point has at most one record.
    if (ReadU16(bytes, at) <= ReadU16(bytes, at - kUniGbRecordSize)) return false;
  }
  uniGb_.assign(bytes.begin(), bytes.end());
  return true;
}

char16_t GbUnicodeTables::GbCharToUnicode(std::uint16_t gb) const {
  unsigned lead = gb >> 8, trail = gb & 0xFF;
  if (gbUni_.empty() || !IsGb2312Row(lead) || !IsGbCell(trail)) return 0;
  // Rows AA-AF are not stored, so B0 follows A9 directly: 0xB0A1 is row 15 - 6 = 9, entry 846,
  // byte offset 1692.
  std::size_t row = lead - 0xA1 - (lead > 0xAF ? 6 : 0);
  return ReadU16(gbUni_, (row * kGbRowCells + (trail - 0xA1)) * 2);
}

std::optional<std::uint16_t> GbUnicodeTables::FindUnicodeInUniGb(char16_t unit) const {
  // The whole table is searched: its last record (U+FFE5, the full-width yen) is found too.
  auto found = FindCodeRecord(uniGb_, uniGb_.size() / kUniGbRecordSize, unit);
  if (!found) return std::nullopt;
  std::size_t at = *found * kUniGbRecordSize;
  return Pair(uniGb_[at + 2], uniGb_[at + 3]);
}

bool QxUnicodeTables::SetSimplified(TableBytes bytes) {
  simplified_.clear();
  if (bytes.size() < kQxkUniEntries * 2) return false;
  simplified_.assign(bytes.begin(), bytes.begin() + kQxkUniEntries * 2);
  return true;
}

bool QxUnicodeTables::SetTraditional(TableBytes bytes) {
  traditional_.clear();
  if (bytes.size() < kQxhUniEntries * 2) return false;
  traditional_.assign(bytes.begin(), bytes.begin() + kQxhUniEntries * 2);
  return true;
}

bool QxUnicodeTables::Has(Script script) const {
  return !(script == Script::Simplified ? simplified_ : traditional_).empty();
}

char16_t QxUnicodeTables::Entry(Script script, std::size_t index) const {
  const auto& table = script == Script::Simplified ? simplified_ : traditional_;
  // An absent table has size 0 and fails the same test as an index past the end.
  if ((index + 1) * 2 > table.size()) return kUnknownChar;
  return ReadU16(table, index * 2);
}

std::optional<std::size_t> FindCodeRecord(TableBytes records, std::size_t count, std::uint16_t key) {
  // The key is sought in [low, high); clamping the count to whole records keeps the reads inside
  // the table.
  std::size_t low = 0, high = std::min(count, records.size() / kUniGbRecordSize);
  while (low < high) {
    std::size_t middle = low + (high - low) / 2;
    std::uint16_t found = ReadU16(records, middle * kUniGbRecordSize);
    if (found == key) return middle;
    if (key > found) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

char16_t QxCharToUnicode(const QxUnicodeTables& tables, std::uint16_t qx, Script script) {
  if (!IsSjisLeadByte(qx >> 8) || !IsSjisTrailByte(qx & 0xFF)) return kUnknownChar;
  // The simplified table ends with the row of lead 0xEE, so higher leads must be remapped into it;
  // 0xEF is in no remap range and gives "?". The traditional table has rows for these leads and is
  // read with the code unchanged.
  if (script == Script::Simplified && (qx >> 8) >= 0xEF) {
    auto remapped = RemapIbmExtensionCode(qx);
    if (!remapped) return kUnknownChar;
    qx = *remapped;
  }
  unsigned lead = qx >> 8, trail = qx & 0xFF;
  if (lead == 0xFC && trail > 0x4B) return kUnknownChar;
  // Rows and cells are numbered without the gaps in leads and trails, after the 64 single-byte
  // entries: 0x889F is row 7, cell 94, entry 64 + 7 * 188 + 94 = 1474.
  std::size_t row = lead > 0xDF ? lead - 0xC1 : lead - 0x81;
  std::size_t cell = trail > 0x7F ? trail - 0x41 : trail - 0x40;
  return tables.Entry(script, kQxUniSingles + row * kQxUniRowCells + cell);
}

// --- Text conversions ------------------------------------------------------------------------

std::string QxToGb(std::string_view qx) {
  std::string out;
  out.reserve(qx.size() * 2);
  for (ByteWalker walk(qx); !walk.AtEnd();) {
    unsigned char byte = walk.Peek();
    if (!IsSjisLeadByte(byte)) {
      QxSingleToGb(byte, out);
      walk.Skip(1);
      continue;
    }
    PairState state = PairAt(walk, IsSjisTrailByte);
    if (state == PairState::Truncated) break;
    if (state == PairState::BadTrail) {
      out.push_back('?');
      walk.Skip(1);
      continue;
    }
    AppendPair(out, QxCharToGb(Pair(byte, walk.Peek(1))));
    walk.Skip(2);
  }
  return out;
}

std::string GbToQx(std::string_view gb) {
  std::string out;
  out.reserve(gb.size());
  for (ByteWalker walk(gb); !walk.AtEnd();) {
    unsigned char byte = walk.Peek();
    if (!IsGbLeadByte(byte)) {
      out.push_back(static_cast<char>(byte));
      walk.Skip(1);
      continue;
    }
    PairState state = PairAt(walk, IsGbTrailByte);
    if (state == PairState::Truncated) break;
    if (state == PairState::BadTrail) {
      out.push_back('?');
      walk.Skip(1);
      continue;
    }
    std::uint16_t qx = GbCharToQx(Pair(byte, walk.Peek(1)));
    // Written as a pair, a single-byte code would put a zero byte in the output, and the next
    // reader would end the text there.
    if (qx < 0x100) {
      out.push_back(static_cast<char>(qx));
    } else {
      AppendPair(out, qx);
    }
    walk.Skip(2);
  }
  return out;
}

std::u16string GbToUnicode(const GbUnicodeTables& tables, std::string_view gb, std::size_t* charsRead) {
  std::u16string out;
  std::size_t read = 0;
  // The count rises in the loop step, so the "continue" paths and dropped codes count too; a
  // truncated lead leaves by break and does not.
  for (ByteWalker walk(gb); !walk.AtEnd(); ++read) {
    unsigned char byte = walk.Peek();
    if (byte < 0x80) {
      out.push_back(byte);
      walk.Skip(1);
      continue;
    }
    PairState state = PairAt(walk, IsGbTrailByte);
    if (state == PairState::Truncated) break;
    // An absent table has to be caught here: GbCharToUnicode returns 0 for it, and the character
    // would be dropped instead of shown as "?".
    if (state == PairState::BadTrail || !tables.HasGbToUnicode()) {
      out.push_back(kUnknownChar);
      walk.Skip(state == PairState::BadTrail ? 1 : 2);
      continue;
    }
    // A GB code without a character (table entry 0) is dropped, and the text goes on.
    if (char16_t unit = tables.GbCharToUnicode(Pair(byte, walk.Peek(1)))) out.push_back(unit);
    walk.Skip(2);
  }
  if (charsRead) *charsRead = read;
  return out;
}

std::string UnicodeToGb(const GbUnicodeTables& tables, std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  // Units are looked up one by one, so a surrogate pair takes two lookups.
  for (char16_t unit : text) {
    if (unit == 0) break;
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (auto gb = tables.FindUnicodeInUniGb(unit)) {
      AppendPair(out, *gb);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::u16string QxToUnicode(const QxUnicodeTables& tables, std::string_view qx, Script script) {
  std::u16string out;
  out.reserve(qx.size());
  for (ByteWalker walk(qx); !walk.AtEnd();) {
    unsigned char byte = walk.Peek();
    if (byte < 0x80) {
      out.push_back(byte);
      walk.Skip(1);
    } else if (byte >= 0xA0 && byte <= 0xDF) {
      out.push_back(tables.Entry(script, byte - 0xA0));
      walk.Skip(1);
    } else if (IsSjisLeadByte(byte)) {
      PairState state = PairAt(walk, IsSjisTrailByte);
      if (state == PairState::Truncated) break;
      if (state == PairState::BadTrail) {
        out.push_back(kUnknownChar);
        walk.Skip(1);
        continue;
      }
      out.push_back(QxCharToUnicode(tables, Pair(byte, walk.Peek(1)), script));
      walk.Skip(2);
    } else {
      // Reached by 0x80 and 0xFD-0xFF, which QxToGb copies unchanged instead.
      out.push_back(kUnknownChar);
      walk.Skip(1);
    }
  }
  return out;
}

std::string Utf16ToQx(const GbUnicodeTables& tables, std::u16string_view text) {
  // Losses differ by step: a unit missing from UNI-GB is already "?" and passes the second step as
  // ASCII, while a GB code without a QX code becomes 0x81AC.
  return GbToQx(UnicodeToGb(tables, text));
}

std::u16string QxToUtf16(const GbUnicodeTables& tables, std::string_view qx) {
  // Needs only GB-UNI, so it works when UNI-GB is absent. The detour through GB2312 flattens some
  // letters: QX byte 0xD9 comes out as a plain m.
  return GbToUnicode(tables, QxToGb(qx));
}

std::string Utf8ToQx(const GbUnicodeTables& tables, std::string_view utf8) {
  return Utf16ToQx(tables, Utf8ToUtf16(utf8));
}

std::string QxToUtf8(const GbUnicodeTables& tables, std::string_view qx) {
  return Utf16ToUtf8(QxToUtf16(tables, qx));
}

}  // namespace karavel::engine
