/*
 * Pairs Japanese kanji with GB2312 hanzi in both directions and writes each pairing as a binary
 * table plus a text listing. The first pass walks the Shift-JIS rows, finds a hanzi for each kanji
 * and, on the side, records in KanjiMapping which kanji led to which hanzi. The second pass walks
 * the GB2312 hanzi rows and picks one kanji from that record, so it has to run after the first. In
 * both passes the exception list is consulted before Unihan or the code pages.
 */
#include "kanji_tables.h"

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "code_pages.h"
#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"
#include "output.h"

namespace karavel::chartables {
namespace {

// An entry holding 0 differs from a missing entry: 0 ends the search in ChineseOf, while a missing
// kanji goes on to the Unihan lookups. If a character is listed twice, the later line wins.
struct Exceptions {
  std::map<char16_t, char16_t> toChinese;   // 0: the kanji has no Chinese counterpart
  std::map<char16_t, char16_t> toJapanese;  // GB2312 hanzi to the kanji that renders it
};

// The lower bound keeps ASCII out, whatever Gb2312CodeOf returns for it.
bool InGb2312(char16_t c) { return Gb2312CodeOf(c).has_value() && c >= 0x80; }

// Counts UTF-16 units, so a character beyond U+FFFF arrives as a surrogate pair of size 2 and is
// rejected.
char16_t OneChar(const std::string& utf8, const std::string& line) {
  std::u16string c = Utf8ToUtf16(utf8);
  if (c.size() != 1) throw std::runtime_error("exception list: one character expected in: " + line);
  return c[0];
}

// Lines "<kanji> <hanzi>", "<kanji> -" (no counterpart) and "> <hanzi> <kanji>" (the Japanese
// rendering of a hanzi); "#" starts a comment.
Exceptions ReadExceptions(const std::filesystem::path& path) {
  Exceptions e;
  std::string text = ReadText(path);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string a, b, c;
    if (!(words >> a)) continue;
    if (!(words >> b)) throw std::runtime_error("exception list: two characters expected in: " + line);
    if (a == ">") {
      if (!(words >> c)) throw std::runtime_error("exception list: hanzi and kanji expected in: " + line);
      e.toJapanese[OneChar(b, line)] = OneChar(c, line);
    } else {
      char16_t hanzi = b == "-" ? 0 : OneChar(b, line);
      // QxOfJapanese dereferences Gb2312CodeOf of this hanzi without testing it, and relies on
      // this check. The 0 for "-" is let through.
      if (hanzi && !InGb2312(hanzi)) throw std::runtime_error("exception list: not a GB2312 hanzi: " + line);
      e.toChinese[OneChar(a, line)] = hanzi;
    }
  }
  return e;
}

struct Counterpart {
  char16_t hanzi = 0;
  const char* source = "none";
};

// The Chinese (GB2312) counterpart of a Japanese kanji.
Counterpart ChineseOf(char16_t kanji, const Unihan& unihan, const Exceptions& exceptions) {
  // The order is the preference: the exception list, the kanji itself, its simplified form, then
  // the looser variant fields in the order named. An exception of 0 returns here too, so Unihan
  // cannot supply a hanzi after all.
  if (auto it = exceptions.toChinese.find(kanji); it != exceptions.toChinese.end()) {
    return {it->second, "exception"};
  }
  if (InGb2312(kanji)) return {kanji, "same"};
  for (char16_t s : unihan.Field(kanji, "kSimplifiedVariant")) {
    if (InGb2312(s)) return {s, "simplified"};
  }
  for (const char* field : {"kZVariant", "kSemanticVariant", "kTraditionalVariant", "kSpecializedSemanticVariant"}) {
    for (char16_t v : unihan.Field(kanji, field)) {
      // A variant that is itself in GB2312 goes before its own simplified forms. Adding 1 to the
      // field name skips the leading "k", so the listing shows "ZVariant" for kZVariant.
      if (InGb2312(v)) return {v, field + 1};
      for (char16_t s : unihan.Field(v, "kSimplifiedVariant")) {
        if (InGb2312(s)) return {s, field + 1};
      }
    }
  }
  return {};
}

std::uint16_t QxOfGb(std::uint16_t gb) { return engine::GbCharToQx(gb); }

struct KanjiMapping {
  std::map<std::uint16_t, std::uint16_t> qxOfSjis;         // every slot of JP2QX_TBL
  // The kanji that become a hanzi, with how closely: 0 from the exception list, 1 by Unihan's
  // simplified variant, 2 by another variant field.
  std::map<std::uint16_t, std::vector<std::pair<int, std::uint16_t>>> sjisOfGb;
};

// Besides returning the QX code, it appends a listing line and, for a kanji with a hanzi, an entry
// in mapping.sjisOfGb for JapaneseOf. A code without a CP932 character gives the placeholder and
// leaves no listing line.
std::uint16_t QxOfJapanese(std::uint16_t sjis, const Unihan& unihan, const Exceptions& exceptions,
                           std::string& listing, KanjiMapping& mapping) {
  auto c = Cp932Char(sjis);
  if (!c) return engine::kQxPlaceholder;
  std::uint16_t qx = engine::kQxPlaceholder;
  const char* source = "none";
  char16_t chinese = 0;
  if (IsHanIdeograph(*c)) {
    Counterpart found = ChineseOf(*c, unihan, exceptions);
    source = found.source;
    chinese = found.hanzi;
    if (chinese) {
      std::uint16_t gb = *Gb2312CodeOf(chinese);
      qx = QxOfGb(gb);
      // The source texts set in ChineseOf are compared here, so a renamed one would silently fall
      // to rank 2. "same" ranks 2 as well; JapaneseOf looks for the hanzi's own code before it
      // compares ranks.
      int closeness = found.source == std::string("exception") ? 0 : found.source == std::string("simplified") ? 1 : 2;
      mapping.sjisOfGb[gb].push_back({closeness, sjis});
    }
  } else if (auto gb = Gb2312CodeOf(*c)) {
    chinese = *c;
    source = "symbol";
    qx = QxOfGb(*gb);
  }
  listing += Hex4(sjis) + "\t" + CharUtf8(*c) + "\t" + Hex4(qx) + "\t" + (chinese ? CharUtf8(chinese) : "〓") +
             "\t" + source + "\n";
  return qx;
}

std::vector<std::uint8_t> JpToQxBytes(const Unihan& unihan, const Exceptions& exceptions, std::string& listing,
                                     KanjiMapping& mapping) {
  ByteTable table;
  for (int row = 0; row < static_cast<int>(engine::kJpToQxRows); ++row) {
    unsigned lead = engine::JpToQxRowLead(row);
    // Each row opens with its first code as text. With four hex digits and a line break that is 6
    // bytes, then come 192 two-byte cells and 12 line breaks: 6 + 384 + 24 = 414 bytes a row.
    table.Text(Hex4(lead << 8 | 0x40) + "\r\n");
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
      auto sjis = static_cast<std::uint16_t>(lead << 8 | trail);
      // Bytes that cannot be a trail byte still get a cell, so a cell's offset follows from the
      // trail byte alone.
      std::uint16_t qx = engine::IsSjisTrailByte(static_cast<unsigned char>(trail))
                             ? QxOfJapanese(sjis, unihan, exceptions, listing, mapping)
                             : engine::kQxPlaceholder;
      table.U8(static_cast<std::uint8_t>(qx >> 8));  // high byte first, as text
      table.U8(static_cast<std::uint8_t>(qx & 0xFF));
      // Breaks the line after 16 cells: first after trail 0x4F, where 0x0F % 16 is 15, and last
      // after 0xFF.
      if ((trail - 0x40) % 16 == 15) table.Text("\r\n");
    }
  }
  return table.Bytes();
}

