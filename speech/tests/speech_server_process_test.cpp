// The speech server as a real program, asked by the speech client tool as the companion programs
// ask it, reading into the WAV device; the audio is measured here with a small analysis of our own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"
#include "karavel/speech/speech_server.h"

namespace karavel::speech {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kText = "请问，去火车站怎么走？";
constexpr int kRate = 16000;
constexpr std::size_t kPrimedSamples = kRate / 5;  // the two primed buffers: 200 ms
constexpr std::size_t kFrame = kRate / 50;         // 20 ms

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// A complete 16 kHz 16-bit mono WAV file's samples; nullopt (with the reason) for anything else.
std::optional<std::vector<std::int16_t>> WavSamples(const fs::path& path, std::string* why) {
  const std::string b = ReadWhole(path);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    *why = "no WAV header";
    return std::nullopt;
  }
  if (U32(b, 4) + 8 != b.size()) {
    *why = "the RIFF size does not match the file: incomplete";
    return std::nullopt;
  }
  std::size_t at = 12;
  bool format = false;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = U32(b, at + 4);
    if (at + 8 + std::uint64_t{size} > b.size()) break;
    if (id == "fmt ") {
      format = U16(b, at + 8) == 1 && U16(b, at + 10) == 1 && U32(b, at + 12) == kRate && U16(b, at + 22) == 16;
    } else if (id == "data" && format) {
      std::vector<std::int16_t> samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(b, at + 8 + 2 * i));
      if (at + 8 + size != b.size()) break;
      return samples;
    }
    at += 8 + size;
  }
  *why = format ? "no complete data chunk" : "not 16 kHz 16-bit mono PCM";
  return std::nullopt;
}

double FrameLevelDb(const std::vector<std::int16_t>& s, std::size_t start) {
  double sum = 0;
  for (std::size_t i = start; i < start + kFrame; ++i) sum += static_cast<double>(s[i]) * s[i];
  const double rms = std::sqrt(sum / kFrame) / 32768.0;
  return rms > 0 ? 20 * std::log10(rms) : -200;
}

std::vector<double> FrameLevels(const std::vector<std::int16_t>& s) {
  std::vector<double> levels;
  for (std::size_t at = 0; at + kFrame <= s.size(); at += kFrame) levels.push_back(FrameLevelDb(s, at));
  return levels;
}

// Runs of at least `minimum` frames below `db`: (first frame, length).
std::vector<std::pair<std::size_t, std::size_t>> QuietRuns(const std::vector<double>& levels, double db,
                                                          std::size_t minimum) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < levels.size();) {
    std::size_t j = i;
    while (j < levels.size() && levels[j] < db) ++j;
    if (j - i >= minimum) runs.emplace_back(i, j - i);
    i = j == i ? i + 1 : j;
  }
  return runs;
}

// The strongest normalised autocorrelation over 40 ms at `start`, for lags of 2.5-25 ms (400-40 Hz),
// and its frequency.
std::pair<double, double> Periodicity(const std::vector<std::int16_t>& s, std::size_t start) {
  constexpr std::size_t kWindow = 2 * kFrame;
  double best = 0, frequency = 0;
  for (std::size_t lag = kRate / 400; lag <= kRate / 40; ++lag) {
    if (start + kWindow + lag > s.size()) break;
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = start; i < start + kWindow; ++i) {
      xy += static_cast<double>(s[i]) * s[i + lag];
      xx += static_cast<double>(s[i]) * s[i];
      yy += static_cast<double>(s[i + lag]) * s[i + lag];
    }
    const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    if (r > best) best = r, frequency = double{kRate} / lag;
  }
  return {best, frequency};
}

class SpeechServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path build = platform::testing::BuiltProgramFolder().parent_path();
    demoResource_ = build / "device" / "fs/Storage Card/Quilmera/Karavel/ChTTSData/Resource.irf";
    ASSERT_TRUE(fs::exists(demoResource_));
    device_.WriteFsFile("Storage Card/Quilmera/Karavel/ChTTSData/Resource.irf", ReadWhole(demoResource_));
    device_.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", "");
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    key.SetDword(kSpeedValue, 5);
    key.Close();
    audio_ = device_.Root() / "audio";
    fs::create_directories(audio_);
  }
  void TearDown() override {
    if (const platform::WindowHandle server = platform::FindWindow(kServerWindowName, kServerWindowName)) {
      platform::SendMessageWithin(server, platform::kWmClose, 0, 0, 5000);
    }
  }

  // Runs the client tool with the WAV device; its exit code and what it printed.
  int Speak(const std::string& text, const std::string& options, std::string* output) {
    const fs::path out = device_.Root() / "speak.out";
    const std::string command = "KARAVEL_AUDIO='wav:" + audio_.string() + "' '" +
                                (platform::testing::BuiltProgramFolder() / "karavel-speak").string() + "' --device '" +
                                device_.Root().string() + "' " + options + " '" + text + "' > '" + out.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    *output = ReadWhole(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Every WAV file of the folder in order, each after its primed 200 ms, joined.
  std::vector<std::int16_t> Recorded(std::size_t* files) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(audio_)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::int16_t> joined;
    for (const fs::path& path : paths) {
      std::string why;
      const auto samples = WavSamples(path, &why);
      EXPECT_TRUE(samples) << path << ": " << why;
      if (!samples) continue;
      EXPECT_GE(samples->size(), kPrimedSamples) << path;
      if (samples->size() > kPrimedSamples) joined.insert(joined.end(), samples->begin() + kPrimedSamples, samples->end());
    }
    *files = paths.size();
    return joined;
  }

  // The server program's process id, from its window's registration.
  std::optional<int> ServerProcess() {
    const fs::path windows = platform::RunFolder() / "windows";
    if (!fs::exists(windows)) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(windows)) {
      const std::string text = ReadWhole(entry.path());
      if (text.find("class=QUILMERA_SPRAKEL\n") == std::string::npos || text.rfind("pid=", 0) != 0) continue;
      return std::atoi(text.c_str() + 4);
    }
    return std::nullopt;
  }

  static bool ProcessEnded(int pid) {
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    return stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z');
  }

  platform::testing::ScopedDevice device_;
  fs::path demoResource_;
  fs::path audio_;
};

