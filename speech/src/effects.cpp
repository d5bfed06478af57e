// The four voice effects, run in place in the instance's work buffer: the block being processed
// at its start, the delay lines behind it.
#include <algorithm>
#include <cstring>

#include "karavel/speech/engine.h"
#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

// The least room, in samples, that must remain at the start of the buffer once the delay lines are
// taken off. SetupVoiceEffects refuses settings that would leave less.
constexpr std::uint32_t kMinBlock = 1024;
// The frequency change is absent from this mask, so an instance with that effect alone has its
// samples handed straight to the host here.
constexpr std::uint8_t kEffectsRunHere = kEffectAmplitude | kEffectEcho | kEffectMultiTap | kEffectModulated;

// Percent to a 15-bit fraction, where 32768 stands for one: 50 gives 16384 and 49 gives 16056, the
// remainder being dropped.
std::int32_t Fraction(std::int32_t percent) { return percent * 32768 / 100; }

// The % operator keeps the sign of the index, so a negative remainder is lifted by one length: -3
// in a line of 10 becomes 7. The length must not be zero, which is why the setup functions keep
// each line at one sample or more.
std::uint32_t Wrap(std::int64_t index, std::uint32_t length) {
  const std::int64_t r = index % length;
  return static_cast<std::uint32_t>(r < 0 ? r + length : r);
}

// The reserve the settings ask for: 16 samples per millisecond, which is exact at 16000 Hz. At a
// higher output rate the lines need more, so the larger of the two is kept.
std::uint32_t Reserve(std::uint32_t asked, std::uint32_t actual) { return std::max(asked, actual); }

struct Layout {
  EffectState state;
  std::uint32_t reserve = 0;
};

// The gain swings around a centre between two percentages. With bytes 0xD0, 0x07, 20, 100 at 16000
// Hz the period is 2000 ms or 32000 samples, the step 65536 / 32000 = 2, the depth 40 % (13107)
// and the centre 60 % (19660). A period of zero gives step 0 instead of a division by zero.
void SetUpAmplitude(const std::uint8_t* r, std::uint32_t rate, EffectState& s) {
  const std::uint32_t period = r[0] | r[1] << 8;
  const std::uint32_t samples = period * rate / 1000;
  s.am_step = static_cast<std::uint16_t>(samples ? 65536 / samples : 0);
  s.am_depth = Fraction((r[3] - r[2]) / 2);
  s.am_centre = Fraction((r[3] + r[2]) / 2);
}

void SetUpModulated(const std::uint8_t* r, std::uint32_t rate, Layout& l) {
  EffectState& s = l.state;
  const std::int32_t shortest = r[2], longest = r[3], base = r[5], spread = r[6];
  s.md_centre = static_cast<std::int32_t>((shortest + longest) / 2 * static_cast<std::int64_t>(rate) / 1000);
  const std::int64_t span = (longest - shortest) * static_cast<std::int64_t>(rate) / 1000;
  const auto m = static_cast<std::uint16_t>((spread * 1024 / 100) * (base * 1024) / 1024);
  for (std::uint32_t i = 0; i < kMaxTaps; ++i) {
    s.md_depth[i] = static_cast<std::int32_t>(span * (i + 1) / 32);
    // Frequencies are in 1/1024 Hz, so the factor 64 below turns 1 Hz into 65536 phase units a
    // second, one full turn. At 16000 Hz that is a step of 4.
    const auto frequency = static_cast<std::uint16_t>(base * 1024 + i * m);
    s.md_step[i] = static_cast<std::uint16_t>(std::uint32_t{frequency} * 64 / rate);
  }
  s.md_tap_level = Fraction(r[0]);
  s.md_dry = Fraction(r[1]);
  s.md_length = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(longest) * rate / 1000);
  l.reserve += Reserve(static_cast<std::uint32_t>(longest) * 16, s.md_length);
}

