// The speech server in this process: its window on a thread of its own, the real host behind it
// with a recording engine (or the real one), a requester window on the test's thread, and a
// stand-in for the power library.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "karavel/audio/wave_out.h"
#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/speech/speech_server.h"

namespace karavel::speech {
namespace {

using namespace std::chrono_literals;
using platform::WindowHandle;
using Clock = std::chrono::steady_clock;

constexpr std::u16string_view kDataFolder = u"\\Storage Card\\Quilmera\\Karavel\\ChTTSData\\";
constexpr const char* kResourceAt = "Storage Card/Quilmera/Karavel/ChTTSData/Resource.irf";
constexpr std::u16string_view kCaption = u"中国語音声";
constexpr unsigned kMbIconHand = platform::kMbIconStop;

// The engine behind the real host: records the parameters set from outside and each run's text;
// a run lasts `steps` steps of 2 ms, serving the host's commands at each.
struct RecordingEngine {
  std::mutex mutex;
  std::vector<std::pair<std::uint32_t, ParamValue>> sets;
  std::vector<std::u16string> texts;
  std::map<std::uint32_t, ParamValue> params;
  std::atomic<int> steps{1};
  std::atomic<int> runs{0};
  std::atomic<int> stopped{0};
  std::atomic<bool> running{false};
  std::atomic<bool> exit_requested{false};
  void* user = nullptr;

  std::vector<std::pair<std::uint32_t, ParamValue>> Sets() {
    std::lock_guard lock(mutex);
    return sets;
  }
  std::vector<std::u16string> Texts() {
    std::lock_guard lock(mutex);
    return texts;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    sets.clear();
    texts.clear();
  }
};
RecordingEngine* g_engine = nullptr;

bool SetByTheHost(std::uint32_t id) {
  switch (id) {
    case kIdNotifyCallback: case kIdInputPullCallback: case kIdProgressCallback: case kIdAudioCallback:
    case kIdEventCallback: case kIdInputMode: case kIdTextAddress: case kIdTextLength:
      return true;
    default:
      return false;
  }
}

const EngineApi& RecordingApi() {
  static const EngineApi api{
      [](TtsInstance** out, void*, std::size_t, void* user, const ResourceDescriptor*, std::uint32_t) -> std::uint16_t {
        g_engine->user = user;
        *out = reinterpret_cast<TtsInstance*>(g_engine);
        return kTtsOk;
      },
      [](TtsInstance*) -> std::uint16_t { return kTtsOk; },
      [](TtsInstance*) -> std::uint16_t {
        RecordingEngine& e = *g_engine;
        {
          std::lock_guard lock(e.mutex);
          const auto* text = reinterpret_cast<const char16_t*>(e.params[kIdTextAddress]);
          e.texts.emplace_back(text, static_cast<std::size_t>(e.params[kIdTextLength] / 2));
        }
        e.exit_requested = false;
        e.running = true;
        ++e.runs;
        const auto progress = ValueCallback<std::remove_pointer_t<ProgressCallback>>(e.params[kIdProgressCallback]);
        std::uint16_t r = kTtsOk;
        for (int i = 0; i < e.steps && !e.exit_requested && r == kTtsOk; ++i) {
          std::this_thread::sleep_for(2ms);
          r = progress(e.user, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(e.steps));
        }
        if (e.exit_requested) ++e.stopped;
        e.running = false;
        return r;
      },
      [](TtsInstance*) -> std::uint16_t {
        if (!g_engine->running) return kTtsWrongState;
        g_engine->exit_requested = true;
        return kTtsOk;
      },
      [](TtsInstance*, std::uint32_t id, ParamValue* value) -> std::uint16_t {
        std::lock_guard lock(g_engine->mutex);
        *value = g_engine->params[id];
        return kTtsOk;
      },
      [](TtsInstance*, std::uint32_t id, ParamValue value) -> std::uint16_t {
        std::lock_guard lock(g_engine->mutex);
        g_engine->params[id] = value;
        if (!SetByTheHost(id)) g_engine->sets.emplace_back(id, value);
        return kTtsOk;
      }};
  return api;
}

std::string RequestBytes(std::uint32_t requester, std::u16string_view text, bool terminated = true) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(requester >> (8 * i));
  for (char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  if (terminated) bytes += std::string(2, '\0');
  return bytes;
}

class PowerStub {
 public:
  PowerStub() : library_(platform::ProgramLibrary::Load(kPowerLibrary)) {
    if (library_) Call<void>("PowerStubReset");
  }
  bool loaded() const { return library_.has_value(); }
  int starts() const { return Call<int>("PowerStubStarts"); }
  std::uint32_t window() const { return Call<std::uint32_t>("PowerStubWindow"); }
  unsigned message() const { return Call<unsigned>("PowerStubMessage"); }

