#include "karavel/speechvoice/demo_voice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <span>
#include <sstream>
#include <stdexcept>

#include "karavel/speech/sample_collector.h"
#include "karavel/speech/synthesis_math.h"
#include "karavel/speech/waveform.h"

namespace karavel::speechvoice {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = 16000;
constexpr int kPairs = 12;
constexpr std::int16_t kMinGap = 164;

// A(z) of the resonances, coefficients a_0..a_24.
std::vector<double> PolePolynomial(const std::vector<Formant>& formants) {
  std::vector<double> a = {1.0};
  for (const Formant& f : formants) {
    const double r = std::exp(-kPi * f.bandwidth / kRate), theta = 2 * kPi * f.frequency / kRate;
    std::vector<double> next(a.size() + 2, 0.0);
    for (std::size_t j = 0; j < a.size(); ++j) {
      next[j] += a[j];
      next[j + 1] += -2 * r * std::cos(theta) * a[j];
      next[j + 2] += r * r * a[j];
    }
    a = next;
  }
  a.resize(25, 0.0);
  return a;
}

// The given resonances, then others at fixed places away from them, 12 in all: wide ones for a
// vowel, so broad for a noise that they leave its spectrum flat.
std::vector<Formant> FilledUp(std::vector<Formant> formants, Fill fill) {
  static const Formant kVowelFill[] = {{3600, 300}, {4600, 400}, {5500, 900}, {6400, 1000}, {7300, 1100},
                                       {2900, 800}, {1900, 900},  {1100, 900}, {500, 900},   {7700, 1400},
                                       {4100, 1200}, {5000, 1200}};
  static const Formant kNoiseFill[] = {{400, 6000},  {1200, 6000}, {2000, 6000}, {2800, 6000}, {3600, 6000},
                                       {4400, 6000}, {5200, 6000}, {6000, 6000}, {6800, 6000}, {7600, 6000},
                                       {800, 6000},  {1600, 6000}, {2400, 6000}, {3200, 6000}, {4000, 6000},
                                       {4800, 6000}, {5600, 6000}, {6400, 6000}, {7200, 6000}};
  const double reach = fill == Fill::kNoise ? 400 : 450;
  for (const Formant& extra : fill == Fill::kNoise ? std::span<const Formant>(kNoiseFill) : std::span<const Formant>(kVowelFill)) {
    if (formants.size() >= kPairs) break;
    const bool near = std::any_of(formants.begin(), formants.end(),
                                  [&](const Formant& f) { return std::abs(f.frequency - extra.frequency) < reach; });
    if (!near) formants.push_back(extra);
  }
  return formants;
}

// Roots in (0, π) of Σ a_j cos((12.5 − j)ω) (the symmetric sum) or Σ a_j sin(...) (the difference).
void ScanRoots(const std::vector<double>& a, bool sum, std::vector<double>& roots) {
  const auto value = [&](double w) {
    double v = 0;
    for (int j = 0; j <= 24; ++j) v += a[j] * (sum ? std::cos((12.5 - j) * w) : std::sin((12.5 - j) * w));
    return v;
  };
  constexpr int steps = 6000;
  for (int i = 0; i < steps; ++i) {
    double lo = kPi * i / steps, hi = kPi * (i + 1) / steps;
    if (i == 0) lo = 1e-9;
    if (i == steps - 1) hi = kPi - 1e-9;
    if ((value(lo) > 0) == (value(hi) > 0)) continue;
    for (int k = 0; k < 50; ++k) {
      const double mid = (lo + hi) / 2;
      ((value(lo) > 0) == (value(mid) > 0) ? lo : hi) = mid;
    }
    roots.push_back((lo + hi) / 2);
  }
}

// |1 / (1 − Σ a_j e^−jωj)| at f Hz.
double Response(const std::int32_t* lpc, double f) {
  const double w = 2 * kPi * f / kRate;
  double re = 1, im = 0;
  for (int j = 0; j < speech::kLpcOrder; ++j) {
    re -= lpc[j] / 32768.0 * std::cos(w * (j + 1));
    im += lpc[j] / 32768.0 * std::sin(w * (j + 1));
  }
  return 1 / std::hypot(re, im);
}

bool Stable(const std::int32_t* lpc) {
  std::vector<double> y(3000, 0.0);
  double tail = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    y[i] = i == 0 ? 1.0 : 0.0;
    for (std::size_t j = 0; j < 24 && j < i; ++j) y[i] += lpc[j] / 32768.0 * y[i - 1 - j];
    if (i >= 2000) tail = std::max(tail, std::abs(y[i]));
  }
  return tail < 1e-3;
}

// The engine's filter for constant LSPs: sharpened as every frame is, then converted.
void EngineFilter(const Lsps& lsps, std::int32_t* lpc) {
  static speech::LspTrack tracks[speech::kLpcOrder];
  for (int k = 0; k < speech::kLpcOrder; ++k) std::fill(std::begin(tracks[k]), std::end(tracks[k]), lsps[k]);
  std::int16_t frame[speech::kLpcOrder];
  speech::BuildFrameLsp(frame, tracks, 0);
  speech::LspToLpc(frame, lpc);
}

// Stable, with a local maximum within 10 % of each of the frequencies.
bool PeaksInPlace(const Lsps& lsps, const std::vector<double>& frequencies) {
  std::int32_t lpc[speech::kLpcOrder];
  EngineFilter(lsps, lpc);
  if (!Stable(lpc)) return false;
  for (double f : frequencies) {
    bool peak = false;
    for (double g = 0.9 * f; g <= 1.1 * f && !peak; g += 2)
      peak = Response(lpc, g) > Response(lpc, g - 2) && Response(lpc, g) >= Response(lpc, g + 2);
    if (!peak) return false;
  }
  return true;
}

