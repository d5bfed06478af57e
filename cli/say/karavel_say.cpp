// karavel-say [--speed N] [--pitch N] [--volume N] [--resource FILE] -o OUT.wav [TEXT...]
// Reads UTF-8 text (the arguments, or standard input when none are given) aloud through the
// speech engine over the demo speech data file and writes the audio as a 16 kHz 16-bit mono WAV,
// as fast as the engine makes it. N is a speech parameter value from -32768 to 32767 (0 = the
// default; the volume's default is 32767).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "karavel/audio/wave_out.h"
#include "karavel/speech/engine.h"
#include "speech_file.h"

namespace {

using namespace karavel::speech;

struct Options {
  std::string resource = KARAVEL_DEFAULT_RESOURCE;
  std::string out;
  std::string text;
  long speed = 0, pitch = 0, volume = 32767;
};

struct Capture {
  std::vector<std::int16_t> samples;
  bool wrong_format = false;
  static std::uint16_t Audio(void* user, std::uint16_t format, const void* data, std::uint32_t bytes) {
    auto* self = static_cast<Capture*>(user);
    if (format != 0x0210) {
      self->wrong_format = true;
      return 0;
    }
    const auto* s = static_cast<const std::int16_t*>(data);
    self->samples.insert(self->samples.end(), s, s + bytes / 2);
    return 0;
  }
};

bool ParseValue(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: karavel-say [--speed N] [--pitch N] [--volume N] [--resource FILE] -o OUT.wav [TEXT...]\n"
               "  N from -32768 to 32767; the text is UTF-8, from standard input when not given\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "-o" && has_value) {
      o->out = argv[++i];
    } else if (a == "--resource" && has_value) {
      o->resource = argv[++i];
    } else if ((a == "--speed" || a == "--pitch" || a == "--volume") && has_value) {
      long* target = a == "--speed" ? &o->speed : a == "--pitch" ? &o->pitch : &o->volume;
      if (!ParseValue(argv[++i], -32768, 32767, target)) return false;
    } else if (a.starts_with("-") && a.size() > 1) {
      return false;
    } else {
      o->text += (o->text.empty() ? "" : " ") + a;
    }
  }
  return !o->out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) return Usage();
  if (o.text.empty()) o.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  karavel::say::SpeechFile file(o.resource);
  if (file.empty()) {
    std::fprintf(stderr, "karavel-say: cannot read %s\n", o.resource.c_str());
    return 1;
  }
  const ResourceDescriptor d = file.Descriptor();
  std::vector<std::uint64_t> work(kHostWorkAreaSize / sizeof(std::uint64_t));
  Capture capture;
  TtsInstance* tts = nullptr;
  if (TtsCreate(&tts, work.data(), kHostWorkAreaSize, &capture, &d, 1, DefaultEngineModules()) != kTtsOk) {
    std::fprintf(stderr, "karavel-say: the engine does not start over %s\n", o.resource.c_str());
    return 1;
  }
  const struct {
    std::uint32_t id;
    ParamValue value;
  } settings[] = {
      {kIdAudioCallback, CallbackValue(&Capture::Audio)},
      {kIdInputCodePage, 65001},
      {kIdSpeed, static_cast<ParamValue>(o.speed)},
      {kIdPitch, static_cast<ParamValue>(o.pitch)},
      {kIdVolume, static_cast<ParamValue>(o.volume)},
      {kIdTextAddress, reinterpret_cast<ParamValue>(o.text.data())},
      {kIdTextLength, static_cast<ParamValue>(o.text.size())},
  };
  std::uint16_t code = kTtsOk;
  for (const auto& s : settings) {
    if (code == kTtsOk) code = TtsSetParam(tts, s.id, s.value);
  }
  if (code == kTtsOk) code = TtsRun(tts);
  TtsDestroy(tts);
  if (code != kTtsOk || capture.wrong_format) {
    std::fprintf(stderr, "karavel-say: the engine stopped (code 0x%04X%s)\n", code,
                 capture.wrong_format ? ", audio not in 16 kHz 16-bit" : "");
    return 1;
  }

  const auto bytes = static_cast<std::uint32_t>(capture.samples.size() * 2);
  std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
  out << karavel::audio::WavHeader(karavel::audio::PcmFormat(16000, 16), bytes);
  out.write(reinterpret_cast<const char*>(capture.samples.data()), bytes);
  if (!out) {
    std::fprintf(stderr, "karavel-say: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}