// The delay is in tenths of a millisecond, low byte first: 1500 at 16000 Hz makes a line of 2400
// samples. echo_k is the part of the input that RunEcho takes out again, so new sound enters the
// line at share times level while the older echo returns at level.
void SetUpEcho(const std::uint8_t* r, std::uint32_t rate, Layout& l) {
  EffectState& s = l.state;
  const std::int32_t share = Fraction(r[0]);
  const std::uint32_t delay = r[2] | r[3] << 8;
  s.echo_level = Fraction(r[1]);
  s.echo_k = s.echo_level - s.echo_level * share / 32768;
  s.echo_length = std::max<std::uint32_t>(1, delay * rate / 10000);
  s.echo_position = 0;
  l.reserve += Reserve(delay * 16000 / 10000, s.echo_length);
}

// Gains start at byte 2 and delays in milliseconds at byte 18. The line is as long as the longest
// delay, so that tap reads the oldest sample kept. A level of 10 % and a gain of 97 % give 3177.
void SetUpMultiTap(const std::uint8_t* r, std::uint32_t rate, Layout& l) {
  EffectState& s = l.state;
  const std::int32_t level = Fraction(r[0]);
  s.tap_count = std::min<std::uint32_t>(r[1], kMaxTaps);
  std::uint32_t longest_ms = 0, longest = 0;
  for (std::uint32_t j = 0; j < s.tap_count; ++j) {
    s.tap_gain[j] = (level * Fraction(r[2 + j])) >> 15;
    s.tap_delay[j] = std::uint32_t{r[18 + j]} * rate / 1000;
    longest_ms = std::max<std::uint32_t>(longest_ms, r[18 + j]);
    longest = std::max(longest, s.tap_delay[j]);
  }
  s.tap_length = std::max<std::uint32_t>(1, longest);
  l.reserve += Reserve(longest_ms * 16, s.tap_length);
}

void RunAmplitude(EffectState& s, std::int16_t* x, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) {
    // The 16-bit phase wraps by itself at a full turn, and it lives in the state so that the sine
    // runs on smoothly into the next block.
    s.am_phase = static_cast<std::uint16_t>(s.am_phase + s.am_step);
    const std::int32_t gain = s.am_centre + ((s.am_depth * FixedSine(s.am_phase)) >> 15);
    x[i] = Saturate16((static_cast<std::int64_t>(x[i]) * gain) >> 15);
  }
}

void RunEcho(EffectState& s, std::int16_t* x, std::uint32_t n, std::int16_t* line) {
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::int16_t y = Saturate16(std::int32_t{x[i]} + line[s.echo_position]);
    // Since y is the input plus the old echo, this stores level times (old echo + share times
    // input). It must use x[i] before the output replaces it.
    line[s.echo_position] =
        Saturate16((static_cast<std::int64_t>(y) * s.echo_level - static_cast<std::int64_t>(x[i]) * s.echo_k) >> 15);
    x[i] = y;
    if (++s.echo_position >= s.echo_length) s.echo_position = 0;
  }
}

void RunMultiTap(EffectState& s, std::int16_t* x, std::uint32_t n, std::int16_t* history) {
  for (std::uint32_t i = 0; i < n; ++i) {
    std::int64_t y = (std::int64_t{x[i]} * 20000) >> 15;
    for (std::uint32_t j = 0; j < s.tap_count; ++j) {
      // With position 5, a delay of 240 and a line of 1456, the index -235 wraps to 1221.
      y += (std::int64_t{history[Wrap(std::int64_t{s.tap_position} - s.tap_delay[j], s.tap_length)]} * s.tap_gain[j]) >> 15;
    }
    // Written after the taps are read, so a delay of the full line length still finds the oldest
    // sample and not the present one.
    history[s.tap_position] = x[i];
    x[i] = Saturate16(y);
    if (++s.tap_position >= s.tap_length) s.tap_position = 0;
  }
}

void RunModulated(EffectState& s, std::int16_t* x, std::uint32_t n, std::int16_t* history) {
  std::int64_t tap[kMaxTaps];
  for (std::uint32_t i = 0; i < n; ++i) {
    for (std::uint32_t k = 0; k < kMaxTaps; ++k) {
      const std::int32_t delay = s.md_centre + ((s.md_depth[k] * FixedSine(s.md_phase[k])) >> 15);
      s.md_phase[k] = static_cast<std::uint16_t>(s.md_phase[k] + s.md_step[k]);
      tap[k] = (std::int64_t{history[Wrap(std::int64_t{s.md_position} - delay, s.md_length)]} * s.md_tap_level) >> 15;
    }
    history[s.md_position] = x[i];
    if (++s.md_position >= s.md_length) s.md_position = 0;
    // Taps 0, 2, 3 and 5 make up the wet part. The sum is kept in 64 bits and clipped once, at the
    // end.
    x[i] = Saturate16(((std::int64_t{x[i]} * s.md_dry) >> 15) + tap[0] + tap[2] + tap[3] + tap[5]);
  }
}

