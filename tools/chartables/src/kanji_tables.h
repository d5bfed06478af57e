#pragma once
#include <filesystem>

#include "karavel/unihan/unihan.h"

namespace karavel::chartables {

// JP2QX_TBL (Shift-JIS kanji to QX) and QX2JP_TBL (GB2312 hanzi to Shift-JIS), from the Unihan
// variants and the reviewed exception list; listings into <text>.
void WriteKanjiTables(const std::filesystem::path& res, const std::filesystem::path& text,
                      const Unihan& unihan, const std::filesystem::path& exceptions);

}  // namespace karavel::chartables
