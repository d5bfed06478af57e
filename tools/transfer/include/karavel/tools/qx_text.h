#pragma once
// UTF-8 text to QX code, for the catalogues of Chinese texts that the transfer and the rules write
// and for test fixtures that need QX bytes. Each character goes to GB2312 through the platform's
// code page and then through the engine's own GB-to-QX converter.
#include <optional>
#include <string>
#include <string_view>

namespace karavel::tools {

// QX bytes of the UTF-8 text, or nothing when a character is outside GB2312.
std::optional<std::string> Utf8ToQx(std::string_view utf8);

}  // namespace karavel::tools
