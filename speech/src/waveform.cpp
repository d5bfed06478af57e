#include "karavel/speech/waveform.h"

#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

constexpr int kHalf = kLpcOrder / 2;

// Π (1 + 2c_k z^−1 + z^−2) over the LSPs lsp[first], lsp[first + 2], …; 1.0 = 2^24.
void PairPolynomial(const std::int16_t* lsp, int first, std::int64_t* poly) {
  poly[0] = std::int64_t{1} << 24;
  for (int j = 1; j <= kLpcOrder; ++j) poly[j] = 0;
  for (int n = 0; n < kHalf; ++n) {
    const std::int64_t c = -std::int64_t{FixedSine(static_cast<std::uint16_t>(lsp[first + 2 * n]))};
    const int degree = 2 * n + 2;
    for (int j = degree; j >= 1; --j) {
      poly[j] += (2 * c * poly[j - 1]) >> 15;
      if (j >= 2) poly[j] += poly[j - 2];
    }
  }
}

}  // namespace

void LspToLpc(const std::int16_t* lsp, std::int32_t* lpc) {
  std::int64_t p[kLpcOrder + 1], q[kLpcOrder + 1];
  PairPolynomial(lsp, 0, p);
  PairPolynomial(lsp, 1, q);
  // P′_j = P_j + P_{j−1}, Q′_j = Q_j − Q_{j−1}; lags 1-24 of (P′ + Q′) / 2 in units of 2^−15.
  for (int j = 1; j <= kLpcOrder; ++j) {
    const std::int64_t sum = (p[j] + p[j - 1]) + (q[j] - q[j - 1]);
    lpc[j - 1] = static_cast<std::int32_t>(-(sum >> 10));
  }
}

}  // namespace karavel::speech
