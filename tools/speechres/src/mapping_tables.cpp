/*
 * Turns lists of words into binary character tables: Unicode to GB codes, double-byte code pages
 * to UTF-16, and four-byte GB18030 sequences to Unicode. Each Write function checks its words and
 * raises ManifestError for those it cannot take, then collects entries and has them serialized,
 * mostly by a helper shared with another writer. WriteGbMap lays several sources over one another
 * in a fixed order, so a later step replaces what an earlier one stored. Parsed Unihan files stay
 * in a static cache that outlives the call.
 */
#include "karavel/speechres/mapping_tables.h"

#include <iconv.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "karavel/platform/codepage.h"
#include "karavel/speech/chinese_inventory.h"
#include "karavel/speechres/chinese_lexicon_writer.h"
#include "karavel/speechres/literals.h"
#include "karavel/unihan/unihan.h"
#include "pinyin_sources.h"

namespace karavel::speechres {
namespace {

constexpr std::uint32_t kDense = 1, kSparse = 2;

// Low byte first, whatever the host's byte order; Put32 builds on this with the low half first.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The whole word must be digits: from_chars takes no 0x prefix, so "0x4E00" stops at the x and is
// refused, as is a value too big for 32 bits or above the limit.
std::uint32_t Hex(std::string_view word, std::uint32_t limit = 0xFFFFFFFF) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size() || value > limit) {
    throw ManifestError("not a hex number: " + std::string(word));
  }
  return value;
}

// "A=B" in hex.
std::pair<std::uint32_t, std::uint32_t> HexPair(const std::string& word) {
  const std::size_t eq = word.find('=');
  if (eq == std::string::npos) throw ManifestError("expected A=B: " + word);
  return {Hex(std::string_view(word).substr(0, eq)), Hex(std::string_view(word).substr(eq + 1))};
}

std::uint32_t FormOf(const std::string& word) {
  if (word == "dense") return kDense;
  if (word == "sparse") return kSparse;
  throw ManifestError("expected dense or sparse: " + word);
}

using CodeMap = std::map<std::uint32_t, std::uint16_t>;  // code point -> GB bytes (lead << 8 | trail)

// Both forms start with a zero word, the form and the first code point. Dense then has a count and
// two bytes for each code point from first to last, so a reader can index it directly; sparse has
// a zero word, a count and four bytes per entry, in the ascending order of the map. Sparse ignores
// last.
Bytes MappingResource(std::uint32_t form, std::uint32_t first, std::uint32_t last, const CodeMap& codes) {
  Bytes out;
  Put32(out, 0);
  Put32(out, form);
  Put32(out, first);
  if (form == kDense) {
    Put32(out, last - first + 1);
    for (std::uint32_t u = first; u <= last; ++u) {
      const auto it = codes.find(u);
      const std::uint16_t gb = it == codes.end() ? 0 : it->second;
      // GB codes go out lead byte first, unlike the little-endian numbers around them. A code
      // point without a code gets two zero bytes, which keeps the later positions right.
      out.push_back(static_cast<std::uint8_t>(gb >> 8));
      out.push_back(static_cast<std::uint8_t>(gb));
    }
    return out;
  }
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(codes.size()));
  for (const auto& [u, gb] : codes) {
    // The offset is stored in 16 bits. The subtraction is unsigned, so a code point below first
    // wraps to a huge value and is refused here too.
    if (u - first > 0xFFFF) throw ManifestError("a sparse table spans at most 65536 code points");
    Put16(out, u - first);
    out.push_back(static_cast<std::uint8_t>(gb >> 8));
    out.push_back(static_cast<std::uint8_t>(gb));
  }
  return out;
}

// The GB2312 code of a BMP character in code page 936, if it has one.
std::optional<std::uint16_t> Gb2312Code(char16_t c) {
  // ASCII has no two-byte code, and half of a surrogate pair is no character by itself.
  if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  const std::string gb = FromUtf16(CodePage::Gbk, std::u16string(1, c));
  if (gb.size() != 2) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(gb[0]), trail = static_cast<std::uint8_t>(gb[1]);
  // Code page 936 holds many more characters than the GB2312 block, so both bytes must lie in its
  // bounds. U+4E2D gives D6 D0 and passes; a trail byte such as 40 does not.
  if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return std::nullopt;
  return static_cast<std::uint16_t>(lead << 8 | trail);
}

