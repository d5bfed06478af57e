// The dictionary JCMAIN (the index JCMAIN.DIC and the records JCMAIN.DDB) as any bytes: opening
// refuses it or builds its index, and lookups walk that index and read records without a crash or
// a loop.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "karavel/engine/dictionary/dict_entry.h"
#include "karavel/engine/dictionary/jc_dictionary.h"

namespace fs = std::filesystem;
using namespace karavel;

namespace {

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::InputParts(data, size, 3);
  static const fuzz::ScratchFolder folder("jcmain");
  const fs::path base = folder.Path() / "JCMAIN";
  Write(base.string() + ".DIC", parts[0]);
  Write(base.string() + ".DDB", parts[1]);
  JcDictionary dictionary;
  if (OpenDictionary(dictionary, base.string()) != kDictOk) return 0;
  std::vector<DictEntry> slots(64);
  for (const std::string_view key : {parts[2], std::string_view("\x89\xd4", 2), std::string_view("a")}) {
    if (LookupPrefixes(dictionary, key, slots) != kDictOk) continue;
    for (const DictEntry& entry : slots) {
      if (!Terminated(entry.headword, sizeof entry.headword) || !Terminated(entry.chinese, sizeof entry.chinese) ||
          !Terminated(entry.class_code, sizeof entry.class_code) || !Terminated(entry.code, sizeof entry.code) ||
          !Terminated(entry.semantic, sizeof entry.semantic)) {
        std::abort();
      }
    }
  }
  if (CacheDictionaryRecords(dictionary)) LookupPrefixes(dictionary, parts[2], slots);
  CloseDictionary(dictionary);
  return 0;
}
