#include "karavel/tools/qx_text.h"

namespace karavel::tools {

std::optional<std::string> Utf8ToQx(const engine::GbUnicodeTables& tables, std::string_view utf8) {
  std::string qx = engine::Utf8ToQx(tables, utf8);
  // A character the tables lack becomes "?" (or is dropped) and so does not read back.
  if (engine::QxToUtf8(tables, qx) != utf8) return std::nullopt;
  return qx;
}

}  // namespace karavel::tools
