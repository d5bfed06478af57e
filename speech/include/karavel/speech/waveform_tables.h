#pragma once
// The waveform stage's designed tables, generated at build time by speechwave (tools/speechres).
#include <cstdint>

#include "karavel/speech/waveform.h"

namespace karavel::speech {

inline constexpr int kGapTableSize = 512;
inline constexpr int kPairWeightSize = 256;

// Noise per voice class; a burst is kBurstLength samples from a start of 0-127.
extern const std::int16_t kNoiseTable[kVoiceClasses][kNoiseLength];
// The burst's raised-cosine window (Q15; 0.3 at the middle).
extern const std::int16_t kBurstWindow[kBurstLength];
// Band-limited glottal-flow-derivative pulses per voice class, delayed by phase/8 sample.
extern const std::int16_t kPulseShapes[kVoiceClasses][kPulsePhases][kPulseLength];
// LSP sharpening: the gap map G and gap class C (indexed by gap · 25 >> 8), and the pair weights W
// (indexed by a class difference).
extern const std::int16_t kGapMap[kGapTableSize];
extern const std::uint8_t kGapClass[kGapTableSize];
extern const std::int16_t kPairWeight[kPairWeightSize];

}  // namespace karavel::speech