// The Unihan variants, read once per file.
const Unihan& UnihanVariants(const std::filesystem::path& file) {
  // References into a std::map stay valid when more files are added, so callers may keep a pointer
  // to an entry.
  static std::map<std::filesystem::path, Unihan> read;
  auto it = read.find(file);
  if (it == read.end()) {
    Unihan unihan;
    try {
      unihan.Read(file);
    } catch (const std::exception& e) {
      throw ManifestError(e.what());
    }
    // Stored only after a successful read, so a file that failed is tried again on the next call.
    it = read.emplace(file, std::move(unihan)).first;
  }
  return it->second;
}

// Takes the first listed variant that has a GB2312 code, and passes over those without one.
std::optional<std::uint16_t> SimplifiedCode(const Unihan& unihan, char16_t c) {
  for (char16_t s : unihan.Field(c, "kSimplifiedVariant")) {
    if (auto code = Gb2312Code(s)) return code;
  }
  return std::nullopt;
}

// The Cantonese-only characters, as the engine's literal catalogue holds them for the front end.
std::u16string CantoneseOnly(const std::filesystem::path& catalogue) {
  std::ifstream in(catalogue, std::ios::binary);
  if (!in) throw ManifestError("cannot read " + catalogue.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const Literal& literal : ReadLiteralCatalogue(text)) {
    // The order of the characters matters: WriteGbMap makes the lead byte from the position in
    // this string.
    if (literal.name == "kCantoneseOnly") return Utf8ToUtf16(literal.utf8);
  }
  throw ManifestError(catalogue.string() + " has no kCantoneseOnly");
}

// Converts one short sequence. An empty result means that the bytes do not convert or are
// incomplete; a converter that cannot be opened is an error instead.
std::vector<std::uint8_t> Iconv(const char* from, const char* to, const std::string& bytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw ManifestError(std::string("iconv lacks ") + from);
  std::string in = bytes;
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  // Room for a single character in UTF-16 or UTF-32; output that does not fit makes iconv fail,
  // which also gives the empty result.
  char out[16];
  char* out_ptr = out;
  std::size_t out_left = sizeof out;
  const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || in_left != 0) return {};
  return std::vector<std::uint8_t>(out, out_ptr);
}

// The first Mandarin reading of every character of the Unihan readings file, as the private code
// that carries it through the input mapping: the SyllableCode v as the bytes (81h + v / 128, v % 128).
std::map<std::uint32_t, std::uint16_t> PrivateReadingCodes(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ManifestError("cannot read " + file.string());
  std::map<std::uint32_t, std::uint16_t> codes;
  for (const auto& [codePoint, readings] : pinyin::tools::ReadUnihanMandarin(in)) {
    if (readings.empty()) continue;
    try {
      const std::uint16_t v = ReadingCode(readings[0]);
      // For v = 300 the bytes are 81h + 2 = 83h and 44 = 2Ch. The second byte stays below 80h, so
      // these codes cannot meet a GB2312 code, whose trail byte is at least A1h.
      codes[codePoint] = static_cast<std::uint16_t>((0x81 + v / 128) << 8 | (v % 128));
    } catch (const ManifestError&) {
      // A reading outside the syllable inventory: the character stays unmapped.
    }
  }
  return codes;
}

// A full grid of 126 lead by 191 trail bytes, so the entry of a pair is number (lead - 81h) * 191
// + (trail - 40h). Trail bytes that the code page does not use keep their place, with 0.
Bytes MainTable(CodePage page) {
  Bytes out;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string u = ToUtf16(page, pair);
      const bool mapped = u.size() == 1 && u[0] != kDefaultChar && u[0] != u'\uFFFD';
      Put16(out, mapped ? u[0] : 0);
    }
  }
  return out;
}

// Two parallel arrays after the count: all range starts, then all second values in the same order.
Bytes FourByteTable(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
  Bytes out;
  Put32(out, static_cast<std::uint32_t>(ranges.size()));
  for (const auto& r : ranges) Put32(out, r.first);
  for (const auto& r : ranges) Put32(out, r.second);
  return out;
}

}  // namespace

