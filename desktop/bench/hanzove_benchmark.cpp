// JianTiToFanTi over 1 MiB of simplified text, on one core; the rate is in items (characters) per
// second.
#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The text is sized in bytes while each UTF-16 unit takes two, so the source built below holds at
// most 524288 units.
constexpr std::size_t kTextBytes = 1 << 20;
constexpr std::u16string_view kSentences =
    u"请问去火车站怎么走？我们三个人想买两张明天下午的票。这家饭馆的面条很好吃，"
    u"服务员说三天后还有座位。衣服干了吗？他的头发很长，以后我们一起去湖上划船吧。"
    u"这只手表多少钱？能便宜一点吗？不干你的事，愈来愈好。";

void BM_JianTiToFanTi(benchmark::State& state) {
  void* library = dlopen(HANZOVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  auto convert = library ? reinterpret_cast<int (*)(char16_t*)>(dlsym(library, "JianTiToFanTi")) : nullptr;
  if (convert == nullptr) {
    state.SkipWithError("libhanzove.so not loaded");
    return;
  }
  // Only whole sentences are appended, so the text stops at or just under kTextBytes.
  std::u16string source;
  while ((source.size() + kSentences.size()) * sizeof(char16_t) <= kTextBytes) source += kSentences;
  std::u16string text;
  for (auto _ : state) {
    // The conversion works in place, so every iteration needs a fresh copy of the simplified text,
    // or later ones would measure converted text. The copy is kept out of the timing.
    state.PauseTiming();
    text = source;
    state.ResumeTiming();
    convert(text.data());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  dlclose(library);
}
BENCHMARK(BM_JianTiToFanTi)->Unit(benchmark::kMillisecond);

}  // namespace
