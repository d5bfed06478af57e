// The instance's sinks around the host callbacks, and the output gate.
#include <algorithm>
#include <cstring>
#include <thread>

#include "karavel/speech/engine.h"
#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

constexpr std::uint32_t kSilencePieceBytes = 512;
constexpr std::uint8_t kSilence8Bit = 128;

bool Is8Bit(std::uint16_t format_code) { return (format_code >> 8) == 1; }

// Resamples a 16-bit block 15 samples at a time and hands each piece on to the effects.
std::uint16_t WriteResampled(TtsInstance& in, const std::int16_t* samples, std::uint32_t count) {
  std::int16_t piece[kResampleOutputPiece];
  for (std::uint32_t done = 0; done < count;) {
    const auto take = static_cast<std::uint32_t>(std::min<std::size_t>(kResampleInputPiece, count - done));
    const std::uint32_t made = Resample(&in.resampler, samples + done, piece, take);
    done += take;
    // The resampler may take a piece without yielding a sample; the input still counts as done.
    if (made == 0) continue;
    if (ApplyVoiceEffects(in, piece, made * 2) != 0) {
      in.SetRunState(0);
      break;
    }
  }
  return in.stop_code;
}

}  // namespace

// The low byte is the nominal rate in kHz, and multiples of 11 stand for the 11025 Hz family: 22
// gives 22050, 16 gives 16000.
std::uint32_t FormatRate(std::uint16_t format_code) {
  const std::uint32_t nn = format_code & 0xFF;
  return nn % 11 == 0 ? nn / 11 * 11025 : nn * 1000;
}

// Progress.

std::uint16_t InstanceProgressSink::ReportProgress(std::uint32_t position, std::uint32_t length) {
  TtsInstance& in = *instance_;
  if (!in.progress) return 0;
  // Kept so that ReportProgressDone can work out where the reported stretch ends.
  in.progress_position = position;
  in.progress_length = length;
  return in.TakeHostResult(in.progress(in.host_user, position, length));
}

std::uint16_t InstanceProgressSink::ReportProgressDone() {
  TtsInstance& in = *instance_;
  if (!in.progress) return 0;
  // After a report of position 10 and length 4 the host gets 14 and 0. A repeated call reports 14
  // again, since the length is now 0.
  in.progress_position += in.progress_length;
  in.progress_length = 0;
  return in.TakeHostResult(in.progress(in.host_user, in.progress_position, 0));
}

// Audio.

std::uint16_t InstanceAudioSink::SetAudioFormat(std::uint16_t format_code) {
  TtsInstance& in = *instance_;
  if (format_code == in.format_code) return 0;
  in.format_code = format_code;
  SetupVoiceEffects(in);
  // 128 means no resampling, as (128 * rate) >> 7 is the rate itself; 160 at 16000 gives 20000.
  if (in.timbre_ratio != 128) {
    const std::uint32_t rate = in.OutputRate();
    InitResampler(&in.resampler, rate, (std::uint32_t{in.timbre_ratio} * rate) >> 7);
  }
  return 0;
}

std::uint16_t InstanceAudioSink::MarkAudioEnd() {
  TtsInstance& in = *instance_;
  if (!in.audio) return 0;
  // This local must be read by the host before the callback returns.
  const std::uint32_t one = 1;
  return in.TakeHostResult(in.audio(in.host_user, 0, &one, sizeof one));
}

std::uint16_t InstanceAudioSink::WriteAudio(const void* samples, std::uint32_t bytes) {
  TtsInstance& in = *instance_;
  if (bytes == 0 || in.run_state == 0 || !in.audio) return 0;
  // The resampler works on 16-bit samples, so 8-bit audio goes to the effects unresampled whatever
  // the timbre.
  if (in.timbre_ratio == 128 || Is8Bit(in.format_code)) return ApplyVoiceEffects(in, samples, bytes);
  return WriteResampled(in, static_cast<const std::int16_t*>(samples), bytes / 2);
}

// Sends a pause through WriteAudio, so it passes the same resampling and effects as other audio.
// Its length follows the speed: 100 ms at 16000 Hz and speed 0 is 1600 samples, or 3200 bytes in
// 16-bit, sent as six pieces of 512 and one of 128.
std::uint16_t InstanceAudioSink::WriteSilence(std::uint32_t milliseconds) {
  TtsInstance& in = *instance_;
  if (milliseconds == 0 || in.run_state == 0 || !in.audio || in.format_code == 0) return 0;
  // Multiplied in 64 bits and capped, because a long pause would wrap in 32. The division by 1000
  // waits until after the speed scaling, so the fraction is not lost early.
  const std::uint64_t product = std::uint64_t{milliseconds} * in.OutputRate();
  const std::uint32_t scaled = SpeedScale32(static_cast<std::uint32_t>(std::min<std::uint64_t>(product, 0xFFFFFFFF)),
                                            in.speed);
  std::uint64_t bytes = scaled / 1000;
  const bool eight_bit = Is8Bit(in.format_code);
  if (!eight_bit) bytes *= 2;

  auto* silence = static_cast<std::uint8_t*>(ArenaAllocTemp(in.context->arena, kSilencePieceBytes));
  if (!silence) return 0;
  std::memset(silence, eight_bit ? kSilence8Bit : 0, kSilencePieceBytes);
  std::uint16_t code = 0;
  // Writing a piece can stop the instance, so run_state is checked before each one. The temporary
  // block is given back whichever condition ends the loop.
  while (bytes > 0 && in.run_state != 0 && code == 0) {
    const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, kSilencePieceBytes));
    code = WriteAudio(silence, piece);
    bytes -= piece;
    if (piece == kSilencePieceBytes) std::this_thread::yield();
  }
  ArenaFreeTemp(in.context->arena, silence, kSilencePieceBytes);
  return code;
}