 private:
  template <class R>
  R Call(const char* name) const {
    return reinterpret_cast<R (*)()>(library_->Procedure(name))();
  }
  std::optional<platform::ProgramLibrary> library_;
};

class SpeechServerTest : public ::testing::Test {
 protected:
  explicit SpeechServerTest(std::string_view deviceConf = platform::testing::kDefaultDeviceConf)
      : device_(deviceConf) {}

  void SetUp() override {
    g_engine = &engine_;
    platform::SetMessageBoxResponder(boxes_);
    platform::SetLibraryFolder(KARAVEL_POWER_STUB_FOLDER);
    power_ = std::make_unique<PowerStub>();
    ASSERT_TRUE(power_->loaded());
    // The demo speech data: the server reads only data that holds a voice (the engine is a fake).
    std::ifstream demo(KARAVEL_SPEECH_RESOURCE, std::ios::binary);
    device_.WriteFsFile(kResourceAt, std::string(std::istreambuf_iterator<char>(demo), {}));
    platform::WindowOptions options;
    options.className = u"Requester";
    options.title = u"Requester";
    options.proc = [this](WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
      if (m == kUmSpeakStarted || m == kUmSpeakFinished) {
        std::lock_guard lock(mutex_);
        received_.emplace_back(m, wp);
        return 0;
      }
      return platform::DefWindowProc(w, m, wp, lp);
    };
    requester_ = platform::CreateWindow(options);
    ASSERT_NE(requester_, 0u);
  }

  void TearDown() override {
    StopServer();
    platform::DestroyWindow(requester_);
    power_.reset();
    platform::SetLibraryFolder({});
    platform::SetMessageBoxResponder(nullptr);
    for (const std::string& failure : boxes_->Failures()) ADD_FAILURE() << failure;
    g_engine = nullptr;
  }

  // Starts the server on its thread; its window once it has one (0 when it ended first).
  WindowHandle StartServer(std::u16string commandLine = std::u16string(kDataFolder),
                           const EngineApi& engine = RecordingApi()) {
    host_ = std::make_unique<SpeechHost>(audio::MakeNullWaveOutput(50.0), engine, HostTimeouts{3000ms, 3000ms, 5000ms});
    ended_ = false;
    thread_ = std::thread([this, commandLine] {
      code_ = RunSpeechServer(*host_, commandLine);
      ShutdownSpeechHost(*host_);
      ended_ = true;
    });
    server_ = 0;
    for (auto until = Clock::now() + 5s; Clock::now() < until && !ended_ && server_ == 0;) {
      server_ = platform::FindWindow(kServerWindowName, kServerWindowName);
      if (server_ == 0) std::this_thread::sleep_for(2ms);
    }
    // The window answers once its start-up is over (it may be found a moment before it can be
    // sent to), and the worker once it has set its engine up.
    bool answered = false;
    for (auto until = Clock::now() + 5s; server_ != 0 && !answered && !ended_ && Clock::now() < until;) {
      answered = platform::SendMessageWithin(server_, platform::kWmNull, 0, 0, 1000).has_value();
      if (!answered) std::this_thread::sleep_for(2ms);
    }
    if (!answered) return server_ = 0;
    HostQueryStatus(*host_, kHostStateId);
    return server_;
  }

