// The expression phase on a 40-word sentence: one without any key (every slot scans and finds
// nothing), and one dense with keys. The dense run starts each time from a fresh copy of the loaded
// sentence; the copy alone is measured beside it.
// Run from the build folder (KARAVEL_BUILD=<build> bench/rules_benchmark).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "karavel/rules/expressions.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace {

using karavel::rules::RunExpressionRules;
using karavel::transfer::JcSentence;
using karavel::transfer::testing::LoadedSentence;

// Twenty phrases of two words each, the given phrases in turn.
std::string FortyWords(std::initializer_list<std::string_view> phrases) {
  std::string out;
  for (int i = 0; i < 20; ++i) {
    out += i == 19 ? "* -1D <係:文末>\n" : "* " + std::to_string(i + 1) + "D <係:連用>\n";
    out += phrases.begin()[i % phrases.size()];
  }
  return out + "E\n";
}

const std::string kPlain = FortyWords({"  駅 = 6.1 车站 N 1\n  へ = 9.1\n"});
// 必ずしも, さほど, あまり … ない, あげく, まるで … ようだ and the like, in every phrase.
const std::string kDense = FortyWords({
    "  必ずしも = 8.1 一定\n  ない = 5.0.25.2\n",     "  さほど = 8.1\n  ない = 3.1.18.2\n",
    "  議論 = 6.2 讨论 N 1\n  の = 9.3\n",             "  あげく = 6.1 结果 N 1\n  の = 9.3\n",
    "  まるで = 8.1 好像\n  夢 = 6.1 梦 N 1\n",         "  の = 9.3\n  ようだ = 5.0.26.2\n",
    "  危うく = 8.1\n  ところ = 6.9\n",                 "  だった だ 5.0.25.8\n  あまり = 8.1\n",
    "  降る = 2.1.5.2 下 V1 1\n  かもしれない = 5.0.25.2\n", "  敢えて = 8.1 敢\n  ない = 5.0.25.2\n",
});

void BM_PhaseWithoutKeys(benchmark::State& state) {
  LoadedSentence s(kPlain);
  for (auto _ : state) {
    RunExpressionRules(*s);
    benchmark::DoNotOptimize(s->pending_override);
  }
}
BENCHMARK(BM_PhaseWithoutKeys)->Unit(benchmark::kMicrosecond);

void BM_CopyOfTheSentence(benchmark::State& state) {
  LoadedSentence s(kDense);
  auto work = std::make_unique<JcSentence>();
  for (auto _ : state) {
    *work = *s;
    benchmark::DoNotOptimize(work->pending_override);
  }
}
BENCHMARK(BM_CopyOfTheSentence)->Unit(benchmark::kMicrosecond);

void BM_PhaseDenseWithKeysAndCopy(benchmark::State& state) {
  LoadedSentence s(kDense);
  auto work = std::make_unique<JcSentence>();
  for (auto _ : state) {
    *work = *s;  // the rules here add no relation, so the shared lists stay as they were
    RunExpressionRules(*work);
    benchmark::DoNotOptimize(work->pending_override);
  }
}
BENCHMARK(BM_PhaseDenseWithKeysAndCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
