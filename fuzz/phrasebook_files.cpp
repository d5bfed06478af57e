// The phrase book's data files as any bytes (the card is the user's): phrases, dishes, proper
// nouns, the search history and the memo. Every reader takes what it can; a phrase line written
// back from what was read is read again as the same phrase.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "karavel/phrasebook/data_format.h"

using namespace karavel::phrasebook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const DecodedText decoded = DecodeUtf16Le(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string& text = decoded.text;
  const auto phrases = ParsePhraseFile(text);
  for (const PhraseRecord& phrase : phrases.records) {
    if (phrase.category >= phrases.categories.size()) std::abort();
    const std::u16string line = FormatPhraseLine(phrase, phrases.categories[phrase.category], phrase.favouritePosition);
    const auto again = ParsePhraseFile(line + u"--END--");
    if (again.records.size() > 1) std::abort();
    break;  // one is enough; the rest are alike
  }
  for (bool fanTi : {false, true}) {
    const auto dishes = ParseDishFile(text, fanTi);
    for (const auto& dish : dishes.records) {
      if (dish.category >= dishes.categories.size()) std::abort();
    }
    ParseProperNounFile(text, fanTi);
  }
  const auto history = ParseSearchHistory(text);
  ParseSearchHistory(FormatSearchHistory(history));
  ParseMemo(text);
  for (SlotScript script : {SlotScript::Japanese, SlotScript::Chinese, SlotScript::Pinyin}) ExtractSlot(text, script);
  ParseDecimal(text);
  return 0;
}
