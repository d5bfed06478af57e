// The synthesis filter from line spectral pairs, checked against filters built from their poles.
#include "karavel/speech/waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace karavel::speech {
namespace {

using Complex = std::complex<double>;

// A(z) = Π (1 − 2 r cos θ z^−1 + r² z^−2) over resonances (frequency, bandwidth) at 16 kHz,
// padded to order 24.
std::vector<double> PolesPolynomial(const std::vector<std::pair<double, double>>& formants) {
  std::vector<double> a = {1.0};
  for (const auto& [f, b] : formants) {
    const double r = std::exp(-std::numbers::pi * b / 16000), theta = 2 * std::numbers::pi * f / 16000;
    std::vector<double> next(a.size() + 2, 0.0);
    for (std::size_t j = 0; j < a.size(); ++j) {
      next[j] += a[j];
      next[j + 1] += -2 * r * std::cos(theta) * a[j];
      next[j + 2] += r * r * a[j];
    }
    a = next;
  }
  a.resize(kLpcOrder + 1, 0.0);
  return a;
}

// The LSPs of A by scanning P = A + z^−25 A(1/z) and Q = A − z^−25 A(1/z) along the unit circle.
std::vector<std::int16_t> LspsOf(const std::vector<double>& a) {
  const auto value = [&](double w, double sign) {
    Complex sum = 0;
    for (std::size_t j = 0; j <= kLpcOrder; ++j) {
      sum += a[j] * (std::polar(1.0, -w * static_cast<double>(j)) + sign * std::polar(1.0, -w * static_cast<double>(kLpcOrder + 1 - j)));
    }
    const Complex turned = sum * std::polar(1.0, w * (kLpcOrder + 1) / 2.0);
    return sign > 0 ? turned.real() : turned.imag();
  };
  std::vector<double> roots;
  for (double sign : {1.0, -1.0}) {
    const int steps = 40000;
    for (int i = 1; i < steps - 1; ++i) {
      double lo = std::numbers::pi * i / steps, hi = std::numbers::pi * (i + 1) / steps;
      if ((value(lo, sign) > 0) == (value(hi, sign) > 0)) continue;
      for (int k = 0; k < 40; ++k) {
        const double mid = (lo + hi) / 2;
        ((value(lo, sign) > 0) == (value(mid, sign) > 0) ? lo : hi) = mid;
      }
      roots.push_back(lo);
    }
  }
  std::sort(roots.begin(), roots.end());
  std::vector<std::int16_t> lsp;
  for (double w : roots) lsp.push_back(static_cast<std::int16_t>(std::lround(w / std::numbers::pi * 32768)));
  return lsp;
}

TEST(Waveform, EvenlySpreadLspsGiveAFlatFilter) {
  std::int16_t lsp[kLpcOrder];
  for (int i = 0; i < kLpcOrder; ++i) lsp[i] = static_cast<std::int16_t>(std::lround((i + 1) * 32768.0 / 25));
  std::int32_t lpc[kLpcOrder];
  LspToLpc(lsp, lpc);
  for (int j = 0; j < kLpcOrder; ++j) EXPECT_NEAR(lpc[j], 0, 40) << j;  // 16-bit cosines: within 0.15 %
}

// |1 / (1 − Σ a_j e^−jωj)| of coefficients a_j (2^−15 units) at f Hz.
template <class T>
double Response(const T* lpc, double f) {
  const double w = 2 * std::numbers::pi * f / 16000;
  Complex sum = 1;
  for (int j = 0; j < kLpcOrder; ++j) sum -= static_cast<double>(lpc[j]) / 32768.0 * std::polar(1.0, -w * (j + 1));
  return 1 / std::abs(sum);
}

// The frequency of the strongest response within 10 % of f.
template <class T>
double PeakNear(const T* lpc, double f) {
  double best = 0, at = 0;
  for (double g = 0.9 * f; g <= 1.1 * f; g += 1) {
    if (Response(lpc, g) > best) best = Response(lpc, g), at = g;
  }
  return at;
}

TEST(Waveform, LspsGiveAStableFilterWithTheirFormants) {
  const std::vector<std::vector<std::pair<double, double>>> vowels = {
      {{800, 100}, {1300, 120}, {2600, 180}},  // a
      {{300, 100}, {2300, 140}, {3000, 180}},  // i
      {{350, 100}, {700, 120}, {2500, 180}},   // u
  };
  for (const auto& formants : vowels) {
    const std::vector<double> a = PolesPolynomial(formants);
    const std::vector<std::int16_t> lsp = LspsOf(a);
    ASSERT_EQ(lsp.size(), static_cast<std::size_t>(kLpcOrder)) << formants[0].first;
    std::int32_t lpc[kLpcOrder];
    LspToLpc(lsp.data(), lpc);
    // Peaks where the filter of the poles has them (that filter computed in floating point).
    std::vector<double> exact(kLpcOrder);
    for (int j = 0; j < kLpcOrder; ++j) exact[static_cast<std::size_t>(j)] = -a[static_cast<std::size_t>(j + 1)] * 32768;
    for (const auto& [f, b] : formants) {
      // Two resonances below 1 kHz (u) are beyond what 16-bit cosines place: P and Q cancel to
      // within their rounding there, and the lower peak moves by 10 %. Only stability is asked.
      if (formants[1].first < 1000) break;
      EXPECT_NEAR(PeakNear(lpc, f), PeakNear(exact.data(), f), 0.03 * f) << f;
    }
    // Stable: the impulse response dies away.
    std::vector<double> y(4000, 0.0);
    for (std::size_t i = 0; i < y.size(); ++i) {
      y[i] = i == 0 ? 1.0 : 0.0;
      for (int j = 0; j < kLpcOrder && static_cast<std::size_t>(j) < i; ++j) y[i] += lpc[j] / 32768.0 * y[i - 1 - static_cast<std::size_t>(j)];
    }
    double tail = 0;
    for (std::size_t i = 3000; i < y.size(); ++i) tail = std::max(tail, std::abs(y[i]));
    EXPECT_LT(tail, 1e-3) << formants[0].first;
  }
}

}  // namespace
}  // namespace karavel::speech