bool IsJisX0208Kanji(std::uint16_t sjis) { return sjis >= 0x889F && sjis <= 0xEAA4; }

// The closest kanji, then JIS X 0208 before the vendor extensions, then in code order (level 1
// before level 2).
std::uint16_t BestKanji(std::vector<std::pair<int, std::uint16_t>> kanji) {
  // The list must not be empty, which holds because sjisOfGb entries are created by a push_back.
  // For {1, 0xFA60}, {1, 0x9000} and {2, 0x8A00} the result is 0x9000: rank 1 beats 2, and 0xFA60
  // lies outside the JIS X 0208 range.
  std::sort(kanji.begin(), kanji.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (IsJisX0208Kanji(a.second) != IsJisX0208Kanji(b.second)) return IsJisX0208Kanji(a.second);
    return a.second < b.second;
  });
  return kanji.front().second;
}

// The Japanese rendering of a GB2312 hanzi.
std::uint16_t JapaneseOf(std::uint16_t gb, char16_t hanzi, const KanjiMapping& mapping, const Exceptions& exceptions) {
  if (auto it = exceptions.toJapanese.find(hanzi); it != exceptions.toJapanese.end()) {
    return Cp932CodeOf(it->second).value_or(0x8140);
  }
  auto own = Cp932CodeOf(hanzi);
  auto it = mapping.sjisOfGb.find(gb);
  if (it != mapping.sjisOfGb.end()) {
    const auto& kanji = it->second;
    // The hanzi's own code is used if that very kanji maps back to this hanzi. If the first pass
    // sent it to another hanzi, the best of the kanji that do map here is taken instead.
    bool ownMaps = own && std::any_of(kanji.begin(), kanji.end(), [&](const auto& k) { return k.second == *own; });
    return ownMaps ? *own : BestKanji(kanji);
  }
  // No kanji led to this hanzi, so its own CP932 code serves, or 0x8140, the full-width space, if
  // it has none.
  return own.value_or(0x8140);
}