// 40 frames of the waveform stage at constant LSPs, period and gain, before the volume.
std::vector<std::int16_t> Render(const Lsps& lsps, bool voiced, std::uint16_t period, std::uint16_t gain) {
  static speech::LspTrack tracks[speech::kLpcOrder];
  for (int k = 0; k < speech::kLpcOrder; ++k) std::fill(std::begin(tracks[k]), std::end(tracks[k]), lsps[k]);
  speech::SampleCollector sink;
  const std::int16_t unity = -12768;  // the volume at which the output passes unscaled (factor 1024)
  speech::WaveformState w;
  w.audio = &sink;
  w.volume = &unity;
  speech::WaveformBatch batch;
  batch.lsp_tracks = tracks;
  batch.frame_count = 40;
  batch.voiced = voiced;
  std::fill(std::begin(batch.period), std::end(batch.period), voiced ? period : speech::kUnvoicedPeriod);
  std::fill(std::begin(batch.gain), std::end(batch.gain), gain);
  speech::RenderFrames(w, batch);
  speech::FlushWaveform(w);
  return std::move(sink.samples);
}

// The best normalised autocorrelation of the samples (the first 20 ms left out) over the lags of
// a voice, 80-400 Hz.
double Periodicity(const std::vector<std::int16_t>& s) {
  double best = 0;
  for (std::size_t lag = 40; lag <= 200; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 320; i + lag < s.size(); ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    best = std::max(best, xy / std::sqrt(xx * yy + 1e-9));
  }
  return best;
}

// Each noise burst starts in the noise table where the gain moves it, so at some gains the bursts
// repeat within a few periods and a long fricative buzzes like a voice. The log gain within 2 %
// of the calibrated one whose gain, and the gains next to it, give the least periodic noise.
std::int16_t AperiodicNoiseLogGain(const Lsps& lsps, std::int16_t log_gain) {
  std::map<int, double> periodicity;
  const auto at = [&](int gain) {
    auto it = periodicity.find(gain);
    if (it == periodicity.end())
      it = periodicity.emplace(gain, Periodicity(Render(lsps, false, 0, static_cast<std::uint16_t>(gain)))).first;
    return it->second;
  };
  std::int16_t best = log_gain;
  double best_score = 2;
  for (int d = 0; d <= 164; ++d) {
    for (int g : {log_gain - d, log_gain + d}) {
      if (g < -32768 || g > 32767) continue;
      const int gain = speech::GainOf(static_cast<std::int16_t>(g));
      if (gain < 2 || gain > 65534) continue;
      const double score = std::max({at(gain - 1), at(gain), at(gain + 1)});
      if (score < best_score - 1e-9) best_score = score, best = static_cast<std::int16_t>(g);
    }
  }
  return best;
}

// ---- The voice ----

struct Target {
  std::vector<Formant> formants;
  double level = 0;    // dB against a vowel
  bool noise = false;  // a shaped noise: broad fill, no formant peaks to keep
};

// Vowel and consonant targets (formants, bandwidths) and their levels. The noise spectra follow the
// places of articulation: s above 5 kHz, sh at 2.5-4.5 kHz, x between them, f and h weak and broad.
const std::map<std::string, Target>& Targets() {
  static const std::map<std::string, Target> targets = {
      {"a", {{{800, 110}, {1300, 130}, {2600, 180}}, 0}},
      {"A", {{{750, 110}, {1100, 130}, {2600, 180}}, 0}},         // back a (ang)
      {"o", {{{500, 160}, {850, 180}, {2600, 200}}, -1}},
      {"e", {{{500, 100}, {1100, 120}, {2600, 180}}, -1}},        // the Mandarin e
      {"E", {{{550, 100}, {1900, 120}, {2600, 180}}, -1}},        // the e of ie and ve
      {"i", {{{300, 90}, {2300, 120}, {3000, 180}}, -2}},
      {"u", {{{350, 180}, {700, 200}, {2500, 200}}, -3}},
      {"U", {{{450, 150}, {900, 170}, {2400, 200}}, -2}},         // the lax u of ong and ao's end
      {"v", {{{300, 90}, {1900, 120}, {2400, 180}}, -2}},
      {"ii", {{{380, 100}, {1400, 130}, {2600, 180}}, -3}},       // after z c s
      {"iii", {{{400, 100}, {1600, 130}, {2200, 180}}, -3}},      // after zh ch sh r
      {"er", {{{550, 110}, {1400, 130}, {1800, 160}}, -1}},
      // Vowel ends drawn toward a nasal coda: F2 up to the alveolar locus before n, F2 down and F3
      // toward it (the velar pinch) before ng; ing glides through a schwa.
      {"a>n", {{{720, 110}, {1700, 130}, {2650, 180}}, -1}},
      {"A>ng", {{{650, 110}, {950, 130}, {2250, 180}}, -2}},
      {"e>n", {{{450, 100}, {1750, 130}, {2650, 180}}, -2}},
      {"e>ng", {{{450, 100}, {950, 130}, {2250, 180}}, -2}},
      {"i>n", {{{320, 90}, {2100, 130}, {2900, 180}}, -3}},
      {"i>ng", {{{430, 100}, {1450, 100}, {2500, 300}}, -1}},
      {"U>ng", {{{420, 130}, {850, 160}, {2250, 200}}, -3}},
      {"v>n", {{{320, 90}, {1850, 130}, {2500, 180}}, -3}},
      // Nasal murmurs: a low resonance, weak ones above it, some 10 dB below the vowel.
      {"n", {{{250, 100}, {1700, 300}, {2700, 400}}, -16}},
      {"ng", {{{280, 100}, {1050, 300}, {2300, 400}}, -16}},
      {"m", {{{250, 100}, {1000, 300}, {2500, 400}}, -16}},
      {"l", {{{350, 120}, {1100, 200}, {2700, 250}}, -8}},
      {"r", {{{400, 120}, {1300, 200}, {1700, 250}}, -8}},
      // Unvoiced: shaped noise.
      {"s", {{{5800, 700}, {6900, 800}, {7700, 1000}}, -10, true}},
      {"sh", {{{3000, 600}, {3800, 700}}, -10, true}},
      {"x", {{{4300, 600}, {5300, 700}}, -11, true}},
      {"f", {{{2000, 2500}, {5000, 2500}}, -26, true}},
      {"h", {{{1100, 500}, {2200, 700}, {3300, 900}}, -22, true}},
      {"asp", {{{900, 400}, {1800, 500}, {2800, 600}}, -18, true}},     // aspiration
      {"burst.lab", {{{800, 600}, {2000, 1000}}, -14, true}},
      {"burst.alv", {{{4000, 700}, {5500, 900}}, -12, true}},
      {"burst.vel", {{{1800, 400}, {3000, 700}}, -12, true}},
      {"quiet", {{}, -200, true}},
  };
  return targets;
}

