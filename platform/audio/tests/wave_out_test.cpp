/*
 * Checks the wave-out devices through their public calls: stepped by hand, timed by the null
 * device, written to WAV files and chosen by an environment variable. The tests write headers and
 * then look at what Returns collected or at the file left behind. Headers, samples and Returns are
 * locals that the device only points to, so a test gets its buffers back before it leaves. Folder
 * names carry the process id, which keeps parallel runs apart.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "karavel/audio/manual_wave_out.h"
#include "karavel/audio/wave_out.h"

namespace karavel::audio {
namespace {

using namespace std::chrono_literals;

// Collects the headers a device hands back.
struct Returns {
  // Guards users, which a device's own thread may extend while the test waits.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::uintptr_t> users;

  DoneCallback Callback() {
    // The lambda keeps a pointer to this object, which must therefore outlive the last buffer
    // handed back.
    return [this](WaveHeader* h) {
      std::lock_guard lock(mutex);
      users.push_back(h->user);
      changed.notify_all();
    };
  }
  bool WaitFor(std::size_t count, std::chrono::milliseconds limit = 2000ms) {
    std::unique_lock lock(mutex);
    // False means the limit ran out first; more returns than count also satisfy the wait.
    return changed.wait_for(lock, limit, [&] { return users.size() >= count; });
  }
};

TEST(ManualWaveOut, PlaysInOrderWhenSteppedAndResetReturnsTheRest) {
  ManualWaveOut device;
  Returns returns;
  // The failure is used up by the first Open, so the second one succeeds on the same device.
  device.FailNextOpen();
  EXPECT_FALSE(device.Open(PcmFormat(16000, 16), returns.Callback()));
  ASSERT_TRUE(device.Open(PcmFormat(16000, 16), returns.Callback()));
  std::uint8_t a[2] = {1, 2}, b[2] = {3, 4};
  // The last field is the user value that identifies a buffer; hb and hc share the same bytes and
  // differ only there.
  WaveHeader ha{a, 2, 1}, hb{b, 2, 2}, hc{b, 2, 3};
  device.Write(&ha);
  device.Write(&hb);
  device.Write(&hc);
  device.Pause();
  EXPECT_FALSE(device.Step());
  device.Restart();
  EXPECT_TRUE(device.Step());
  // Step runs the callback on this thread, so users can be read without its mutex.
  EXPECT_EQ(returns.users, std::vector<std::uintptr_t>{1});
  // Paused again so that the check after Reset shows the pause being lifted.
  device.Pause();
  device.Reset();
  EXPECT_FALSE(device.paused());
  EXPECT_EQ(returns.users, (std::vector<std::uintptr_t>{1, 2, 3}));
  EXPECT_EQ(device.PlayedBytes(1), (std::vector<std::uint8_t>{1, 2}));
  // Reset hands buffers back without OnPlayed, so nothing was recorded for buffer 2.
  EXPECT_TRUE(device.PlayedBytes(2).empty());
}

TEST(NullWaveOut, TakesEachBufferForItsDuration) {
  auto device = MakeNullWaveOutput(10.0);  // 100 ms of audio take 10 ms
  Returns returns;
  ASSERT_TRUE(device->Open(PcmFormat(16000, 16), returns.Callback()));
  std::vector<std::uint8_t> samples(3200);  // 100 ms
  WaveHeader h1{samples.data(), 3200, 1}, h2{samples.data(), 3200, 2};
  const auto start = std::chrono::steady_clock::now();
  device->Write(&h1);
  device->Write(&h2);
  ASSERT_TRUE(returns.WaitFor(2));
  // 3200 bytes at 32000 a second and speed 10 take 10 ms, two of them 20 ms; the bound leaves room
  // for rounding down.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 19ms);
  EXPECT_EQ(returns.users, (std::vector<std::uintptr_t>{1, 2}));

  // A reset hands back the buffer being played without waiting for its end.
  std::vector<std::uint8_t> long_block(320000);  // 10 s, 1 s at this speed
  WaveHeader h3{long_block.data(), 320000, 3};
  device->Write(&h3);
  // Gives the device's thread time to take h3, so that the reset meets a buffer being played and
  // not one still queued.
  std::this_thread::sleep_for(5ms);
  const auto reset_at = std::chrono::steady_clock::now();
  device->Reset();
  EXPECT_LT(std::chrono::steady_clock::now() - reset_at, 500ms);
  // Reset makes its callbacks before it returns, so the header is already here without a WaitFor.
  EXPECT_EQ(returns.users.back(), 3u);
  device->Close();
}

TEST(WavFileWaveOut, WritesWhatWasPlayed) {
  const auto folder = std::filesystem::temp_directory_path() / ("karavel-wav-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    auto device = MakeWavFileWaveOutput(folder, 50.0);
    Returns returns;
    ASSERT_TRUE(device->Open(PcmFormat(11025, 16), returns.Callback()));
    // Two little-endian samples, 1 and 32767.
    std::uint8_t samples[4] = {1, 0, 0xFF, 0x7F};
    WaveHeader h{samples, 4, 1};
    device->Write(&h);
    // Must come before Close, whose Reset would hand back an unplayed buffer without writing its
    // samples.
    ASSERT_TRUE(returns.WaitFor(1));
    device->Close();
  }
  std::ifstream in(folder / "wave-0001.wav", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 bytes of header and 4 of samples.
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The low two bytes of the sample rate: 0x11 and 0x2B make 0x2B11, which is 11025.
  EXPECT_EQ(static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25]) << 8, 11025);
  EXPECT_EQ(bytes[40], 4);  // data size
  // The length is given because the text contains a zero byte, where a plain C string would end.
  EXPECT_EQ(bytes.substr(44), std::string("\x01\x00\xFF\x7F", 4));
  std::filesystem::remove_all(folder);
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, so a later substr(44) on it throws and
  // fails the test.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t U32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // Builds the little-endian value from its highest byte down: C0 12 00 00 gives 0x12C0, or 4800.
  // The cast keeps bytes from 0x80 up from being sign-extended.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// A device opened and closed once in `folder`, playing `bytes`.
void RecordOnce(const std::filesystem::path& folder, const std::vector<std::uint8_t>& bytes) {
  auto device = MakeWavFileWaveOutput(folder, 1000.0);
  Returns returns;
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(device->Open(PcmFormat(16000, 16), returns.Callback()));
  std::vector<std::uint8_t> copy = bytes;
  WaveHeader h{copy.data(), static_cast<std::uint32_t>(copy.size()), 1};
  device->Write(&h);
  ASSERT_TRUE(returns.WaitFor(1));
  device->Close();
}

TEST(WavFileWaveOut, NumbersOnAfterTheFilesAlreadyThereAndReplacesNone) {
  const auto folder = std::filesystem::temp_directory_path() / ("karavel-wav-num-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Only 3 and 7 count as numbers: the others have no digits, another prefix or another suffix.
  // The next file is therefore 8, and the gap from 4 to 6 stays unfilled.
  for (const char* name : {"wave-0003.wav", "wave-0007.wav", "wave-x.wav", "other-0099.wav", "wave-0050.txt"}) {
    std::ofstream(folder / name) << "kept";
  }
  RecordOnce(folder, {1, 2});
  // A second device scans the folder afresh, finds 8 and goes on to 9.
  RecordOnce(folder, {3, 4});
  EXPECT_EQ(ReadFile(folder / "wave-0007.wav"), "kept");
  EXPECT_EQ(ReadFile(folder / "wave-0008.wav").substr(44), std::string("\x01\x02", 2));
  EXPECT_EQ(ReadFile(folder / "wave-0009.wav").substr(44), std::string("\x03\x04", 2));
  EXPECT_FALSE(std::filesystem::exists(folder / "wave-0010.wav"));
  std::filesystem::remove_all(folder);
}

// The writer is killed in the middle of a reading: the header counts the samples written so far.
TEST(WavFileWaveOut, AWriterKilledMidWayLeavesAHeaderThatCountsWhatWasWritten) {
  // Named before the fork, so both processes use the folder with the parent's id.
  const auto folder = std::filesystem::temp_directory_path() / ("karavel-wav-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // The child sends one byte through this pipe once both buffers are back, which tells the parent
  // when to kill it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    auto device = MakeWavFileWaveOutput(folder, 1000.0);
    Returns returns;
    // The child leaves through _exit, so it neither returns into the test runner nor runs the exit
    // handlers it inherited.
    if (!device->Open(PcmFormat(16000, 16), returns.Callback())) ::_exit(1);
    std::vector<std::uint8_t> block(3200, 0x11);
    WaveHeader h1{block.data(), 3200, 1}, h2{block.data(), 1600, 2};
    device->Write(&h1);
    device->Write(&h2);
    // done follows OnPlayed, so after two returns both the samples and the updated sizes have been
    // written.
    if (!returns.WaitFor(2, 10000ms)) ::_exit(1);
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::pause();  // killed here, the device still open
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  const std::string bytes = ReadFile(folder / "wave-0001.wav");
  // 3200 and 1600 bytes of samples behind the 44-byte header. SIGKILL runs no destructor and no
  // Close, so the sizes checked below come from the updates made after each buffer.
  ASSERT_EQ(bytes.size(), 44u + 4800u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 + 4800 = 4836.
  EXPECT_EQ(U32At(bytes, 4), 36u + 4800u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(U32At(bytes, 40), 4800u);
  std::filesystem::remove_all(folder);
}

TEST(DefaultWaveOut, FollowsTheEnvironment) {
  const auto folder = std::filesystem::temp_directory_path() / ("karavel-wav-env-" + std::to_string(::getpid()));
  ::setenv("KARAVEL_AUDIO", ("wav:" + folder.string()).c_str(), 1);
  {
    // The variable is read at each call, so a later setenv affects the next device made.
    auto device = OpenDefaultWaveOutput();
    Returns returns;
    ASSERT_TRUE(device->Open(PcmFormat(16000, 16), returns.Callback()));
    device->Close();
  }
  // The opening itself creates the file and writes its header, so it exists though nothing was
  // played.
  EXPECT_TRUE(std::filesystem::exists(folder / "wave-0001.wav"));
  std::filesystem::remove_all(folder);
  ::setenv("KARAVEL_AUDIO", "null", 1);
  EXPECT_NE(OpenDefaultWaveOutput(), nullptr);
  ::unsetenv("KARAVEL_AUDIO");
}

}  // namespace
}  // namespace karavel::audio
