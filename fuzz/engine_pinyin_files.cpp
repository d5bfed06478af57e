// The pinyin dictionary files (forward and backward word dictionaries with their indexes, and the
// scrambled reading records) as any bytes: the folder is refused or opened, and a longest match
// and its reading stay inside the files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "karavel/engine/pinyin/dictionary_files.h"

namespace fs = std::filesystem;
using namespace karavel::pinyin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = karavel::fuzz::InputParts(data, size, 6);
  const char* files[] = {kForwardDictionaryFile, kForwardIndexFile, kBackwardDictionaryFile, kBackwardIndexFile,
                         kReadingFile};
  static const karavel::fuzz::ScratchFolder scratch("pinyin");
  const fs::path& folder = scratch.Path();
  for (int i = 0; i < 5; ++i) std::ofstream(folder / files[i], std::ios::binary | std::ios::trunc) << parts[i];
  PinyinDictionaries dictionaries;
  if (dictionaries.OpenFolder(folder) != kPinyinReady) return 0;
  for (const WordDictionary* words : {&dictionaries.Forward(), &dictionaries.Backward()}) {
    const WordMatch match = words->LongestWordMatch(parts[5]);
    if (match.length > kMaxWordBytes || match.length > parts[5].size() + 1) std::abort();
    if (dictionaries.ReadRecordText(match.value).size() >= kReadingRecordSize) std::abort();
  }
  dictionaries.ClosePinyinDictionaries();
  return 0;
}
