#pragma once
// The waveform stage's filter: line spectral pairs (LSPs, 32768 = half the sample rate) to the
// coefficients of the all-pole synthesis filter.
#include <cstdint>

namespace karavel::speech {

inline constexpr int kLpcOrder = 24;

// The 24 coefficients a_1..a_24 (in units of 2^−15) of 1 / (1 − Σ a_j z^−j) for 24 rising LSPs:
// the even-indexed LSPs are the roots of P, the odd-indexed ones those of Q, with
// A(z) = (P(z)(1 + z^−1) + Q(z)(1 − z^−1)) / 2 and a_j = −A_j.
void LspToLpc(const std::int16_t* lsp, std::int32_t* lpc);

}  // namespace karavel::speech
