#pragma once
// UTF-8 text to QX code, for the catalogues of Chinese texts that the transfer and the rules write
// and for test fixtures that need QX bytes: the engine's own converter over the GB tables the build
// makes, refusing any text that does not come back whole.
#include <optional>
#include <string>
#include <string_view>

#include "karavel/engine/qx_code.h"

namespace karavel::tools {

// QX bytes of the UTF-8 text, or nothing when a character has no GB2312 code.
std::optional<std::string> Utf8ToQx(const engine::GbUnicodeTables& tables, std::string_view utf8);

}  // namespace karavel::tools
