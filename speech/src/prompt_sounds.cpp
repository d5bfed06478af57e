/*
 * Recognises prompt-sound streams by their header, opens a bank on them and computes the loudness
 * scaling for samples. A list asks its sources in turn, and the first whose probe accepts a stream
 * opens the bank. The bank then owns that stream and closes it in Close. A source follows the
 * volume parameter through a listener, which has to be removed before the source's memory goes
 * back to the arena.
 */
#include "karavel/speech/prompt_sounds.h"

#include "karavel/speech/engine.h"
#include "karavel/speech/fixed_point.h"
#include "karavel/speech/gb_literals.h"
#include "karavel/speech/output.h"

namespace karavel::speech {
namespace {

constexpr std::uint32_t kLevelOffset = 32, kModeOffset = 34, kCountOffset = 36, kTableOffset = 40;
constexpr std::uint8_t kLowRateMode = 20, kHighRateMode = 21;

// Clears the failed flag first, so that afterwards the flag speaks for this read alone. A result
// of 0 may be a stored zero or a failure; Probe therefore looks at the flag as well.
std::uint16_t ReadU16At(ResStream* stream, std::uint32_t offset) {
  stream->failed = false;
  if (!SeekResStream(stream, offset)) return 0;
  const std::uint16_t v = ReadResU16(stream);
  return stream->failed ? 0 : v;
}

bool HasMagic(ResStream* stream) {
  stream->failed = false;
  if (!SeekResStream(stream, 0)) return false;
  const char magic[4] = {'Z', 'Q', 'L', '4'};
  for (char c : magic) {
    if (ReadResU8(stream) != static_cast<std::uint8_t>(c) || stream->failed) return false;
  }
  return true;
}

}  // namespace

// Computes base x (volume + 32768) / level / 2, so volume -32768 gives silence. With base 1024,
// level 8192 and volume 0 this is 1024 x 32768 / 8192 = 4096, halved to 2048: twice as loud.
std::int16_t GainFactor(std::int16_t base, std::int32_t level, std::int32_t volume) {
  if (level == 32767 && volume == 32767) return base;
  if (level == 0) return volume == -32768 ? 0 : (base < 0 ? -32768 : 32767);  // no level: as loud as can be
  const std::int64_t scaled = std::int64_t{base} * (std::int64_t{volume} + 32768) / level;
  return Saturate16(scaled >> 1);
}

// The factor has ten fractional bits, so 1024 leaves the samples as they are. At 2048 a sample of
// 20000 would become 40000 and is held at 32767 instead of wrapping to a negative value.
void ScaleSamples(std::int16_t* samples, std::size_t n, std::int32_t level, std::int32_t volume) {
  const std::int32_t f = GainFactor(1024, level, volume);
  if (f == 1024) return;
  for (std::size_t i = 0; i < n; ++i) samples[i] = Saturate16((std::int32_t{samples[i]} * f) >> 10);
}

// The bank.

void PromptSoundBank::Close(TtsContext* context) {
  // Copied out because the bank's memory is already given back when the stream is closed.
  ResStream* opened = stream;
  ArenaDelete(context->arena, this);  // made after its stream: given back first
  if (opened) CloseResStream(context, opened);
}

std::uint16_t PromptSoundBank::PlayWhole(TtsContext* context, std::uint32_t sound) { return PlayRange(context, sound, 0, 0); }

std::uint16_t PromptSoundBank::PlayRange(TtsContext*, std::uint32_t, std::uint32_t, std::uint32_t) {
  // The frames' decoder is not part of this build: nothing is written.
  return kTtsReservedId;
}

// The source.

PromptSoundSource* PromptSoundSource::Create(TtsContext* context, AudioSink* audio, ParamStore* params) {
  auto* s = ArenaNew<PromptSoundSource>(context->arena, audio, params);
  if (!s) return nullptr;
  if (params) {
    s->listening_ = AddParamListener(context, params, OnParam, s);
    // A source that cannot listen would miss volume changes, so creation fails as a whole. Without
    // a parameter store it is still created and volume_ keeps its initial value.
    if (!s->listening_) {
      ArenaDelete(context->arena, s);
      return nullptr;
    }
  }
  return s;
}

void PromptSoundSource::Destroy(TtsContext* context) {
  // The listener holds this object as its user pointer, so it must go before the memory does.
  if (listening_) RemoveParamListener(context, params_);
  ArenaDelete(context->arena, this);
}

std::uint16_t PromptSoundSource::OnParam(TtsContext*, void* user, ParamName name, ParamValue value) {
  // Names are compared by address: the notice has to carry gb::kParamVolume itself, not an equal
  // text.
  if (name == &gb::kParamVolume) static_cast<PromptSoundSource*>(user)->volume_ = static_cast<std::int16_t>(value);
  return 0;
}

bool PromptSoundSource::Probe(TtsContext*, ResStream* stream) {
  if (!stream) return false;
  // The mode is the high byte of a little-endian word, that is the byte at offset 35: bytes 08 14
  // read as 0x1408, mode 20.
  const std::uint8_t mode = static_cast<std::uint8_t>(ReadU16At(stream, kModeOffset) >> 8);
  return !stream->failed && (mode == kLowRateMode || mode == kHighRateMode);
}

// The bank takes the stream over only on success; after a null result the caller still has to
// close it.
PromptSoundBank* PromptSoundSource::OpenBank(TtsContext* context, ResStream* stream) {
  if (!Probe(context, stream)) return nullptr;
  auto* bank = ArenaNew<PromptSoundBank>(context->arena);
  if (!bank) return nullptr;
  const std::uint16_t rate_mode = ReadU16At(stream, kModeOffset);
  bank->source = this;
  bank->stream = stream;
  bank->format_code = static_cast<std::uint16_t>(0x200 | (rate_mode & 0xFF));
  bank->low_rate = (rate_mode >> 8) == kLowRateMode;
  bank->frame_size = bank->low_rate ? 20 : 24;
  bank->table_offset = kTableOffset;
  bank->sound_count = SeekResStream(stream, kCountOffset) ? ReadResU32(stream) : 0;
  // The stored level counts only behind the magic bytes, and a stored 0 is treated like a missing
  // one.
  const std::uint16_t level = HasMagic(stream) ? ReadU16At(stream, kLevelOffset) : 0;
  bank->level = level ? level : kDefaultPromptLevel;
  return bank;
}

// The list.

PromptSoundList* PromptSoundList::Create(TtsContext* context, PromptSoundSource* const* sources, std::size_t count) {
  auto* list = ArenaNew<PromptSoundList>(context->arena);
  if (!list) return nullptr;
  if (count) {
    list->sources_ = static_cast<PromptSoundSource**>(ArenaAlloc(context->arena, count * sizeof(PromptSoundSource*)));
    if (!list->sources_) {
      ArenaDelete(context->arena, list);
      return nullptr;
    }
    // The pointers are copied, so the caller's array may be a local one, as in
    // CreatePromptSoundList.
    for (std::size_t i = 0; i < count; ++i) list->sources_[i] = sources[i];
    list->count_ = count;
  }
  return list;
}

void PromptSoundList::Destroy(TtsContext* context) {
  if (sources_) ArenaFree(context->arena, sources_, count_ * sizeof(PromptSoundSource*));
  ArenaDelete(context->arena, this);
}

PromptSoundBank* PromptSoundList::Open(TtsContext* context, ResStream* stream) {
  for (std::size_t i = 0; i < count_; ++i) {
    // The first source that accepts decides: if its OpenBank fails, later sources are not tried.
    if (sources_[i] && sources_[i]->Probe(context, stream)) return sources_[i]->OpenBank(context, stream);
  }
  return nullptr;
}

EngineModule* CreatePromptSoundSource(TtsInstance& in) {
  return PromptSoundSource::Create(in.context, &in.audio_sink, &in.params);
}

EngineModule* CreatePromptSoundList(TtsInstance& in) {
  // The cast gives null for a missing source or one of another type; the list is then empty and
  // opens nothing. The source must therefore be in place before the list is made.
  PromptSoundSource* source = dynamic_cast<PromptSoundSource*>(in.prompt_source);
  return PromptSoundList::Create(in.context, &source, source ? 1 : 0);
}

}  // namespace karavel::speech
