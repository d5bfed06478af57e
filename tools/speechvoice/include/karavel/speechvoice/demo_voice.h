#pragma once
// The demo voice: spectrum targets placed by formants (poles at the formants with their
// bandwidths, the remaining poles wide above them), turned into 24 LSPs and calibrated through the
// engine's own waveform stage, and the descriptions the voice writer compiles (one per language).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace karavel::speechvoice {

struct Formant {
  double frequency = 0, bandwidth = 0;  // Hz
};

using Lsps = std::array<std::int16_t, 24>;

// How the resonances not given are filled in: for a vowel, wide ones at fixed places between the
// formants; for a noise, very broad ones that leave the spectrum flat away from the given peaks.
enum class Fill { kVowel, kNoise };

// The 24 LSPs (32768 = 8 kHz) of the all-pole filter with these resonances, filled up to 12 with
// wide ones; empty when they do not come out rising with gaps of at least 164.
std::vector<std::int16_t> FormantLsps(const std::vector<Formant>& formants, Fill fill = Fill::kVowel);

// The LSPs of the formants, bandwidths of the lowest two widened until the engine's filter (after
// its LSP sharpening) peaks within 10 % of each formant below 4 kHz; throws when none does.
Lsps CheckedTargetLsps(const std::vector<Formant>& formants, Fill fill = Fill::kVowel);

// Log gain (8192 = 1.0) that brings the waveform stage's pre-volume peaks to `peak` for these LSPs,
// voiced at `period` (1/4096 frame) or unvoiced.
std::int16_t CalibratedLogGain(const Lsps& lsps, bool voiced, std::uint16_t period, double peak);

// The description of the Mandarin (language 1) or English (2) block.
std::string DemoVoiceDescription(int language);

}  // namespace karavel::speechvoice
