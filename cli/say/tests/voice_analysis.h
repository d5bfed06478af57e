#pragma once
// Measuring a voice in a WAV file: frame levels, zero crossings, F0 by autocorrelation and
// formants from an LPC envelope (autocorrelation, Levinson recursion, the envelope sampled by DFT);
// and the demo phrases to measure it on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace karavel::say::testing {

inline constexpr int kRate = 16000;
inline constexpr int kFrame = 320;  // 20 ms

// The samples of a 16-bit mono WAV written with a 44-byte header; empty when it is not one.
inline std::vector<std::int16_t> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return {};
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                           static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
  }
  return samples;
}

// The simplified Chinese of every phrase of the demo set, one a line.
inline std::string DemoPhrases() {
  std::ifstream in(KARAVEL_DEMO_PHRASES);
  std::string line, all;
  while (std::getline(in, line)) {
    const auto bar = line.find(" | ");
    if (line.empty() || line[0] == '#' || line[0] == '@' || line[0] == '+' || bar == std::string::npos) continue;
    const auto next = line.find(" | ", bar + 3);
    all += line.substr(bar + 3, next - bar - 3) + "\n";
  }
  return all;
}

inline double LevelDb(const std::int16_t* s, int n) {
  double power = 0;
  for (int i = 0; i < n; ++i) power += double(s[i]) * s[i];
  return 10 * std::log10(power / n / (32768.0 * 32768.0) + 1e-12);
}

// dBFS of each whole 20 ms frame.
inline std::vector<double> FrameLevels(const std::vector<std::int16_t>& s) {
  std::vector<double> out;
  for (std::size_t i = 0; i + kFrame <= s.size(); i += kFrame) out.push_back(LevelDb(s.data() + i, kFrame));
  return out;
}

inline double ZeroCrossingRate(const std::int16_t* s, int n) {
  int crossings = 0;
  for (int i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return double(crossings) / (n - 1);
}

// F0 of a window (Hz) by normalised autocorrelation over 70-400 Hz; 0 when the best peak is weak.
inline double F0Of(const std::int16_t* s, int n) {
  double best = 0;
  int best_lag = 0;
  for (int lag = kRate / 400; lag <= kRate / 70 && lag < n / 2; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i + lag < n; ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    const double r = xy / std::sqrt(xx * yy + 1e-9);
    if (r > best) best = r, best_lag = lag;
  }
  // A best lag at the shortest one is a decaying envelope, not a period.
  if (best < 0.5 || best_lag <= kRate / 400) return 0;
  // Halving errors: prefer the shortest lag whose correlation is nearly as good.
  for (int divisor = 3; divisor >= 2; --divisor) {
    const int lag = best_lag / divisor;
    if (lag < kRate / 400) continue;
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i + lag < n; ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    if (xy / std::sqrt(xx * yy + 1e-9) > 0.9 * best) return double(kRate) / lag;
  }
  return double(kRate) / best_lag;
}

// F0 every 10 ms over 30 ms windows (0 where unvoiced, or where either half is quiet).
inline std::vector<double> F0Track(const std::vector<std::int16_t>& s) {
  std::vector<double> out;
  for (std::size_t i = 0; i + 480 <= s.size(); i += 160) {
    const bool sounding = LevelDb(s.data() + i, 240) > -45 && LevelDb(s.data() + i + 240, 240) > -45;
    out.push_back(sounding ? F0Of(s.data() + i, 480) : 0);
  }
  return out;
}

// The first formants of a window: peaks of the order-18 LPC envelope, lowest first.
inline std::vector<double> Formants(const std::int16_t* s, int n) {
  constexpr int order = 18;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) {
    const double pre = s[i] - (i > 0 ? 0.7 * s[i - 1] : 0.0);
    x[i] = pre * (0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (n - 1)));
  }
  std::vector<double> r(order + 1, 0.0), a(order + 1, 0.0), prev;
  for (int k = 0; k <= order; ++k)
    for (int i = k; i < n; ++i) r[k] += x[i] * x[i - k];
  a[0] = 1;
  double err = r[0] * (1 + 1e-9);
  for (int m = 1; m <= order; ++m) {
    double acc = r[m];
    for (int j = 1; j < m; ++j) acc += a[j] * r[m - j];
    const double k = -acc / err;
    prev = a;
    for (int j = 1; j < m; ++j) a[j] = prev[j] + k * prev[m - j];
    a[m] = k;
    err *= 1 - k * k;
  }
  std::vector<double> envelope;
  for (int f = 0; f <= 5000; f += 5) {
    const double w = 2 * std::numbers::pi * f / kRate;
    double re = 0, im = 0;
    for (int j = 0; j <= order; ++j) re += a[j] * std::cos(w * j), im -= a[j] * std::sin(w * j);
    envelope.push_back(-std::log(re * re + im * im));
  }
  std::vector<double> peaks;
  for (std::size_t i = 1; i + 1 < envelope.size(); ++i) {
    if (envelope[i] > envelope[i - 1] && envelope[i] >= envelope[i + 1] && i * 5 > 150) peaks.push_back(i * 5.0);
  }
  return peaks;
}

// Syllable-like peaks of the level envelope (smoothed over 60 ms): maxima above −35 dBFS that
// stand at least 3 dB above the lowest point since the previous peak; a weaker rise only lifts the
// previous peak.
inline int SyllablePeaks(const std::vector<double>& levels) {
  std::vector<double> smooth(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::size_t lo = i > 0 ? i - 1 : 0, hi = std::min(levels.size() - 1, i + 1);
    double sum = 0;
    for (std::size_t j = lo; j <= hi; ++j) sum += levels[j];
    smooth[i] = sum / double(hi - lo + 1);
  }
  int count = 0;
  double valley = 1e9, last_peak = -1e9;
  for (std::size_t i = 1; i + 1 < smooth.size(); ++i) {
    valley = std::min(valley, smooth[i]);
    if (!(smooth[i] >= smooth[i - 1] && smooth[i] > smooth[i + 1] && smooth[i] > -35)) continue;
    if (count == 0 || (smooth[i] - valley >= 3 && last_peak - valley >= 3)) {
      ++count;
      last_peak = valley = smooth[i];
    } else if (smooth[i] > last_peak) {
      last_peak = valley = smooth[i];
    }
  }
  return count;
}

}  // namespace karavel::say::testing
