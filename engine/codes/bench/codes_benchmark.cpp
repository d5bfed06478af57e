// QxToUnicode and the traditional conversion over a 1 MiB text.
#include <benchmark/benchmark.h>

#include <string>

#include "karavel/engine/qx_code.h"
#include "karavel/engine/script_tables.h"
#include "karavel/engine/table_file.h"

namespace karavel::engine {
namespace {

constexpr std::size_t kTextBytes = 1 << 20;
constexpr const char* kSentence = "请给我一杯水。我的头发很长，以后我们出发去台湾吃面条。这件衣服很干净，不干你的事！";

struct Tables {
  GbUnicodeTables gb;
  QxUnicodeTables qx;
  ScriptTableSet script;
  Tables() {
    LoadGbUnicodeTables(KARAVEL_CODES_RESOURCES, gb);
    LoadQxUnicodeTables(KARAVEL_CODES_RESOURCES, qx);
    LoadScriptTables(KARAVEL_CODES_RESOURCES, script);
  }
};

// Loaded once, on the first call, which both benchmarks make before their timed loops.
const Tables& LoadedTables() {
  static const Tables tables;
  return tables;
}

void BM_QxToUnicode(benchmark::State& state) {
  const Tables& t = LoadedTables();
  std::string sentence = Utf8ToQx(t.gb, kSentence);
  std::string text;
  while (text.size() + sentence.size() <= kTextBytes) text += sentence;
  for (auto _ : state) benchmark::DoNotOptimize(QxToUnicode(t.qx, text, Script::Simplified));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QxToUnicode)->Unit(benchmark::kMillisecond);

void BM_ToTraditionalChinese(benchmark::State& state) {
  const Tables& t = LoadedTables();
  std::u16string sentence = QxToUtf16(t.gb, Utf8ToQx(t.gb, kSentence));
  // Each UTF-16 unit takes two bytes, so the limit is 524,288 units.
  std::u16string source;
  while ((source.size() + sentence.size()) * 2 <= kTextBytes) source += sentence;
  std::u16string text;
  for (auto _ : state) {
    // The conversion changes its argument, so every pass needs the simplified source again; the
    // time of this copy is part of the result.
    text = source;
    ToTraditionalChinese(t.script, text);
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the bytes of the source, not of the converted text.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size() * 2));
}
BENCHMARK(BM_ToTraditionalChinese)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karavel::engine