// A phone as five targets: keys spread over the states, a blend "k1+k2" halfway; and, for the
// Mandarin phones, the durations of its states (10 µs units, before the phone's own length is
// applied to finals).
struct PhonePlan {
  std::string name;                 // as the tree questions name it
  std::string record;               // record name prefix
  std::vector<std::string> states;  // 5 keys
  bool voiced = true;
  std::vector<int> durations = {};  // 5 state durations; empty: the shared records
};

std::vector<std::string> Spread(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (int k = 0; k < 5; ++k) {
    const double at = k * (keys.size() - 1) / 4.0;
    const auto i = static_cast<std::size_t>(at);
    const double frac = at - i;
    if (frac < 0.25 || i + 1 >= keys.size()) out.push_back(keys[i]);
    else if (frac > 0.75) out.push_back(keys[i + 1]);
    else out.push_back(keys[i] + "+" + keys[i + 1]);
  }
  return out;
}

// Mandarin initials. Stops: closure, burst, then 10-20 ms to voicing when unaspirated and some
// 80 ms of aspiration when aspirated.
// Affricates: closure, burst, a frication of about 40-50 ms, and for the aspirated ones about 55 ms
// of aspiration after it. Fricatives 65-80 ms, sonorants 55 ms.
struct InitialPlan {
  const char* name;
  std::array<const char*, 5> states;
  std::array<int, 5> durations;
  bool voiced;
};

constexpr InitialPlan kInitials[] = {
    {"b", {"quiet", "quiet", "burst.lab", "burst.lab", "burst.lab"}, {1500, 1000, 500, 500, 600}, false},
    {"d", {"quiet", "quiet", "burst.alv", "burst.alv", "burst.alv"}, {1500, 1000, 500, 500, 600}, false},
    {"g", {"quiet", "quiet", "burst.vel", "burst.vel", "burst.vel"}, {1500, 800, 700, 700, 800}, false},
    {"p", {"quiet", "burst.lab", "asp", "asp", "asp"}, {1500, 500, 2600, 2600, 2600}, false},
    {"t", {"quiet", "burst.alv", "asp", "asp", "asp"}, {1500, 500, 2600, 2600, 2600}, false},
    {"k", {"quiet", "burst.vel", "asp", "asp", "asp"}, {1500, 700, 2600, 2600, 2600}, false},
    {"z", {"quiet", "burst.alv", "s", "s", "s"}, {1500, 300, 1800, 1800, 1400}, false},
    {"c", {"quiet", "burst.alv", "s", "s", "asp"}, {1000, 300, 1800, 1500, 5500}, false},
    {"zh", {"quiet", "burst.alv", "sh", "sh", "sh"}, {1500, 300, 1800, 1800, 1400}, false},
    {"ch", {"quiet", "burst.alv", "sh", "sh", "asp"}, {1000, 300, 1800, 1500, 5500}, false},
    {"j", {"quiet", "burst.alv", "x", "x", "x"}, {1500, 300, 1800, 1800, 1400}, false},
    {"q", {"quiet", "burst.alv", "x", "x", "asp"}, {1000, 300, 1800, 1500, 5500}, false},
    {"s", {"s", "s", "s", "s", "s"}, {1600, 1600, 1600, 1600, 1600}, false},
    {"sh", {"sh", "sh", "sh", "sh", "sh"}, {1600, 1600, 1600, 1600, 1600}, false},
    {"x", {"x", "x", "x", "x", "x"}, {1600, 1600, 1600, 1600, 1600}, false},
    {"f", {"f", "f", "f", "f", "f"}, {1400, 1400, 1400, 1400, 1400}, false},
    {"h", {"h", "h", "h", "h", "h"}, {1300, 1300, 1300, 1300, 1300}, false},
    {"m", {"m", "m", "m", "m", "m"}, {1100, 1100, 1100, 1100, 1100}, true},
    {"n", {"n", "n", "n", "n", "n"}, {1100, 1100, 1100, 1100, 1100}, true},
    {"l", {"l", "l", "l", "l", "l"}, {1100, 1100, 1100, 1100, 1100}, true},
    {"r", {"r", "r", "r", "r", "r"}, {1100, 1100, 1100, 1100, 1100}, true},
};

// How long a final is by its make: one vowel, a glide or a coda, or both.
enum class FinalKind { kSimple, kComplex, kTriple };

// Mandarin finals: five targets and their shares (%) of the final's length. Glides move through
// their targets state by state; a nasal coda is reached through the vowel's transition toward its
// place, and the velar murmur is held longer than the alveolar one.
struct FinalPlan {
  const char* name;
  std::array<const char*, 5> states;
  std::array<int, 5> shares;
  FinalKind kind;
};

constexpr std::array<int, 5> kEven = {20, 20, 20, 20, 20};
constexpr std::array<int, 5> kToN = {22, 22, 20, 18, 18};    // vowel, transition, short murmur
constexpr std::array<int, 5> kToNg = {20, 16, 16, 24, 24};   // vowel, transition, long murmur
constexpr std::array<int, 5> kGlideOff = {24, 22, 18, 18, 18};
constexpr std::array<int, 5> kGlideOn = {20, 14, 22, 22, 22};

