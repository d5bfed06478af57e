// Built where ALSA is missing: there is no sound output.
#include "karavel/audio/wave_out.h"

namespace karavel::audio {

std::unique_ptr<WaveOutDevice> MakeAlsaWaveOutput() { return nullptr; }

bool SoundCardPresent() { return false; }

}  // namespace karavel::audio