// Has no separators: 72 lead bytes by 94 trail bytes by 2 make 13536 bytes. The entry of 0xB1A2
// starts at (1 * 94 + 1) * 2 = 190, so codes without a hanzi must keep their cell.
std::vector<std::uint8_t> QxToJpBytes(const KanjiMapping& mapping, const Exceptions& exceptions, std::string& listing) {
  ByteTable table;
  for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      auto gb = static_cast<std::uint16_t>(lead << 8 | trail);
      auto hanzi = Gb2312Char(gb);
      std::uint16_t sjis = hanzi ? JapaneseOf(gb, *hanzi, mapping, exceptions) : 0x8140;
      table.U8(static_cast<std::uint8_t>(sjis >> 8));
      table.U8(static_cast<std::uint8_t>(sjis & 0xFF));
      // 0x8140 means no kanji here, so it is listed as 〓 and not looked up as the space it
      // encodes.
      auto kanji = sjis == 0x8140 ? std::nullopt : Cp932Char(sjis);
      listing += Hex4(gb) + "\t" + (hanzi ? CharUtf8(*hanzi) : " ") + "\t" + Hex4(sjis) + "\t" +
                 (kanji ? CharUtf8(*kanji) : "〓") + "\n";
    }
  }
  return table.Bytes();
}

}  // namespace

void WriteKanjiTables(const std::filesystem::path& res, const std::filesystem::path& text, const Unihan& unihan,
                      const std::filesystem::path& exceptionsPath) {
  Exceptions exceptions = ReadExceptions(exceptionsPath);
  KanjiMapping mapping;
  std::string jpListing = "# JP2QX_TBL: Shift-JIS, kanji, QX code, hanzi, where the counterpart comes from\n";
  auto jp = JpToQxBytes(unihan, exceptions, jpListing, mapping);
  // Checked before the first WriteFile, so a table of the wrong size leaves the files of both
  // directions untouched.
  if (jp.size() != engine::kJpToQxTableSize) throw std::runtime_error("JP2QX_TBL came out with a wrong size");
  std::string qxListing = "# QX2JP_TBL: GB2312, hanzi, Shift-JIS, kanji (〓: none)\n";
  auto qx = QxToJpBytes(mapping, exceptions, qxListing);
  WriteFile(res / "CVDATA" / "JP2QX_TBL", jp);
  WriteFile(res / "CVDATA" / "QX2JP_TBL", qx);
  WriteText(text / "JP2QX.txt", jpListing);
  WriteText(text / "QX2JP.txt", qxListing);
}

}  // namespace karavel::chartables