  // True when the server's thread ended within the time (it is joined then).
  bool ServerEnds(std::chrono::milliseconds within = 5s) {
    const bool ended = Pump([this] { return ended_.load(); }, within);
    if (ended && thread_.joinable()) thread_.join();
    return ended;
  }

  void StopServer() {
    if (!thread_.joinable()) return;
    if (!ended_) platform::SendMessageWithin(server_, platform::kWmClose, 0, 0, 5000);
    if (!ServerEnds(10s)) ADD_FAILURE() << "the server did not end";
    if (thread_.joinable()) thread_.join();
  }

  // Serves the test thread's windows until `done` holds or the time is over.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds within = 3s) {
    const auto until = Clock::now() + within;
    while (!done()) {
      if (Clock::now() > until) return false;
      platform::Message message;
      if (platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
      } else {
        std::this_thread::sleep_for(1ms);
      }
    }
    return true;
  }

  void WriteRequest(std::string_view bytes) {
    ASSERT_TRUE(platform::WriteFileBytes(platform::OwnFolder() + u"Sprakel.tmp", bytes));
  }
  // Writes the request and sends UM_SPEAK; true when the send was answered.
  bool Request(std::u16string_view text, std::uint32_t requester = 0) {
    WriteRequest(RequestBytes(requester == 0 ? requester_ : requester, text));
    return platform::SendMessageWithin(server_, kUmSpeak, 0, 0, 10000).has_value();
  }
  bool Finished() { return Count(kUmSpeakFinished) > 0; }
  int Count(unsigned message) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(received_.begin(), received_.end(), [&](auto& r) { return r.first == message; }));
  }
  std::vector<std::pair<unsigned, std::uintptr_t>> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  void SetSpeedLevel(std::optional<std::uint32_t> level) {
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    if (level) key.SetDword(kSpeedValue, *level);
    else key.DeleteValue(kSpeedValue);
    key.Close();
  }
  ParamValue LastSet(std::uint32_t id) {
    ParamValue value = -1;
    for (const auto& [set, v] : engine_.Sets()) {
      if (set == id) value = v;
    }
    return value;
  }

  platform::testing::ScopedDevice device_;
  std::shared_ptr<platform::ScriptedResponder> boxes_ = std::make_shared<platform::ScriptedResponder>();
  RecordingEngine engine_;
  std::unique_ptr<PowerStub> power_;
  std::unique_ptr<SpeechHost> host_;
  std::thread thread_;
  std::atomic<bool> ended_{false};
  std::atomic<int> code_{-1};
  WindowHandle server_ = 0;
  WindowHandle requester_ = 0;
  std::mutex mutex_;
  std::vector<std::pair<unsigned, std::uintptr_t>> received_;
};

// Levels by hand: (L x 65535) / 9 - 32768 in unsigned arithmetic, the quotient cut.
TEST(SpeechServerLevels, LevelsToParameterValues) {
  const struct {
    std::uint32_t level;
    ParamValue value;
  } rows[] = {{0, -32768}, {1, -25487}, {4, -3642}, {5, 3640}, {8, 25485}, {9, 32767}, {10, 32767}, {12, 32767},
              {0xFFFFFFFF, 32767}};
  for (const auto& row : rows) EXPECT_EQ(LevelValue(row.level), row.value) << row.level;
}

