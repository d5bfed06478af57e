// karavel-say [--speed N] [--pitch N] [--volume N] [--resource FILE] -o OUT.wav [--] [TEXT...]
// Reads UTF-8 text (the arguments, or standard input when none are given) aloud through the
// speech engine over the demo speech data file and writes the audio as a 16 kHz 16-bit mono WAV,
// as fast as the engine makes it. N is a speech parameter value from -32768 to 32767 (0 = the
// default; the volume's default is 32767). The audio goes to the file as the engine makes it, so
// a long text needs no more memory than a short one. A text with nothing the voice can say is an
// error: no file is left and the status is 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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
  bool text_given = false;  // an argument gave the text (perhaps an empty one)
  long speed = 0, pitch = 0, volume = 32767;
};

// The WAV file as the engine fills it: the header first with the sizes left open, the samples
// appended block by block, the sizes written once the reading has ended.
class WavStream {
 public:
  explicit WavStream(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    out_ << karavel::audio::WavHeader(Format(), 0);
  }
  bool good() const { return static_cast<bool>(out_); }
  bool sounded() const { return sounded_; }
  bool wrong_format() const { return wrong_format_; }
  bool too_long() const { return too_long_; }

  static std::uint16_t Audio(void* user, std::uint16_t format, const void* data, std::uint32_t bytes) {
    auto* self = static_cast<WavStream*>(user);
    if (format != 0x0210) {
      self->wrong_format_ = true;
      return 0;
    }
    self->Append(static_cast<const std::int16_t*>(data), bytes / 2);
    return 0;
  }

  // Writes the sizes into the header; false when the file could not be written.
  bool Finish() {
    out_.seekp(0);
    out_ << karavel::audio::WavHeader(Format(), static_cast<std::uint32_t>(bytes_));
    out_.close();
    return !out_.fail();
  }

 private:
  static karavel::audio::WaveFormat Format() { return karavel::audio::PcmFormat(16000, 16); }

  void Append(const std::int16_t* samples, std::uint32_t count) {
    // A RIFF file holds at most 4 GB; what would pass it is not written.
    constexpr std::uint64_t kMostData = 0xFFFFFFFFull - 36;
    if (bytes_ + std::uint64_t{count} * 2 > kMostData) {
      too_long_ = true;
      return;
    }
    for (std::uint32_t i = 0; i < count && !sounded_; ++i) sounded_ = samples[i] != 0;
    out_.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(count) * 2);
    bytes_ += std::uint64_t{count} * 2;
  }

  std::ofstream out_;
  std::uint64_t bytes_ = 0;
  bool sounded_ = false;
  bool wrong_format_ = false;
  bool too_long_ = false;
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
               "usage: karavel-say [--speed N] [--pitch N] [--volume N] [--resource FILE] -o OUT.wav [--] [TEXT...]\n"
               "  N from -32768 to 32767; the text is UTF-8, from standard input when not given;\n"
               "  after -- every argument is text (also one that starts with -)\n");
  return 2;
}

// An argument that starts with "-" is an option when a letter or "-" follows; "-5℃" is text.
bool LooksLikeOption(const std::string& a) {
  return a.size() > 1 && a[0] == '-' && (a[1] == '-' || ((a[1] | 0x20) >= 'a' && (a[1] | 0x20) <= 'z'));
}

void AddText(Options* o, const std::string& a) {
  o->text += (o->text_given ? " " : "") + a;
  o->text_given = true;
}

bool ParseOptions(int argc, char** argv, Options* o) {
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (options_ended || !LooksLikeOption(a)) {
      AddText(o, a);
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "-o" && has_value) {
      o->out = argv[++i];
    } else if (a == "--resource" && has_value) {
      o->resource = argv[++i];
    } else if ((a == "--speed" || a == "--pitch" || a == "--volume") && has_value) {
      long* target = a == "--speed" ? &o->speed : a == "--pitch" ? &o->pitch : &o->volume;
      if (!ParseValue(argv[++i], -32768, 32767, target)) return false;
    } else {
      return false;
    }
  }
  return !o->out.empty();
}

// Reads the text aloud into the stream; the engine's code.
std::uint16_t Read(const Options& o, const ResourceDescriptor& d, WavStream* wav) {
  std::vector<std::uint64_t> work(kHostWorkAreaSize / sizeof(std::uint64_t));
  TtsInstance* tts = nullptr;
  std::uint16_t code = TtsCreate(&tts, work.data(), kHostWorkAreaSize, wav, &d, 1, DefaultEngineModules());
  if (code != kTtsOk) return code;
  const struct {
    std::uint32_t id;
    ParamValue value;
  } settings[] = {
      {kIdAudioCallback, CallbackValue(&WavStream::Audio)},
      {kIdInputCodePage, 65001},
      {kIdSpeed, static_cast<ParamValue>(o.speed)},
      {kIdPitch, static_cast<ParamValue>(o.pitch)},
      {kIdVolume, static_cast<ParamValue>(o.volume)},
      {kIdTextAddress, reinterpret_cast<ParamValue>(o.text.data())},
      {kIdTextLength, static_cast<ParamValue>(o.text.size())},
  };
  for (const auto& s : settings) {
    if (code == kTtsOk) code = TtsSetParam(tts, s.id, s.value);
  }
  if (code == kTtsOk) code = TtsRun(tts);
  TtsDestroy(tts);
  return code;
}

// Ends with a message: the half-written file is removed.
int Fail(const std::string& out, const std::string& message) {
  std::error_code ignored;
  std::filesystem::remove(out, ignored);
  std::fprintf(stderr, "karavel-say: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) return Usage();
  if (!o.text_given) o.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  karavel::say::SpeechFile file(o.resource);
  if (file.empty()) {
    std::fprintf(stderr, "karavel-say: cannot read %s\n", o.resource.c_str());
    return 1;
  }
  WavStream wav(o.out);
  if (!wav.good()) return Fail(o.out, "cannot write " + o.out);
  const ResourceDescriptor d = file.Descriptor();
  const std::uint16_t code = Read(o, d, &wav);
  if (code != kTtsOk || wav.wrong_format()) {
    char message[96];
    std::snprintf(message, sizeof message, "the engine stopped (code 0x%04X%s)", code,
                  wav.wrong_format() ? ", audio not in 16 kHz 16-bit" : "");
    return Fail(o.out, message);
  }
  if (!wav.sounded()) return Fail(o.out, "nothing in the text can be read aloud");
  if (wav.too_long()) return Fail(o.out, "the reading is too long for one WAV file");
  if (!wav.Finish()) return Fail(o.out, "cannot write " + o.out);
  return 0;
}
