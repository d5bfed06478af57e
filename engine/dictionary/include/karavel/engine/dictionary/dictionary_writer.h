#pragma once
// Writes JCMAIN.DIC and JCMAIN.DDB by the rules the reader follows.
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/dict_entry.h"

namespace karavel {

// One dictionary item: an entry, or the head of a compound with its parts (stored right after
// the head; the head's subgroup byte is set to the number of parts).
struct DictionaryItem {
  DictEntry entry{};
  std::vector<DictEntry> parts;
};

struct DictionaryImage {
  std::vector<std::uint8_t> index;    // JCMAIN.DIC
  std::vector<std::uint8_t> records;  // JCMAIN.DDB
  int headwords = 0;
  int record_count = 0;
};

// Numbers the items headword by headword (in byte order of the Shift-JIS headwords, items of
// one headword in the given order) and lays out both files. Returns false with a message in
// `error` when an item cannot be stored (empty or over-long headword, too many parts).
bool BuildDictionaryImage(const std::vector<DictionaryItem>& items, DictionaryImage& image,
                          std::string& error);
// Writes base_path + ".DIC" and base_path + ".DDB".
bool WriteDictionaryFiles(std::string_view base_path, const DictionaryImage& image, std::string& error);

}  // namespace karavel