constexpr FinalPlan kFinals[] = {
    {"a", {"a", "a", "a", "a", "a"}, kEven, FinalKind::kSimple},
    {"o", {"u", "u+o", "o", "o", "o"}, kGlideOn, FinalKind::kSimple},
    {"uo", {"u", "u+o", "o", "o", "o"}, kGlideOn, FinalKind::kComplex},
    {"e", {"e", "e", "e", "e", "e"}, kEven, FinalKind::kSimple},
    {"i", {"i", "i", "i", "i", "i"}, kEven, FinalKind::kSimple},
    {"u", {"u", "u", "u", "u", "u"}, kEven, FinalKind::kSimple},
    {"v", {"v", "v", "v", "v", "v"}, kEven, FinalKind::kSimple},
    {"ai", {"a", "a", "a+E", "E", "i"}, kGlideOff, FinalKind::kComplex},
    {"ei", {"E", "E", "E+i", "i", "i"}, kGlideOff, FinalKind::kComplex},
    {"uei", {"u", "E", "E", "E+i", "i"}, kEven, FinalKind::kTriple},
    {"ao", {"a", "a", "a+o", "o", "U"}, kGlideOff, FinalKind::kComplex},
    {"ou", {"o", "o", "o+u", "u", "u"}, kGlideOff, FinalKind::kComplex},
    {"iou", {"i", "i+o", "o", "o+u", "u"}, kEven, FinalKind::kTriple},
    {"ie", {"i", "i+E", "E", "E", "E"}, kGlideOn, FinalKind::kComplex},
    {"ve", {"v", "v+E", "E", "E", "E"}, kGlideOn, FinalKind::kComplex},
    {"er", {"er", "er", "er", "er", "er"}, kEven, FinalKind::kSimple},
    {"an", {"a", "a", "a", "a>n", "n"}, kToN, FinalKind::kComplex},
    {"ian", {"i", "i+E", "E", "a>n", "n"}, kToN, FinalKind::kTriple},
    {"uan", {"u", "a", "a", "a>n", "n"}, kToN, FinalKind::kTriple},
    {"van", {"v", "v+E", "E", "a>n", "n"}, kToN, FinalKind::kTriple},
    {"en", {"e", "e", "e", "e>n", "n"}, kToN, FinalKind::kComplex},
    {"in", {"i", "i", "i", "i>n", "n"}, kToN, FinalKind::kComplex},
    {"uen", {"u", "e", "e", "e>n", "n"}, kToN, FinalKind::kTriple},
    {"vn", {"v", "v", "v", "v>n", "n"}, kToN, FinalKind::kComplex},
    {"ang", {"A", "A", "A>ng", "ng", "ng"}, kToNg, FinalKind::kComplex},
    {"iang", {"i", "A", "A>ng", "ng", "ng"}, kToNg, FinalKind::kTriple},
    {"uang", {"u", "A", "A>ng", "ng", "ng"}, kToNg, FinalKind::kTriple},
    {"eng", {"e", "e", "e>ng", "ng", "ng"}, kToNg, FinalKind::kComplex},
    {"ing", {"i", "i>ng", "i>ng", "ng", "ng"}, kToNg, FinalKind::kComplex},
    {"ong", {"U", "U", "U>ng", "ng", "ng"}, kToNg, FinalKind::kComplex},
    {"iong", {"v", "U", "U>ng", "ng", "ng"}, kToNg, FinalKind::kTriple},
    {"ueng", {"u", "e", "e>ng", "ng", "ng"}, kToNg, FinalKind::kTriple},
    {"ii", {"ii", "ii", "ii", "ii", "ii"}, kEven, FinalKind::kSimple},
    {"iii", {"iii", "iii", "iii", "iii", "iii"}, kEven, FinalKind::kSimple},
    {"ia", {"i", "i+a", "a", "a", "a"}, kGlideOn, FinalKind::kComplex},
    {"iao", {"i", "a", "a", "a+o", "U"}, kEven, FinalKind::kTriple},
    {"ua", {"u", "u+a", "a", "a", "a"}, kGlideOn, FinalKind::kComplex},
    {"uai", {"u", "a", "a", "a+E", "i"}, kEven, FinalKind::kTriple},
    {"eh", {"E", "E", "E", "E", "E"}, kEven, FinalKind::kSimple},
    {"fm", {"m", "m", "m", "m", "m"}, kEven, FinalKind::kSimple},
    {"fn", {"n", "n", "n", "n", "n"}, kEven, FinalKind::kSimple},
    {"fng", {"ng", "ng", "ng", "ng", "ng"}, kEven, FinalKind::kSimple},
    {"io", {"i", "i+o", "o", "o", "o"}, kGlideOn, FinalKind::kComplex},
    {"aor", {"a", "a+o", "o", "o+er", "er"}, kEven, FinalKind::kComplex},
    {"ar", {"a", "a", "a", "a+er", "er"}, kEven, FinalKind::kComplex},
    {"iaor", {"i", "a", "o", "o+er", "er"}, kEven, FinalKind::kTriple},
    {"iar", {"i", "a", "a", "a+er", "er"}, kEven, FinalKind::kTriple},
    {"ier", {"i", "E", "E", "E+er", "er"}, kEven, FinalKind::kTriple},
    {"ior", {"i", "o", "o", "o+er", "er"}, kEven, FinalKind::kTriple},
    {"iour", {"i", "o", "o", "o+er", "er"}, kEven, FinalKind::kTriple},
    {"or", {"o", "o", "o", "o+er", "er"}, kEven, FinalKind::kComplex},
    {"our", {"o", "o+u", "u", "u+er", "er"}, kEven, FinalKind::kComplex},
    {"uar", {"u", "a", "a", "a+er", "er"}, kEven, FinalKind::kTriple},
    {"uer", {"u", "e", "e", "e+er", "er"}, kEven, FinalKind::kTriple},
    {"uor", {"u", "o", "o", "o+er", "er"}, kEven, FinalKind::kTriple},
    {"ur", {"u", "u", "u", "u+er", "er"}, kEven, FinalKind::kComplex},
    {"var", {"v", "a", "a", "a+er", "er"}, kEven, FinalKind::kTriple},
    {"ver", {"v", "E", "E", "E+er", "er"}, kEven, FinalKind::kTriple},
    {"iai", {"i", "a", "a", "a+i", "i"}, kEven, FinalKind::kTriple},
};

std::vector<PhonePlan> MandarinPhones() {
  std::vector<PhonePlan> p;
  for (const InitialPlan& i : kInitials) {
    p.push_back({i.name, i.name, {i.states.begin(), i.states.end()}, i.voiced, {i.durations.begin(), i.durations.end()}});
  }
  for (const FinalPlan& f : kFinals) {
    std::vector<int> shares(f.shares.begin(), f.shares.end());
    p.push_back({f.name, f.name, {f.states.begin(), f.states.end()}, true, shares});
  }
  return p;
}

