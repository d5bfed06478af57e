#pragma once
// Reading Chinese aloud inside the phrase book's own process, through the speech host.
#include <cstdint>
#include <memory>
#include <string>

#include "karavel/phrasebook/app/phrasebook_app.h"

namespace karavel::phrasebook {

// What reading aloud needs of the speech host: the program's own host, or a double in tests.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Starts the host over the resource file; false when it did not start.
  virtual bool Start(const std::u16string& resourceFile) = 0;
  virtual void SetParam(std::uint32_t id, std::int32_t value) = 0;
  // Speaks the text up to its terminator.
  virtual void Speak(const std::u16string& text) = 0;
};
// The program's speech host (the engine and its worker run in this process).
std::unique_ptr<SpeechOutput> MakeHostSpeech();

// Parameters set before every reading (the host's ids).
inline constexpr std::uint32_t kSpeechCodePage = 257;
inline constexpr std::uint32_t kSpeechPunctuation = 768;
inline constexpr std::uint32_t kSpeechSpeed = 1282;
inline constexpr std::uint32_t kSpeechPitch = 1283;
inline constexpr std::uint32_t kSpeechVolume = 1284;

// A level 1..9 of the settings as the host's value: level × 65535 / 9 − 32768 in unsigned
// arithmetic (the speed uses 32768 for 65535).
std::int32_t SpeechLevel(std::uint32_t level, std::uint32_t scale);

// Starts the host over "<data folder>\ChTTSData\Resource.irf"; false when it did not start.
bool InitSpeech(PhrasebookApp& app);
// Sets code page, punctuation, volume, speed and pitch, then speaks the current Chinese text.
void SpeakCurrentText(PhrasebookApp& app);

}  // namespace karavel::phrasebook
