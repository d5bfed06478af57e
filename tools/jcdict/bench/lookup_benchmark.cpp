// Prefix lookups over the demo dictionary at every position of the demo phrases, with the
// records read from the file and with them cached.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/platform/codepage.h"

namespace {

using namespace karavel;

std::vector<std::string> Keys() {
  std::ifstream in(KARAVEL_PHRASES, std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> keys;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('\n', at);
    std::string line = all.substr(at, end - at);
    at = end == std::string::npos ? all.size() : end + 1;
    // Blank lines and those that begin with # or @ are not phrases.
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    // Only the text before " | " is kept, or the whole line if there is none.
    std::string sjis = FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(line.substr(0, line.find(" | "))));
    // One key per character position, running to the end of the phrase: five characters give five
    // keys. The step of two bytes requires phrases made of double-byte characters only.
    for (std::size_t i = 0; i < sjis.size(); i += 2) keys.push_back(sjis.substr(i));
  }
  return keys;
}

void Lookups(benchmark::State& state) {
  JcDictionary dict;
  if (OpenDictionary(dict, KARAVEL_JCMAIN) != kDictOk) {
    state.SkipWithError("no demo dictionary");
    return;
  }
  // Argument 1 caches the records before the timed loop, so loading them is not measured.
  if (state.range(0) != 0) CacheDictionaryRecords(dict);
  std::vector<std::string> keys = Keys();
  std::vector<DictEntry> slots(156);
  for (auto _ : state) {
    for (const std::string& key : keys) benchmark::DoNotOptimize(LookupPrefixes(dict, key, slots));
  }
  // Counts single lookups, so the reported rate is per key and not per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}
BENCHMARK(Lookups)->Arg(0)->Arg(1);

}  // namespace