// The buffer: "," + the text's whole units + 0, the 0 at unit 32767 at most.
TEST(SpeechServerRequest, TextCopyIsBoundedAndTerminated) {
  const struct {
    std::size_t units;   // text units in the file
    bool terminated;     // followed by a 0 unit
    std::size_t extra;   // odd bytes after them
    std::size_t expect;  // units of the copy before its 0
  } rows[] = {
      {2, false, 0, 2},          {2, true, 0, 2},           {2, false, 1, 2},
      {32765, true, 0, 32765},   {32766, false, 0, 32766},  {32766, true, 0, 32766},
      {32767, false, 0, 32766},  {32767, true, 0, 32766},   {40000, false, 0, 32766},
      {0, false, 0, 0},
  };
  for (const auto& row : rows) {
    std::string bytes = RequestBytes(0x01020304, std::u16string(row.units, u'语'), row.terminated);
    bytes += std::string(row.extra, 'x');
    const SpeechRequest request = ParseSpeechRequest(std::string_view(bytes).substr(0, 4 + kRequestTextBytes));
    EXPECT_EQ(request.requester, 0x01020304u);
    const std::u16string copy(request.text.get());
    EXPECT_EQ(copy.size(), 1 + row.expect) << row.units << " " << row.terminated;
    EXPECT_EQ(copy[0], u',');
    EXPECT_EQ(copy.find_first_not_of(u'语', 1), std::u16string::npos) << row.units;
  }
  const SpeechRequest shortFile = ParseSpeechRequest(std::string("\x05\x00", 2));
  EXPECT_EQ(shortFile.requester, 5u);
  EXPECT_EQ(std::u16string(shortFile.text.get()), u",");
}

TEST_F(SpeechServerTest, StartsHiddenWithItsPowerWatchAndOnlyOnce) {
  ASSERT_NE(StartServer(), 0u);
  EXPECT_EQ(platform::GetClassName(server_), kServerWindowName);
  EXPECT_EQ(platform::GetWindowText(server_), kServerWindowName);
  EXPECT_FALSE(platform::IsWindowVisible(server_));
  EXPECT_EQ(power_->starts(), 1);
  EXPECT_EQ(power_->window(), server_);
  EXPECT_EQ(power_->message(), kUmPowerSuspend);

  // A second server ends at once, silently, and leaves the first serving.
  SpeechHost second(audio::MakeNullWaveOutput(), RecordingApi());
  EXPECT_EQ(RunSpeechServer(second, std::u16string(kDataFolder)), 0);
  EXPECT_FALSE(second.started());
  EXPECT_EQ(platform::FindWindows(kServerWindowName, kServerWindowName), std::vector<WindowHandle>{server_});
  EXPECT_EQ(power_->starts(), 1);

  // The suspend message is not its business.
  EXPECT_EQ(platform::SendMessageWithin(server_, kUmPowerSuspend, 0, 0, 3000), 0);
  EXPECT_TRUE(platform::IsWindow(server_));
  EXPECT_TRUE(Received().empty());
}

TEST_F(SpeechServerTest, EmptyCommandLineIsReportedAndTheServerCloses) {
  boxes_->Expect(u"音声合成の初期化に失敗しました!", std::u16string(kCaption), platform::kMbOk, platform::kIdOk);
  StartServer(u"");
  EXPECT_TRUE(ServerEnds());
  EXPECT_EQ(code_, 0);
  EXPECT_FALSE(host_->started());
  EXPECT_EQ(power_->starts(), 0);
}

TEST_F(SpeechServerTest, MissingCheckFileIsReportedAndTheServerGoesOn) {
  std::filesystem::remove(device_.Fs() / kResourceAt);
  boxes_->Expect(u"中国語音声チェックファイルを開けませんでした。\n使用中に電源が落ちると音声が使用できません。",
                 std::u16string(kCaption), platform::kMbOk, platform::kIdOk);
  ASSERT_NE(StartServer(), 0u);
  EXPECT_FALSE(ServerEnds(300ms));
  EXPECT_EQ(power_->starts(), 1);
  // No data, no engine: a request reads nothing and reports nothing.
  ASSERT_TRUE(Request(u"你好"));
  EXPECT_EQ(engine_.runs, 0);
  EXPECT_FALSE(Pump([this] { return !Received().empty(); }, 200ms));
}

