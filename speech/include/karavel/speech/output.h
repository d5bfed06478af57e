#pragma once
// The output stage: everything the engine produces leaves it through the instance's sinks, which
// wrap the host callbacks; the output gate mutes the audio-side calls of the text modules while
// "TTS 输出语音" is off; the resampler carries out the timbre; four voice effects colour the voice.
#include <cstdint>

#include "karavel/speech/params.h"

namespace karavel::speech {

struct TtsInstance;

class ProgressSink {
 public:
  virtual std::uint16_t ReportProgress(std::uint32_t position, std::uint32_t length) = 0;
  virtual std::uint16_t ReportProgressDone() = 0;

 protected:
  ~ProgressSink() = default;
};

// Audio reaches the sink as blocks of PCM with a format code: high byte 1 = 8-bit, 2 = 16-bit;
// low byte = rate in kHz, where a multiple of 11 stands for that multiple of 11025 Hz.
class AudioSink {
 public:
  virtual std::uint16_t SetAudioFormat(std::uint16_t format_code) = 0;
  virtual std::uint16_t MarkAudioEnd() = 0;
  virtual std::uint16_t WriteAudio(const void* samples, std::uint32_t bytes) = 0;
  virtual std::uint16_t WriteSilence(std::uint32_t milliseconds) = 0;

 protected:
  ~AudioSink() = default;
};

inline constexpr std::uint16_t kEventClauseEnd = 0xFFFB;
inline constexpr std::uint16_t kEventFFFF = 0xFFFF;
inline constexpr std::uint16_t kEventFFFD = 0xFFFD;

class EventSink {
 public:
  virtual std::uint16_t ReportEvent(ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e) = 0;
  // Event 0xFFFB, only when the flag is nonzero.
  virtual std::uint16_t ReportClauseEnd(int flag) = 0;
  virtual std::uint16_t ReportEventFFFF() = 0;
  virtual std::uint16_t ReportEventFFFD() = 0;

 protected:
  ~EventSink() = default;
};

// Sample rate named by a format code; 0 when the code names none.
std::uint32_t FormatRate(std::uint16_t format_code);

class OutputGate {
 public:
  static OutputGate* Create(TtsContext* context, ParamStore* store);
  void Destroy(TtsContext* context);

  void Nothing() {}
  // The text controller waits while this returns 0; this gate has nothing pending.
  int Flush() { return -1; }
  // Forwarded only while the output voice is on; otherwise they return their first argument.
  std::uint16_t SetAudioFormat(AudioSink* sink, std::uint16_t format_code);
  std::uint16_t MarkAudioEnd(AudioSink* sink);
  std::uint16_t WriteSilence(AudioSink* sink, std::uint32_t milliseconds);
  std::uint16_t Notify(TtsContext* context, ParamName name, ParamValue value);

  bool enabled() const { return enabled_; }

 private:
  OutputGate(ParamStore* store) : store_(store) {}
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);
  ParamStore* store_;
  bool enabled_ = true;
};

// Voice-change presets 1-5 (speaker parameter 51-55): {speaker, timbre, speed, pitch}.
struct VoiceChangePreset {
  std::uint8_t speaker;
  std::int16_t timbre, speed, pitch;
};
inline constexpr VoiceChangePreset kVoiceChangePresets[5] = {
    {3, -10549, 0, -24149}, {3, -13600, 0, -32768}, {3, -4981, 0, -3942}, {3, 9786, 0, -13600}, {3, 9786, 0, 9401},
};
// Preset 1-5 sets speaker, timbre, speed and pitch; 0 clears the three values; then
// "TTS Voice Change 发音人" = preset.
void ApplyVoiceChangePreset(TtsContext* context, ParamStore* store, int preset);

// Effect records as numeric parameters 1537-1541 give them (percentages become 15-bit fractions).
inline constexpr std::size_t kAmplitudeRecordSize = 4;   // u16 period ms, u8 lowest %, u8 highest %
inline constexpr std::size_t kEchoRecordSize = 4;        // u8 share %, u8 level %, u16 delay 0.1 ms
inline constexpr std::size_t kMultiTapRecordSize = 34;   // u8 level %, u8 taps, u8 gains[16] %, u8 delays[16] ms
inline constexpr std::size_t kModulatedRecordSize = 7;   // tap %, dry %, shortest ms, longest ms, -, base Hz, spread %
inline constexpr std::size_t kFrequencyRecordSize = 4;   // u8 0-90, u8 -, u16 1-20000
inline constexpr std::size_t kEffectBufferSamples = 10240;
inline constexpr std::size_t kMaxTaps = 16;

enum EffectFlag : std::uint8_t {
  kEffectAmplitude = 1 << 0,
  kEffectEcho = 1 << 1,
  kEffectMultiTap = 1 << 2,
  kEffectModulated = 1 << 3,
  kEffectFrequency = 1 << 4,
};

struct EffectState {
  std::uint16_t am_step = 0, am_phase = 0;
  std::int32_t am_depth = 0, am_centre = 0;
  std::int32_t echo_level = 0, echo_k = 0;
  std::uint32_t echo_length = 0, echo_position = 0, echo_line = 0;
  std::int32_t tap_gain[kMaxTaps] = {};
  std::uint32_t tap_delay[kMaxTaps] = {};
  std::uint32_t tap_count = 0, tap_length = 0, tap_position = 0, tap_line = 0;
  std::int32_t md_centre = 0;
  std::int32_t md_depth[kMaxTaps] = {};
  std::uint16_t md_step[kMaxTaps] = {};
  std::uint16_t md_phase[kMaxTaps] = {};
  std::int32_t md_tap_level = 0, md_dry = 0;
  std::uint32_t md_length = 0, md_position = 0, md_line = 0;
  std::uint32_t block_size = 0;
};

// Saved and restored whole when a setting is refused.
struct EffectBlock {
  std::uint8_t amplitude[kAmplitudeRecordSize] = {};
  std::uint8_t echo[kEchoRecordSize] = {};
  std::uint8_t multi_tap[kMultiTapRecordSize] = {};
  std::uint8_t modulated[kModulatedRecordSize] = {};
  std::uint8_t frequency[kFrequencyRecordSize] = {};
  EffectState state;
};

// Places the delay lines of the enabled effects at the output rate; false when they do not fit
// the work buffer (nothing changes then).
bool SetupVoiceEffects(TtsInstance& instance);
// Runs the enabled effects over a block and hands it to the host; returns the host's code.
std::uint16_t ApplyVoiceEffects(TtsInstance& instance, const void* samples, std::uint32_t bytes);

struct ResamplerState {
  std::int16_t history[9] = {};
  std::int16_t gain = 0;
  std::int16_t cutoff = 0;
  std::uint32_t output_step = 0;   // time units per output sample (2^28 / rate)
  std::uint32_t input_step = 0;    // time units per input sample
  std::uint32_t phase = 0;         // time of the next output, from the start of the next block
};

inline constexpr std::size_t kResampleInputPiece = 15;
inline constexpr std::size_t kResampleOutputPiece = 32;

void InitResampler(ResamplerState* state, std::uint32_t input_rate, std::uint32_t output_rate);
// Converts `count` input samples; writes at most `capacity` outputs and returns their number.
std::uint32_t Resample(ResamplerState* state, const std::int16_t* input, std::int16_t* output, std::uint32_t count,
                       std::uint32_t capacity = kResampleOutputPiece);

}  // namespace karavel::speech
