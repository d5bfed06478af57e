// The null and WAV file devices, PCM formats and the choice of the default device.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "karavel/platform/device.h"
#include "paced_wave_out.h"

namespace karavel::audio {
namespace {

void PutU16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v);
  p[1] = static_cast<char>(v >> 8);
}
void PutU32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

class WavFileWaveOut final : public PacedWaveOut {
 public:
  WavFileWaveOut(std::filesystem::path folder, double speed) : PacedWaveOut(speed), folder_(std::move(folder)) {}
  ~WavFileWaveOut() override {
    Shutdown();
    Finish();
  }

 protected:
  bool OnOpen(const WaveFormat& format) override {
    Finish();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    char name[32];
    std::snprintf(name, sizeof name, "wave-%04d.wav", ++files_);
    file_.open(folder_ / name, std::ios::binary | std::ios::trunc);
    if (!file_) {
      std::fprintf(stderr, "audio: cannot write %s\n", (folder_ / name).c_str());
      return false;
    }
    data_bytes_ = 0;
    file_ << WavHeader(format, 0);  // format_ becomes `format` once the opening has succeeded
    return true;
  }
  void OnPlayed(const WaveHeader& h) override {
    if (!file_.is_open()) return;
    file_.write(reinterpret_cast<const char*>(h.data), h.length);
    data_bytes_ += h.length;
  }
  void OnClose() override { Finish(); }

 private:
  // Writes the final sizes into the header and closes the file.
  void Finish() {
    if (!file_.is_open()) return;
    file_.seekp(0);
    file_ << WavHeader(format_, data_bytes_);
    file_.close();
  }

  std::filesystem::path folder_;
  std::ofstream file_;
  std::uint32_t data_bytes_ = 0;
  int files_ = 0;
};

}  // namespace

std::string WavHeader(const WaveFormat& f, std::uint32_t data_bytes) {
  std::string h(44, '\0');
  std::memcpy(h.data(), "RIFF", 4);
  PutU32(h.data() + 4, 36 + data_bytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  PutU32(h.data() + 16, 16);
  PutU16(h.data() + 20, f.format_tag);
  PutU16(h.data() + 22, f.channels);
  PutU32(h.data() + 24, f.samples_per_second);
  PutU32(h.data() + 28, f.average_bytes_per_second);
  PutU16(h.data() + 32, f.block_align);
  PutU16(h.data() + 34, f.bits_per_sample);
  std::memcpy(h.data() + 36, "data", 4);
  PutU32(h.data() + 40, data_bytes);
  return h;
}


WaveFormat PcmFormat(std::uint32_t rate, std::uint16_t bits) {
  WaveFormat f;
  f.samples_per_second = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<std::uint16_t>((bits + 7) / 8);
  f.average_bytes_per_second = rate * f.block_align;
  return f;
}

std::unique_ptr<WaveOutDevice> MakeNullWaveOutput(double speed) { return std::make_unique<PacedWaveOut>(speed); }

std::unique_ptr<WaveOutDevice> MakeWavFileWaveOutput(const std::filesystem::path& folder, double speed) {
  return std::make_unique<WavFileWaveOut>(folder, speed);
}

std::unique_ptr<WaveOutDevice> OpenDefaultWaveOutput() {
  const char* choice = std::getenv("KARAVEL_AUDIO");
  const std::string wanted = choice ? choice : "";
  if (wanted == "null") return MakeNullWaveOutput();
  if (wanted.rfind("wav", 0) == 0) {
    const std::filesystem::path folder =
        wanted.size() > 4 && wanted[3] == ':' ? std::filesystem::path(wanted.substr(4)) : platform::RunFolder() / "audio";
    return MakeWavFileWaveOutput(folder);
  }
  if (wanted == "alsa" || (wanted.empty() && SoundCardPresent())) {
    if (auto alsa = MakeAlsaWaveOutput()) return alsa;
  }
  return MakeNullWaveOutput();
}

}  // namespace karavel::audio
