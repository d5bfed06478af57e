#pragma once
// What the pinyin tests share: the build's character tables, QX text from UTF-8, and small
// dictionaries written into a throw-away folder.
#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/dictionary_writer.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/testing/scoped_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace karavel::pinyin::testing {

// The build's resource folder, where the character tables are made.
inline std::filesystem::path ResourceFolder() { return platform::testing::BuiltProgramFolder() / "res"; }

inline const engine::GbUnicodeTables& GbTables() {
  static const engine::GbUnicodeTables tables = [] {
    engine::GbUnicodeTables t;
    engine::LoadGbUnicodeTables(ResourceFolder(), t);
    return t;
  }();
  return tables;
}

inline const engine::QxUnicodeTables& QxTables() {
  static const engine::QxUnicodeTables tables = [] {
    engine::QxUnicodeTables t;
    engine::LoadQxUnicodeTables(ResourceFolder(), t);
    return t;
  }();
  return tables;
}

inline std::string Qx(std::string_view utf8) { return engine::Utf8ToQx(GbTables(), utf8); }

// QX text shown as UTF-8 (tone-marked letters included).
inline std::string Utf8(std::string_view qx) {
  return Utf16ToUtf8(engine::QxToUnicode(QxTables(), qx, engine::Script::Simplified));
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "karavel-pinyin-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes dictionaries of (UTF-8 word, reading) pairs; the first word gets value 0.
inline void WriteDictionaries(const std::filesystem::path& folder,
                              const std::vector<std::pair<std::string, std::string>>& words) {
  std::vector<DictionaryWord> list;
  for (const auto& [word, reading] : words) list.push_back({Qx(word), reading});
  ASSERT_EQ(WritePinyinDictionaries(list, folder), "");
}

}  // namespace karavel::pinyin::testing
