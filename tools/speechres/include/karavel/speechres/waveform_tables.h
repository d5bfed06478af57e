#pragma once
// The design of the waveform stage's tables (noise, burst window, pulse shapes, LSP sharpening)
// and the C++ source speechwave writes from it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace karavel::speechres {

inline constexpr int kWaveClasses = 2;
inline constexpr int kWaveNoiseLength = 272;
inline constexpr int kWaveBurstLength = 144;
inline constexpr int kWavePhases = 8;
inline constexpr int kWavePulseLength = 176;
inline constexpr int kWaveGapSize = 512;
inline constexpr int kWaveWeightSize = 256;

struct WaveformTables {
  std::array<std::array<std::int16_t, kWaveNoiseLength>, kWaveClasses> noise{};
  std::array<std::int16_t, kWaveBurstLength> burst_window{};
  std::array<std::array<std::array<std::int16_t, kWavePulseLength>, kWavePhases>, kWaveClasses> pulses{};
  std::array<std::int16_t, kWaveGapSize> gap_map{};
  std::array<std::uint8_t, kWaveGapSize> gap_class{};
  std::array<std::int16_t, kWaveWeightSize> pair_weight{};
};

// Gap map: 164 up to index 16, then max(164, round(15.76 · i^0.84)).
std::int16_t DesignGapMap(int i);
// Gap class: 0 up to index 16, then min(254, round(118.5 · ln(1 + (i − 16) / 35.5))).
std::uint8_t DesignGapClass(int i);
// Pair weight of a class difference d: round(16384 + 16383 · tanh(0.013594 · d)).
std::int16_t DesignPairWeight(int d);

WaveformTables DesignWaveformTables();
// The source that defines the engine's tables; it includes `header`.
std::string WaveformTablesSource(const WaveformTables& tables, std::string_view header);

}  // namespace karavel::speechres
