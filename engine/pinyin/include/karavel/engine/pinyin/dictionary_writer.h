#pragma once
// Writes the five pinyin dictionary files from a word list; used by the dictionary builder and by
// tests that need small dictionaries.
#include <filesystem>
#include <string>
#include <vector>

namespace karavel::pinyin {

struct DictionaryWord {
  std::string text;     // QX code, two-byte characters only, at most kMaxWordBytes
  std::string reading;  // "Zhong1Guo2"; no NUL, CR or LF
};

// Words are given their reading records in list order, so the first word gets value 0 (make it
// the first hanzi). A word listed twice keeps its last reading. Returns an empty text on success,
// else what is wrong.
std::string WritePinyinDictionaries(const std::vector<DictionaryWord>& words,
                                    const std::filesystem::path& folder);

}  // namespace karavel::pinyin