// Speech data that does not match the manifest beside it is refused by its device path: the
// server says so and closes instead of reading silence.
TEST_F(SpeechServerTest, SpeechDataThatDoesNotMatchItsManifestIsRefused) {
  const std::filesystem::path folder = (device_.Fs() / kResourceAt).parent_path();
  ASSERT_TRUE(platform::WriteManifest(folder, {"Resource.irf"}));
  std::string bytes = platform::ReadFileBytes(std::u16string(kDataFolder) + u"Resource.irf").value_or("");
  std::fill_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 64), '\0');  // its head zeroed
  device_.WriteFsFile(kResourceAt, bytes);
  boxes_->Expect(u"音声データ(\\Storage Card\\Quilmera\\Karavel\\ChTTSData\\Resource.irf)が壊れているか、読めません。"
                 u"音声を再生できません。",
                 std::u16string(kCaption), platform::kMbOk | platform::kMbIconExclamation, platform::kIdOk);
  StartServer();
  EXPECT_TRUE(ServerEnds());
  EXPECT_FALSE(host_->started());
}

TEST_F(SpeechServerTest, MissingPowerLibraryIsReportedAndTheServerCloses) {
  const std::filesystem::path empty = device_.Root() / "no-libraries";
  std::filesystem::create_directories(empty);
  platform::SetLibraryFolder(empty);
  boxes_->Expect(u"Voltrim.dll LoadLibrary is fail ", u"zq_TTS", platform::kMbOk | kMbIconHand, platform::kIdOk);
  StartServer();
  EXPECT_TRUE(ServerEnds());
  EXPECT_EQ(code_, 0);
}

TEST_F(SpeechServerTest, RequestSetsTheEngineInOrderThenSpeaksTheTextBehindAComma) {
  SetSpeedLevel(5);
  ASSERT_NE(StartServer(), 0u);
  engine_.Clear();
  ASSERT_TRUE(Request(u"请问，去火车站怎么走？"));
  const std::vector<std::pair<std::uint32_t, ParamValue>> expected = {
      {1026, 1}, {257, 1200}, {256, 1}, {258, 1},     {259, 0},    {1281, 1},    {1284, 0},
      {1536, 0}, {1280, 3},   {1284, 32767}, {1283, 3640}, {1282, 3640}, {768, 0}};
  EXPECT_EQ(engine_.Sets(), expected);
  EXPECT_EQ(engine_.Texts(), std::vector<std::u16string>{u",请问，去火车站怎么走？"});
}

TEST_F(SpeechServerTest, StartedThenFinishedOnceTheHostIsIdle) {
  engine_.steps = 25;  // about 50 ms
  ASSERT_NE(StartServer(), 0u);
  ASSERT_TRUE(Request(u"你好"));
  ASSERT_TRUE(Pump([this] { return Finished(); }));
  EXPECT_FALSE(engine_.running);
  const std::vector<std::pair<unsigned, std::uintptr_t>> expected = {{kUmSpeakStarted, 1}, {kUmSpeakFinished, 1}};
  EXPECT_EQ(Received(), expected);
  // The server serves the next request as the first.
  ASSERT_TRUE(Request(u"再见"));
  ASSERT_TRUE(Pump([this] { return Count(kUmSpeakFinished) == 2; }));
  EXPECT_EQ(engine_.Texts(), (std::vector<std::u16string>{u",你好", u",再见"}));
}

TEST_F(SpeechServerTest, SpeedFollowsTheRegistryLevelOfEachRequest) {
  ASSERT_NE(StartServer(), 0u);
  const struct {
    std::optional<std::uint32_t> level;  // nullopt: the value is removed
    ParamValue speed;
  } rows[] = {{std::nullopt, -32768}, {1, -25487}, {4, -3642}, {5, 3640}, {8, 25485},
              {9, 32767},             {12, 32767}, {5, 3640},  {std::nullopt, 3640}};
  for (const auto& row : rows) {
    SetSpeedLevel(row.level);
    engine_.Clear();
    ASSERT_TRUE(Request(u"你好"));
    EXPECT_EQ(LastSet(kIdSpeed), row.speed) << (row.level ? static_cast<int>(*row.level) : -1);
    ASSERT_TRUE(Pump([this] { return !engine_.running && host_ && HostQueryStatus(*host_, kHostStateId) == 0; }));
  }
}