// The vowel a final starts on (a blend's first part; a syllabic nasal counts as e).
std::string FirstVowel(const FinalPlan& f) {
  const std::string key = std::string(f.states[0]).substr(0, std::string(f.states[0]).find_first_of("+>"));
  return key == "m" || key == "n" || key == "ng" ? "e" : key;
}

// The vowels the finals start on, each once.
std::vector<std::string> OnsetVowels() {
  std::vector<std::string> vowels;
  for (const FinalPlan& f : kFinals) {
    if (std::find(vowels.begin(), vowels.end(), FirstVowel(f)) == vowels.end()) vowels.push_back(FirstVowel(f));
  }
  return vowels;
}

bool IsInitial(const PhonePlan& p) {
  return std::any_of(std::begin(kInitials), std::end(kInitials), [&](const InitialPlan& i) { return p.name == i.name; });
}

// An initial with aspiration, which takes the colour of the vowel after it.
bool Aspirated(const PhonePlan& p) { return std::find(p.states.begin(), p.states.end(), "asp") != p.states.end(); }

std::string SpectrumLine(const std::string& name, const std::string& key, bool voiced);

// The records of an aspirated initial before each vowel.
void ColouredAspiration(std::ostringstream& out, const PhonePlan& p) {
  for (const std::string& vowel : OnsetVowels()) {
    for (int k = 0; k < 5; ++k) {
      const std::string key = p.states[k] == "asp" ? "asp:" + vowel : p.states[k];
      out << SpectrumLine(p.record + "." + vowel + "." + std::to_string(k), key, p.voiced) << '\n';
    }
  }
}

// English phones by the nearest targets of the Mandarin ones.
std::vector<PhonePlan> EnglishPhones() {
  std::vector<PhonePlan> p;
  const auto add = [&](const std::string& name, const std::vector<std::string>& keys, bool voiced) {
    p.push_back({"E:" + name, "en." + name, keys.size() == 5 ? keys : Spread(keys), voiced});
  };
  const std::vector<std::string> quiet_burst_lab = {"quiet", "quiet", "burst.lab", "asp", "asp"};
  const std::vector<std::string> quiet_burst_alv = {"quiet", "quiet", "burst.alv", "asp", "asp"};
  const std::vector<std::string> quiet_burst_vel = {"quiet", "quiet", "burst.vel", "asp", "asp"};
  add("s", {"s"}, false), add("z", {"s"}, false), add("sh", {"sh"}, false), add("zh", {"sh"}, false);
  add("th", {"f"}, false), add("dh", {"l"}, true), add("f", {"f"}, false), add("v", {"f"}, false);
  add("hh", {"h"}, false), add("ch", {"quiet", "burst.alv", "sh", "sh", "sh"}, false);
  add("jh", {"quiet", "quiet", "burst.alv", "sh", "sh"}, false), add("r", {"r"}, true);
  add("p", quiet_burst_lab, false), add("b", {"quiet", "quiet", "quiet", "burst.lab", "burst.lab"}, false);
  add("t", quiet_burst_alv, false), add("d", {"quiet", "quiet", "quiet", "burst.alv", "burst.alv"}, false);
  add("k", quiet_burst_vel, false), add("g", {"quiet", "quiet", "quiet", "burst.vel", "burst.vel"}, false);
  add("tr", {"quiet", "burst.alv", "sh", "r", "r"}, false), add("dr", {"quiet", "burst.alv", "r", "r", "r"}, false);
  add("m", {"m"}, true), add("n", {"n"}, true), add("ng", {"ng"}, true), add("l", {"l"}, true);
  add("el", {"e", "l"}, true), add("y", {"i"}, true), add("w", {"u"}, true);
  const std::pair<const char*, std::vector<std::string>> vowels[] = {
      {"aa", {"A"}}, {"ah", {"e"}}, {"aw", {"a", "u"}}, {"ay", {"a", "i"}}, {"oo", {"o", "u"}}, {"oy", {"o", "i"}},
      {"ao", {"o"}}, {"ae", {"E", "a"}}, {"eh", {"E"}}, {"ey", {"E", "i"}}, {"ar", {"A", "er"}}, {"ax", {"e"}},
      {"ow", {"o", "u"}}, {"er", {"er"}}, {"ih", {"i", "E"}}, {"ir", {"i", "er"}}, {"iy", {"i"}}, {"uh", {"u", "o"}},
      {"ur", {"u", "er"}}, {"uw", {"u"}},
  };
  for (const auto& [name, keys] : vowels) add(name, keys, true);
  return p;
}

// A target key, possibly a blend "k1+k2" of two (frequencies and bandwidths halfway).

// Aspiration before a vowel: the glottis open, the tract already shaped for the vowel, so a
// noise with the vowel's upper formants, broadened, and little of its first.
Target AspirationBefore(const std::string& vowel) {
  const Target v = Targets().at(vowel);
  Target t{{}, Targets().at("asp").level, true};
  for (std::size_t i = 1; i < v.formants.size(); ++i)
    t.formants.push_back({v.formants[i].frequency, std::max(300.0, 2.5 * v.formants[i].bandwidth)});
  return t;
}

// A target key: "asp:v" the aspiration before vowel v, or a blend "k1+k2" of two (frequencies
// and bandwidths halfway), or one of the targets.
Target TargetOf(const std::string& key) {
  if (key.starts_with("asp:")) return AspirationBefore(key.substr(4));
  const auto plus = key.find('+');
  if (plus == std::string::npos) return Targets().at(key);
  const Target a = Targets().at(key.substr(0, plus)), b = Targets().at(key.substr(plus + 1));
  Target t;
  t.level = (a.level + b.level) / 2;
  t.noise = a.noise && b.noise;
  for (std::size_t i = 0; i < std::min(a.formants.size(), b.formants.size()); ++i)
    t.formants.push_back({(a.formants[i].frequency + b.formants[i].frequency) / 2,
                          (a.formants[i].bandwidth + b.formants[i].bandwidth) / 2});
  return t;
}

