// The pinyin annotator over a file of Chinese text, line by line, with the build's pinyin files
// and character tables: characters per second. The file is the demo phrase set's simplified
// column unless KARAVEL_PINYIN_TEXT names a UTF-8 file of Chinese lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "karavel/engine/pinyin/annotator.h"
#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"

namespace karavel::pinyin {
namespace {

// The lines of the text file; of the phrase set, its second field (the simplified Chinese).
std::vector<std::u16string> TextLines() {
  const char* chosen = std::getenv("KARAVEL_PINYIN_TEXT");
  const bool phrases = chosen == nullptr;
  std::ifstream in(phrases ? KARAVEL_PINYIN_PHRASES : chosen);
  std::vector<std::u16string> lines;
  for (std::string line; std::getline(in, line);) {
    if (phrases) {
      if (line.empty() || line[0] == '#' || line[0] == '@') continue;
      const auto first = line.find('|');
      const auto second = line.find('|', first + 1);
      if (first == std::string::npos || second == std::string::npos) continue;
      line = line.substr(first + 1, second - first - 1);
    }
    if (!line.empty()) lines.push_back(Utf8ToUtf16(line));
  }
  return lines;
}

void BM_AnnotateFile(benchmark::State& state) {
  engine::GbUnicodeTables gb;
  engine::QxUnicodeTables qx;
  engine::LoadGbUnicodeTables(KARAVEL_PINYIN_RESOURCES, gb);
  engine::LoadQxUnicodeTables(KARAVEL_PINYIN_RESOURCES, qx);
  std::ifstream kanaFile(std::string(KARAVEL_PINYIN_RESOURCES) + "/CVDATA/QX2JP_TBL", std::ios::binary);
  const std::vector<std::uint8_t> kana((std::istreambuf_iterator<char>(kanaFile)), {});
  PinyinDictionaries dictionaries;
  if (dictionaries.OpenFolder(KARAVEL_PINYIN_DATA) != kPinyinReady) {
    state.SkipWithError("the pinyin files do not open");
    return;
  }
  const PinyinAnnotator annotator(dictionaries, gb, qx, kana);
  const std::vector<std::u16string> lines = TextLines();
  std::int64_t characters = 0;
  for (const std::u16string& line : lines) characters += static_cast<std::int64_t>(line.size());
  for (auto _ : state) {
    for (const std::u16string& line : lines) benchmark::DoNotOptimize(annotator.MakePinyinLine(line));
  }
  state.SetItemsProcessed(state.iterations() * characters);
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_AnnotateFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karavel::pinyin
