#pragma once
// The waveform stage: renders batches of 5 ms frames (pitch period, gain, 24 LSPs) pitch-
// synchronously into 16 kHz PCM. One pulse (voiced) or noise burst (unvoiced) per period is shaped
// by the all-pole filter of the LSPs interpolated at the pulse, overlap-added into a 352-sample
// output buffer, scaled by the volume and written to the AudioSink in blocks of at most 352 samples.
//
// Units: periods in 1/4096 frame (80 samples per frame); LSPs with 32768 = half the sample rate;
// the output position in samples × 65536 from the start of the output buffer.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/synthesis_math.h"

namespace karavel::speech {

class AudioSink;

inline constexpr int kLpcOrder = 24;
inline constexpr int kPulseLength = 176;        // samples of one voiced pulse shape
inline constexpr int kPulsePhases = 8;          // sub-sample phases of the pulse shapes
inline constexpr int kBurstLength = 144;        // samples of one noise burst
inline constexpr int kNoiseLength = 272;        // noise samples per voice class (128 starts + a burst)
inline constexpr int kNoiseStarts = 128;
inline constexpr int kVoiceClasses = 2;
inline constexpr int kExcitationLength = 200;
inline constexpr int kOutputSamples = 352;
inline constexpr int kMaxBatchFrames = 64;
inline constexpr int kSamplesPerFrame = 80;

// A track of one LSP coefficient: index 0 is the history frame, frame j is index j + 1.
using LspTrack = std::int16_t[kMaxTrackFrames];

// What the driver hands over for one batch: the frames' periods and gains, the 24 LSP tracks
// (kLpcOrder tracks of kMaxTrackFrames values), the frame count (at most kMaxBatchFrames), whether
// the batch is voiced, and the voice class of the selected block (0 or 1).
struct WaveformBatch {
  std::uint16_t period[kMaxBatchFrames] = {};
  std::uint16_t gain[kMaxBatchFrames] = {};
  const LspTrack* lsp_tracks = nullptr;
  int frame_count = 0;
  bool voiced = false;
  std::uint8_t voice_class = 0;
};

// The waveform stage's part of the synthesis work area.
struct WaveformState {
  std::uint16_t noise_index = 0;                // 0-127
  std::uint16_t lsp_frame = 0;                  // frame held in lsp_a
  std::uint16_t period = 0;                     // period of the pulse being rendered
  std::int32_t voiced = 0;                      // of the batch
  std::int16_t gain = 0;                        // of the pulse being rendered
  std::int16_t lsp_a[kLpcOrder] = {};
  std::int16_t lsp_b[kLpcOrder] = {};
  std::int16_t lsp[kLpcOrder] = {};             // interpolated at the pulse
  std::int32_t lpc[kLpcOrder] = {};
  // Filter memory (the last kLpcOrder filtered samples, oldest first), then the excitation.
  std::int16_t excitation[kLpcOrder + kExcitationLength] = {};
  std::int16_t output[kOutputSamples] = {};
  std::int32_t position = 0;
  std::uint8_t voice_class = 0;                 // of the batch
  // Set by the driver before each batch.
  AudioSink* audio = nullptr;
  const std::int16_t* volume = nullptr;
};

// Clears the output buffer, the noise index and the output position (start of a run).
void ResetWaveform(WaveformState& w);
// Renders a batch: nothing when it has fewer than 2 frames; otherwise every pulse that starts
// before its last frame, the last one final.
void RenderFrames(WaveformState& w, const WaveformBatch& batch);
// Lets the last 10 ms of sound that the output buffer holds fall to silence, so that a reading
// never stops at full level (a click at the end of every utterance).
void FadeOutWaveform(WaveformState& w);
// Renders the pending pulse (w.period, w.gain, w.lsp) with the period of the next one; 0 = last.
void RenderPeriod(WaveformState& w, std::uint16_t next_period);
// The sharpened LSPs of frame j of the tracks.
void BuildFrameLsp(std::int16_t* out, const LspTrack* tracks, int frame);
// Writes the first n samples of the output buffer (more than the buffer: the rest as silence)
// and moves what remains to the front.
void EmitOutput(WaveformState& w, std::int32_t n);
// Scales samples by the volume and writes them to the sink.
void WriteScaled(WaveformState& w, const std::int16_t* samples, std::size_t n);
// Writes what the output position has reached (end of a run).
void FlushWaveform(WaveformState& w);

// The 24 coefficients a_1..a_24 (in units of 2^−15) of 1 / (1 − Σ a_j z^−j) for 24 rising LSPs:
// the even-indexed LSPs are the roots of P, the odd-indexed ones those of Q, with
// A(z) = (P(z)(1 + z^−1) + Q(z)(1 − z^−1)) / 2 and a_j = −A_j.
void LspToLpc(const std::int16_t* lsp, std::int32_t* lpc);
// y[i] = x[i] + (Σ a_j y[i − j]) >> 15 over samples[from .. from + count), the kLpcOrder samples
// before `from` being the filter memory; accumulates in 32 bits and saturates to 16.
void LpcSynthesisFilter(const std::int32_t* lpc, std::int16_t* samples, int from, int count);

// The pulse shape of a voice class at a sub-sample phase (0-7), kPulseLength samples.
const std::int16_t* VoicedPulse(int voice_class, int phase);
// Advances the noise index by the pulse's gain and period and returns the burst start (0-127).
std::uint16_t NoiseSegment(WaveformState& w);

}  // namespace karavel::speech
