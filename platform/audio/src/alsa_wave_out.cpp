// The machine's sound output through ALSA: the device's thread writes each buffer to the default
// PCM in short pieces, so that a reset cuts it off quickly.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>

#include "paced_wave_out.h"

namespace karavel::audio {
namespace {

// Plays buffers on the default ALSA device. OnOpen opens and configures the PCM for a format,
// Perform feeds it one buffer piece by piece and looks for an abort before each piece, and OnClose
// releases it. They share pcm_ without a lock of their own here, so it must not be closed while
// Perform is using it.
constexpr unsigned kLatencyMicroseconds = 200000;
constexpr std::uint32_t kPieceMilliseconds = 20;

class AlsaWaveOut final : public PacedWaveOut {
 public:
  AlsaWaveOut() : PacedWaveOut(1.0) {}
  ~AlsaWaveOut() override {
    // Playback has to end here, before the PCM is closed: once the base destructor runs, this
    // class's Perform and pcm_ are gone.
    Shutdown();
    ClosePcm();
  }

 protected:
  bool OnOpen(const WaveFormat& format) override {
    ClosePcm();
    if (format.format_tag != kFormatPcm || (format.bits_per_sample != 8 && format.bits_per_sample != 16)) return false;
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      pcm_ = nullptr;
      std::fprintf(stderr, "audio: no sound output\n");
      return false;
    }
    const snd_pcm_format_t sample = format.bits_per_sample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm_, sample, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.samples_per_second, 1,
                           kLatencyMicroseconds) < 0) {
      std::fprintf(stderr, "audio: the sound output refuses %u Hz\n", format.samples_per_second);
      ClosePcm();
      return false;
    }
    return true;
  }

  bool Perform(const WaveHeader& header) override {
    const std::uint32_t frame = format_.block_align;
    // At 22050 Hz a piece is 441 frames. The minimum of 1 keeps rates below 50 Hz from rounding
    // down to empty writes that never advance.
    const std::uint32_t piece = std::max<std::uint32_t>(1, format_.samples_per_second * kPieceMilliseconds / 1000);
    std::uint32_t frames = header.length / frame;
    const std::uint8_t* data = header.data;
    while (frames > 0) {
      if (Aborted(&header)) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        return false;
      }
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, data, std::min(frames, piece));
      if (written < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return false;
        // Nothing has been consumed, so after a recovery, for instance from an underrun, the same
        // piece is written again.
        continue;
      }
      frames -= static_cast<std::uint32_t>(written);
      data += static_cast<std::uint32_t>(written) * frame;
    }
    return true;
  }

  void OnClose() override { ClosePcm(); }

 private:
  void ClosePcm() {
    if (!pcm_) return;
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<WaveOutDevice> MakeAlsaWaveOutput() { return std::make_unique<AlsaWaveOut>(); }

bool SoundCardPresent() {
  // Starting from -1 asks for the first card; the value stays negative when there is none.
  int card = -1;
  return snd_card_next(&card) == 0 && card >= 0;
}

}  // namespace karavel::audio
