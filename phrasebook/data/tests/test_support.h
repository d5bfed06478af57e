#pragma once
// Small helpers for the data-layer tests: phrase-file lines and an in-memory file store.
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "karavel/phrasebook/data_file_store.h"
#include "karavel/phrasebook/data_format.h"

namespace karavel::phrasebook::testing {

inline std::u16string Line(std::initializer_list<std::u16string_view> fields) {
  std::u16string line;
  bool first = true;
  for (std::u16string_view field : fields) {
    if (!first) line.push_back(u'\t');
    line.append(field);
    first = false;
  }
  return line + u"\n";
}

inline std::u16string File(std::initializer_list<std::u16string> lines) {
  std::u16string text;
  for (const auto& line : lines) text += line;
  return text + u"--END--";
}

// Files in memory. A folder that refuses writes stands for a read-only folder or a full card.
class MemoryFiles final : public DataFileStore {
 public:
  std::optional<std::string> Read(std::u16string_view path) override {
    auto found = files.find(std::u16string(path));
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  bool Replace(std::u16string_view path, std::string_view bytes) override {
    if (refuseWrites || refused.contains(std::u16string(path))) return false;
    files[std::u16string(path)] = std::string(bytes);
    return true;
  }
  bool Remove(std::u16string_view path) override {
    if (refuseWrites) return false;
    files.erase(std::u16string(path));
    return true;
  }
  void Put(std::u16string_view path, std::u16string_view text) {
    files[std::u16string(path)] = EncodeUtf16Le(text);
  }

  std::map<std::u16string, std::string> files;
  std::set<std::u16string> refused;
  bool refuseWrites = false;
};

}  // namespace karavel::phrasebook::testing
