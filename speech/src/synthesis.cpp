/*
 * Turns an utterance's phones into audio through the decision trees of the selected voice, and
 * reports the matching text to the event sink along the way. SynthesizeUtteranceIn chooses the
 * runs and SynthesizeRun walks each one phone by phone: PhoneStates fills one half of work->items,
 * GenerateFrames queues frames that refer to those items by index, and GenerateParameters solves
 * queued frames into pitch, gain and LSP tracks and has them rendered. SynthesisWork carries the
 * queue, the last track values and the text position between calls, so ResetFrameQueue and a voice
 * selection have to come before the first frame. A batch is voiced or unvoiced as a whole. Without
 * spectrum data the same walk yields text events alone.
 */
#include "karavel/speech/synthesis.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/bytes.h"
#include "karavel/speech/chinese_processor.h"
#include "karavel/speech/fixed_point.h"
#include "karavel/speech/output.h"

namespace karavel::speech {
namespace {

// A 16-bit voicing weight, then one 9-byte stream for f0.
constexpr std::uint32_t kPitchRecordSize = 2 + 9;
constexpr std::uint32_t kStreamRecordSize = 9;
// The gain stream comes first, then one stream for each LSP coefficient.
constexpr std::uint32_t kSpectrumRecordSize = kStreamRecordSize * (1 + kLpcOrder);
constexpr std::uint32_t kDurationRecordSize = 4;
// Longest state after scaling (2 s): a damaged duration record cannot hold the run for hours.
constexpr std::uint64_t kMaxStateDuration = 200000;
// The largest int16_t value, so that a history frame holds its track close to the value already
// rendered.
constexpr std::int32_t kHistoryPrecision = 32767;
// Precision bytes are indexes that run backwards: the smaller the byte, the stronger the
// precision, which is why SolveTrack looks for the minimum.
constexpr std::uint8_t kWeakestPrecision = 255;
constexpr std::uint8_t kIdeographicSpace[2] = {0xA1, 0xA1};
constexpr std::size_t kTranscriptionCapacity = 64;

// Layout of the 9 bytes: mean, delta and accel as 16-bit values at 0, 2 and 4, then their three
// precision indexes at 6.
StreamValue DecodeStream(const std::uint8_t* p) {
  StreamValue v;
  v.mean = static_cast<std::int16_t>(LoadU16(p));
  v.delta = static_cast<std::int16_t>(LoadU16(p + 2));
  v.accel = static_cast<std::int16_t>(LoadU16(p + 4));
  std::memcpy(v.precision, p + 6, 3);
  return v;
}

// The record the leaf after a walk of `tree` names, read into out; false when the walk or the
// record fails.
bool ReadTreeRecord(ResStream* stream, const TreeSpan& tree, const UtteranceAccessor& accessor, std::size_t phone,
                    bool wide, bool shifted, std::uint32_t size, std::uint8_t* out, std::uint32_t* offset) {
  // ReadLeafRecord has to follow the walk directly on the same stream, since it works from the
  // leaf the walk ended on. Nothing may move the stream between the two calls.
  if (!stream || WalkDecisionTree(stream, tree, accessor, phone) < 0) return false;
  const std::int64_t at = ReadLeafRecord(stream, tree, wide, shifted, size);
  if (at < 0 || !SeekResStream(stream, static_cast<std::uint32_t>(at)) || !ReadResBytes(stream, out, size)) return false;
  // Set on success only; after a failure the caller's offset keeps its old value.
  if (offset) *offset = static_cast<std::uint32_t>(at);
  return true;
}

}  // namespace

// Checks the trees of both durations and of each state's pitch and spectrum. The third argument
// matches the `wide` flag that ReadStateRecords later passes for the same trees: false for pitch,
// true for spectrum. The two have to change together.
bool VoiceTreesSound(BackEndContext* backEnd, const SelectedVoice& voice) {
  const bool durations =
      TreeSound(backEnd->durations, voice.phone_duration, false, voice.duration_offsets, kDurationRecordSize) &&
      TreeSound(backEnd->durations, voice.state_duration, false, voice.duration_offsets, kDurationRecordSize);
  if (!durations) return false;
  for (int k = 0; k < kStateCount; ++k) {
    if (!TreeSound(backEnd->pitch, voice.pitch[k], false, voice.pitch_offsets, kPitchRecordSize)) return false;
    if (!TreeSound(backEnd->spectrum, voice.spectrum[k], true, voice.spectrum_offsets, kSpectrumRecordSize)) return false;
  }
  return true;
}

namespace {

// A state that renders silence: unvoiced, no gain, flat spectrum, weakest precisions.
void SilenceState(StateItem* item) {
  // Gains looks at this flag and writes gain 0 for the state's frames, whatever the solved gain
  // track says there.
  item->silent = true;
  item->voicing = 0;
  item->f0 = {0, 0, 0, {kWeakestPrecision, kWeakestPrecision, kWeakestPrecision}};
  item->gain = item->f0;
  for (int k = 0; k < kLpcOrder; ++k) {
    item->lsp[k] = item->f0;
    // Spaces the means evenly and strictly between 0 and 32768, so they rise with k and fit
    // int16_t. Coefficient 0 gets 32768 / (kLpcOrder + 1).
    item->lsp[k].mean = static_cast<std::int16_t>(32768 * (k + 1) / (kLpcOrder + 1));
  }
}

// Fills everything of the item but its phone, state and duration. Both records are needed: if
// either the pitch or the spectrum read fails, the whole state becomes silence instead of mixing
// real and missing streams.
void ReadStateRecords(BackEndContext* backEnd, const UtteranceAccessor& accessor, const SelectedVoice& voice,
                      std::size_t phone, int k, StateItem* item) {
  std::uint8_t pitch[kPitchRecordSize];
  std::uint8_t spectrum[kSpectrumRecordSize];
  if (!ReadTreeRecord(backEnd->pitch, voice.pitch[k], accessor, phone, false, voice.pitch_offsets, kPitchRecordSize,
                      pitch, &item->pitch_record) ||
      !ReadTreeRecord(backEnd->spectrum, voice.spectrum[k], accessor, phone, true, voice.spectrum_offsets,
                      kSpectrumRecordSize, spectrum, &item->spectrum_record)) {
    SilenceState(item);
    return;
  }
  item->silent = false;
  const auto weight = static_cast<std::int16_t>(LoadU16(pitch));
  // A negative weight counts as 0, so voicing stays within 0..32767, as the sums in GenerateFrames
  // expect.
  item->voicing = static_cast<std::uint16_t>(std::max<std::int16_t>(weight, 0));
  item->f0 = DecodeStream(pitch + 2);
  item->gain = DecodeStream(spectrum);
  for (int c = 0; c < kLpcOrder; ++c) item->lsp[c] = DecodeStream(spectrum + kStreamRecordSize * (1 + c));
}

// Hands the rendered frames to the waveform stage, pointed at the sink and the volume.
void RenderBatch(BackEndContext* backEnd, SynthesisWork* work, std::size_t rendered) {
  // Static because work->wave keeps its address after this function returns.
  static constexpr std::int16_t kNoVolume = 0;
  work->batch.lsp_tracks = work->lsp_tracks;
  work->batch.frame_count = static_cast<int>(rendered);
  work->batch.voiced = work->voiced != 0;
  work->batch.voice_class = work->voice.voice_class;
  work->wave.audio = backEnd->audio;
  work->wave.volume = backEnd->controls ? &backEnd->controls->volume : &kNoVolume;
  RenderFrames(work->wave, work->batch);
}

// "TTS 状态" 0: the reading is being stopped.
bool Stopped(const BackEndContext* backEnd) { return backEnd->controls && backEnd->controls->state == 0; }

// The slot is read anew on each call, so a sink put in or taken out during a run takes effect at
// the next report.
EventSink* Events(const BackEndContext* backEnd) { return backEnd->event_slot ? *backEnd->event_slot : nullptr; }

void SetFormat(BackEndContext* backEnd) {
  if (backEnd->gate) {
    backEnd->gate->SetAudioFormat(backEnd->audio, kAudioFormat16k);
  } else if (backEnd->audio) {
    backEnd->audio->SetAudioFormat(kAudioFormat16k);
  }
}

// Compares only the tree roots of state duration, the first pitch state and the first spectrum
// state; blocks that agree on these count as one.
bool SameBlock(const SelectedVoice& a, const SelectedVoice& b) {
  return a.state_duration.root == b.state_duration.root && a.pitch[0].root == b.pitch[0].root &&
         a.spectrum[0].root == b.spectrum[0].root;
}

// Changes to the block of a syllable kind: what is queued was read against the old block, so it
// is rendered first. A kind without a block keeps the current one.
void SwitchBlock(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, int row, std::uint8_t kind) {
  if (kind == work->voice_kind) return;
  SelectedVoice next;
  if (SelectVoiceData(backEnd, &next, kind) != 0) return;
  // Recorded before the comparison, so a kind that shares the current block is not looked up again
  // for the next phone. A kind whose selection failed is not recorded and is tried again.
  work->voice_kind = kind;
  if (SameBlock(next, work->voice)) return;
  // The inverted voicing makes GenerateParameters render the whole queue without holding frames
  // back. Afterwards no queued frame depends on the old voice, and the next frame sets the voicing
  // itself.
  GenerateParameters(ctx, backEnd, work, row, work->voiced ? 0 : 1);
  work->voice = next;
  SetFormat(backEnd);
}

// work->items is used as two halves of kSynthStates each; `half` is the index of a half's first
// item, 0 or kSynthStates.
bool InHalf(std::uint8_t item, int half) { return item >= half && item < half + kSynthStates; }

// Precisions of a record through the table, relative to the batch's strongest index.
TrackRecord MakeRecord(const StreamValue& v, int strongest) {
  // The smallest index in the batch lands on table entry 2 and the others keep their distance from
  // it: with strongest 40, indexes 40, 43 and 50 look up 2, 5 and 12.
  TrackRecord r;
  r.mean = v.mean;
  r.delta = v.delta;
  r.accel = v.accel;
  r.static_precision = PrecisionOf(v.precision[0] - strongest + 2);
  r.delta_precision = PrecisionOf(v.precision[1] - strongest + 2);
  r.accel_precision = PrecisionOf(v.precision[2] - strongest + 2);
  return r;
}

// Sets a mean and a static precision only. Put in front of a batch, it makes the new track
// continue from the last rendered value instead of jumping.
TrackRecord HistoryRecord(std::int16_t value) {
  TrackRecord r;
  r.mean = value;
  r.static_precision = kHistoryPrecision;
  return r;
}

// Solves one track over the history (0 or 1 frame) and m frames whose records `pick` gives:
// out[0..history + m).
template <class Pick>
void SolveTrack(SynthesisWork* work, std::size_t history, std::int16_t last, std::size_t m, Pick pick, std::int16_t* out) {
  // Taken over the m new frames and all three precisions of each; the history frame has its fixed
  // precision and does not count.
  int strongest = kWeakestPrecision;
  for (std::size_t j = 0; j < m; ++j) {
    const StreamValue& v = pick(work->items[work->frames[j].item]);
    for (std::uint8_t p : v.precision) strongest = std::min<int>(strongest, p);
  }
  std::size_t n = 0;
  if (history) work->records[n++] = HistoryRecord(last);
  for (std::size_t j = 0; j < m; ++j) work->records[n++] = MakeRecord(pick(work->items[work->frames[j].item]), strongest);
  SolveParameterTrack(work->records, n, out);
}

// The cast wraps the phase at 65536, so it runs on without end: 65000 plus a step of 1000 gives
// 464.
void AdvanceVibrato(VoiceControls* controls) {
  controls->vibrato_phase = static_cast<std::uint16_t>(controls->vibrato_phase + controls->vibrato_step);
}

std::int16_t ApplyVibrato(VoiceControls* controls, std::int16_t f) {
  // Sine and depth multiply as 15-bit fractions. With sine 16384 and depth 3276 the swing is 1638,
  // and an f of 10000 gains (10000 * 1638) >> 15 = 499, giving 10499.
  const std::int32_t swing = (std::int32_t{FixedSine(controls->vibrato_phase)} * controls->vibrato_depth) >> 15;
  AdvanceVibrato(controls);
  return Saturate16(f + ((std::int64_t{f} * swing) >> 15));
}

// Fills batch.period for the frames to be rendered. For a voiced batch, m frames are solved but
// only the first `rendered` are used; the rest serve as context for the solver and stay queued.
void PitchPeriods(BackEndContext* backEnd, SynthesisWork* work, std::size_t m, std::size_t rendered) {
  VoiceControls* controls = backEnd->controls;
  if (!work->voiced) {
    for (std::size_t j = 0; j < rendered; ++j) {
      work->batch.period[j] = kUnvoicedPeriod;
      // The phase moves on through unvoiced frames too, so the vibrato keeps its timing across
      // them.
      if (controls && controls->vibrato_on) AdvanceVibrato(controls);
    }
    // Drops the f0 history: the next voiced batch starts afresh and is not tied to a pitch from
    // before the unvoiced stretch.
    work->f0_history = 0;
    return;
  }
  const std::size_t h = work->f0_history;
  SolveTrack(work, h, work->last_f0, m, [](const StateItem& s) -> const StreamValue& { return s.f0; }, work->track);
  // The last rendered frame, not the last solved one, because the frames after it are solved again
  // in the next batch. It is taken before vibrato, so the swing never feeds back into the track.
  work->last_f0 = work->track[h + rendered - 1];
  const std::int16_t factor = controls ? controls->pitch_factor : 128;
  for (std::size_t j = 0; j < rendered; ++j) {
    std::int16_t f = work->track[h + j];
    if (controls && controls->vibrato_on) f = ApplyVibrato(controls, f);
    work->batch.period[j] = PitchPeriod(f, work->voice.f0_reference, factor);
  }
  work->f0_history = 1;
}

// Must run before LspTracks, which sets spectrum_history: in the first batch after a reset the
// flag would otherwise claim a history while last_gain is still stale.
void Gains(SynthesisWork* work, std::size_t m, std::size_t rendered) {
  const std::size_t h = work->spectrum_history;
  SolveTrack(work, h, work->last_gain, m, [](const StateItem& s) -> const StreamValue& { return s.gain; }, work->track);
  work->last_gain = work->track[h + rendered - 1];
  for (std::size_t j = 0; j < rendered; ++j) {
    work->batch.gain[j] = work->items[work->frames[j].item].silent ? 0 : GainOf(work->track[h + j]);
  }
}

// Index 0 of each track is the frame before the batch: the history, or the first frame when
// there is none.
void LspTracks(SynthesisWork* work, std::size_t m, std::size_t rendered) {
  // The offset 1 - h puts the first new frame at index 1 either way: with history the solver
  // writes the history frame to index 0, without it the output starts at 1 and index 0 is copied
  // from there. So track[rendered] is the last rendered frame in both cases.
  const std::size_t h = work->spectrum_history;
  for (int k = 0; k < kLpcOrder; ++k) {
    std::int16_t* track = work->lsp_tracks[k];
    SolveTrack(work, h, work->last_lsp[k], m, [k](const StateItem& s) -> const StreamValue& { return s.lsp[k]; },
               track + (1 - h));
    if (h == 0) track[0] = track[1];
    work->last_lsp[k] = track[rendered];
  }
  work->spectrum_history = 1;
}

}  // namespace

// Starts an empty queue with no f0 or spectrum history, so nothing carries over from the run
// before. The last_* values may stay as they are, since the cleared history flags keep them from
// being read.
void ResetFrameQueue(SynthesisWork* work) {
  work->frame_count = 0;
  work->next_frame_time = kFirstFrameTime;
  work->state_end = 0;
  work->previous_weight = kHalfVoiced;
  work->voiced = 0;
  work->f0_history = 0;
  work->spectrum_history = 0;
}

// Reads a mean and a variance for the whole phone and one pair for each state, and lets
// DistributeStateDurations turn them into state durations. If either record fails, each state gets
// the minimum duration and the result is false, which makes PhoneStates render silence.
bool StateDurations(BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work, std::size_t phone,
                    StateItem* items) {
  const SelectedVoice& voice = work->voice;
  std::uint8_t phone_record[kDurationRecordSize];
  std::uint8_t state_records[kDurationRecordSize * kSynthStates];
  if (!ReadTreeRecord(backEnd->durations, voice.phone_duration, *accessor, phone, false, voice.duration_offsets,
                      sizeof phone_record, phone_record, nullptr) ||
      !ReadTreeRecord(backEnd->durations, voice.state_duration, *accessor, phone, false, voice.duration_offsets,
                      sizeof state_records, state_records, nullptr)) {
    for (int k = 0; k < kSynthStates; ++k) items[k].duration = kMinStateDuration;
    return false;
  }
  std::int16_t means[kSynthStates], variances[kSynthStates];
  for (int k = 0; k < kSynthStates; ++k) {
    // Each state takes 4 bytes, the mean and then the variance.
    means[k] = static_cast<std::int16_t>(LoadU16(state_records + 4 * k));
    variances[k] = static_cast<std::int16_t>(LoadU16(state_records + 4 * k + 2));
  }
  std::uint32_t durations[kSynthStates];
  DistributeStateDurations(static_cast<std::int16_t>(LoadU16(phone_record)),
                           static_cast<std::int16_t>(LoadU16(phone_record + 2)), means, variances, durations);
  for (int k = 0; k < kSynthStates; ++k) items[k].duration = durations[k];
  return true;
}

// Fills kSynthStates consecutive items starting at `items`, so the caller must pass the start of a
// half that no queued frame still needs. Reads through work->voice, which therefore has to be the
// right block already.
void PhoneStates(BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work, std::size_t phone,
                 std::uint32_t durationFactor, bool single, StateItem* items) {
  const bool timed = StateDurations(backEnd, accessor, work, phone, items);
  for (int k = 0; k < kSynthStates; ++k) {
    StateItem& item = items[k];
    item.phone = static_cast<std::uint16_t>(phone);
    item.state = static_cast<std::uint8_t>(k);
    if (timed) {
      ReadStateRecords(backEnd, *accessor, work->voice, phone, k, &item);
    } else {
      SilenceState(&item);
    }
    // The factor is in 1/1024 steps, and a single syllable is stretched by another half. A
    // duration of 10000 with factor 2048 becomes 20000, or 30000 when single; the result is then
    // capped at kMaxStateDuration.
    std::uint64_t d = (std::uint64_t{item.duration} * durationFactor) >> 10;
    if (single) d = (d * 1536) >> 10;
    item.duration = static_cast<std::uint32_t>(std::min(d, kMaxStateDuration));
  }
}

// Queues the frames that fall within each of the given states and decides for each whether it is
// voiced. Frame times run on across states, so a state too short to contain a frame time queues
// none. The caller's items must stay unchanged while their frames are queued.
void GenerateFrames(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor*, SynthesisWork* work, int row,
                    int first, int count) {
  for (int i = first; i < first + count; ++i) {
    const StateItem& item = work->items[i];
    const std::int32_t wp = work->previous_weight, wc = item.voicing;
    // The phone after this one has not been read yet, so the last state of the call takes
    // kHalfVoiced as its following weight.
    const std::int32_t wn = i + 1 < first + count ? work->items[i + 1].voicing : kHalfVoiced;
    const std::int64_t d = item.duration;
    // A weakly voiced state borrows voicing from a strong neighbour for part of its length. With
    // wp 30000, wc 10000, wn 0 and d 1000 the overlap is 7232 and u is 221, so the frames in the
    // first 221 units are voiced and the others are not.
    const std::int64_t overlap = wp + wc >= 32768 ? wp + wc - 32768 : wc + wn - 32768;
    const std::int64_t u = (overlap * d + 16384) >> 15;
    // The queue's times move back as batches leave it, the state's start with them.
    while (work->next_frame_time < work->state_end + d) {
      // Passing the current voicing renders only part of the full queue and leaves the rest as
      // look-ahead. This also moves next_frame_time and state_end back, so both are read after it.
      if (work->frame_count == kFrameQueue) GenerateParameters(ctx, backEnd, work, row, work->voiced);
      const std::int64_t t = work->next_frame_time, start = work->state_end;
      const bool voiced = wc >= 16384 || (wp >= 16384 && wn >= 16384 && wc >= 8192) ||
                          (wp + wc >= 32768 && t < start + u) || (wc + wn >= 32768 && t >= start + d - u);
      if (work->frame_count == 0) {
        work->voiced = voiced;
      } else if (voiced != (work->voiced != 0)) {
        // A queue long enough is rendered out as a batch of its own, after which the new voicing
        // applies. A shorter one simply takes the new voicing, which avoids tiny batches.
        if (work->frame_count > kVoicingSplit) {
          GenerateParameters(ctx, backEnd, work, row, voiced);
        } else {
          work->voiced = voiced;
        }
      }
      work->frames[work->frame_count++].item = static_cast<std::uint8_t>(i);
      work->next_frame_time += kFrameUnits;
    }
    work->state_end += static_cast<std::int32_t>(d);
    work->previous_weight = static_cast<std::uint16_t>(wc);
  }
}

// Solves and renders the front of the queue, then shifts what is left to the start. `flag` is the
// voicing of what follows: if it equals the current voicing, only part is rendered and the rest is
// kept as look-ahead; if it differs, the whole queue goes, since a batch cannot mix the two.
// Callers pass the inverted voicing to empty the queue.
void GenerateParameters(TtsContext*, BackEndContext* backEnd, SynthesisWork* work, int, std::int32_t flag) {
  const std::size_t n = work->frame_count;
  std::size_t m = n, rendered = n;
  if ((flag != 0) == (work->voiced != 0)) {
    // Three quarters of the queue are solved, but at least 6 frames if there are that many: 40
    // queued give 30, 7 give 6, 4 give 4. Of these the last kLookahead are not rendered, unless
    // that would leave nothing, so a queue that is not empty always shrinks.
    m = std::min(n, std::max<std::size_t>(6, n / 2 + n / 4));
    rendered = m > kLookahead ? m - kLookahead : m;
  }
  if (n > 0) {
    PitchPeriods(backEnd, work, m, rendered);
    Gains(work, m, rendered);
    LspTracks(work, m, rendered);
    RenderBatch(backEnd, work, rendered);
  }
  std::copy(work->frames + rendered, work->frames + n, work->frames);
  work->frame_count = static_cast<std::uint16_t>(n - rendered);
  // Both times count from the head of the queue, so they go back by the same amount as the frames
  // leave; their difference, which places the next frame in its state, stays the same.
  work->next_frame_time -= static_cast<std::int32_t>(kFrameUnits * rendered);
  work->state_end -= static_cast<std::int32_t>(kFrameUnits * rendered);
  work->voiced = flag != 0;
}

// Synthesizes phones before + 1 to end; of phone `before` only the last state is heard, as a
// lead-in. Returns without sound or events when no voice can be selected for the kind of syllable
// 1.
void SynthesizeRun(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, UtteranceAccessor* accessor,
                   std::size_t before, std::size_t end) {
  const bool single = accessor->IsSingleSyllable();
  const std::size_t last = accessor->SyllableOfPhone(end - 1);
  accessor->repeat = 0;
  const std::uint8_t kind = accessor->SyllableKind(1);
  const int row = SelectVoiceData(backEnd, &work->voice, kind);
  if (row < 0) return;
  work->voice_kind = kind;
  // Without spectrum data the loop still runs, but only to report the text.
  const bool sounding = backEnd->spectrum != nullptr;
  const std::uint32_t factor = backEnd->controls ? backEnd->controls->duration_factor : 1024;
  if (sounding) {
    ResetFrameQueue(work);
    ResetWaveform(work->wave);
    SetFormat(backEnd);
    // The lead-in phone fills the first half of the items, so the loop starts with the second.
    PhoneStates(backEnd, accessor, work, before, factor, single, work->items);
    GenerateFrames(ctx, backEnd, accessor, work, row, kSynthStates - 1, 1);
  }
  TextEventsBegin(ctx, backEnd, accessor, work, accessor->SyllableOfPhone(before + 1), last);
  int half = kSynthStates;
  for (std::size_t i = before + 1; i <= end;) {
    // Leaves at once: queued frames are dropped, and neither the fade-out nor the closing text
    // events take place.
    if (Stopped(backEnd)) return;
    if (sounding) {
      // The half about to be filled must not hold queued frames.
      while (work->frame_count > 0 && InHalf(work->frames[0].item, half)) {
        if (work->frame_count <= kVoicingSplit) {
          half = kSynthStates - half;
          break;
        }
        // Voicing is passed unchanged, so some look-ahead stays in the queue; at least one frame
        // leaves on each pass.
        GenerateParameters(ctx, backEnd, work, row, work->voiced);
      }
    }
    const std::uint8_t s = accessor->SyllableOfPhone(i);
    if (s == kNoSyllable) {
      // A phone outside any syllable takes the block of the phone before it.
      if (sounding && i > 0) SwitchBlock(ctx, backEnd, work, row, accessor->SyllableKind(accessor->SyllableOfPhone(i - 1)));
    } else {
      // The text is reported before the phone's frames are made, and the block is switched before
      // PhoneStates reads its trees.
      ReportTextProgress(ctx, backEnd, accessor, work, s, last);
      if (sounding) SwitchBlock(ctx, backEnd, work, row, accessor->SyllableKind(s));
    }
    if (sounding) {
      PhoneStates(backEnd, accessor, work, i, factor, single, work->items + half);
      GenerateFrames(ctx, backEnd, accessor, work, row, half, kSynthStates);
      half = kSynthStates - half;
    }
    // A phone that RepeatPhone names is synthesized twice: the first pass sets the flag and keeps
    // i, the second clears it and moves on. Testing the flag first is what stops a third pass.
    if (accessor->repeat) {
      accessor->repeat = 0;
      ++i;
    } else if (accessor->RepeatPhone(i)) {
      accessor->repeat = 1;
    } else {
      ++i;
    }
  }
  if (sounding) {
    // The inverted voicing empties the queue, so the last frames are in the waveform before it is
    // faded out and flushed.
    GenerateParameters(ctx, backEnd, work, row, work->voiced ? 0 : 1);
    FadeOutWaveform(work->wave);
    FlushWaveform(work->wave);
  }
  TextEventsEnd(ctx, backEnd, accessor, work, last);
}

void SynthesizeUtteranceIn(TtsContext* ctx, BackEndContext* backEnd, SynthesisWork* work, UtteranceAccessor* accessor) {
  const std::size_t a = accessor->FirstPhone(), b = accessor->LastPhone();
  if (b < a) return;
  work->style = accessor->utt->work.status_copy;
  if (work->style != 0) {
    SynthesizeRun(ctx, backEnd, work, accessor, a, b);
    return;
  }
  // Each text position is read as an utterance of its own.
  for (std::size_t first = a + 1; first < b && !Stopped(backEnd);) {
    // Syllables belong together when their text pointers are equal; the characters themselves are
    // not compared. With outer phones 0 and 6, phones 1 to 2 at one position and 3 to 5 at the
    // next, the runs are (0, 3) and (2, 6).
    const std::uint8_t* text = accessor->SyllableText(accessor->SyllableOfPhone(first));
    std::size_t last = first;
    while (last + 1 < b && accessor->SyllableText(accessor->SyllableOfPhone(last + 1)) == text) ++last;
    accessor->IsolateRun(first, last);
    SynthesizeRun(ctx, backEnd, work, accessor, first - 1, last + 1);
    // Reached even when the run was stopped midway, so the accessor is always put back before the
    // next run or the return.
    accessor->RestoreRun(first, last);
    first = last + 1;
  }
}

// Text events.

void TextEventsBegin(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                     std::size_t syllable, std::size_t lastSyllable) {
  if (!Events(backEnd)) return;
  // Reporting starts at this syllable's text. A previous kind of 0 means that no piece has been
  // reported yet, so the first one gets no boundary events.
  work->next_syllable = static_cast<std::uint16_t>(syllable);
  work->previous_kind = 0;
  work->reported = accessor->SyllableText(syllable);
  ReportTextProgress(ctx, backEnd, accessor, work, syllable, lastSyllable);
}

namespace {

// Digits and bytes above ASCII do not count as part of a word.
bool IsWordByte(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\''; }

// The events before a piece of text that follows another: the break between them, and an
// ideographic space where English begins or ends.
void ReportPieceBoundary(EventSink* sink, const UtteranceAccessor& accessor, std::size_t j, std::uint8_t kind,
                         std::uint8_t previous) {
  sink->ReportClauseEnd(0);
  if (j > 0) {
    const std::size_t b = j - 1;
    // Finds the strongest break right after syllable b. A minor break that is not a major one
    // sends FFFF, a major one that does not end the utterance sends FFFD, and the end of the
    // utterance sends neither.
    if (accessor.NextBoundary(b, kMinorBreak) == b) {
      if (accessor.NextBoundary(b, kMajorBreak) > b) {
        sink->ReportEventFFFF();
      } else if (accessor.NextBoundary(b, kUtteranceBreak) > b) {
        sink->ReportEventFFFD();
      }
    }
  }
  if (kind == kEnglishSyllable || previous == kEnglishSyllable) {
    sink->ReportEvent(0, reinterpret_cast<ParamValue>(kIdeographicSpace), 2, 0, 0);
    sink->ReportClauseEnd(0);
  }
}

}  // namespace

// Reports each piece of text up to the given syllable once. Syllables whose text does not advance
// form one piece, reported at its first syllable: if 3 and 4 share a word, the call for 3 reports
// it and leaves next_syllable at 5, so the call for 4 does nothing.
void ReportTextProgress(TtsContext*, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                        std::size_t syllable, std::size_t lastSyllable) {
  EventSink* sink = Events(backEnd);
  if (!sink) return;
  const std::size_t stop = std::min(syllable, lastSyllable);
  std::size_t j = work->next_syllable;
  while (j <= stop) {
    std::size_t next = j + 1;
    while (next <= lastSyllable && accessor->SyllableText(next) <= accessor->SyllableText(j)) ++next;
    // The piece ends where the next one's text begins. For the last piece `next` is lastSyllable +
    // 1, so SyllableText has to answer for that index too.
    const std::uint8_t* e = accessor->SyllableText(next);
    if (e > work->reported) {
      const std::uint8_t kind = accessor->SyllableKind(j);
      if (work->previous_kind != 0) ReportPieceBoundary(sink, *accessor, j, kind, work->previous_kind);
      // The event carries a pointer into this local buffer, which is valid only until the end of
      // this pass of the loop.
      char transcription[kTranscriptionCapacity];
      std::size_t written = 0;
      if (backEnd->display_form && *backEnd->display_form == 1) {
        written = accessor->TranscribeSyllables(j, next - j, transcription, sizeof transcription);
      }
      std::size_t n = static_cast<std::size_t>(e - work->reported);
      ParamValue event_kind = 2;
      // An English piece loses the spaces and punctuation after its word but keeps at least one
      // byte: "don't, " goes from 7 bytes to 5. `reported` still advances to e, so the trimmed
      // bytes appear in no later event.
      if (kind == kEnglishSyllable) {
        event_kind = 3;
        while (n > 1 && !IsWordByte(work->reported[n - 1])) --n;
      }
      sink->ReportEvent(event_kind, reinterpret_cast<ParamValue>(work->reported), static_cast<ParamValue>(n),
                        written ? reinterpret_cast<ParamValue>(transcription) : 0, static_cast<ParamValue>(written));
      work->previous_kind = kind;
    }
    work->reported = e;
    j = next;
  }
  work->next_syllable = static_cast<std::uint16_t>(j);
}

void TextEventsEnd(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor, SynthesisWork* work,
                   std::size_t lastSyllable) {
  EventSink* sink = Events(backEnd);
  if (!sink) return;
  // Reports pieces the walk has not reached yet before the last clause is closed.
  ReportTextProgress(ctx, backEnd, accessor, work, lastSyllable, lastSyllable);
  sink->ReportClauseEnd(0);
}

}  // namespace karavel::speech
