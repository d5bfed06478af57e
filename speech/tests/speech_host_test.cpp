/*
 * Tests the speech host's commands, its playback and its shutdown, mostly against a scripted
 * engine and a wave device stepped by the test. The host calls the engine through a function table
 * whose entries reach the current FakeEngine through g_fake. A run calls back into the host with
 * blocks of audio, which the host plays on the device while the test thread polls the status or
 * stops the reading. InitSpeechHost has to succeed before commands are accepted. The last two
 * tests use the host's default engine instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "karavel/audio/manual_wave_out.h"
#include "stepper.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/speech/speech_host.h"
#include "karavel/speechres/container.h"

namespace karavel::speech {
namespace {

using namespace std::chrono_literals;

// A scripted engine: each run writes its blocks of audio, one callback each, and may report a
// parameter change half-way; it stops when asked to or when a callback answers nonzero.
struct FakeEngine {
  // Holds everything the host sets, including its callbacks, which are stored as parameter values
  // under their ids.
  std::map<std::uint32_t, ParamValue> params;
  int blocks = 3;
  // At -1 it matches no block index, so nothing is reported.
  int report_at = -1;              // the block before which a speed change is reported
  std::atomic<int> blocks_written{0};
  std::atomic<int> runs{0};
  std::atomic<bool> destroyed{false};
  std::uint16_t last_run = 0;
  bool running = false;
  bool exit_requested = false;

  // Each block has its own fill value, so a lost, repeated or swapped block shows in the played
  // bytes. The value wraps to 0 at block 255. At 16 kHz and 16 bits, 3200 bytes are 100 ms of
  // sound.
  static std::vector<std::uint8_t> BlockBytes(int i) { return std::vector<std::uint8_t>(3200, static_cast<std::uint8_t>(i + 1)); }
};
// The table's entries are plain functions without captures, so they find the fake through this
// pointer. It is set before the host is made and cleared after the host is gone.
FakeEngine* g_fake = nullptr;

// Turns the parameter value the host stored under an id back into a function pointer.
template <class Fn>
Fn* Callback(std::uint32_t id) {
  return ValueCallback<Fn>(g_fake->params[id]);
}

const EngineApi& FakeApi() {
  // The entries are matched by position: create, destroy, run, request exit, get and set a
  // parameter. Their order has to follow EngineApi's members.
  static const EngineApi api{
      [](TtsInstance** out, void*, std::size_t, void* user, const ResourceDescriptor*, std::uint32_t) -> std::uint16_t {
        // Keeps the host's user pointer under a key of the fake's own, to be passed as the first
        // argument of each callback.
        g_fake->params[9999] = reinterpret_cast<ParamValue>(user);
        *out = reinterpret_cast<TtsInstance*>(g_fake);
        return kTtsOk;
      },
      [](TtsInstance*) -> std::uint16_t {
        // Only sets a flag. The fixture owns the fake, so tests can still read it after shutdown.
        g_fake->destroyed = true;
        return kTtsOk;
      },
      [](TtsInstance*) -> std::uint16_t {
        FakeEngine& f = *g_fake;
        f.running = true;
        // Cleared at the start of each run, so that an earlier stop does not end the next reading.
        f.exit_requested = false;
        ++f.runs;
        void* user = reinterpret_cast<void*>(f.params[9999]);
        std::uint16_t r = kTtsOk;
        for (int i = 0; i < f.blocks && !f.exit_requested && r == kTtsOk; ++i) {
          // The report comes before the audio of the same block; with report_at 1, block 0 has
          // already been handed over.
          if (i == f.report_at) r = Callback<std::remove_pointer_t<NotifyCallback>>(kIdNotifyCallback)(user, kIdSpeed, 5);
          if (r != kTtsOk) break;
          const auto bytes = FakeEngine::BlockBytes(i);
          r = Callback<std::remove_pointer_t<AudioCallback>>(kIdAudioCallback)(user, 0x0210, bytes.data(), 3200);
          ++f.blocks_written;
        }
        f.running = false;
        // Keeps what ended the run: a callback's nonzero answer, or kTtsOk when the blocks ran out
        // or an exit was requested.
        f.last_run = r;
        return r;
      },
      [](TtsInstance*) -> std::uint16_t {
        if (!g_fake->running) return kTtsWrongState;
        g_fake->exit_requested = true;
        return kTtsOk;
      },
      [](TtsInstance*, std::uint32_t id, ParamValue* value) -> std::uint16_t {
        *value = g_fake->params[id];
        return kTtsOk;
      },
      [](TtsInstance*, std::uint32_t id, ParamValue value) -> std::uint16_t {
        // A speed outside 16 bits is refused before anything is stored, so the old value stays.
        if (id == kIdSpeed && (value < -32768 || value > 32767)) return kTtsBadValue;
        g_fake->params[id] = value;
        return kTtsOk;
      }};
  return api;
}

class Stepper : public testing::Stepper {
 public:
  explicit Stepper(audio::ManualWaveOut& device) : testing::Stepper(device, std::chrono::milliseconds(2)) {}
};

class SpeechHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    // One empty container is enough to start the host, since the fake engine does not look at the
    // resources.
    const auto image = speechres::BuildContainer("entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\nend\n", ".");
    device_root_.WriteFsFile("Storage Card/ChTTSData/Resource.irf", std::string(image.begin(), image.end()));
    auto device = std::make_unique<audio::ManualWaveOut>();
    // The raw pointer is taken before ownership moves to the host, and is valid only as long as
    // host_ lives.
    device_ = device.get();
    host_ = std::make_unique<SpeechHost>(std::move(device), FakeApi(), HostTimeouts{3000ms, 3000ms, 5000ms},
                                         WaveTimeouts{1000ms, 2000ms});
    stepper_ = std::make_unique<Stepper>(*device_);
  }
  void TearDown() override {
    // The stepper works on the device the host owns, so it stops first. The host goes next, while
    // g_fake is still set, because its shutdown calls the engine's functions.
    stepper_.reset();
    host_.reset();
    g_fake = nullptr;
  }
  void Start(const char16_t* path = u"\\Storage Card\\ChTTSData\\Resource.irf") {
    InitSpeechHost(*host_, {path}, 1, 2);
    ASSERT_TRUE(host_->started());
  }
  // Waits (at most two seconds) until the host is idle again.
  bool WaitIdle() {
    for (int i = 0; i < 400; ++i) {
      if (HostQueryStatus(*host_, kHostStateId) == kHostIdle) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  std::vector<std::uint8_t> Played() const { return device_->PlayedBytes(WaveOutRing::kRingTag); }

  platform::testing::ScopedDevice device_root_;
  FakeEngine fake_;
  audio::ManualWaveOut* device_;
  std::unique_ptr<SpeechHost> host_;
  std::unique_ptr<Stepper> stepper_;
  const std::u16string text_ = u"你好";
};

TEST_F(SpeechHostTest, SpeaksAndPlaysEverythingToTheEnd) {
  Start();
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(fake_.params[kIdInputCodePage], 1200);  // UTF-16 input
  // The length -1 means up to the terminator. The engine is told the length in bytes, so two
  // UTF-16 units give 4.
  EXPECT_EQ(fake_.params[kIdTextLength], 4);
  // The engine gets the caller's own address, so the text has to stay alive for the whole reading;
  // that is why text_ is a fixture member.
  EXPECT_EQ(fake_.params[kIdTextAddress], reinterpret_cast<ParamValue>(text_.c_str()));
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 3; ++i) {
    const auto b = FakeEngine::BlockBytes(i);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(Played(), expected);
  EXPECT_FALSE(device_->open());  // every run ends with the device closed
}

TEST_F(SpeechHostTest, EmptyTextAndStatusDuringARun) {
  Start();
  const char16_t empty[] = u"";
  ASSERT_EQ(HostSpeak(*host_, empty, -1), kTtsOk);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(fake_.params[kIdTextLength], 0);

  fake_.blocks = 2000;  // 200 s of audio
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  EXPECT_EQ(HostQueryStatus(*host_, kHostStateId), kHostRunning);
  EXPECT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsWrongState);  // one reading at a time
  EXPECT_EQ(HostStop(*host_), kTtsOk);
  // Checked without waiting, because HostStop returns only after the run has ended.
  EXPECT_EQ(HostQueryStatus(*host_, kHostStateId), kHostIdle);
}

TEST_F(SpeechHostTest, StopMidUtteranceEndsTheRunAndClosesTheDevice) {
  Start();
  fake_.blocks = 2000;
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  // Waits up to two seconds for one whole block to be played, so that the stop falls in the middle
  // of playback.
  for (int i = 0; i < 400 && Played().size() < 3200; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_GE(Played().size(), 3200u);
  EXPECT_EQ(HostStop(*host_), kTtsOk);  // returns once the run has ended
  EXPECT_FALSE(fake_.running);
  EXPECT_FALSE(device_->open());
  EXPECT_LT(fake_.blocks_written.load(), 2000);
  EXPECT_LT(Played().size(), 2000u * 3200u);
  EXPECT_EQ(HostStop(*host_), kTtsWrongState);  // nothing runs now
}

TEST_F(SpeechHostTest, ParametersReachTheEngine) {
  Start();
  EXPECT_EQ(HostSetParam(*host_, kIdSpeed, 100), kTtsOk);
  ParamValue v = 0;
  EXPECT_EQ(HostGetParam(*host_, kIdSpeed, &v), kTtsOk);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(HostSetParam(*host_, kIdSpeed, 40000), kTtsBadValue);
  // The fake would store any value for this id, so the refusal has to come from the host.
  EXPECT_EQ(HostSetParam(*host_, kIdAudioCallback, 0), kTtsUnknownId);  // the host's own
  EXPECT_EQ(HostSetParam(*host_, kHostStateId, 1), kTtsUnknownId);

  fake_.blocks = 2000;
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  EXPECT_EQ(HostSetParam(*host_, kIdSpeed, -5), kTtsOk);  // during a run too
  EXPECT_EQ(HostGetParam(*host_, kIdSpeed, &v), kTtsOk);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(HostStop(*host_), kTtsOk);
}

TEST_F(SpeechHostTest, ParameterReportPlaysOutAndReopensTheDevice) {
  Start();
  fake_.report_at = 1;
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  ASSERT_TRUE(WaitIdle());
  // Block 0 is played out and the device closed at the report, then opened again for blocks 1 and
  // 2. All 9600 bytes arrive.
  EXPECT_EQ(device_->opens(), 2);
  EXPECT_EQ(Played().size(), 3u * 3200u);  // the first block was played before the device closed
}

TEST_F(SpeechHostTest, ShutdownWhileSpeaking) {
  Start();
  // This is 10000 s of audio, so the run cannot finish by itself before the shutdown.
  fake_.blocks = 100000;
  ASSERT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsOk);
  std::this_thread::sleep_for(20ms);
  const auto start = std::chrono::steady_clock::now();
  ShutdownSpeechHost(*host_);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // An exit request alone would leave kTtsOk here. The value shows that the run ended because the
  // audio callback answered nonzero.
  EXPECT_EQ(fake_.last_run, 0xFFFF);
  EXPECT_TRUE(fake_.destroyed);
  EXPECT_FALSE(host_->started());
  EXPECT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsBadInstance);
}

TEST_F(SpeechHostTest, MissingResourceFileStartsNothing) {
  // Calls InitSpeechHost directly, since Start asserts that the host did start.
  InitSpeechHost(*host_, {u"\\Storage Card\\ChTTSData\\Missing.irf"}, 1, 2);
  EXPECT_FALSE(host_->started());
  EXPECT_EQ(HostSpeak(*host_, text_.c_str(), -1), kTtsBadInstance);
  EXPECT_EQ(HostStop(*host_), kTtsBadInstance);
  EXPECT_EQ(HostQueryStatus(*host_, kHostStateId), 0);
  EXPECT_EQ(fake_.runs.load(), 0);
}

// A file shorter than the directory's head is no container: nothing starts, whatever the engine
// would make of it. The head alone is a container (with no entries) and starts the worker.
TEST_F(SpeechHostTest, ResourceFileShorterThanTheDirectoryHeadStartsNothing) {
  for (std::size_t length : {0u, 7u, 15u, 16u}) {
    device_root_.WriteFsFile("Storage Card/ChTTSData/Short.irf", std::string(length, '\0'));
    InitSpeechHost(*host_, {u"\\Storage Card\\ChTTSData\\Short.irf"}, 1, 2);
    EXPECT_EQ(host_->started(), length == 16) << length;
    EXPECT_EQ(HostSpeak(*host_, text_.c_str(), -1) == kTtsBadInstance, length < 16) << length;
    // At length 16 a reading was accepted and gets time to end. The result is ignored because the
    // other lengths start nothing.
    WaitIdle();
    // The same host is initialised again in the next pass, so it is shut down first.
    ShutdownSpeechHost(*host_);
  }
}

}  // namespace
}  // namespace karavel::speech

namespace karavel::speech {
namespace {

TEST(SpeechHostWithEngine, RunsTheRealEngineOverTheResourceFile) {
  platform::testing::ScopedDevice root;
  const auto image = speechres::BuildContainer(
      "entry {CD1DB11C-0418-4AFB-97F1-15AA5FFA8CD7} container\nend\n"
      "entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\nend\n",
      ".");
  root.WriteFsFile("Storage Card/ChTTSData/Resource.irf", std::string(image.begin(), image.end()));
  // Without further arguments the host takes its default engine and timeouts. No stepper is
  // attached to the device here.
  SpeechHost host(std::make_unique<audio::ManualWaveOut>());
  InitSpeechHost(host, {u"\\Storage Card\\ChTTSData\\Resource.irf"}, 1, 2);
  ASSERT_TRUE(host.started());
  ParamValue speaker = 0;
  EXPECT_EQ(HostGetParam(host, kIdSpeaker, &speaker), kTtsOk);
  EXPECT_EQ(speaker, 3);  // the first speaker of the table with data
  EXPECT_EQ(HostSetParam(host, kIdSpeed, 32768), kTtsBadValue);
  const std::u16string text = u"你好";
  EXPECT_EQ(HostSpeak(host, text.c_str(), -1), kTtsOk);
  // Polls for about a second. The text above has to outlive this loop, as the engine reads it in
  // place.
  for (int i = 0; i < 200 && HostQueryStatus(host, kHostStateId) != kHostIdle; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(HostQueryStatus(host, kHostStateId), kHostIdle);
  ShutdownSpeechHost(host);
}

TEST(SpeechHostWithEngine, CorruptResourceFileLeavesEveryCommandFailing) {
  platform::testing::ScopedDevice root;
  // The explicit length keeps the bytes after the embedded NUL. Sixteen bytes are enough to pass
  // the length check tested above, so the start has to fail because of the content.
  root.WriteFsFile("Storage Card/ChTTSData/Resource.irf", std::string("KARAVEL IRF\0\xFF\xFF\xFF\x0F", 16));
  SpeechHost host(std::make_unique<audio::ManualWaveOut>());
  InitSpeechHost(host, {u"\\Storage Card\\ChTTSData\\Resource.irf"}, 1, 2);
  const std::u16string text = u"你好";
  EXPECT_EQ(HostSpeak(host, text.c_str(), -1), kTtsBadInstance);
  EXPECT_EQ(HostSetParam(host, kIdSpeed, 0), kTtsBadInstance);
}

}  // namespace
}  // namespace karavel::speech
