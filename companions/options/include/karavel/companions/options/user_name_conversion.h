#pragma once
// The user's name from Japanese to Chinese characters and pinyin, on the device's own conversion
// tables. Every converted character remembers the typed character it came from: a half-width
// letter absorbs its voiced mark and a GB code without a character gives nothing, so positions
// in the typed name and in the converted text do not line up.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/normaliser.h"
#include "karavel/engine/pinyin/annotator.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/script_tables.h"

namespace karavel::companions {

// The GB2312 text of a name is kept to this many bytes, whole characters only.
inline constexpr std::size_t kNameGbLimit = 1023;

struct ConvertedName {
  std::u16string text;                // one unit per converted character; 〓 where none is Chinese
  std::vector<std::u16string> typed;  // for each unit of `text`, the typed character it came from
};

struct NameTables {
  const engine::JpToQxTable& jpToQx;
  const engine::GbUnicodeTables& gb;
  const engine::Normaliser& normaliser;
};

// The typed name (up to a NUL) through code page 932, the widening of half-width katakana, QX
// code and GB2312 to UTF-16.
ConvertedName ConvertNameToQx(const NameTables& tables, std::u16string_view typedName);
// The Chinese name: each 〓 replaced by the typed character it came from.
std::u16string ChineseNameOf(const ConvertedName& name);
// The pinyin line of a Chinese text; a character GB2312 lacks leaves blanks where its reading
// would be, and a run without pinyin keeps its characters.
std::u16string BuildPinyinLine(const pinyin::PinyinAnnotator& annotator, std::u16string_view text);
// The pinyin name: the line with its blanks carrying the typed characters that have no reading.
std::u16string PinyinNameOf(std::u16string_view line, const ConvertedName& name);

// A name text kept to `units` - 1 UTF-16 units without splitting a surrogate pair.
std::u16string BoundedName(std::u16string_view text, std::size_t units);

}  // namespace karavel::companions