TEST_F(SpeechServerProcessTest, ReadsARequestAloudIntoTheWavDeviceAndServesTheNext) {
  // The demo device carries the speech data file as built, with every module.
  const fs::path build = platform::testing::BuiltProgramFolder().parent_path();
  ASSERT_EQ(ReadWhole(demoResource_), ReadWhole(build / "data/speech/Resource.irf"));

  std::string output;
  ASSERT_EQ(Speak(kText, "", &output), 0) << output;
  EXPECT_EQ(output, "started\nfinished\n");
  const std::optional<int> server = ServerProcess();
  ASSERT_TRUE(server);

  std::size_t files = 0;
  const std::vector<std::int16_t> audio = Recorded(&files);
  ASSERT_GE(files, 1u);
  const double seconds = double(audio.size()) / kRate;
  EXPECT_GE(seconds, 1.5);
  EXPECT_LE(seconds, 4.0);

  // The same text and settings through karavel-say: speed and pitch level 5, volume level 9.
  const fs::path reference = device_.Root() / "say.wav";
  const std::string say = "'" + (platform::testing::BuiltProgramFolder() / "karavel-say").string() +
                          "' --speed 3640 --pitch 3640 --volume 32767 --resource '" + demoResource_.string() +
                          "' -o '" + reference.string() + "' '," + kText + "'";
  ASSERT_EQ(std::system(say.c_str()), 0);
  std::string why;
  const auto said = WavSamples(reference, &why);
  ASSERT_TRUE(said) << why;
  const double saidSeconds = double(said->size()) / kRate;
  EXPECT_NEAR(seconds, saidSeconds, 0.2 * saidSeconds);

  // Loud enough outside the pauses (runs of 100 ms and more below -50 dBFS).
  const std::vector<double> levels = FrameLevels(audio);
  std::vector<bool> inPause(levels.size(), false);
  for (const auto& [first, length] : QuietRuns(levels, -50, 5)) std::fill_n(inPause.begin() + first, length, true);
  std::size_t outside = 0, loud = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (inPause[i]) continue;
    ++outside;
    if (levels[i] > -40) ++loud;
  }
  ASSERT_GT(outside, 0u);
  EXPECT_GE(double(loud) / outside, 0.6) << loud << " of " << outside;

  // Voiced stretches: strongly periodic frames, their pitch a voice's.
  std::vector<double> pitches;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    if (levels[i] < -35) continue;
    const auto [strength, frequency] = Periodicity(audio, i * kFrame);
    if (strength > 0.7) pitches.push_back(frequency);
  }
  ASSERT_GE(pitches.size(), 10u);  // 200 ms at least
  std::sort(pitches.begin(), pitches.end());
  const double median = pitches[pitches.size() / 2];
  EXPECT_GE(median, 80.0);
  EXPECT_LE(median, 300.0);

  // The comma after 请问: a pause of at least 200 ms below -50 dBFS after the first speech.
  const auto speechStart = std::find_if(levels.begin(), levels.end(), [](double db) { return db > -40; });
  ASSERT_NE(speechStart, levels.end());
  const std::size_t onset = static_cast<std::size_t>(speechStart - levels.begin());
  const auto pauses = QuietRuns(levels, -50, 10);
  const auto comma = std::find_if(pauses.begin(), pauses.end(), [&](const auto& run) {
    return run.first > onset && run.first + run.second < levels.size();
  });
  ASSERT_NE(comma, pauses.end()) << "no pause of 200 ms inside the reading";
  const double commaAt = double(comma->first - onset) * kFrame / kRate;
  EXPECT_GE(commaAt, 0.2);  // two syllables come first
  EXPECT_LE(commaAt, 1.2);

  // Nothing clipped.
  EXPECT_EQ(std::count_if(audio.begin(), audio.end(), [](std::int16_t v) { return v == 32767 || v == -32768; }), 0);

  // The running server serves a second request; the same server, not a new one.
  ASSERT_EQ(Speak("你好", "", &output), 0) << output;
  EXPECT_EQ(output, "started\nfinished\n");
  EXPECT_EQ(ServerProcess(), server);
  std::size_t filesAfter = 0;
  EXPECT_GT(Recorded(&filesAfter).size(), audio.size());
  EXPECT_GT(filesAfter, files);

  // WM_CLOSE ends the program.
  ASSERT_TRUE(platform::SendMessageWithin(platform::FindWindow(kServerWindowName, kServerWindowName), platform::kWmClose,
                                          0, 0, 5000));
  bool ended = false;
  for (auto until = Clock::now() + 10s; !ended && Clock::now() < until; std::this_thread::sleep_for(20ms)) {
    ended = ProcessEnded(*server);
  }
  EXPECT_TRUE(ended);
}

// Text with nothing the voice can say (Korean, Cyrillic, emoji) ends at once: the client hears the
// end well before its wait runs out, and no sound device was opened for it.
TEST_F(SpeechServerProcessTest, TextWithNothingToSayIsReportedEndedAtOnce) {
  for (const char* text : {"안녕하세요", "Привет", "😀😀"}) {
    std::string output;
    const auto start = Clock::now();
    ASSERT_EQ(Speak(text, "--wait 20", &output), 0) << text << ": " << output;
    EXPECT_EQ(output, "started\nfinished\n") << text;
    EXPECT_LT(Clock::now() - start, 15s) << text;
  }
  std::size_t files = 0;
  Recorded(&files);
  EXPECT_EQ(files, 0u);
}

