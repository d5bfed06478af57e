// The simplified/traditional tables (TEXT bitmap, rank index, map, ambiguity records and context
// rules) as any bytes, and a text converted through them: the tables are refused or taken, and a
// conversion keeps the text's length and never reads outside the tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "karavel/engine/script_tables.h"

using namespace karavel;
using namespace karavel::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::InputParts(data, size, 6);
  ScriptTableSet set;
  const bool loaded = set.toTraditional.Set(fuzz::Bytes(parts[0]), fuzz::Bytes(parts[1]), fuzz::Bytes(parts[2]),
                                            fuzz::Bytes(parts[3]), fuzz::Bytes(parts[4]));
  std::u16string text(parts[5].size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), parts[5].data(), text.size() * 2);
  // Characters of the table's range, so the bitmap and the rules are reached.
  for (char16_t& c : text) {
    if (c != 0) c = static_cast<char16_t>(kScriptFirst + c % (kScriptLast - kScriptFirst + 1));
  }
  const std::u16string before = text;
  const bool converted = ConvertChineseScript(set, text, ScriptDirection::ToTraditional);
  if (text.size() != before.size() || converted != loaded || (!converted && text != before)) std::abort();
  ConvertChineseScript(set, text, ScriptDirection::ToSimplified);  // not loaded: refused
  return 0;
}
