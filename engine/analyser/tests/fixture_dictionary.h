#pragma once
// A small JCMAIN dictionary written for one test: words in the TSV form of data/jcdict (read by
// the dictionary builder over the build's grammar tables), and compound entries made of such
// words.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/dictionary_writer.h"

namespace karavel::testing {

class FixtureDictionary {
 public:
  FixtureDictionary();
  ~FixtureDictionary();

  // One TSV line: headword, part of speech, type, Chinese, class, code, semantic [, weight].
  void Add(std::string_view tsv_line);
  // The same, with the entry changed before it is stored.
  void Add(std::string_view tsv_line, const std::function<void(DictEntry&)>& edit);
  // A compound entry over the given words (TSV lines, each a part; a conjugating part is stored as
  // its stem). The head's headword is what the parts' stems spell.
  void AddCompound(int weight, int connection_row, const std::vector<std::string>& part_lines);
  // The first connection row of a part of speech in the build's grammar tables.
  static int Row(int group, int position);
  // Writes the files; their base path (without extension).
  std::string Write();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::vector<DictionaryItem> Parse(std::string_view tsv);

  std::filesystem::path folder_;
  std::vector<DictionaryItem> items_;
};

}  // namespace karavel::testing