TEST_F(SpeechServerTest, LongRequestFileReadsTheFirstUnitsAndIsTerminated) {
  ASSERT_NE(StartServer(), 0u);
  WriteRequest(RequestBytes(requester_, std::u16string(40000, u'好'), false));
  ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeak, 0, 0, 10000));
  const auto texts = engine_.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], u"," + std::u16string(32766, u'好'));
}

TEST_F(SpeechServerTest, MissingRequestFileIsReportedAndTheServerStays) {
  ASSERT_NE(StartServer(), 0u);
  boxes_->Expect(u"音声ファイルがオープンできませんでした。", std::u16string(kCaption), platform::kMbOk, platform::kIdOk);
  ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeak, 0, 0, 10000));
  EXPECT_EQ(engine_.runs, 0);
  EXPECT_TRUE(Received().empty());
  ASSERT_TRUE(Request(u"你好"));
  EXPECT_TRUE(Pump([this] { return Finished(); }));
}

TEST_F(SpeechServerTest, CancelStopsAReadingWithoutFinishedAndASecondSpeakReplacesIt) {
  ASSERT_NE(StartServer(), 0u);
  // Before any speak a cancel does nothing.
  ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeakCancel, 0, 0, 3000));
  EXPECT_EQ(engine_.runs, 0);

  engine_.steps = 100000;  // reads until stopped
  ASSERT_TRUE(Request(u"一"));
  ASSERT_TRUE(engine_.running);
  const auto start = Clock::now();
  ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeakCancel, 0, 0, 3000));
  EXPECT_LT(Clock::now() - start, 300ms);
  EXPECT_FALSE(engine_.running);
  EXPECT_EQ(engine_.stopped, 1);

  ASSERT_TRUE(Request(u"二"));
  ASSERT_TRUE(Request(u"三"));  // replaces 二
  EXPECT_EQ(engine_.stopped, 2);
  EXPECT_TRUE(engine_.running);
  ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeakCancel, 0, 0, 3000));
  EXPECT_FALSE(Pump([this] { return Finished(); }, 200ms));
  EXPECT_EQ(engine_.Texts(), (std::vector<std::u16string>{u",一", u",二", u",三"}));
  EXPECT_EQ(Count(kUmSpeakStarted), 3);
  EXPECT_EQ(Count(kUmSpeakFinished), 0);
}

// The requester's handle comes from the file: the server's own window, no window and a window that
// is gone get nothing, and the text is still read.
TEST_F(SpeechServerTest, OnlyALiveOtherWindowIsNotified) {
  ASSERT_NE(StartServer(), 0u);
  platform::WindowOptions options;
  options.className = u"Gone";
  const WindowHandle gone = platform::CreateWindow(options);
  platform::DestroyWindow(gone);
  int runs = 0;
  for (const std::uint32_t requester : {static_cast<std::uint32_t>(server_), 0xFFFFFFFFu, gone}) {
    WriteRequest(RequestBytes(requester, u"你好"));
    ASSERT_TRUE(platform::SendMessageWithin(server_, kUmSpeak, 0, 0, 5000)) << requester;
    ++runs;
    ASSERT_TRUE(Pump([&] { return engine_.runs == runs && !engine_.running; })) << requester;
    ASSERT_TRUE(Pump([&] { return HostQueryStatus(*host_, kHostStateId) == 0; }));
    // The poll that finds the reading over, made now instead of on the server's own timer so that
    // it surely comes before the next request: told of the end itself, the server would take it
    // for another poll and tell itself again without end.
    EXPECT_TRUE(platform::SendMessageWithin(server_, kUmPollReading, 1, 0, 5000).has_value()) << requester;
    EXPECT_TRUE(platform::IsWindow(server_)) << requester;
  }
  // The poll after the last reading has ended; the server still answers at once.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(platform::SendMessageWithin(server_, platform::kWmNull, 0, 0, 1000).has_value());
  EXPECT_TRUE(Received().empty());
}

