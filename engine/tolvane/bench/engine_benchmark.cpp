// The engine as the phrase book meets it: a request round trip to a running engine, and the start
// of a fresh engine up to its first reply. Each run reports the engine's resident memory.
// Run from the build folder (KARAVEL_BUILD=<build> bench/tolvane_benchmark).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine_fixture.h"
#include "translation_client.h"

namespace {

using karavel::tolvane::testing::kDataDirectory;
using karavel::translate::ClientStatus;
using karavel::translate::TranslationClient;

// Thirty characters of travel Japanese.
constexpr std::u16string_view kSentence = u"明日の朝九時半に東京駅の南口からタクシーに乗りたいのですが。";

struct Bench {
  karavel::platform::testing::ScopedDevice device;
  karavel::tolvane::testing::ProgramFolder program;
  Bench() : program(karavel::tolvane::testing::ParserChoice::Built) {
    karavel::tolvane::testing::InstallEngineData(device);
  }
};

double ResidentKiB(const std::optional<karavel::platform::Process>& process) {
  if (!process || process->Id() == 0) return 0;
  std::ifstream status("/proc/" + std::to_string(process->Id()) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

void BM_RequestToRunningEngine(benchmark::State& state) {
  Bench bench;
  TranslationClient client;
  if (client.Translate(kSentence, kDataDirectory).status != ClientStatus::Replied) {
    state.SkipWithError("the engine did not answer");
    return;
  }
  for (auto _ : state) {
    const auto result = client.Translate(kSentence, kDataDirectory);
    if (result.status != ClientStatus::Replied) state.SkipWithError("no reply");
  }
  state.counters["engine_rss_KiB"] = ResidentKiB(client.StartedEngine());
  client.CloseEngine();
  if (client.StartedEngine()) client.StartedEngine()->Wait(10000);
}
BENCHMARK(BM_RequestToRunningEngine)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstReply(benchmark::State& state) {
  Bench bench;
  double rss = 0;
  for (auto _ : state) {
    TranslationClient client;
    const auto result = client.Translate(kSentence, kDataDirectory);
    if (result.status != ClientStatus::Replied) state.SkipWithError("the engine did not answer");
    state.PauseTiming();
    rss = std::max(rss, ResidentKiB(client.StartedEngine()));
    client.CloseEngine();
    if (client.StartedEngine()) client.StartedEngine()->Wait(10000);
    state.ResumeTiming();
  }
  state.counters["engine_rss_KiB"] = rss;
}
BENCHMARK(BM_StartUpToFirstReply)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
