#pragma once
// The waveform-output interface of the platform: a device plays PCM buffers in the order they are
// written and hands each one back through its done callback once it has been played (or returned
// by a reset). Devices: a manual one that tests step, a time-paced null device, one that writes WAV
// files, and the machine's sound output through ALSA where the build has it and a card exists.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace karavel::audio {

inline constexpr std::uint16_t kFormatPcm = 1;

struct WaveFormat {
  std::uint16_t format_tag = kFormatPcm;
  std::uint16_t channels = 1;
  std::uint32_t samples_per_second = 0;
  std::uint32_t average_bytes_per_second = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint16_t extra_size = 0;
};

// Mono PCM at a rate with 8 or 16 bits per sample.
WaveFormat PcmFormat(std::uint32_t rate, std::uint16_t bits);
// The 44-byte header of a PCM WAV file holding `data_bytes` of samples.
std::string WavHeader(const WaveFormat& format, std::uint32_t data_bytes);

struct WaveHeader {
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  std::uintptr_t user = 0;  // the writer's own tag
};

// Called once for every written header, on a thread of the device's choosing (or, for a reset, on
// the resetting thread) and never while the device holds its own lock, so the callback may write
// the header again.
using DoneCallback = std::function<void(WaveHeader* header)>;

class WaveOutDevice {
 public:
  virtual ~WaveOutDevice() = default;
  // False when the device cannot play the format (or there is no device): nothing is open then.
  virtual bool Open(const WaveFormat& format, DoneCallback done) = 0;
  // Resets and closes.
  virtual void Close() = 0;
  virtual bool Write(WaveHeader* header) = 0;
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  // Stops playback and hands back every header not yet done before it returns; the device is no
  // longer paused afterwards.
  virtual void Reset() = 0;
  virtual void SetVolume(std::uint32_t) {}
};

// The device the programs use: KARAVEL_AUDIO chooses it ("alsa", "null", "wav" or "wav:<folder>");
// without it, the sound output when a card exists, else the null device. A WAV device without a
// folder writes into the device root's run folder, under "audio".
std::unique_ptr<WaveOutDevice> OpenDefaultWaveOutput();

// Plays each buffer for its duration (divided by `speed`) and plays nothing.
std::unique_ptr<WaveOutDevice> MakeNullWaveOutput(double speed = 1.0);
// Paced like the null device; writes everything played into one WAV file per opening, named
// wave-0001.wav, wave-0002.wav … in `folder`.
std::unique_ptr<WaveOutDevice> MakeWavFileWaveOutput(const std::filesystem::path& folder, double speed = 1.0);
// Null when the build has no ALSA.
std::unique_ptr<WaveOutDevice> MakeAlsaWaveOutput();
bool SoundCardPresent();

}  // namespace karavel::audio
