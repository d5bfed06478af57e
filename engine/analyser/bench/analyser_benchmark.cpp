// Speed of the analyser over the varied corpus (distinct sentences, one a line, UTF-8, made by
// make_varied_corpus.py) with the demo dictionary. Items are the corpus's characters, so
// items_per_second reads as characters per second. Cold passes start each time as a fresh engine
// does: no record in memory, no lookup remembered. The lines are normalised before timing, as the pipeline does
// before it analyses.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo_analyser.h"
#include "karavel/platform/codepage.h"

namespace karavel::testing {
namespace {

struct Corpus {
  std::vector<std::string> lines;  // normalised Shift-JIS
  std::vector<std::int64_t> line_characters;
  std::int64_t characters = 0;
};

const Corpus& LoadCorpus(const DemoAnalyser& analyser) {
  static const Corpus corpus = [&] {
    Corpus c;
    std::ifstream in(KARAVEL_ANALYSER_CORPUS);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      c.line_characters.push_back(static_cast<std::int64_t>(Utf8ToUtf16(line).size()));
      c.characters += c.line_characters.back();
      c.lines.push_back(analyser.Normalise(line));
    }
    return c;
  }();
  return corpus;
}

DemoAnalyser& Analyser() {
  static DemoAnalyser analyser;
  return analyser;
}

enum class Cache { Warm, Cold, EmptiedEachPass, Off };

void Run(benchmark::State& state, Cache cache, bool write) {
  DemoAnalyser& analyser = Analyser();
  if (!analyser.ready()) {
    state.SkipWithError("the demo data is missing: build karavel_jcdict_data and karavel_grammar_data");
    return;
  }
  const Corpus& corpus = LoadCorpus(analyser);
  Lattice& lattice = analyser.lattice();
  lattice.lookups.set_enabled(cache != Cache::Off);
  std::FILE* sink = std::fopen("/dev/null", "w");
  lattice.lookups.ResetCounts();
  for (auto _ : state) {
    if (cache == Cache::EmptiedEachPass) lattice.lookups.ForgetAnswers();
    if (cache == Cache::Cold) {
      lattice.lookups.Clear();
      ForgetCachedRecords(*analyser.area().dictionary);
    }
    for (const std::string& line : corpus.lines) {
      std::memcpy(analyser.area().sentence, line.c_str(), line.size() + 1);
      if (AnalyzeSentence(analyser.area(), lattice, analyser.kanji()) == 1 && write) {
        WriteMorphemeFile(analyser.area(), lattice, sink);
      }
    }
  }
  std::fclose(sink);
  lattice.lookups.set_enabled(true);
  state.SetItemsProcessed(state.iterations() * corpus.characters);
  state.counters["corpus_characters"] = static_cast<double>(corpus.characters);
  state.counters["lattice_words"] = static_cast<double>(lattice.words.size());
  state.counters["lattice_nodes"] = static_cast<double>(lattice.nodes.size());
  state.counters["cached_keys"] = lattice.lookups.cached_keys();
  state.counters["cached_entries"] = lattice.lookups.cached_entries();
  const std::int64_t asked = lattice.lookups.lookups_asked();
  state.counters["cache_hit_rate"] =
      asked > 0 ? static_cast<double>(lattice.lookups.lookups_answered()) / static_cast<double>(asked) : 0.0;
}

void BM_Analyse(benchmark::State& state) { Run(state, Cache::Warm, false); }
void BM_AnalyseAndWrite(benchmark::State& state) { Run(state, Cache::Warm, true); }
void BM_AnalyseAndWriteCold(benchmark::State& state) { Run(state, Cache::Cold, true); }
void BM_AnalyseAndWriteCacheEmptiedEachPass(benchmark::State& state) { Run(state, Cache::EmptiedEachPass, true); }
void BM_AnalyseAndWriteWithoutCache(benchmark::State& state) { Run(state, Cache::Off, true); }

// One line of 40,000 characters and a little more (the corpus's first lines joined): the lattice grows from empty
// to hold it, and the time must stay linear in its length.
void BM_AnalyseOneLongLine(benchmark::State& state) {
  DemoAnalyser& analyser = Analyser();
  if (!analyser.ready()) {
    state.SkipWithError("the demo data is missing: build karavel_jcdict_data and karavel_grammar_data");
    return;
  }
  const Corpus& corpus = LoadCorpus(analyser);
  std::string line;
  std::int64_t characters = 0;
  for (std::size_t i = 0; characters < 40000; ++i) {
    line += corpus.lines[i % corpus.lines.size()];
    characters += corpus.line_characters[i % corpus.lines.size()];
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  // One untimed pass fills the lookup cache; each timed pass then starts from empty arrays, so
  // that their growth is timed.
  std::memcpy(analyser.area().sentence, line.c_str(), line.size() + 1);
  AnalyzeSentence(analyser.area(), analyser.lattice(), analyser.kanji());
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseLattice(analyser.lattice());
    state.ResumeTiming();
    std::memcpy(analyser.area().sentence, line.c_str(), line.size() + 1);
    if (AnalyzeSentence(analyser.area(), analyser.lattice(), analyser.kanji()) == 1) {
      WriteMorphemeFile(analyser.area(), analyser.lattice(), sink);
    }
  }
  std::fclose(sink);
  state.SetItemsProcessed(state.iterations() * characters);
  state.counters["line_characters"] = static_cast<double>(characters);
  state.counters["lattice_words"] = static_cast<double>(analyser.lattice().word_count);
  state.counters["lattice_nodes"] = static_cast<double>(analyser.lattice().node_count);
}

BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseAndWriteCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseAndWriteCacheEmptiedEachPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseAndWriteWithoutCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseOneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karavel::testing
