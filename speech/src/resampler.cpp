// The sample-rate converter behind the timbre setting: ten taps of a sinc kernel sampled by
// distance, over the last nine samples of the previous block and the current block.
#include <algorithm>
#include <array>
#include <cmath>

#include "karavel/speech/fixed_point.h"
#include "karavel/speech/output.h"

namespace karavel::speech {
namespace {

constexpr std::uint32_t kTimeOne = 1u << 28;   // time units per second, divided by the rate
constexpr int kTaps = 10;
constexpr int kHistory = 9;
constexpr int kKernelSize = 302;

// Entry e holds sinc(e / 16) (x 32767): zero crossings every 16 pi entries, one input sample apart
// when the cutoff equals the rate.
const std::array<std::int16_t, kKernelSize>& Kernel() {
  static const std::array<std::int16_t, kKernelSize> kernel = [] {
    std::array<std::int16_t, kKernelSize> k{};
    k[0] = 32767;
    for (int e = 1; e < kKernelSize; ++e) {
      const double x = e / 16.0;
      k[e] = static_cast<std::int16_t>(std::lround(32767.0 * std::sin(x) / x));
    }
    return k;
  }();
  return kernel;
}

std::int16_t Cutoff(std::uint32_t rate) {
  switch (rate) {
    case 4000: return 1570;
    case 6000: return 2356;
    case 8000: return 3141;
    case 11025: return 4329;
    case 16000: return 6283;
    case 22050: return 8659;
    case 24000: return 9424;
    case 32000: return 12566;
    default: {
      const auto v = static_cast<std::int64_t>(rate * M_PI / 8);
      return static_cast<std::int16_t>(v < 0 ? 0 : v & 0x7FFF);
    }
  }
}

std::int16_t KernelAt(const ResamplerState& s, std::int64_t distance) {
  const std::int64_t index = ((s.cutoff * std::abs(distance)) / 32768) >> 6;
  return Kernel()[static_cast<std::size_t>(std::min<std::int64_t>(kKernelSize - 1, index))];
}

}  // namespace

void InitResampler(ResamplerState* s, std::uint32_t input_rate, std::uint32_t output_rate) {
  *s = ResamplerState{};
  if (input_rate == 0 || output_rate == 0) return;
  s->output_step = kTimeOne / output_rate;
  s->input_step = kTimeOne / input_rate;
  s->phase = 0;
  s->gain = output_rate < input_rate ? static_cast<std::int16_t>(std::uint64_t{output_rate} * 32768 / input_rate) : 32767;
  s->cutoff = Cutoff(std::min(input_rate, output_rate));
}

std::uint32_t Resample(ResamplerState* s, const std::int16_t* input, std::int16_t* output, std::uint32_t count,
                       std::uint32_t capacity) {
  if (s->input_step == 0 || s->output_step == 0) return 0;
  // Sample q of the joined signal (history, then input) sits at time q x input step; an output at
  // time t is interpolated at t + 4 input steps, between taps i+4 and i+5 of the ten from i on.
  auto at = [&](std::uint32_t q) -> std::int64_t { return q < kHistory ? s->history[q] : input[q - kHistory]; };
  const std::int64_t span = std::int64_t{count} * s->input_step;
  std::int64_t t = s->phase;
  std::uint32_t made = 0;
  for (; t < span && made < capacity; t += s->output_step) {
    const auto i = static_cast<std::uint32_t>(t / s->input_step);
    const std::int64_t offset = t - std::int64_t{i} * s->input_step;   // 0 .. input step
    std::int64_t sum = 0;
    for (int k = 0; k < kTaps; ++k) {
      const std::int64_t distance = std::int64_t{k - 4} * s->input_step - offset;
      sum += at(i + k) * KernelAt(*s, distance);
    }
    output[made++] = Saturate16(((sum >> 15) * s->gain) >> 15);
  }
  // The last nine samples become the history; the time left over is the next block's phase.
  std::int16_t joined[kHistory];
  for (int q = 0; q < kHistory; ++q) joined[q] = static_cast<std::int16_t>(at(count + q));
  std::copy(joined, joined + kHistory, s->history);
  s->phase = static_cast<std::uint32_t>(std::max<std::int64_t>(0, t - span));
  return made;
}

}  // namespace karavel::speech