// The words are a form, then code point ranges mixed with the options traditional, cantonese,
// readings and alias, each followed by its value. Options apply to all ranges wherever they stand,
// since codes are worked out after the whole list is read.
Bytes WriteGbMap(const std::vector<std::string>& words, const std::filesystem::path& base) {
  if (words.size() < 2) throw ManifestError("gbmap takes a form and ranges");
  const std::uint32_t form = FormOf(words[0]);
  const Unihan* unihan = nullptr;
  std::u16string cantonese;
  std::map<std::uint32_t, std::uint16_t> spoken;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> aliases;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "traditional" && i + 1 < words.size()) {
      unihan = &UnihanVariants(base / words[++i]);
    } else if (words[i] == "cantonese" && i + 1 < words.size()) {
      cantonese = CantoneseOnly(base / words[++i]);
    } else if (words[i] == "readings" && i + 1 < words.size()) {
      spoken = PrivateReadingCodes(base / words[++i]);
    } else if (words[i] == "alias" && i + 1 < words.size()) {
      aliases.push_back(HexPair(words[++i]));
    } else {
      // A word without a dash is a range of one code point. An option in last place, with no
      // value, also lands here and is refused by Hex.
      const std::size_t dash = words[i].find('-');
      const std::uint32_t from = Hex(std::string_view(words[i]).substr(0, dash), 0xFFFF);
      const std::uint32_t to = dash == std::string::npos ? from : Hex(std::string_view(words[i]).substr(dash + 1), 0xFFFF);
      if (to < from) throw ManifestError("empty range: " + words[i]);
      ranges.push_back({from, to});
    }
  }
  if (ranges.empty()) throw ManifestError("gbmap takes at least one range");
  // One lead byte from B0h to F7h for each character allows 72 of them.
  if (cantonese.size() > 0xF7 - 0xB0 + 1) throw ManifestError("too many Cantonese-only characters");
  CodeMap codes;
  std::uint32_t first = 0xFFFF, last = 0;
  for (const auto& [from, to] : ranges) {
    first = std::min(first, from);
    last = std::max(last, to);
    for (std::uint32_t u = from; u <= to; ++u) {
      auto code = Gb2312Code(static_cast<char16_t>(u));
      // The sources are tried in order of preference: the character's own code, then that of a
      // simplified variant, then its reading. A character that none of them covers is left out of
      // the map.
      if (!code && unihan) code = SimplifiedCode(*unihan, static_cast<char16_t>(u));
      if (!code && spoken.contains(u)) code = spoken.at(u);
      if (code) codes[u] = *code;
    }
  }
  // In A=B, the character A takes the GB2312 code of B, replacing what the ranges gave it.
  for (const auto& [u, as] : aliases) {
    const auto code = Gb2312Code(static_cast<char16_t>(as));
    if (!code) throw ManifestError("an alias needs a character of GB2312: " + std::to_string(as));
    codes[u] = *code;
  }
  for (std::size_t i = 0; i < cantonese.size(); ++i) {
    const std::uint32_t u = cantonese[i];
    for (const auto& [from, to] : ranges) {
      // The trail byte FFh lies outside GB2312, which ends at FEh, so these codes stay apart from
      // real ones. Characters outside the ranges are skipped. Running last, this step wins over
      // codes and aliases.
      if (u >= from && u <= to) codes[u] = static_cast<std::uint16_t>((0xB0 + i) << 8 | 0xFF);
    }
  }
  return MappingResource(form, first, last, codes);
}

Bytes WriteExplicitMapping(const std::vector<std::string>& words, const std::filesystem::path&) {
  if (words.size() < 2) throw ManifestError("mapping takes a form and a first code point");
  const std::uint32_t form = FormOf(words[0]);
  const std::uint32_t first = Hex(words[1]);
  CodeMap codes;
  std::uint32_t last = first;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (form == kDense) {
      // Dense words are codes without their code points: with first 4E00, the third word belongs
      // to 4E00 and the fourth to 4E01.
      codes[first + static_cast<std::uint32_t>(i - 2)] = static_cast<std::uint16_t>(Hex(words[i], 0xFFFF));
      last = first + static_cast<std::uint32_t>(i - 2);
    } else {
      const auto [u, gb] = HexPair(words[i]);
      if (u < first || gb > 0xFFFF) throw ManifestError("entry out of range: " + words[i]);
      codes[u] = static_cast<std::uint16_t>(gb);
    }
  }
  // With first 4E00 this passes 4DFF as last, so the count comes out as 0 and only the header is
  // written.
  if (form == kDense && words.size() == 2) return MappingResource(form, first, first - 1, codes);
  return MappingResource(form, first, last, codes);
}

