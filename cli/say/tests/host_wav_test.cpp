// The speech host with the WAV device reads a phrase into the same samples as karavel-say, and
// stops a long reading at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "karavel/audio/wave_out.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/speech/speech_host.h"
#include "voice_analysis.h"

namespace karavel::say::testing {
namespace {

using namespace std::chrono_literals;

std::vector<std::int16_t> Voiced(const std::vector<std::int16_t>& s) {
  std::vector<std::int16_t> out;
  std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](std::int16_t v) { return v != 0; });
  return out;
}

class HostWav : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(KARAVEL_SPEECH_RESOURCE, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(image.empty());
    root_.WriteFsFile("Storage Card/ChTTSData/Resource.irf", image);
    folder_ = std::filesystem::path(::testing::TempDir()) /
              (std::string("karavel-host-wav-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  bool WaitIdle(speech::SpeechHost& host, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (speech::HostQueryStatus(host, speech::kHostStateId) != speech::kHostIdle) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  platform::testing::ScopedDevice root_;
  std::filesystem::path folder_;
};

TEST_F(HostWav, APhraseSoundsAsKaravelSayWritesIt) {
  const std::u16string text = u"请问，去火车站怎么走？";
  {
    speech::SpeechHost host(audio::MakeWavFileWaveOutput(folder_, 50.0));
    speech::InitSpeechHost(host, {u"\\Storage Card\\ChTTSData\\Resource.irf"}, 1, 2);
    ASSERT_TRUE(host.started());
    ASSERT_EQ(speech::HostSpeak(host, text.c_str(), -1), speech::kTtsOk);
    EXPECT_TRUE(WaitIdle(host, 20s));
    speech::ShutdownSpeechHost(host);
  }
  auto played = ReadWav((folder_ / "wave-0001.wav").string());
  ASSERT_GT(played.size(), 3200u);
  EXPECT_TRUE(std::all_of(played.begin(), played.begin() + 3200, [](std::int16_t v) { return v == 0; }));
  played.erase(played.begin(), played.begin() + 3200);

  const std::string wav = (folder_ / "say.wav").string(), input = (folder_ / "say.txt").string();
  std::ofstream(input, std::ios::binary) << "请问，去火车站怎么走？";
  const std::string command = std::string(KARAVEL_SAY) + " -o " + wav + " < " + input;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto said = ReadWav(wav);
  ASSERT_GT(said.size(), 16000u);
  // Silent buffers the device inserted aside, the samples are the same.
  EXPECT_EQ(Voiced(played), Voiced(said));
  EXPECT_GE(played.size(), said.size() - 352);
}

TEST_F(HostWav, StopDuringALongTextReturnsAtOnce) {
  std::u16string text;
  while (text.size() < 300) text += u"请问，去火车站怎么走？我想买两张去北京的火车票。";
  speech::SpeechHost host(audio::MakeWavFileWaveOutput(folder_, 1.0));
  speech::InitSpeechHost(host, {u"\\Storage Card\\ChTTSData\\Resource.irf"}, 1, 2);
  ASSERT_TRUE(host.started());
  ASSERT_EQ(speech::HostSpeak(host, text.c_str(), -1), speech::kTtsOk);
  std::this_thread::sleep_for(500ms);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(speech::HostStop(host), speech::kTtsOk);
  // The player fades out the next buffer and waits for what the device holds (100 ms buffers
  // played in real time): about 300 ms on a quiet machine, not the 30 s left to read. The margin
  // is for a loaded or sanitized build.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1500ms);
  EXPECT_TRUE(WaitIdle(host, 2s));
  speech::ShutdownSpeechHost(host);
}

}  // namespace
}  // namespace karavel::say::testing
