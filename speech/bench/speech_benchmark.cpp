// The whole engine over a fixed travel text of more than 2,000 Chinese characters with numbers and
// punctuation: UTF-16 input, the demo voice, audio counted and dropped. Reports the seconds of
// audio made per second of CPU time, the arena's peak use and the time from TtsRun to the first
// audio block that carries speech.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "karavel/platform/codepage.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/output.h"
#include "test_resource.h"

namespace karavel::speech {
namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects the results of one run. The engine hands its address back as the callback's user
// pointer, and the benchmark loop resets the fields before each run.
struct AudioCount {
  double seconds = 0;
  Clock::time_point start;
  double first_speech_ms = -1;

  static std::uint16_t Callback(void* user, std::uint16_t format, const void* data, std::uint32_t bytes) {
    auto* self = static_cast<AudioCount*>(user);
    const std::uint32_t rate = FormatRate(format);
    if (rate == 0 || bytes == 0) return 0;
    // The data is counted as 16-bit samples, so 3,200 bytes at a rate of 16,000 add 1,600 / 16,000
    // = 0.1 seconds.
    self->seconds += static_cast<double>(bytes / 2) / rate;
    // A negative time means that no speech has been seen yet. Blocks of pure zeros leave it so,
    // which keeps leading silence from passing as the first speech.
    if (self->first_speech_ms < 0) {
      const auto* s = static_cast<const std::int16_t*>(data);
      for (std::uint32_t i = 0; i < bytes / 2; ++i) {
        if (s[i] != 0) {
          self->first_speech_ms = std::chrono::duration<double, std::milli>(Clock::now() - self->start).count();
          break;
        }
      }
    }
    return 0;
  }
};

void BM_ReadTravelText(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = ReadFile(KARAVEL_TRAVEL_TEXT);
  const std::u16string text = Utf8ToUtf16(std::string(bytes.begin(), bytes.end()));
  testing::TestResource resource(ReadFile(KARAVEL_SPEECH_RESOURCE));
  const ResourceDescriptor descriptor = resource.Descriptor();
  testing::WorkArea area(kHostWorkAreaSize);
  AudioCount audio;
  TtsInstance* in = nullptr;
  if (TtsCreate(&in, area.data(), area.size, &audio, &descriptor, 1) != kTtsOk) {
    state.SkipWithError("the engine could not be created");
    return;
  }
  TtsSetParam(in, kIdAudioCallback, CallbackValue(&AudioCount::Callback));
  // Code page 1200 is UTF-16, matching the converted text; the length below is in bytes, two for
  // each code unit.
  TtsSetParam(in, kIdInputCodePage, 1200);
  TtsSetParam(in, kIdTextAddress, reinterpret_cast<ParamValue>(text.data()));
  TtsSetParam(in, kIdTextLength, static_cast<ParamValue>(text.size() * 2));
  double audio_seconds = 0, first_ms = 0;
  for (auto _ : state) {
    audio.seconds = 0;
    audio.first_speech_ms = -1;
    // Taken right before TtsRun, so the time to first speech leaves out creating the engine and
    // setting its parameters.
    audio.start = Clock::now();
    if (TtsRun(in) != kTtsOk) state.SkipWithError("the run failed");
    audio_seconds = audio.seconds;
    // Keeps the slowest start of all runs, while audio_seconds holds only the last run's amount.
    first_ms = std::max(first_ms, audio.first_speech_ms);
  }
  // The arena lies at the start of the work area, and its peak is read before TtsDestroy ends the
  // instance.
  const auto* arena = reinterpret_cast<const TtsArena*>(area.data());
  state.counters["audio_s"] = audio_seconds;
  // The last run's audio stands for every run and is multiplied by their number; the rate flag
  // divides the total by the measured time, so 10 means ten seconds of audio per second.
  state.counters["x_real_time"] =
      benchmark::Counter(audio_seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_used"] = static_cast<double>(arena->peak_used());
  state.counters["first_audio_ms"] = first_ms;
  state.counters["characters"] = static_cast<double>(text.size());
  TtsDestroy(in);
}
BENCHMARK(BM_ReadTravelText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace karavel::speech
