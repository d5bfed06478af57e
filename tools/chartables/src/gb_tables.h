#pragma once
#include <filesystem>
#include <functional>

namespace karavel::chartables {

// GB-UNI and UNI-GB (binary into <res>/CVDATA, readable into <text>).
void WriteGbTables(const std::filesystem::path& res, const std::filesystem::path& text);

// A character's traditional form (the identity where it has none).
using TraditionalForm = std::function<char16_t(char16_t)>;

// QXK_UNI and QXH_UNI. `extraTraditional` are traditional characters outside GB2312 that get
// the QX codes from lead 0xF0 on in QXH_UNI.
void WriteQxTables(const std::filesystem::path& res, const std::filesystem::path& text,
                   const TraditionalForm& traditional, const std::u16string& extraTraditional);

}  // namespace karavel::chartables
