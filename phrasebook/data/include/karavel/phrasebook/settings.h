#pragma once
// The phrase book's settings in the device registry: HKLM "SOFTWARE\Quilmera\Karavel" and its
// subkey "Option", shared with the other programs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace karavel::phrasebook {

inline constexpr std::u16string_view kProductKey = u"SOFTWARE\\Quilmera\\Karavel";
inline constexpr std::u16string_view kOptionKey = u"SOFTWARE\\Quilmera\\Karavel\\Option";

// Registry error numbers the phrase book reports.
inline constexpr int kRegistryCloseError = 4;
inline constexpr int kRegistryOpenError = 5;

// The working values, with the phrase book's own built-in defaults.
struct PhrasebookSettings {
  std::u16string userNameJapanese;   // Name_J
  std::u16string userNameChinese;    // Name_C
  std::u16string userNamePinyin;     // Name_P
  int htmlFontSize = 5;              // 3, 5 or 8, from fSize
  std::uint32_t speechSpeed = 4;     // Sprakelspd
  std::uint32_t backgroundColour = 1;  // BG_COLOR: 1 orange, 2 blue, 3 white
  std::array<std::uint8_t, 16> clsidJapaneseIM{};  // the input method last used in the search box
  std::uint32_t isFanTi = 0;         // 1 traditional (h_ files), 0 simplified (k_ files)
};

// The HTML font size for an fSize text: "S" anywhere gives 3, else "L" anywhere 8, else 5.
int HtmlFontSizeOf(std::u16string_view fSize);

// Reads both keys, creating a missing key with the current values as its defaults.
void ReadSettings(PhrasebookSettings& settings);

// Writes BG_COLOR, clsidJapaneseIM and IsFanTi into the existing keys. A key that does not open or
// close is reported through showRegistryError with kRegistryOpenError or kRegistryCloseError, a
// value that could not be stored with the store's result (registry.h: kRegDiskFull ...).
void WriteSettings(const PhrasebookSettings& settings, const std::function<void(int)>& showRegistryError);

}  // namespace karavel::phrasebook
