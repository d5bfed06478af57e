#pragma once
// Stored prompt sounds: the source that recognises a prompt-sound resource, the list the engine
// builds with it, the bank that opens one, and the gain scaling the speech output shares.
//
// Resource layout (little-endian): "ZQL4", 28 bytes, u16 level (read only behind the magic; 0 or
// no magic means 30000), u8 sample rate in kHz, u8 codec mode (20: 20-byte frames, 21: 24-byte
// frames), u32 sound count, u32 offset of each sound. This build has no decoder for the frames:
// playing writes no audio and answers kTtsReservedId.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/modules.h"
#include "karavel/speech/resource.h"

namespace karavel::speech {

class AudioSink;
struct TtsInstance;

inline constexpr std::uint16_t kDefaultPromptLevel = 30000;

// base when level and volume are both 32767; else (base · (volume + 32768) / level) >> 1, saturated.
std::int16_t GainFactor(std::int16_t base, std::int32_t level, std::int32_t volume);
// Scales samples by GainFactor(1024, level, volume) >> 10, saturated; unchanged at factor 1024.
void ScaleSamples(std::int16_t* samples, std::size_t n, std::int32_t level, std::int32_t volume);

class PromptSoundSource;

class PromptSoundBank {
 public:
  void Close(TtsContext* context);
  std::uint16_t PlayWhole(TtsContext* context, std::uint32_t sound);
  std::uint16_t PlayRange(TtsContext* context, std::uint32_t sound, std::uint32_t start_byte, std::uint32_t byte_count);

  PromptSoundSource* source = nullptr;
  ResStream* stream = nullptr;
  std::uint16_t format_code = 0;    // 0x200 | kHz
  bool low_rate = false;            // 5.3 kbit/s frames
  std::uint8_t frame_size = 0;      // 20 or 24
  std::uint32_t table_offset = 40;
  std::uint32_t sound_count = 0;
  std::uint16_t level = kDefaultPromptLevel;
};

class PromptSoundSource final : public EngineModule {
 public:
  // Null when the arena is exhausted.
  static PromptSoundSource* Create(TtsContext* context, AudioSink* audio, ParamStore* params);
  void Destroy(TtsContext* context) override;
  // True when the codec mode byte is 20 or 21.
  bool Probe(TtsContext* context, ResStream* stream);
  // The bank of an accepted stream (which it then owns), or null.
  PromptSoundBank* OpenBank(TtsContext* context, ResStream* stream);

  std::int16_t volume() const { return volume_; }
  AudioSink* audio() const { return audio_; }

  PromptSoundSource(AudioSink* audio, ParamStore* params) : audio_(audio), params_(params) {}

 private:
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);

  AudioSink* audio_;
  ParamStore* params_;
  std::int16_t volume_ = 0;
  bool listening_ = false;
};

class PromptSoundList final : public EngineModule {
 public:
  static PromptSoundList* Create(TtsContext* context, PromptSoundSource* const* sources, std::size_t count);
  void Destroy(TtsContext* context) override;
  // The first source that accepts the stream opens it; null when none does.
  PromptSoundBank* Open(TtsContext* context, ResStream* stream);

 private:
  PromptSoundSource** sources_ = nullptr;
  std::size_t count_ = 0;
};

// Factories of the engine's module table.
EngineModule* CreatePromptSoundSource(TtsInstance& instance);
EngineModule* CreatePromptSoundList(TtsInstance& instance);

}  // namespace karavel::speech