// Events.

std::uint16_t InstanceEventSink::ReportEvent(ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e) {
  TtsInstance& in = *instance_;
  if (!in.event) return 0;
  return in.TakeHostResult(in.event(in.host_user, a, b, c, d, e));
}

std::uint16_t InstanceEventSink::ReportClauseEnd(int flag) {
  return flag ? ReportEvent(kEventClauseEnd, 0, 0, 0, 0) : 0;
}

std::uint16_t InstanceEventSink::ReportEventFFFF() { return ReportEvent(kEventFFFF, 0, 0, 0, 0); }

std::uint16_t InstanceEventSink::ReportEventFFFD() { return ReportEvent(kEventFFFD, 0, 0, 0, 0); }

// Gate.

OutputGate* OutputGate::Create(TtsContext* context, ParamStore* store) {
  void* block = ArenaAlloc(context->arena, sizeof(OutputGate));
  if (!block) return nullptr;
  auto* gate = new (block) OutputGate(store);
  // A gate without its listener would not learn of kParamOutputVoice, so a failed registration
  // undoes the allocation.
  if (!AddParamListener(context, store, OnParam, gate)) {
    ArenaFree(context->arena, gate, sizeof(OutputGate));
    return nullptr;
  }
  return gate;
}

void OutputGate::Destroy(TtsContext* context) {
  // This takes off the newest listener of the store, whichever it is, so listeners added after the
  // gate's own have to be removed first.
  RemoveParamListener(context, store_);
  ArenaDelete(context->arena, this);
}

std::uint16_t OutputGate::SetAudioFormat(AudioSink* sink, std::uint16_t format_code) {
  return enabled_ ? sink->SetAudioFormat(format_code) : 0;
}

std::uint16_t OutputGate::MarkAudioEnd(AudioSink* sink) { return enabled_ ? sink->MarkAudioEnd() : 0; }

std::uint16_t OutputGate::WriteSilence(AudioSink* sink, std::uint32_t milliseconds) {
  return enabled_ ? sink->WriteSilence(milliseconds) : static_cast<std::uint16_t>(milliseconds);
}

std::uint16_t OutputGate::Notify(TtsContext* context, ParamName name, ParamValue value) {
  return NotifyParamListeners(context, store_, name, value);
}

std::uint16_t OutputGate::OnParam(TtsContext*, void* user, ParamName name, ParamValue value) {
  // Names are compared by address, so the sender must pass gb::kParamOutputVoice itself, not a
  // copy.
  if (name == &gb::kParamOutputVoice) static_cast<OutputGate*>(user)->enabled_ = value != 0;
  return 0;
}

// Presets 1 to 5 set speaker, timbre, speed and pitch. Any other value counts as 0, which zeroes
// the last three and leaves the speaker alone. The listeners hear of the preset number itself
// last.
void ApplyVoiceChangePreset(TtsContext* context, ParamStore* store, int preset) {
  if (preset >= 1 && preset <= 5) {
    const VoiceChangePreset& p = kVoiceChangePresets[preset - 1];
    // The value sent is the address of the speaker's id, which SpeakerAt can turn back into the
    // entry. The preset's speaker number must be present in kSpeakerTable.
    NotifyParamListeners(context, store, &gb::kParamSpeaker, reinterpret_cast<ParamValue>(&FindSpeaker(p.speaker)->id));
    NotifyParamListeners(context, store, &gb::kParamTimbre, p.timbre);
    NotifyParamListeners(context, store, &gb::kParamSpeed, p.speed);
    NotifyParamListeners(context, store, &gb::kParamPitch, p.pitch);
  } else {
    preset = 0;
    NotifyParamListeners(context, store, &gb::kParamTimbre, 0);
    NotifyParamListeners(context, store, &gb::kParamSpeed, 0);
    NotifyParamListeners(context, store, &gb::kParamPitch, 0);
  }
  NotifyParamListeners(context, store, &gb::kParamVoiceChange, preset);
}

}  // namespace karavel::speech