// Once the card's folder is gone the server closes at the next request; the next request after
// the card is back starts a new server.
TEST_F(SpeechServerProcessTest, ACardTakenAwayEndsTheServerAndTheNextRequestStartsANewOne) {
  std::string output;
  ASSERT_EQ(Speak("你好", "", &output), 0) << output;
  const std::optional<int> first = ServerProcess();
  ASSERT_TRUE(first);

  const fs::path card = device_.Fs() / "Storage Card/Quilmera/Karavel/ChTTSData";
  const fs::path aside = device_.Root() / "ChTTSData-aside";
  fs::rename(card, aside);
  EXPECT_EQ(Speak("你好", "--wait 3", &output), 1) << output;  // no start
  EXPECT_EQ(output, "");
  bool ended = false;
  for (auto until = Clock::now() + 10s; !ended && Clock::now() < until; std::this_thread::sleep_for(20ms)) {
    ended = ProcessEnded(*first);
  }
  EXPECT_TRUE(ended);

  fs::rename(aside, card);
  ASSERT_EQ(Speak("你好", "", &output), 0) << output;
  EXPECT_EQ(output, "started\nfinished\n");
  const std::optional<int> second = ServerProcess();
  EXPECT_NE(second, first);
}

// The server is killed in the middle of a long reading: the client says so within a second or so
// and ends, the WAV file's header counts what was written (all but the buffer in flight), and the next server numbers its files
// after it and leaves it alone.
TEST_F(SpeechServerProcessTest, AServerKilledMidReadingIsReportedAndItsFileIsKept) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += kText;
  const fs::path out = device_.Root() / "speak-killed.out";
  const fs::path wrapper = device_.Root() / "speak-long";
  std::ofstream(wrapper) << "#!/bin/sh\nKARAVEL_AUDIO='wav:" << audio_.string() << "' exec '"
                         << (platform::testing::BuiltProgramFolder() / "karavel-speak").string() << "' --device '"
                         << device_.Root().string() << "' --wait 60 '" << text << "' >'" << out.string() << "' 2>&1\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  const auto client = platform::SpawnExecutable(wrapper, u"");
  ASSERT_TRUE(client);

  // Some of the reading is in the file.
  const fs::path first = audio_ / "wave-0001.wav";
  const auto written = [&] {
    std::error_code ec;
    const auto size = fs::file_size(first, ec);
    return ec ? 0 : size;
  };
  for (auto until = Clock::now() + 20s; written() < 44 + 8000 && Clock::now() < until;) std::this_thread::sleep_for(20ms);
  ASSERT_GE(written(), 44u + 8000u) << ReadWhole(out);
  const std::optional<int> server = ServerProcess();
  ASSERT_TRUE(server);
  ASSERT_EQ(::kill(*server, SIGKILL), 0);
  const auto killedAt = Clock::now();
  int code = -1;
  ASSERT_TRUE(client->Wait(20000, &code)) << "the client waits on for a dead server";
  const auto noticed = Clock::now() - killedAt;
  EXPECT_EQ(code, 4);
  EXPECT_EQ(ReadWhole(out), "started\nkaravel-speak: the speech server ended before the reading finished\n");
  EXPECT_LT(noticed, 5s) << "its wait was 60 s; it looks every quarter second";

  const std::string kept = ReadWhole(first);
  ASSERT_GE(kept.size(), 44u);
  EXPECT_EQ(kept.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(kept.compare(36, 4, "data"), 0);
  // The samples reach the file before the header counts them, so a kill between the two leaves
  // the buffer in flight (a tenth of a second of sound) uncounted, and never a count past the end.
  const std::uint32_t counted = U32(kept, 40);
  const std::size_t held = kept.size() - 44;
  EXPECT_GE(counted, 8000u - U32(kept, 28) / 10) << "the header counts what was written before";
  EXPECT_LE(counted, held) << "the data size never counts past the file's end";
  EXPECT_LE(held - counted, U32(kept, 28) / 10) << "at most the buffer in flight is uncounted";
  EXPECT_EQ(U32(kept, 4), 36 + counted);

  std::string output;
  ASSERT_EQ(Speak("你好", "", &output), 0) << output;
  EXPECT_EQ(ReadWhole(first), kept);
  EXPECT_TRUE(fs::exists(audio_ / "wave-0002.wav"));
}

}  // namespace
}  // namespace karavel::speech
