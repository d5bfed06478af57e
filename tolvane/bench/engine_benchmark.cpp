// The engine as the phrase book meets it: a request round trip to a running engine, and the start
// of a fresh engine up to its first reply. Each run reports the engine's resident memory; the round trip
// also reports the engine's processor time per request.
// Run from the build folder (KARAVEL_BUILD=<build> bench/tolvane_benchmark).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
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

// The engine's processor time so far in microseconds, spent in its own code (user) and in the
// system's; figures the other programs on a shared machine change far less than the wall-clock
// time of a round trip.
struct ProcessorTime {
  double user = 0;
  double system = 0;
  double pageFaults = 0;  // minor ones: pages the engine touched for the first time
};

ProcessorTime ProcessorMicroseconds(const std::optional<karavel::platform::Process>& process) {
  if (!process || process->Id() == 0) return {};
  std::ifstream stat("/proc/" + std::to_string(process->Id()) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');  // the program name may hold spaces
  if (close == std::string::npos) return {};
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks[2] = {0, 0};
  double faults = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 10) faults = std::stod(field);           // minflt
    if (i >= 14) ticks[i - 14] = std::stod(field);  // utime, stime
  }
  const double perTick = 1e6 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  return {ticks[0] * perTick, ticks[1] * perTick, faults};
}

void BM_RequestToRunningEngine(benchmark::State& state) {
  Bench bench;
  TranslationClient client;
  if (client.Translate(kSentence, kDataDirectory).status != ClientStatus::Replied) {
    state.SkipWithError("the engine did not answer");
    return;
  }
  const ProcessorTime engineStart = ProcessorMicroseconds(client.StartedEngine());
  for (auto _ : state) {
    const auto result = client.Translate(kSentence, kDataDirectory);
    if (result.status != ClientStatus::Replied) state.SkipWithError("no reply");
  }
  const ProcessorTime engineEnd = ProcessorMicroseconds(client.StartedEngine());
  state.counters["engine_user_us"] =
      benchmark::Counter(engineEnd.user - engineStart.user, benchmark::Counter::kAvgIterations);
  state.counters["engine_sys_us"] =
      benchmark::Counter(engineEnd.system - engineStart.system, benchmark::Counter::kAvgIterations);
  state.counters["engine_faults"] =
      benchmark::Counter(engineEnd.pageFaults - engineStart.pageFaults, benchmark::Counter::kAvgIterations);
  state.counters["engine_rss_KiB"] = ResidentKiB(client.StartedEngine());
  client.CloseEngine();
  if (client.StartedEngine()) client.StartedEngine()->Wait(10000);
}
BENCHMARK(BM_RequestToRunningEngine)->Unit(benchmark::kMillisecond);

// The start of a fresh engine up to its first reply: the wall-clock time, and the engine's own
// processor time from its start to the reply (user and system), which a loaded machine changes far less.
void BM_StartUpToFirstReply(benchmark::State& state) {
  Bench bench;
  double rss = 0;
  ProcessorTime engine;
  for (auto _ : state) {
    TranslationClient client;
    const auto result = client.Translate(kSentence, kDataDirectory);
    if (result.status != ClientStatus::Replied) state.SkipWithError("the engine did not answer");
    state.PauseTiming();
    const ProcessorTime started = ProcessorMicroseconds(client.StartedEngine());
    engine.user += started.user;
    engine.system += started.system;
    engine.pageFaults += started.pageFaults;
    rss = std::max(rss, ResidentKiB(client.StartedEngine()));
    client.CloseEngine();
    if (client.StartedEngine()) client.StartedEngine()->Wait(10000);
    state.ResumeTiming();
  }
  state.counters["engine_rss_KiB"] = rss;
  state.counters["engine_user_us"] = benchmark::Counter(engine.user, benchmark::Counter::kAvgIterations);
  state.counters["engine_sys_us"] = benchmark::Counter(engine.system, benchmark::Counter::kAvgIterations);
  state.counters["engine_faults"] = benchmark::Counter(engine.pageFaults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstReply)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
