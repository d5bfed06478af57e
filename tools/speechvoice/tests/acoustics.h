#pragma once
// A plain acoustic analysis of a WAV, written without the synthesis code: frame levels, voicing by
// normalised autocorrelation, power spectra by a direct DFT, and the segment times of one syllable
// read alone (where the noise starts, where voicing starts and ends, how long the nasal murmur is).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace karavel::speechvoice::testing {

inline constexpr int kRate = 16000;
inline constexpr int kHop = 80;  // 5 ms
inline constexpr double kHopMs = 5;

using Samples = std::vector<std::int16_t>;

// The samples of a 16-bit mono WAV with a 44-byte header; empty when it is not one.
inline Samples ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return {};
  Samples s((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                     static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
  }
  return s;
}

// dBFS of the samples [from, from + n) (missing samples count as silence).
inline double LevelDb(const Samples& s, long from, int n) {
  double power = 0;
  for (long i = from; i < from + n; ++i) {
    if (i >= 0 && i < static_cast<long>(s.size())) power += double(s[i]) * s[i];
  }
  return 10 * std::log10(power / n / (32768.0 * 32768.0) + 1e-12);
}

// The best normalised autocorrelation of [from, from + n) over lags of 80-400 Hz.
inline double Periodicity(const Samples& s, long from, int n) {
  if (from < 0 || from + n > static_cast<long>(s.size())) return 0;
  double best = 0;
  for (int lag = kRate / 400; lag <= kRate / 80; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (long i = from; i + lag < from + n; ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    best = std::max(best, xy / std::sqrt(xx * yy + 1e-9));
  }
  return best;
}

// Power per DFT bin (16000 / n Hz each, bins 0 .. n/2) of a Hann-windowed stretch.
inline std::vector<double> PowerSpectrum(const Samples& s, long from, int n) {
  std::vector<double> x(n, 0.0), power(n / 2 + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    const long at = from + i;
    const double v = at >= 0 && at < static_cast<long>(s.size()) ? s[at] : 0.0;
    x[i] = v * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1)));
  }
  for (int k = 0; k <= n / 2; ++k) {
    double re = 0, im = 0;
    for (int i = 0; i < n; ++i) {
      const double w = 2 * std::numbers::pi * k * i / n;
      re += x[i] * std::cos(w);
      im -= x[i] * std::sin(w);
    }
    power[k] = re * re + im * im;
  }
  return power;
}

// The mean power spectrum (256-point windows every 5 ms) of the samples [from, to).
inline std::vector<double> MeanSpectrum(const Samples& s, long from, long to) {
  constexpr int n = 256;
  std::vector<double> sum(n / 2 + 1, 0.0);
  int count = 0;
  for (long at = from; at + n <= to || count == 0; at += kHop, ++count) {
    const auto p = PowerSpectrum(s, at, n);
    for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += p[k];
  }
  for (double& v : sum) v /= count;
  return sum;
}

inline double BinHz(const std::vector<double>& spectrum) { return kRate / 2.0 / double(spectrum.size() - 1); }

// The power-weighted mean frequency over [lo, hi] Hz.
inline double Centroid(const std::vector<double>& spectrum, double lo, double hi) {
  double weighted = 0, total = 0;
  for (std::size_t k = 0; k < spectrum.size(); ++k) {
    const double f = k * BinHz(spectrum);
    if (f < lo || f > hi) continue;
    weighted += f * spectrum[k];
    total += spectrum[k];
  }
  return total > 0 ? weighted / total : 0;
}

// The share of the power over [lo, hi] Hz that lies within [from, to] Hz.
inline double BandShare(const std::vector<double>& spectrum, double lo, double hi, double from, double to) {
  double part = 0, total = 0;
  for (std::size_t k = 0; k < spectrum.size(); ++k) {
    const double f = k * BinHz(spectrum);
    if (f < lo || f > hi) continue;
    total += spectrum[k];
    if (f >= from && f <= to) part += spectrum[k];
  }
  return total > 0 ? part / total : 0;
}

// The frequency of the strongest peak within [lo, hi] Hz of the spectrum smoothed over 300 Hz
// (which merges the harmonics into their envelope).
inline double EnvelopePeak(const std::vector<double>& spectrum, double lo, double hi) {
  const double bin = BinHz(spectrum);
  const int reach = static_cast<int>(150 / bin);
  double best = -1, best_f = 0;
  for (std::size_t k = 0; k < spectrum.size(); ++k) {
    const double f = k * bin;
    if (f < lo || f > hi) continue;
    double sum = 0;
    for (int d = -reach; d <= reach; ++d) {
      const long j = static_cast<long>(k) + d;
      if (j >= 0 && j < static_cast<long>(spectrum.size())) sum += spectrum[j] * (reach + 1 - std::abs(d));
    }
    if (sum > best) best = sum, best_f = f;
  }
  return best_f;
}

// The segments of one syllable read alone, in 5 ms frames (-1 where there is none).
struct Syllable {
  std::vector<double> level;  // dBFS of 10 ms from each frame on
  std::vector<bool> voiced;   // periodic over 30 ms from the frame on
  double peak = -120;         // the loudest frame's level
  int noise_onset = -1;       // the first frame within 40 dB of the peak
  int voice_onset = -1;       // the first of four voiced frames in a row within 10 dB of the peak
  int voice_end = -1;         // one past the last voiced frame (gaps of 10 ms bridged)
  int murmur = 0;             // frames before voice_end at least 8 dB below the voiced peak
};

inline Syllable Analyse(const Samples& s) {
  Syllable y;
  for (long at = 0; at + 2 * kHop <= static_cast<long>(s.size()); at += kHop) {
    y.level.push_back(LevelDb(s, at, 2 * kHop));
    y.voiced.push_back(y.level.back() > -60 && Periodicity(s, at, 6 * kHop) >= 0.6);
    y.peak = std::max(y.peak, y.level.back());
  }
  const int n = static_cast<int>(y.level.size());
  for (int i = 0; i < n && y.noise_onset < 0; ++i) {
    if (y.level[i] > y.peak - 40) y.noise_onset = i;
  }
  // A window reaching into a vowel is periodic already while the weaker noise before it lasts:
  // the vowel starts where the frame itself is loud as well.
  for (int i = std::max(0, y.noise_onset); i + 4 <= n && y.voice_onset < 0; ++i) {
    if (y.voiced[i] && y.voiced[i + 1] && y.voiced[i + 2] && y.voiced[i + 3] && y.level[i] > y.peak - 10) y.voice_onset = i;
  }
  if (y.voice_onset < 0) return y;
  y.voice_end = y.voice_onset;
  for (int i = y.voice_onset; i < n && i <= y.voice_end + 2; ++i) {
    if (y.voiced[i]) y.voice_end = i + 1;
  }
  double voiced_peak = -120;
  for (int i = y.voice_onset; i < y.voice_end; ++i) voiced_peak = std::max(voiced_peak, y.level[i]);
  while (y.murmur < y.voice_end - y.voice_onset && y.level[y.voice_end - 1 - y.murmur] < voiced_peak - 8) ++y.murmur;
  return y;
}

inline long SampleOf(int frame) { return static_cast<long>(frame) * kHop; }

}  // namespace karavel::speechvoice::testing
