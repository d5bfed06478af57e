// The null and WAV file devices, PCM formats and the choice of the default device.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// "wave-0012.wav" -> 12; 0 for any other name.
unsigned long WaveFileNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "wave-", kSuffix = ".wav";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoul(digits);
}

bool WriteAt(int fd, const void* data, std::size_t size, off_t at) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

// One WAV file per opening, numbered on after the files already in the folder (the files of an
// earlier server are kept). The header's sizes follow each buffer written, so a program killed in
// the middle of a reading leaves a file whose header covers what was written.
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
    std::filesystem::path path;
    fd_ = CreateNextFile(path);
    if (fd_ < 0) {
      std::fprintf(stderr, "audio: cannot write a new WAV file in %s\n", folder_.c_str());
      return false;
    }
    data_bytes_ = 0;
    const std::string header = WavHeader(format, 0);  // format_ becomes `format` once the opening has succeeded
    if (!WriteAt(fd_, header.data(), header.size(), 0)) {
      std::fprintf(stderr, "audio: cannot write %s\n", path.c_str());
      Finish();
      return false;
    }
    return true;
  }
  void OnPlayed(const WaveHeader& h) override {
    if (fd_ < 0) return;
    // A WAV file cannot hold more than its 32-bit sizes count; the rest of a reading is dropped.
    if (h.length > kMaxDataBytes - data_bytes_) return;
    // The samples first, then the sizes: the header never counts bytes the file does not hold.
    if (!WriteAt(fd_, h.data, h.length, static_cast<off_t>(kHeaderBytes + data_bytes_))) return;
    data_bytes_ += h.length;
    WriteSizes();
  }
  void OnClose() override { Finish(); }

 private:
  static constexpr std::uint32_t kHeaderBytes = 44;
  static constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 36;

  // Creates the file after the highest numbered one in the folder; never replaces one.
  int CreateNextFile(std::filesystem::path& path) {
    unsigned long highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      highest = std::max(highest, WaveFileNumber(entry.path().filename().string()));
    }
    for (unsigned long number = highest + 1; number < highest + 100 && number < 1000000000; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "wave-%04lu.wav", number);
      path = folder_ / name;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0 || errno != EEXIST) return fd;  // taken by another server meanwhile: the next one
    }
    return -1;
  }
  void WriteSizes() {
    char riff[4], data[4];
    PutU32(riff, 36 + data_bytes_);
    PutU32(data, data_bytes_);
    WriteAt(fd_, riff, 4, 4);
    WriteAt(fd_, data, 4, 40);
  }
  void Finish() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
  }

  std::filesystem::path folder_;
  int fd_ = -1;
  std::uint32_t data_bytes_ = 0;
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