Bytes WriteBig5Main(const std::vector<std::string>& words, const std::filesystem::path&) {
  if (!words.empty()) throw ManifestError("big5-main takes no values");
  return MainTable(CodePage::Big5);
}

Bytes WriteGbkMain(const std::vector<std::string>& words, const std::filesystem::path&) {
  if (!words.empty()) throw ManifestError("gbk-main takes no values");
  return MainTable(CodePage::Gbk);
}

// Each word is a Big5 code and its code point. The code points come first as 32-bit values, then
// the 16-bit keys, both in the order of the words.
Bytes WriteBig5Supplement(const std::vector<std::string>& words, const std::filesystem::path&) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
  for (const auto& w : words) {
    const auto [bytes, u] = HexPair(w);
    if (bytes > 0xFFFF) throw ManifestError("not a Big5 code: " + w);
    entries.push_back({bytes, u});
  }
  Bytes out;
  Put32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& e : entries) Put32(out, e.second);
  // A145 becomes 45A1, which Put16 stores as A1 45: the bytes stand in the file as they do in Big5
  // text.
  for (const auto& e : entries) Put16(out, (e.first >> 8) | (e.first & 0xFF) << 8);  // key = lead + 256 x trail
  return out;
}

// Asks iconv for the whole BMP part of the four-byte codes and folds the answers into ranges; the
// supplementary planes need just one probe.
Bytes WriteGbkFourByte(const std::vector<std::string>& words, const std::filesystem::path&) {
  if (!words.empty()) throw ManifestError("gbk-four-byte takes no values");
  // Ranges of linear indexes whose code points run on with them; 0 = no character.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  // The delta is what is added to a linear index to get the code point, and a new range opens only
  // when it changes. Index 0 is U+0080, so the delta is 80h; index 36 is U+00A5, because U+00A4
  // has a two-byte code, and the delta becomes 81h.
  auto note = [&](std::uint32_t linear, std::uint32_t delta) {
    if (ranges.empty() ? delta != 0 : ranges.back().second != delta) ranges.push_back({linear, delta});
  };
  constexpr std::uint32_t kBmpIndexes = 39420;   // 81 30 81 30 .. 84 31 A4 39
  for (std::uint32_t l = 0; l < kBmpIndexes; ++l) {
    // The four bytes are digits in bases 10, 126 and 10 below the first, hence the weights 12600,
    // 1260, 10 and 1.
    const std::string seq{static_cast<char>(0x81 + l / 12600), static_cast<char>(0x30 + l / 1260 % 10),
                          static_cast<char>(0x81 + l / 10 % 126), static_cast<char>(0x30 + l % 10)};
    const std::vector<std::uint8_t> utf16 = Iconv("GB18030", "UTF-16BE", seq);
    // UTF-16BE is named with its byte order so that no byte order mark precedes the two bytes.
    const std::uint32_t u = utf16.size() == 2 ? static_cast<std::uint32_t>(utf16[0] << 8 | utf16[1]) : 0;
    note(l, u ? u - l : 0);
  }
  // Closes the last BMP range; without it, the indexes up to the planes would seem to carry on
  // from it.
  note(kBmpIndexes, 0);
  // The supplementary planes follow one another from 90 30 81 30 on.
  constexpr std::uint32_t kPlanesStart = (0x90 - 0x81) * 12600;
  const std::vector<std::uint8_t> check = Iconv("GB18030", "UTF-32BE", "\x90\x30\x81\x30");
  if (check != std::vector<std::uint8_t>{0, 1, 0, 0}) throw ManifestError("iconv's GB18030 lacks the planes");
  // The start index is 189000, above 10000h, so the delta wraps around as an unsigned value;
  // adding it to the index in 32 bits wraps back to the code point.
  note(kPlanesStart, 0x10000 - kPlanesStart);
  // The planes hold 100000h code points, up to U+10FFFF, and nothing is mapped after them.
  note(kPlanesStart + 0x100000, 0);
  return FourByteTable(ranges);
}

// Same layout as WriteGbkFourByte, with the START=DELTA pairs taken from the words in their given
// order, neither sorted nor merged.
Bytes WriteFourByteRanges(const std::vector<std::string>& words, const std::filesystem::path&) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (const auto& w : words) ranges.push_back(HexPair(w));
  return FourByteTable(ranges);
}

}  // namespace karavel::speechres
