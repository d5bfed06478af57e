#pragma once
// The synthesis driver: reads a finished utterance run by run, gives every phone five states with
// durations, pitch and spectrum records (through the voice's decision trees), lays the states out
// as 5 ms frames with a voicing decision, generates smooth log-F0, log-gain and LSP tracks and
// hands batches of frames to the waveform stage. It also reports the text being read.
//
// Frames queue up to kFrameQueue; a batch is generated when the queue is full, when the voicing
// changes after more than kVoicingSplit frames, when the voice block changes and at the run's end.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/back_end.h"
#include "karavel/speech/synthesis_math.h"
#include "karavel/speech/waveform.h"

namespace karavel::speech {

inline constexpr int kStateItems = 2 * kSynthStates;   // two halves used by consecutive phones
inline constexpr std::size_t kFrameQueue = 64;
inline constexpr std::size_t kVoicingSplit = 5;        // a voicing change after this many frames splits
inline constexpr std::size_t kLookahead = 3;           // frames kept queued when only the queue is full
inline constexpr std::int32_t kFirstFrameTime = kFrameUnits / 2;
inline constexpr std::uint16_t kHalfVoiced = 16384;
inline constexpr std::uint16_t kAudioFormat16k = 0x0210;

// One decoded stream record: means and precision indexes.
struct StreamValue {
  std::int16_t mean = 0, delta = 0, accel = 0;
  std::uint8_t precision[3] = {};
};

// A state of a phone with its records, read once when its trees are walked.
struct StateItem {
  std::uint32_t duration = 0;         // 10 µs units
  std::uint32_t pitch_record = 0;     // stream offsets
  std::uint32_t spectrum_record = 0;
  std::uint16_t phone = 0;
  std::uint8_t state = 0;
  bool silent = false;                // its voice records are damaged: rendered as silence
  std::uint16_t voicing = 0;          // 16384 = one half
  StreamValue f0, gain, lsp[kLpcOrder];
};

struct SynthFrame {
  std::uint8_t item = 0;              // its state
};

struct SynthesisWork {
  std::uint8_t style = 0;             // 0: character by character
  SelectedVoice voice;                // the selected block
  std::uint8_t voice_kind = 0;        // syllable kind it was selected for
  StateItem items[kStateItems];
  SynthFrame frames[kFrameQueue];
  std::uint16_t frame_count = 0;
  std::int32_t next_frame_time = kFirstFrameTime;
  std::int32_t state_end = 0;         // end of the last queued state
  std::uint16_t previous_weight = kHalfVoiced;
  std::int32_t voiced = 0;            // voicing of the queued frames
  std::uint8_t f0_history = 0, spectrum_history = 0;
  TrackRecord records[kMaxTrackFrames];
  std::int16_t last_f0 = 0, last_gain = 0, last_lsp[kLpcOrder] = {};
  std::int16_t track[kMaxTrackFrames];                 // log F0 or log gain of the batch
  std::int16_t lsp_tracks[kLpcOrder][kMaxTrackFrames];  // index 0: the frame before the batch
  WaveformBatch batch;                                  // periods and gains of the rendered frames
  WaveformState wave;
  // Text events.
  std::uint8_t previous_kind = 0;     // 0: nothing reported in this run yet
  std::uint16_t next_syllable = 0;
  const std::uint8_t* reported = nullptr;
};

// Reads the utterance aloud: whole, or (style 0) each text position as an utterance of its own.
// SynthesizeUtterance (back_end.h) calls this with a work area taken from the arena.
// Whether every tree of the chosen voice blocks is sound (TreeSound) for the records it names.
bool VoiceTreesSound(BackEndContext* backEnd, const SelectedVoice& voice);
void SynthesizeUtteranceIn(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, UtteranceAccessor* accessor);
void SynthesizeRun(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, UtteranceAccessor* accessor,
                   std::size_t before, std::size_t end);

// The five states of a phone into items[first..first + 5): durations scaled by the factor (1024 =
// unchanged; × 1.5 for a single syllable), the pitch and spectrum records of each state. A state
// whose records cannot be read is marked silent.
void PhoneStates(BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work, std::size_t phone,
                 std::uint32_t durationFactor, bool single, StateItem* items);
// The phone's five state durations from its duration records; false (and 1 ms each) when the
// records cannot be read.
bool StateDurations(BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work, std::size_t phone,
                    StateItem* items);
// Queues the frames of items[first..first + count) with their voicing, generating batches as the
// queue fills or the voicing changes.
void GenerateFrames(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                    int row, int first, int count);
// Generates the parameters of the queued frames and renders them: all of them when flag differs
// from the queued voicing, else all but a lookahead of the first three quarters.
void GenerateParameters(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, int row, std::int32_t flag);
void ResetFrameQueue(SynthesisWork* work);

void TextEventsBegin(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                     std::size_t syllable, std::size_t lastSyllable);
void ReportTextProgress(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                        std::size_t syllable, std::size_t lastSyllable);
void TextEventsEnd(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                   std::size_t lastSyllable);

}  // namespace karavel::speech
