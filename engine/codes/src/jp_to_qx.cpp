/*
 * Converts Shift-JIS text to QX code one character at a time. Single bytes are copied and leads
 * 0x81-0x86 keep their code; other pairs go through a table that has to be set first, with leads
 * from 0xF0 up moved into its rows beforehand. Without a loaded table those pairs become the
 * placeholder.
 */
#include "karavel/engine/jp_to_qx.h"

#include "karavel/engine/table_file.h"
#include "table_bytes.h"

namespace karavel::engine {

unsigned JpToQxRowLead(int row) { return row < 25 ? 0x87 + row : 0xE0 + (row - 25); }

bool JpToQxTable::Set(TableBytes bytes) {
  bytes_.clear();
  if (bytes.size() < kJpToQxTableSize) return false;
  bytes_.assign(bytes.begin(), bytes.begin() + kJpToQxTableSize);
  return true;
}

std::uint16_t JpToQxTable::Lookup(std::uint16_t sjis) const {
  unsigned lead = sjis >> 8, trail = sjis & 0xFF;
  bool inRows = (lead >= 0x87 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
  if (!Loaded() || !inRows || trail < 0x40) return kQxPlaceholder;
  // Leads 0xE0-0xEF follow 0x87-0x9F without a gap: 0x9F is row 24 and 0xE0 is row 25.
  std::size_t row = lead >= 0xE0 ? lead - 0xC7 : lead - 0x87;
  // One slot is skipped after every 16 entries, so trail 0x50 (offset 16) lands in slot 17.
  std::size_t slot = (trail - 0x40) + (trail - 0x40) / 16;
  std::size_t at = kJpToQxHeadSize + row * kJpToQxRowStride + slot * 2;
  return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
}

bool LoadJpToQxTable(const std::filesystem::path& resources, JpToQxTable& table) {
  auto bytes = ReadTableFile(resources / "CVDATA" / "JP2QX_TBL");
  return bytes && table.Set(*bytes);
}

std::uint16_t JpCharToQx(const JpToQxTable& table, std::uint16_t sjis) {
  unsigned lead = sjis >> 8;
  if (!IsSjisLeadByte(static_cast<unsigned char>(lead)) || !IsSjisTrailByte(sjis & 0xFF)) return kQxPlaceholder;
  if (lead < 0x87) return sjis;
  // Lookup has no rows for these leads; the remap's targets have leads 0x87, 0xED or 0xEE, which
  // it accepts.
  if (lead >= 0xF0) {
    auto remapped = RemapIbmExtensionCode(sjis);
    if (!remapped) return kQxPlaceholder;
    sjis = *remapped;
  }
  return table.Lookup(sjis);
}

std::string JpToQx(const JpToQxTable& table, std::string_view sjis) {
  std::string_view text = sjis.substr(0, sjis.find('\0'));
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!IsSjisLeadByte(byte)) {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 >= text.size()) break;
    auto trail = static_cast<unsigned char>(text[i + 1]);
    if (!IsSjisTrailByte(trail)) {
      AppendPair(out, kQxPlaceholder);
      ++i;
      continue;
    }
    AppendPair(out, JpCharToQx(table, static_cast<std::uint16_t>(byte << 8 | trail)));
    i += 2;
  }
  return out;
}

}  // namespace karavel::engine