constexpr double kReferenceF0 = 150;
// Precision indexes (static, delta, delta-delta) of the Mandarin spectra.
constexpr const char* kSpectrumPrecision = "4 4 30";
// Pre-volume: the default volume scales by 3355/1024, and low tones (longer periods) peak higher.
constexpr double kVowelPeak = 7500;

std::uint16_t PeriodAt(double f0) { return static_cast<std::uint16_t>(std::lround(4096 * 200 / f0)); }

std::string SpectrumLine(const std::string& name, const std::string& key, bool voiced) {
  const Target t = TargetOf(key);
  std::ostringstream line;
  line << "spectrum " << name;
  if (t.formants.empty()) {
    line << " -32768";
    for (int k = 0; k < 24; ++k) line << ' ' << std::lround((k + 1) * 32768.0 / 25);
    return line.str();
  }
  const Lsps lsps = CheckedTargetLsps(t.formants, t.noise ? Fill::kNoise : Fill::kVowel);
  const double peak = kVowelPeak * std::pow(10, t.level / 20);
  std::int16_t log_gain = CalibratedLogGain(lsps, voiced, PeriodAt(kReferenceF0 * 1.25), peak);
  if (!voiced) {
    static std::map<std::string, std::int16_t> aperiodic;  // a search is slow: once per target
    const auto it = aperiodic.find(key);
    log_gain = it != aperiodic.end() ? it->second : aperiodic.emplace(key, AperiodicNoiseLogGain(lsps, log_gain)).first->second;
  }
  line << ' ' << log_gain;
  for (std::int16_t v : lsps) line << ' ' << v;
  return line.str();
}

std::int32_t LogRatio(double ratio) { return static_cast<std::int32_t>(std::lround(32768 * std::log(ratio))); }

// Tone shapes as F0 ratios at the five states. The level tone sinks a little, as spoken ones do.
const std::pair<const char*, std::array<double, 5>> kToneShapes[] = {
    {"level", {1.26, 1.255, 1.25, 1.245, 1.24}},
    {"rising", {0.95, 1.0375, 1.125, 1.2125, 1.30}},
    {"dipping", {0.85, 0.775, 0.70, 0.75, 0.80}},
    {"falling", {1.35, 1.2125, 1.075, 0.9375, 0.80}},
    {"neutral", {0.95, 0.95, 0.95, 0.95, 0.95}},
};

// Declination: the pitch sinks gently over a sentence, step by step with the word's place (the
// last word of each step, counted from the sentence's start, and the F0 factor).
struct DeclinationStep {
  const char* name;
  int last_word;
  double factor;
};
constexpr DeclinationStep kDeclination[] = {
    {"d0", 1, 1.0}, {"d1", 2, 0.975}, {"d2", 4, 0.955}, {"d3", 6, 0.94}, {"d4", 0, 0.925}};

void PitchRecords(std::ostringstream& out, bool mandarin) {
  out << "\n# Pitch: voicing weight (16384 = one half), log F0 against the reference (32768 = 1.0).\n";
  for (int k = 0; k < 5; ++k) out << "pitch unvoiced." << k << " 0 0\n";
  if (!mandarin) {
    for (int k = 0; k < 5; ++k) out << "pitch level." << k << " 32767 " << LogRatio(1.25) << '\n';
    return;
  }
  // Per step of the declination: the tones, and the pitch a voiced initial holds (the one its tone
  // starts at, so that the final carries the whole shape).
  for (const DeclinationStep& d : kDeclination) {
    for (const auto& [name, ratios] : kToneShapes) {
      for (int k = 0; k < 5; ++k)
        out << "pitch " << d.name << '.' << name << '.' << k << " 32767 " << LogRatio(ratios[k] * d.factor) << '\n';
    }
    for (const auto& [name, ratios] : kToneShapes) {
      for (int k = 0; k < 5; ++k)
        out << "pitch " << d.name << ".onset." << name << '.' << k << " 32767 " << LogRatio(ratios[0] * d.factor)
            << '\n';
    }
  }
}

// The tone questions of a pitch tree (digits 6-9 are variants of tones 1-4).
void ToneChain(std::ostringstream& out, const std::string& indent, const std::string& prefix) {
  const std::pair<const char*, const char*> tones[] = {{"M1", "level"},   {"M6", "level"},   {"M2", "rising"},
                                                       {"M7", "rising"},  {"M3", "dipping"}, {"M8", "dipping"},
                                                       {"M4", "falling"}, {"M9", "falling"}};
  for (const auto& [tone, shape] : tones) out << indent << "tone = " << tone << ": " << prefix << shape << ".#\n";
  out << indent << "else: " << prefix << "neutral.#\n";
}

// ---- Mandarin durations ----

// A final's length (10 µs units) by its make, its tone and its place: inside a word, at a word's
// end, before a phrase break, at the sentence's end (the last two lengthened).
constexpr double kKindLength[] = {12400, 14300, 15800};  // simple, complex, triple
const std::pair<const char*, double> kPlaces[] = {{"medial", 1.0}, {"word", 1.0}, {"phrase", 1.3}, {"end", 1.4}};
const std::pair<const char*, double> kToneLengths[] = {{"t3", 1.1}, {"t4", 1.0}, {"t", 1.0}};
constexpr double kNeutralLength = 9500;
constexpr const char* kKindNames[] = {"simple", "complex", "triple"};
// Open vowels are longer than close ones; a final on a or A is read this much longer, which also
// gives a falling tone on it (its F0 falls fastest over a strong first formant) time to be heard.
constexpr double kOpenNucleusLength = 1.15;
// A final after no initial starts on a glottal or glide onset; its first state holds this share of
// it, so that the tone's onset is reached before the contour moves on.
constexpr double kOpenOnsetShare = 0.26;
constexpr double kStateVarianceShare = 0.25;  // a state's variance against its mean

int Units(double v) { return static_cast<int>(std::lround(v)); }

std::string KindName(int kind, bool open) { return std::string(kKindNames[kind]) + (open ? ".open" : ""); }

// A final's state means with the first state lengthened to the onset share, the others shortened
// in proportion (the final's length stays the same).
std::vector<double> WithLongerOnset(const std::vector<double>& means) {
  double total = 0;
  for (double m : means) total += m;
  std::vector<double> out = means;
  out[0] = std::max(means[0], kOpenOnsetShare * total);
  for (std::size_t k = 1; k < out.size(); ++k) out[k] = means[k] * (total - out[0]) / (total - means[0]);
  return out;
}

