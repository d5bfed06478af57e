#include "karavel/speechvoice/demo_voice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "karavel/speech/output.h"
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

// The given resonances, then wide ones at fixed places away from them, 12 in all.
std::vector<Formant> FilledUp(std::vector<Formant> formants) {
  static const Formant kFill[] = {{3600, 300}, {4600, 400}, {5500, 900}, {6400, 1000}, {7300, 1100},
                                  {2900, 800}, {1900, 900},  {1100, 900}, {500, 900},   {7700, 1400},
                                  {4100, 1200}, {5000, 1200}};
  for (const Formant& fill : kFill) {
    if (formants.size() >= kPairs) break;
    const bool near = std::any_of(formants.begin(), formants.end(),
                                  [&](const Formant& f) { return std::abs(f.frequency - fill.frequency) < 450; });
    if (!near) formants.push_back(fill);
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

// Keeps the samples the waveform stage writes.
class PeakSink final : public speech::AudioSink {
 public:
  std::uint16_t SetAudioFormat(std::uint16_t) override { return 0; }
  std::uint16_t MarkAudioEnd() override { return 0; }
  std::uint16_t WriteAudio(const void* samples, std::uint32_t bytes) override {
    const auto* s = static_cast<const std::int16_t*>(samples);
    for (std::uint32_t i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{s[i]}));
    return 0;
  }
  std::uint16_t WriteSilence(std::uint32_t) override { return 0; }
  int peak = 0;
};

// ---- The voice ----

struct Target {
  std::vector<Formant> formants;
  double level = 0;  // dB against a vowel
};

// Vowel and consonant targets (formants, bandwidths) and their levels.
const std::map<std::string, Target>& Targets() {
  static const std::map<std::string, Target> targets = {
      {"a", {{{800, 110}, {1300, 130}, {2600, 180}}, 0}},
      {"A", {{{750, 110}, {1100, 130}, {2600, 180}}, 0}},         // back a (ang)
      {"o", {{{500, 160}, {850, 180}, {2600, 200}}, -1}},
      {"e", {{{500, 100}, {1100, 120}, {2600, 180}}, -1}},        // the Mandarin e
      {"E", {{{550, 100}, {1900, 120}, {2600, 180}}, -1}},        // the e of ie and ve
      {"i", {{{300, 90}, {2300, 120}, {3000, 180}}, -2}},
      {"u", {{{350, 180}, {700, 200}, {2500, 200}}, -3}},
      {"v", {{{300, 90}, {1900, 120}, {2400, 180}}, -2}},
      {"ii", {{{380, 100}, {1400, 130}, {2600, 180}}, -3}},       // after z c s
      {"iii", {{{400, 100}, {1600, 130}, {2200, 180}}, -3}},      // after zh ch sh r
      {"er", {{{550, 110}, {1400, 130}, {1800, 160}}, -1}},
      {"n", {{{250, 100}, {1700, 300}, {2700, 400}}, -12}},
      {"ng", {{{250, 100}, {1100, 300}, {2500, 400}}, -12}},
      {"m", {{{250, 100}, {1000, 300}, {2500, 400}}, -12}},
      {"l", {{{350, 120}, {1100, 200}, {2700, 250}}, -8}},
      {"r", {{{400, 120}, {1300, 200}, {1700, 250}}, -8}},
      // Unvoiced: shaped noise.
      {"s", {{{6000, 700}, {7200, 900}}, -12}},
      {"sh", {{{2800, 400}, {3600, 600}, {5000, 900}}, -12}},
      {"x", {{{3800, 500}, {4800, 700}, {6000, 900}}, -13}},
      {"f", {{{1500, 1500}, {4000, 1500}, {6500, 1500}}, -22}},
      {"h", {{{1200, 400}, {2400, 500}, {3400, 600}}, -16}},
      {"asp", {{{900, 400}, {1800, 500}, {2800, 600}}, -18}},     // aspiration
      {"burst.lab", {{{800, 600}, {2000, 1000}}, -12}},
      {"burst.alv", {{{4000, 700}, {5500, 900}}, -12}},
      {"burst.vel", {{{1800, 400}, {3000, 700}}, -12}},
      {"quiet", {{}, -200}},
  };
  return targets;
}

// A phone as five targets: keys spread over the states, a blend "k1+k2" halfway.
struct PhonePlan {
  std::string name;                 // as the tree questions name it
  std::string record;               // record name prefix
  std::vector<std::string> states;  // 5 keys
  bool voiced = true;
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

std::vector<PhonePlan> MandarinPhones() {
  std::vector<PhonePlan> p;
  const auto final = [&](const std::string& name, const std::vector<std::string>& keys) {
    p.push_back({name, name, Spread(keys), true});
  };
  const auto initial = [&](const std::string& name, const std::vector<std::string>& states, bool voiced) {
    p.push_back({name, name, states, voiced});
  };
  // Stops: closure, burst, then aspiration for the aspirated ones.
  initial("b", {"quiet", "quiet", "quiet", "burst.lab", "burst.lab"}, false);
  initial("d", {"quiet", "quiet", "quiet", "burst.alv", "burst.alv"}, false);
  initial("g", {"quiet", "quiet", "quiet", "burst.vel", "burst.vel"}, false);
  initial("p", {"quiet", "quiet", "burst.lab", "asp", "asp"}, false);
  initial("t", {"quiet", "quiet", "burst.alv", "asp", "asp"}, false);
  initial("k", {"quiet", "quiet", "burst.vel", "asp", "asp"}, false);
  // Affricates: closure, then frication; fricatives throughout.
  initial("z", {"quiet", "quiet", "burst.alv", "s", "s"}, false);
  initial("c", {"quiet", "burst.alv", "s", "s", "s"}, false);
  initial("zh", {"quiet", "quiet", "burst.alv", "sh", "sh"}, false);
  initial("ch", {"quiet", "burst.alv", "sh", "sh", "sh"}, false);
  initial("j", {"quiet", "quiet", "burst.alv", "x", "x"}, false);
  initial("q", {"quiet", "burst.alv", "x", "x", "x"}, false);
  initial("s", {"s", "s", "s", "s", "s"}, false);
  initial("sh", {"sh", "sh", "sh", "sh", "sh"}, false);
  initial("x", {"x", "x", "x", "x", "x"}, false);
  initial("f", {"f", "f", "f", "f", "f"}, false);
  initial("h", {"h", "h", "h", "h", "h"}, false);
  initial("m", {"m", "m", "m", "m", "m"}, true);
  initial("n", {"n", "n", "n", "n", "n"}, true);
  initial("l", {"l", "l", "l", "l", "l"}, true);
  initial("r", {"r", "r", "r", "r", "r"}, true);
  const std::pair<const char*, std::vector<std::string>> finals[] = {
      {"a", {"a"}}, {"o", {"u", "o", "o"}}, {"uo", {"u", "o"}}, {"e", {"e"}}, {"i", {"i"}}, {"u", {"u"}},
      {"v", {"v"}}, {"ai", {"a", "a", "E", "i"}}, {"ei", {"E", "i"}}, {"uei", {"u", "E", "i"}},
      {"ao", {"a", "a", "o", "u"}}, {"ou", {"o", "u"}}, {"iou", {"i", "o", "u"}}, {"ie", {"i", "E", "E"}},
      {"ve", {"v", "E", "E"}}, {"er", {"er"}}, {"an", {"a", "a", "a", "n"}}, {"ian", {"i", "E", "E", "n"}},
      {"uan", {"u", "a", "a", "n"}}, {"van", {"v", "E", "E", "n"}}, {"en", {"e", "e", "n"}},
      {"in", {"i", "i", "n"}}, {"uen", {"u", "e", "n"}}, {"vn", {"v", "v", "n"}}, {"ang", {"A", "A", "A", "ng"}},
      {"iang", {"i", "A", "A", "ng"}}, {"uang", {"u", "A", "A", "ng"}}, {"eng", {"e", "e", "ng"}},
      {"ing", {"i", "i", "ng"}}, {"ong", {"u", "u", "ng"}}, {"iong", {"v", "u", "ng"}},
      {"ueng", {"u", "e", "ng"}}, {"ii", {"ii"}}, {"iii", {"iii"}}, {"ia", {"i", "a", "a"}},
      {"iao", {"i", "a", "o", "u"}}, {"ua", {"u", "a", "a"}}, {"uai", {"u", "a", "E", "i"}},
      {"eh", {"E"}}, {"fm", {"m"}}, {"fn", {"n"}}, {"fng", {"ng"}}, {"io", {"i", "o"}},
      {"aor", {"a", "o", "er"}}, {"ar", {"a", "a", "er"}}, {"iaor", {"i", "a", "o", "er"}},
      {"iar", {"i", "a", "er"}}, {"ier", {"i", "E", "er"}}, {"ior", {"i", "o", "er"}},
      {"iour", {"i", "o", "er"}}, {"or", {"o", "o", "er"}}, {"our", {"o", "u", "er"}},
      {"uar", {"u", "a", "er"}}, {"uer", {"u", "e", "er"}}, {"uor", {"u", "o", "er"}},
      {"ur", {"u", "u", "er"}}, {"var", {"v", "a", "er"}}, {"ver", {"v", "E", "er"}},
      {"iai", {"i", "a", "i"}},
  };
  for (const auto& [name, keys] : finals) final(name, keys);
  return p;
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
Target TargetOf(const std::string& key) {
  const auto plus = key.find('+');
  if (plus == std::string::npos) return Targets().at(key);
  const Target a = Targets().at(key.substr(0, plus)), b = Targets().at(key.substr(plus + 1));
  Target t;
  t.level = (a.level + b.level) / 2;
  for (std::size_t i = 0; i < std::min(a.formants.size(), b.formants.size()); ++i)
    t.formants.push_back({(a.formants[i].frequency + b.formants[i].frequency) / 2,
                          (a.formants[i].bandwidth + b.formants[i].bandwidth) / 2});
  return t;
}

constexpr double kReferenceF0 = 150;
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
  const Lsps lsps = CheckedTargetLsps(t.formants);
  const double peak = kVowelPeak * std::pow(10, t.level / 20);
  line << ' ' << CalibratedLogGain(lsps, voiced, PeriodAt(kReferenceF0 * 1.25), peak);
  for (std::int16_t v : lsps) line << ' ' << v;
  return line.str();
}

std::int32_t LogRatio(double ratio) { return static_cast<std::int32_t>(std::lround(32768 * std::log(ratio))); }

void PitchRecords(std::ostringstream& out) {
  out << "\n# Pitch: voicing weight (16384 = one half), log F0 against the reference (32768 = 1.0).\n";
  for (int k = 0; k < 5; ++k) out << "pitch unvoiced." << k << " 0 0\n";
  // Tone shapes as F0 ratios at the five states.
  const std::pair<const char*, std::array<double, 5>> shapes[] = {
      {"level", {1.25, 1.25, 1.25, 1.25, 1.25}},
      {"rising", {0.95, 1.0375, 1.125, 1.2125, 1.30}},
      {"dipping", {0.85, 0.775, 0.70, 0.75, 0.80}},
      {"falling", {1.35, 1.2125, 1.075, 0.9375, 0.80}},
      {"neutral", {0.95, 0.95, 0.95, 0.95, 0.95}},
  };
  for (const auto& [name, ratios] : shapes) {
    for (int k = 0; k < 5; ++k) out << "pitch " << name << '.' << k << " 32767 " << LogRatio(ratios[k]) << '\n';
  }
  // A voiced initial holds the pitch its tone starts at, so the final carries the whole shape.
  for (const auto& [name, ratios] : shapes) {
    for (int k = 0; k < 5; ++k) out << "pitch onset." << name << '.' << k << " 32767 " << LogRatio(ratios[0]) << '\n';
  }
}

// The tone questions of a pitch tree (digits 6-9 are variants of tones 1-4).
void ToneChain(std::ostringstream& out, const char* indent, const char* prefix) {
  const std::pair<const char*, const char*> tones[] = {{"M1", "level"},   {"M6", "level"},   {"M2", "rising"},
                                                       {"M7", "rising"},  {"M3", "dipping"}, {"M8", "dipping"},
                                                       {"M4", "falling"}, {"M9", "falling"}};
  for (const auto& [tone, shape] : tones) out << indent << "tone = " << tone << ": " << prefix << shape << ".#\n";
  out << indent << "else: " << prefix << "neutral.#\n";
}

void Trees(std::ostringstream& out, const std::vector<PhonePlan>& phones, bool mandarin) {
  out << "\ntree phone-duration\n"
         "  phone = pause: pause\n"
         "  phone = boundary: boundary\n"
         "  phone in class 247: initial\n";
  if (mandarin) out << "  tone = M5: final.short\n";
  out << "  break after <= 3: final\n"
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
  if (mandarin) {
    out << "  phone in class 247:\n";
    ToneChain(out, "    ", "onset.");
    ToneChain(out, "  ", "");
  } else {
    out << "  else: level.#\n";
  }
  out << "\ntree spectrum *\n";
  for (const PhonePlan& p : phones) out << "  phone = " << p.name << ": " << p.record << ".#\n";
  out << "  else: quiet\n";
}

}  // namespace

std::vector<std::int16_t> FormantLsps(const std::vector<Formant>& formants) {
  const std::vector<double> a = PolePolynomial(FilledUp(formants));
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

Lsps CheckedTargetLsps(const std::vector<Formant>& formants) {
  // Resonances below 4 kHz keep their peaks; broad noise shapes have none to keep.
  std::vector<double> peaks;
  for (const Formant& f : formants) {
    if (f.frequency < 4000 && f.bandwidth < 300) peaks.push_back(f.frequency);
  }
  std::vector<Formant> f = formants;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const std::vector<std::int16_t> lsp = FormantLsps(f);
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
  static speech::LspTrack tracks[speech::kLpcOrder];
  for (int k = 0; k < speech::kLpcOrder; ++k) std::fill(std::begin(tracks[k]), std::end(tracks[k]), lsps[k]);
  constexpr std::uint16_t kTrialGain = 1000;
  PeakSink sink;
  const std::int16_t unity = -12768;  // the volume at which the output passes unscaled (factor 1024)
  speech::WaveformState w;
  w.audio = &sink;
  w.volume = &unity;
  speech::WaveformBatch batch;
  batch.lsp_tracks = tracks;
  batch.frame_count = 40;
  batch.voiced = voiced;
  std::fill(std::begin(batch.period), std::end(batch.period), voiced ? period : speech::kUnvoicedPeriod);
  std::fill(std::begin(batch.gain), std::end(batch.gain), kTrialGain);
  speech::RenderFrames(w, batch);
  speech::FlushWaveform(w);
  if (sink.peak == 0) return -32768;
  const double gain = kTrialGain * peak / sink.peak;
  return static_cast<std::int16_t>(std::clamp(std::lround(8192 * std::log(gain / 200)), -32768L, 32767L));
}

std::string DemoVoiceDescription(int language) {
  const bool mandarin = language == 1;
  const std::vector<PhonePlan> phones = mandarin ? MandarinPhones() : EnglishPhones();
  std::ostringstream out;
  out << "# The demo voice, " << (mandarin ? "Mandarin" : "English")
      << " block, written by speechvoice (tools/speechvoice); do not edit.\n"
      << "language " << language << "\nf0 150\nprecision 4 30 30\n"
      << "\n# Phone durations (10 µs units): initials short, finals longer, longest before a pause.\n"
         "duration initial 7000 400\n"
         "duration final 15000 900\n"
         "duration final.short 10000 600\n"
         "duration final.long 20000 1200\n"
         "duration pause 25000 100\n"
         "duration boundary 5000 100\n"
         "\n# How a phone's duration is shared among its five states.\n"
         "states initial.states 1400 100 1400 100 1400 100 1400 100 1400 100\n"
         "states final.states 3000 200 3000 200 3000 200 3000 200 3000 200\n";
  PitchRecords(out);
  out << "\n# Spectrum: log gain (8192 = 1.0) and 24 LSPs (32768 = 8 kHz) per phone and state.\n";
  out << SpectrumLine("quiet", "quiet", false) << '\n';
  for (const PhonePlan& p : phones) {
    for (int k = 0; k < 5; ++k) out << SpectrumLine(p.record + "." + std::to_string(k), p.states[k], p.voiced) << '\n';
  }
  Trees(out, phones, mandarin);
  return out.str();
}

}  // namespace karavel::speechvoice