TEST_F(SpeechServerTest, CommandOneAndCloseEndTheServer) {
  for (const unsigned message : {platform::kWmCommand, platform::kWmClose}) {
    ASSERT_NE(StartServer(), 0u) << message;
    platform::SendMessageWithin(server_, message, message == platform::kWmCommand ? kCommandClose : 0, 0, 3000);
    EXPECT_TRUE(ServerEnds()) << message;
    EXPECT_EQ(code_, 0);
    EXPECT_EQ(platform::FindWindow(kServerWindowName, kServerWindowName), 0u);
  }
  // Another command is not a close.
  ASSERT_NE(StartServer(), 0u);
  platform::SendMessageWithin(server_, platform::kWmCommand, 2, 0, 3000);
  EXPECT_FALSE(ServerEnds(200ms));
}

TEST_F(SpeechServerTest, CardGoneClosesTheServerAtTheNextRequestSilently) {
  ASSERT_NE(StartServer(), 0u);
  ASSERT_TRUE(Request(u"你好"));
  ASSERT_TRUE(Pump([this] { return Finished(); }));
  std::filesystem::remove_all(device_.Fs() / "Storage Card/Quilmera/Karavel/ChTTSData");
  WriteRequest(RequestBytes(requester_, u"再见"));
  platform::SendMessageWithin(server_, kUmSpeak, 0, 0, 5000);
  EXPECT_TRUE(ServerEnds());
  EXPECT_EQ(engine_.runs, 1);
  EXPECT_EQ(Count(kUmSpeakStarted), 1);
}

// Files that are no speech data, or cut short: the server says the data is damaged and closes
// instead of starting a reading of nothing, whatever engine it has.
TEST_F(SpeechServerTest, ShortOrTruncatedSpeechDataIsRefused) {
  std::ifstream in(KARAVEL_SPEECH_RESOURCE, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 100000u);
  for (const std::size_t length : {std::size_t{0}, std::size_t{7}, whole.size() / 2}) {
    device_.WriteFsFile(kResourceAt, whole.substr(0, length));
    boxes_->Expect(u"音声データ(\\Storage Card\\Quilmera\\Karavel\\ChTTSData\\Resource.irf)が壊れているか、読めません。"
                   u"音声を再生できません。",
                   std::u16string(kCaption), platform::kMbOk | platform::kMbIconExclamation, platform::kIdOk);
    StartServer();
    EXPECT_TRUE(ServerEnds()) << length;
    EXPECT_FALSE(host_->started()) << length;
    EXPECT_EQ(engine_.runs, 0) << length;
    StopServer();  // when it did not end by itself
  }
}

class SmartPhoneServerTest : public SpeechServerTest {
 protected:
  SmartPhoneServerTest()
      : SpeechServerTest("platform_type=SmartPhone\nos_major=5\nos_minor=2\nstorage_cards=Storage Card\n") {}
};

// The SmartPhone edition loads no power library: none is needed, and none is started.
TEST_F(SmartPhoneServerTest, LoadsNoPowerLibrary) {
  const std::filesystem::path empty = device_.Root() / "no-libraries";
  std::filesystem::create_directories(empty);
  platform::SetLibraryFolder(empty);
  ASSERT_NE(StartServer(), 0u);
  EXPECT_FALSE(ServerEnds(300ms));
  EXPECT_EQ(power_->starts(), 0);
  ASSERT_TRUE(Request(u"你好"));
  EXPECT_TRUE(Pump([this] { return Finished(); }));
}

}  // namespace
}  // namespace karavel::speech