// The phone's variance: a fifth of its states' together, so that a phone longer or shorter than
// its states stretches them nearly in proportion.
int PhoneVariance(double state_total) { return std::max(1, Units(state_total * kStateVarianceShare / 5)); }

void StateRecord(std::ostringstream& out, const std::string& name, const std::vector<double>& means) {
  out << "states " << name;
  for (double m : means) out << ' ' << Units(m) << ' ' << std::max(1, Units(m * kStateVarianceShare));
  out << '\n';
}

void MandarinDurationRecords(std::ostringstream& out) {
  out << "\n# Phone durations (10 µs units): each initial as its states add up; finals by their make,\n"
         "# tone and place in the phrase.\n";
  for (const InitialPlan& i : kInitials) {
    double total = 0;
    for (int d : i.durations) total += d;
    out << "duration initial." << i.name << ' ' << Units(total) << ' ' << PhoneVariance(total) << '\n';
  }
  for (const auto& [place, place_factor] : kPlaces) {
    for (const auto& [tone, tone_factor] : kToneLengths) {
      for (const bool open : {false, true}) {
        for (int kind = 0; kind < 3; ++kind) {
          const double length = kKindLength[kind] * place_factor * tone_factor * (open ? kOpenNucleusLength : 1.0);
          out << "duration final." << place << '.' << tone << '.' << KindName(kind, open) << ' ' << Units(length) << ' '
              << PhoneVariance(length) << '\n';
        }
      }
    }
    const double neutral = kNeutralLength * std::max(1.0, place_factor);
    out << "duration final." << place << ".neutral " << Units(neutral) << ' ' << PhoneVariance(neutral) << '\n';
  }
  out << "duration pause 25000 100\n"
         "duration boundary 5000 100\n"
         "\n# How a phone's duration is shared among its five states.\n";
  for (const InitialPlan& i : kInitials) StateRecord(out, "states." + std::string(i.name), {i.durations.begin(), i.durations.end()});
  for (const FinalPlan& f : kFinals) {
    std::vector<double> means;
    for (int share : f.shares) means.push_back(kKindLength[static_cast<int>(f.kind)] * share / 100.0);
    StateRecord(out, "states." + std::string(f.name), means);
    StateRecord(out, "states." + std::string(f.name) + ".open", WithLongerOnset(means));
  }
  out << "states boundary.states 1000 20 1000 20 1000 20 1000 20 1000 20\n"
         "states pause.states 5000 20 5000 20 5000 20 5000 20 5000 20\n";
}

// A final whose nucleus is the open vowel a (or the back A).
bool OpenNucleus(const FinalPlan& f) {
  for (const char* key : f.states) {
    if (key[0] == 'a' || key[0] == 'A') return true;
  }
  return false;
}

// The finals' lengths at one place: by tone, then by make.
void FinalLengthChain(std::ostringstream& out, const std::string& indent, const std::string& place) {
  out << indent << "tone = M5: final." << place << ".neutral\n";
  const std::pair<const char*, const char*> tones[] = {{"M3", "t3"}, {"M8", "t3"}, {"M4", "t4"}, {"M9", "t4"}};
  const auto kinds = [&](const std::string& at, const std::string& tone) {
    for (const FinalPlan& f : kFinals) {
      if (f.kind != FinalKind::kSimple || OpenNucleus(f))
        out << at << "phone = " << f.name << ": final." << place << '.' << tone << '.'
            << KindName(static_cast<int>(f.kind), OpenNucleus(f)) << '\n';
    }
    out << at << "else: final." << place << '.' << tone << ".simple\n";
  };
  for (const auto& [tone, name] : tones) {
    out << indent << "tone = " << tone << ":\n";
    kinds(indent + "  ", name);
  }
  out << indent << "else:\n";
  kinds(indent + "  ", "t");
}

void MandarinTrees(std::ostringstream& out, const std::vector<PhonePlan>& phones) {
  out << "\ntree phone-duration\n"
         "  phone = pause: pause\n"
         "  phone = boundary: boundary\n";
  for (const InitialPlan& i : kInitials) out << "  phone = " << i.name << ": initial." << i.name << '\n';
  const std::pair<const char*, const char*> places[] = {{"break after <= 1", "medial"}, {"break after <= 3", "word"},
                                                        {"break after <= 9", "phrase"}};
  for (const auto& [question, place] : places) {
    out << "  " << question << ":\n";
    FinalLengthChain(out, "    ", place);
  }
  out << "  else:\n";
  FinalLengthChain(out, "    ", "end");
  // Initials and finals are told apart first (class 247 is the consonants), so that a final's
  // records are found without asking after every initial.
  out << "\ntree state-duration\n"
         "  phone = pause: pause.states\n"
         "  phone in class 247:\n";
  for (const InitialPlan& i : kInitials) out << "    phone = " << i.name << ": states." << i.name << '\n';
  out << "    else: boundary.states\n";
  for (const FinalPlan& f : kFinals) {
    out << "  phone = " << f.name << ":\n"
        << "    vowel after no consonant: states." << f.name << ".open\n"
        << "    else: states." << f.name << '\n';
  }
  out << "  else: boundary.states\n"
         "\ntree pitch *\n"
         "  phone = pause: unvoiced.#\n"
         "  phone = boundary: unvoiced.#\n"
         "  phone in class 247:\n";
  for (const InitialPlan& i : kInitials) {
    if (!i.voiced) out << "    phone = " << i.name << ": unvoiced.#\n";
  }
  out << "    else:\n";
  // A voiced initial holds the pitch its tone starts at.
  for (const DeclinationStep& d : kDeclination) {
    out << (d.last_word > 0 ? "      unit from start 2/10 <= " + std::to_string(d.last_word) + ":\n" : std::string("      else:\n"));
    ToneChain(out, "        ", std::string(d.name) + ".onset.");
  }
  for (const DeclinationStep& d : kDeclination) {
    out << (d.last_word > 0 ? "  unit from start 2/10 <= " + std::to_string(d.last_word) + ":\n" : std::string("  else:\n"));
    ToneChain(out, "    ", std::string(d.name) + ".");
  }
  out << "\ntree spectrum *\n"
         "  phone in class 247:\n";
  for (const PhonePlan& p : phones) {
    if (!IsInitial(p)) continue;
    if (!Aspirated(p)) {
      out << "    phone = " << p.name << ": " << p.record << ".#\n";
      continue;
    }
    out << "    phone = " << p.name << ":\n";
    for (const FinalPlan& f : kFinals) out << "      phone[+1] = " << f.name << ": " << p.record << '.' << FirstVowel(f) << ".#\n";
    out << "      else: " << p.record << ".#\n";
  }
  out << "    else: quiet\n";
  for (const PhonePlan& p : phones) {
    if (!IsInitial(p)) out << "  phone = " << p.name << ": " << p.record << ".#\n";
  }
  out << "  else: quiet\n";
}