// Each effect works on the output of the one before it, so this order is part of the sound.
void RunEffects(TtsInstance& in, std::int16_t* block, std::uint32_t n) {
  EffectState& s = in.effects.state;
  std::int16_t* buffer = in.effect_buffer;
  if (in.effect_flags & kEffectAmplitude) RunAmplitude(s, block, n);
  if (in.effect_flags & kEffectEcho) RunEcho(s, block, n, buffer + s.echo_line);
  if (in.effect_flags & kEffectMultiTap) RunMultiTap(s, block, n, buffer + s.tap_line);
  if (in.effect_flags & kEffectModulated) RunModulated(s, block, n, buffer + s.md_line);
}

}  // namespace

// Everything is worked out on a local copy, so a false result leaves both the state and the buffer
// as they were. SetEffect relies on this when it restores the old records.
bool SetupVoiceEffects(TtsInstance& in) {
  const std::uint32_t rate = in.OutputRate();
  Layout l{in.effects.state, 0};
  if (in.effect_flags & kEffectAmplitude) SetUpAmplitude(in.effects.amplitude, rate, l.state);
  if (in.effect_flags & kEffectModulated) SetUpModulated(in.effects.modulated, rate, l);
  if (in.effect_flags & kEffectEcho) SetUpEcho(in.effects.echo, rate, l);
  if (in.effect_flags & kEffectMultiTap) SetUpMultiTap(in.effects.multi_tap, rate, l);
  if (l.reserve + kMinBlock > kEffectBufferSamples) return false;

  EffectState& s = l.state;
  // The block gets what the reserve leaves over. The lines are packed behind it at their true
  // lengths, which the reserve covers, and an effect that is off takes no space.
  s.block_size = static_cast<std::uint32_t>(kEffectBufferSamples - l.reserve);
  s.md_line = s.block_size;
  s.echo_line = s.md_line + ((in.effect_flags & kEffectModulated) ? s.md_length : 0);
  s.tap_line = s.echo_line + ((in.effect_flags & kEffectEcho) ? s.echo_length : 0);
  s.md_position = s.tap_position = s.echo_position = 0;
  in.effects.state = s;
  // The lines may have moved, so old samples would otherwise sound as stray echoes.
  std::memset(in.effect_buffer, 0, sizeof in.effect_buffer);
  return true;
}

// Samples reach the host unchanged when no effect of this file is on, when the format is not
// 16-bit or when no layout has been set up. Otherwise they are copied piece by piece, so the
// caller's samples are not modified.
std::uint16_t ApplyVoiceEffects(TtsInstance& in, const void* samples, std::uint32_t bytes) {
  const bool sixteen_bit = (in.format_code >> 8) != 1;
  const std::uint32_t block = in.effects.state.block_size;
  if ((in.effect_flags & kEffectsRunHere) == 0 || !sixteen_bit || block == 0) {
    return in.TakeHostResult(in.audio(in.host_user, in.format_code, samples, bytes));
  }
  const auto* source = static_cast<const std::int16_t*>(samples);
  const std::uint32_t count = bytes / 2;
  std::uint16_t code = 0;
  // A nonzero host result ends the loop, and the remaining samples are dropped.
  for (std::uint32_t done = 0; done < count && code == 0;) {
    const std::uint32_t n = std::min(block, count - done);
    std::memcpy(in.effect_buffer, source + done, n * 2);
    RunEffects(in, in.effect_buffer, n);
    code = in.TakeHostResult(in.audio(in.host_user, in.format_code, in.effect_buffer, n * 2));
    done += n;
  }
  return code;
}

}  // namespace karavel::speech