void EnglishTrees(std::ostringstream& out, const std::vector<PhonePlan>& phones) {
  out << "\ntree phone-duration\n"
         "  phone = pause: pause\n"
         "  phone = boundary: boundary\n"
         "  phone in class 247: initial\n"
         "  break after <= 3: final\n"
         "  else: final.long\n"
         "\ntree state-duration\n"
         "  phone in class 247: initial.states\n"
         "  else: final.states\n"
         "\ntree pitch *\n"
         "  phone = pause: unvoiced.#\n"
         "  phone = boundary: unvoiced.#\n";
  for (const PhonePlan& p : phones) {
    if (!p.voiced) out << "  phone = " << p.name << ": unvoiced.#\n";
  }
  out << "  else: level.#\n";
  out << "\ntree spectrum *\n";
  for (const PhonePlan& p : phones) out << "  phone = " << p.name << ": " << p.record << ".#\n";
  out << "  else: quiet\n";
}

void EnglishDurationRecords(std::ostringstream& out) {
  out << "\n# Phone durations (10 µs units): initials short, finals longer, longest before a pause.\n"
         "duration initial 7000 400\n"
         "duration final 15000 900\n"
         "duration final.long 20000 1200\n"
         "duration pause 25000 100\n"
         "duration boundary 5000 100\n"
         "\n# How a phone's duration is shared among its five states.\n"
         "states initial.states 1400 100 1400 100 1400 100 1400 100 1400 100\n"
         "states final.states 3000 200 3000 200 3000 200 3000 200 3000 200\n";
}

}  // namespace


std::vector<std::int16_t> FormantLsps(const std::vector<Formant>& formants, Fill fill) {
  const std::vector<double> a = PolePolynomial(FilledUp(formants, fill));
  std::vector<double> roots;
  ScanRoots(a, true, roots);
  ScanRoots(a, false, roots);
  std::sort(roots.begin(), roots.end());
  std::vector<std::int16_t> lsp;
  for (double w : roots) lsp.push_back(static_cast<std::int16_t>(std::lround(w / kPi * 32768)));
  if (lsp.size() != 24) return {};
  std::int32_t previous = 0;
  for (std::int16_t v : lsp) {
    if (v - previous < kMinGap) return {};
    previous = v;
  }
  if (32768 - previous < kMinGap) return {};
  return lsp;
}

Lsps CheckedTargetLsps(const std::vector<Formant>& formants, Fill fill) {
  // Resonances below 4 kHz keep their peaks; broad noise shapes have none to keep.
  std::vector<double> peaks;
  for (const Formant& f : formants) {
    if (f.frequency < 4000 && f.bandwidth < 300) peaks.push_back(f.frequency);
  }
  std::vector<Formant> f = formants;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const std::vector<std::int16_t> lsp = FormantLsps(f, fill);
    if (!lsp.empty()) {
      Lsps out{};
      std::copy(lsp.begin(), lsp.end(), out.begin());
      if (PeaksInPlace(out, peaks)) return out;
    }
    for (std::size_t i = 0; i < f.size() && i < 2; ++i) f[i].bandwidth *= 1.2;
  }
  throw std::runtime_error("no stable target near " + std::to_string(formants.at(0).frequency) + " Hz");
}

std::int16_t CalibratedLogGain(const Lsps& lsps, bool voiced, std::uint16_t period, double peak) {
  constexpr std::uint16_t kTrialGain = 1000;
  int highest = 0;
  for (std::int16_t v : Render(lsps, voiced, period, kTrialGain)) highest = std::max(highest, std::abs(int{v}));
  if (highest == 0) return -32768;
  const double gain = kTrialGain * peak / highest;
  return static_cast<std::int16_t>(std::clamp(std::lround(8192 * std::log(gain / 200)), -32768L, 32767L));
}

std::string DemoVoiceDescription(int language) {
  const bool mandarin = language == 1;
  const std::vector<PhonePlan> phones = mandarin ? MandarinPhones() : EnglishPhones();
  std::ostringstream out;
  out << "# The demo voice, " << (mandarin ? "Mandarin" : "English")
      << " block, written by speechvoice (tools/speechvoice); do not edit.\n"
      << "language " << language << "\nf0 150\nprecision 4 30 30\n";
  mandarin ? MandarinDurationRecords(out) : EnglishDurationRecords(out);
  PitchRecords(out, mandarin);
  out << "\n# Spectrum: log gain (8192 = 1.0) and 24 LSPs (32768 = 8 kHz) per phone and state.\n";
  // Mandarin spectra move through their glides with the same weight on their slope as on their
  // targets, so that a vowel changes smoothly under a moving pitch.
  if (mandarin) out << "precision " << kSpectrumPrecision << '\n';
  out << SpectrumLine("quiet", "quiet", false) << '\n';
  for (const PhonePlan& p : phones) {
    for (int k = 0; k < 5; ++k) out << SpectrumLine(p.record + "." + std::to_string(k), p.states[k], p.voiced) << '\n';
    if (mandarin && Aspirated(p)) ColouredAspiration(out, p);
  }
  mandarin ? MandarinTrees(out, phones) : EnglishTrees(out, phones);
  return out.str();
}

}  // namespace karavel::speechvoice
