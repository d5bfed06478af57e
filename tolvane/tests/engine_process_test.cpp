// The engine as a real process, driven through the real protocol by the shell client's library.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <fstream>
#include <random>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/protocol.h"
#include "translation_client.h"

namespace karavel::tolvane {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedDevice;
using testing::kDataDirectory;
using testing::ParserChoice;
using testing::ProgramFolder;
using translate::ClientStatus;
using translate::TranslationClient;

// One phrase whose Chinese differs in traditional characters.
constexpr std::string_view kHair = "* -1D <係:文末>\n  髪 = 6.1 头发 N 1\nE\n";

std::size_t Count(std::u16string_view text, std::u16string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Positions of the CR LFs in a half, counted in lines: the line lengths tell where they stand.
std::vector<bool> EmptyLines(std::u16string_view half) {
  std::vector<bool> empty;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = half.find(u"\r\n", start);
    const std::size_t end = at == std::u16string_view::npos ? half.size() : at;
    empty.push_back(end == start);
    if (at == std::u16string_view::npos) return empty;
    start = at + 2;
  }
}

class EngineProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::InstallEngineData(device_);
    testing::ScriptParse(device_, kHair);
  }
  void TearDown() override {
    client_.CloseEngine();
    if (client_.StartedEngine() && client_.StartedEngine()->Id() != 0) {
      int code = -1;
      EXPECT_TRUE(client_.StartedEngine()->Wait(10000, &code)) << "the engine did not close";
      EXPECT_EQ(code, 0);
      client_.StartedEngine()->Kill();
    }
  }

  // Starts an engine by hand and waits for its end.
  int RunToEnd(std::u16string_view commandLine) {
    const auto process = platform::StartProgram(u"Tolvane.exe", commandLine);
    EXPECT_TRUE(process);
    int code = -1;
    if (process && !process->Wait(20000, &code)) {
      process->Kill();
      ADD_FAILURE() << "the engine did not end";
    }
    return code;
  }

  ScopedDevice device_;
  ProgramFolder program_;
  TranslationClient client_;
};

TEST_F(EngineProcessTest, FreshEngineAnswersTheWaitingTextThenServesTheNextRequest) {
  const auto first = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(first.status, ClientStatus::Replied) << program_.StandardError();
  EXPECT_TRUE(first.startedEngine);
  EXPECT_EQ(first.reply.chinese, u"头发");
  EXPECT_EQ(Utf16ToUtf8(first.reply.pinyin), "tóu fa");

  const auto second = client_.Translate(u"髪です", kDataDirectory);
  ASSERT_EQ(second.status, ClientStatus::Replied);
  EXPECT_FALSE(second.startedEngine);
  EXPECT_EQ(second.reply.chinese, u"头发");
  EXPECT_EQ(second.reply.pinyin, first.reply.pinyin);
  EXPECT_EQ(program_.StandardError().find("message box"), std::string::npos) << program_.StandardError();
}

// The engine reads 129 characters of a request; the client says when it sent more.
TEST_F(EngineProcessTest, TextPastTheRequestLimitIsMarkedCut) {
  for (std::size_t length : {kRequestLimit, kRequestLimit + 1}) {
    const auto result = client_.Translate(std::u16string(length, u'a'), kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied);
    EXPECT_EQ(result.cut, length > kRequestLimit) << length;
  }
  EXPECT_NE(translate::CutWarning().find(std::to_string(kRequestLimit)), std::string::npos);
}

TEST_F(EngineProcessTest, SecondInstanceEndsAndLeavesTheFirstServing) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  const platform::WindowHandle engine = platform::FindWindow(kEngineWindowName, kEngineWindowName);
  ASSERT_NE(engine, 0u);
  EXPECT_EQ(RunToEnd(MakeHandleArgument(kDataDirectory, client_.Window())), 0);
  EXPECT_EQ(platform::FindWindow(kEngineWindowName, kEngineWindowName), engine);
  const auto again = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(again.status, ClientStatus::Replied);
  EXPECT_FALSE(again.startedEngine);
}

TEST_F(EngineProcessTest, EngineStartedByAnotherCallerStillAnswersANewOne) {
  std::optional<platform::Process> engine;
  {
    TranslationClient first;
    ASSERT_EQ(first.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
    engine = first.StartedEngine();
  }  // its window is gone: the engine's announcement finds nobody
  const auto result = client_.Translate(u"髪", kDataDirectory, 3000);
  EXPECT_EQ(result.status, ClientStatus::Replied);
  EXPECT_FALSE(result.startedEngine);
  EXPECT_EQ(result.reply.chinese, u"头发");
  EXPECT_TRUE(client_.CloseEngine());
  int code = -1;
  ASSERT_TRUE(engine && engine->Wait(10000, &code));
  EXPECT_EQ(code, 0);
}

TEST_F(EngineProcessTest, LineBreaksAndEmptyLinesStandAtTheSamePlacesInBothHalves) {
  for (const std::u16string request : {u"髪\r\n髪", u"髪\r\n\r\n髪", u"\r\n髪", u"髪\r\n", u"髪。\r\n髪？髪"}) {
    const auto result = client_.Translate(request, kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied);
    EXPECT_EQ(Count(result.reply.chinese, u"\r\n"), Count(request, u"\r\n"));
    EXPECT_EQ(EmptyLines(result.reply.chinese), EmptyLines(result.reply.pinyin));
    EXPECT_EQ(EmptyLines(result.reply.chinese), EmptyLines(request));
  }
  // Sentences of one line follow each other with no separator.
  const auto sentences = client_.Translate(u"髪。髪", kDataDirectory);
  EXPECT_EQ(sentences.reply.chinese, u"头发头发");
}

TEST_F(EngineProcessTest, TraditionalCharactersWithPinyinFromTheSimplifiedText) {
  const auto simplified = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(simplified.status, ClientStatus::Replied);
  client_.CloseEngine();
  ASSERT_TRUE(client_.StartedEngine()->Wait(10000));

  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel", key), 0);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), 0);
  key.Close();
  const auto traditional = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(traditional.status, ClientStatus::Replied);
  EXPECT_TRUE(traditional.startedEngine);
  EXPECT_EQ(traditional.reply.chinese, u"頭髮");
  EXPECT_EQ(traditional.reply.pinyin, simplified.reply.pinyin);
}

TEST_F(EngineProcessTest, StartCreatesTheMissingSettingsKeyWithSimplifiedCharacters) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel", key), 0);
  std::uint32_t fanTi = 7;
  EXPECT_EQ(key.QueryDword(u"IsFanTi", fanTi), 0);
  EXPECT_EQ(fanTi, 0u);
}

TEST_F(EngineProcessTest, EmptyCommandLineReportsAndCloses) {
  // With no data directory the data files are looked for in the device's root.
  for (const auto& entry : fs::directory_iterator(testing::DataFolderOf(device_))) {
    fs::copy(entry.path(), device_.Fs() / entry.path().filename(), fs::copy_options::recursive);
  }
  EXPECT_EQ(RunToEnd(u""), 0);
  EXPECT_NE(program_.StandardError().find("message box: \"InitInstance失敗１\" (caption \"翻訳\""), std::string::npos)
      << program_.StandardError();
  EXPECT_EQ(platform::FindWindow(kEngineWindowName, kEngineWindowName), 0u);

  // "2" shows the conversion box instead of translating, and the engine stays until closed.
  const auto engine = platform::StartProgram(u"Tolvane.exe", u"2");
  ASSERT_TRUE(engine);
  const std::string conversion = "message box: \"変換\" (caption \"翻訳\"";
  for (int i = 0; i < 200 && program_.StandardError().find(conversion) == std::string::npos; ++i) {
    ASSERT_FALSE(engine->Wait(50)) << program_.StandardError();
  }
  EXPECT_NE(program_.StandardError().find(conversion), std::string::npos) << program_.StandardError();
  EXPECT_TRUE(client_.CloseEngine());
  int code = -1;
  EXPECT_TRUE(engine->Wait(10000, &code));
  EXPECT_EQ(code, 0);
}

TEST_F(EngineProcessTest, OkCommandClosesTheEngineAndLeavesItsFiles) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  const platform::WindowHandle engine = platform::FindWindow(kEngineWindowName, kEngineWindowName);
  platform::SendMessage(engine, platform::kWmCommand, 1, 0);  // Control+Q
  int code = -1;
  ASSERT_TRUE(client_.StartedEngine()->Wait(10000, &code));
  EXPECT_EQ(code, 0);
  for (const char16_t* file : {u"MORPH.TMP", u"CHNGEN.TMP"}) {
    EXPECT_TRUE(platform::FileExists(platform::OwnFolder() + file));
  }
}

TEST_F(EngineProcessTest, MissingDictionaryIsReportedAndTheEngineEnds) {
  fs::remove(testing::DataFolderOf(device_) / "JCMAIN.DDB");
  const auto result = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  EXPECT_EQ(result.exitCode, 0);
  const std::string err = program_.StandardError();
  EXPECT_NE(err.find("JCMAIN.DDB)が オープンできません！\" (caption \"翻訳\""), std::string::npos) << err;
  EXPECT_NE(err.find("(" + Utf16ToUtf8(kDataDirectory) + "JCMAIN.DDB)"), std::string::npos) << "the device path";
  EXPECT_EQ(err.find(device_.Root().string()), std::string::npos) << "not the host's";
  EXPECT_EQ(platform::FindWindow(kEngineWindowName, kEngineWindowName), 0u);
}

// Data that does not match the manifest the build wrote beside it is named once by its device path,
// and no request is answered from it.
TEST_F(EngineProcessTest, DataThatDoesNotMatchItsManifestIsNamedAndRefused) {
  const fs::path data = testing::DataFolderOf(device_);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  }
  ASSERT_TRUE(platform::WriteManifest(data, files));
  std::fstream file(data / "qxcdicp.dic", std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(1000);
  file.put('\x5a');  // one byte of the pinyin dictionary changed
  file.close();
  for (int i = 0; i < 2; ++i) {
    const auto refused = client_.Translate(u"髪", kDataDirectory);
    EXPECT_EQ(refused.status, ClientStatus::Refused) << i;
    EXPECT_TRUE(refused.reply.chinese.empty());
  }
  EXPECT_EQ(Count(Utf8ToUtf16(program_.StandardError()), u"(\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\qxcdicp.dic)が壊れているか、読めません。"), 1u)
      << program_.StandardError();
}

// A damaged dictionary ends the engine at start with a message that names it; damaged pinyin
// files are named once and every request is refused (an empty reply without the TAB).
TEST_F(EngineProcessTest, DamagedDataIsNamedAndNoRequestIsAnsweredFromIt) {
  const fs::path data = testing::DataFolderOf(device_);
  fs::copy_file(data / "JCMAIN.DIC", data / "sound.DIC");
  fs::resize_file(data / "JCMAIN.DIC", fs::file_size(data / "JCMAIN.DIC") / 2);
  const auto ended = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(ended.status, ClientStatus::EngineEnded);
  EXPECT_NE(program_.StandardError().find("JCMAIN.DIC)の 読み込みでエラーが発生しました！"), std::string::npos)
      << program_.StandardError();
  fs::rename(data / "sound.DIC", data / "JCMAIN.DIC");

  fs::resize_file(data / "zfcp.idx", fs::file_size(data / "zfcp.idx") - 5);
  for (int i = 0; i < 2; ++i) {
    const auto refused = client_.Translate(u"髪", kDataDirectory);
    EXPECT_EQ(refused.status, ClientStatus::Refused) << i;
    EXPECT_TRUE(refused.reply.chinese.empty());
  }
  EXPECT_EQ(Count(Utf8ToUtf16(program_.StandardError()), u"Pekkarodic\\zfcp.idx)が壊れているか、読めません。"), 1u)
      << program_.StandardError();
}

// The engine's own tables (grammar, character and script tables among its resources) carry the
// build's manifest: a damaged one is refused with a message, never used to translate wrongly.
TEST_F(EngineProcessTest, DamagedTablesAmongItsResourcesAreRefusedWithAMessage) {
  const fs::path res = program_.Path() / "res";
  const fs::path built = fs::read_symlink(res);
  fs::remove(res);
  fs::copy(built, res, fs::copy_options::recursive);
  struct Damage {
    const char* file;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"CONNECT/KATUYOU_TBL", [](std::string& b) { b.clear(); }},
      {"CONNECT/HINSI_TBL", [](std::string& b) { b.clear(); }},
      {"CONNECT/CON_MTR", [](std::string& b) { b[b.size() / 2] ^= 0x04; }},
      {"CVDATA/GB-UNI", [](std::string& b) { std::fill_n(b.begin() + b.size() / 2, 4096, '\0'); }},
      {"CVDATA/UNI-GB", [](std::string& b) { b.resize(16); }},
      {"TEXT/170", [](std::string& b) { b.back() ^= 0x01; }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.file);
    const std::string sound = ReadAll(built / damage.file);
    std::string bytes = sound;
    damage.apply(bytes);
    ASSERT_NE(bytes, sound);
    WriteAll(res / damage.file, bytes);
    const std::size_t said = program_.StandardError().size();
    TranslationClient client;
    const auto result = client.Translate(u"髪", kDataDirectory);
    EXPECT_NE(result.status, ClientStatus::Replied);
    EXPECT_TRUE(result.reply.chinese.empty());
    EXPECT_GT(program_.StandardError().size(), said) << "refused without a word";
    client.CloseEngine();
    if (client.StartedEngine() && client.StartedEngine()->Id() != 0 && !client.StartedEngine()->Wait(10000, nullptr)) {
      client.StartedEngine()->Kill();
    }
    WriteAll(res / damage.file, sound);
  }
  const auto sound = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(sound.status, ClientStatus::Replied) << program_.StandardError();
}

TEST_F(EngineProcessTest, ADataFolderOutsideTheDeviceOpensNoDictionary) {
  // A whole dictionary in the working folder, where a refused path must never lead.
  const fs::path working = device_.Root() / "working";
  fs::create_directories(working);
  for (const char* file : {"JCMAIN.DDB", "JCMAIN.DIC"}) fs::copy_file(testing::DataFolderOf(device_) / file, working / file);
  const fs::path previous = fs::current_path();
  fs::current_path(working);
  const auto result = client_.Translate(u"髪", u"\\..\\x\\");
  fs::current_path(previous);
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  const std::string err = program_.StandardError();
  EXPECT_NE(err.find("JCMAIN.DIC)が オープンできません！"), std::string::npos) << err;
}

TEST_F(EngineProcessTest, ParserThatFailsToStartEndsTheEngineSilently) {
  std::ofstream(testing::DataFolderOf(device_) / "Jcfrdic" / "fail_init") << "";
  const auto result = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(program_.StandardError().find("message box"), std::string::npos) << program_.StandardError();
}

TEST_F(EngineProcessTest, MissingCheckFileIsReportedOnceAndTheEngineServes) {
  fs::remove(testing::DataFolderOf(device_) / "cjtrans.dat");
  fs::remove(testing::DataFolderOf(device_) / "jctrans.dat");
  for (int i = 0; i < 2; ++i) {
    const auto result = client_.Translate(u"髪\r\n髪", kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied);
    EXPECT_EQ(result.reply.chinese, u"头发\r\n头发");
  }
  const std::string err = program_.StandardError();
  EXPECT_EQ(Count(Utf8ToUtf16(err), u"日中翻訳チェックファイルを開けませんでした。"), 1u) << err;
  EXPECT_EQ(Count(Utf8ToUtf16(err), u"中日翻訳チェックファイルを開けませんでした。"), 1u) << err;
}

// Several callers in processes of their own, each sending numbered requests to one engine with the
// parser of the build: every reply must hold its own request's number.
class SeveralCallersTest : public ::testing::Test {
 protected:
  SeveralCallersTest() : program_(ParserChoice::Built) { testing::InstallEngineData(device_); }
  ~SeveralCallersTest() override { CloseTheEngine(); }

  struct Tally {
    int replies = 0, mismatched = 0, failed = 0, started = 0;
  };

  // Runs `callers` callers at once, each sending `count` requests; the sum of what they saw.
  Tally RunCallers(int callers, int count) {
    std::vector<platform::Process> running;
    for (int i = 0; i < callers; ++i) {
      const fs::path wrapper = program_.Path() / ("caller-" + std::to_string(i));
      std::ofstream(wrapper) << "#!/bin/sh\nexec \"" << (program_.Path() / "tolvane_test_caller").string()
                             << "\" \"$@\" >\"" << Output(i).string() << "\" 2>&1\n";
      fs::permissions(wrapper, fs::perms::owner_all);
      const std::string arguments = std::to_string(count) + " " + std::to_string(10000 * (i + 1));
      const auto process = platform::SpawnExecutable(wrapper, Utf8ToUtf16(arguments));
      if (process) running.push_back(*process);
    }
    EXPECT_EQ(running.size(), static_cast<std::size_t>(callers));
    Tally sum;
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (!running[i].Wait(120000)) {
        running[i].Kill();
        ADD_FAILURE() << "caller " << i << " did not end";
      }
      std::ifstream in(Output(static_cast<int>(i)));
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      Tally one;
      const std::size_t at = text.rfind("replies ");
      if (at == std::string::npos ||
          std::sscanf(text.c_str() + at, "replies %d mismatched %d failed %d started %d", &one.replies,
                      &one.mismatched, &one.failed, &one.started) != 4) {
        ADD_FAILURE() << "caller " << i << " said: " << text;
      }
      EXPECT_EQ(one.mismatched + one.failed, 0) << text;
      sum.replies += one.replies;
      sum.mismatched += one.mismatched;
      sum.failed += one.failed;
      sum.started += one.started;
    }
    return sum;
  }

  fs::path Output(int caller) const { return program_.Path() / ("caller-" + std::to_string(caller) + ".out"); }

  // The engine was started by a caller that has ended: it is closed through its window.
  static void CloseTheEngine() {
    const platform::WindowHandle engine = platform::FindWindow(kEngineWindowName, kEngineWindowName);
    if (engine == 0) return;
    platform::SendMessageWithin(engine, platform::kWmClose, 0, 0, 5000);
    for (int i = 0; i < 200 && platform::IsWindow(engine); ++i) usleep(50000);
    EXPECT_FALSE(platform::IsWindow(engine)) << "the engine did not close";
  }

  ScopedDevice device_;
  ProgramFolder program_;
};

TEST_F(SeveralCallersTest, EveryReplyGoesToItsOwnRequest) {
  for (int callers : {2, 4}) {
    const Tally tally = RunCallers(callers, 100);
    EXPECT_EQ(tally.replies, 100 * callers);
    EXPECT_EQ(tally.mismatched, 0);
    EXPECT_LE(tally.started, 1);
  }
  EXPECT_NE(platform::FindWindow(kEngineWindowName, kEngineWindowName), 0u);
}

TEST_F(SeveralCallersTest, CallersThatFindNoEngineStartOnlyOne) {
  for (int trial = 0; trial < 3; ++trial) {
    const Tally tally = RunCallers(3, 2);
    EXPECT_EQ(tally.replies, 6);
    EXPECT_EQ(tally.started, 1) << "trial " << trial;
    CloseTheEngine();
  }
}

// An engine that ends while a caller waits for it is seen within a second, whether the caller
// started it or found it running; the next request starts a new one.
TEST_F(EngineProcessTest, AKilledEngineIsReportedAtOnceAndTheNextRequestStartsAnother) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  const platform::Process first = *client_.StartedEngine();
  const fs::path parser = testing::DataFolderOf(device_) / "Jcfrdic";
  std::ofstream(parser / "stall") << "";
  for (bool running : {true, false}) {
    fs::remove(parser / "stalled.pid");
    // Kills the engine once it hangs in the parser.
    std::chrono::steady_clock::time_point killedAt;
    std::thread killer([&parser, &killedAt] {
      for (int i = 0; i < 400 && !fs::exists(parser / "stalled.pid"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      pid_t pid = 0;
      std::ifstream(parser / "stalled.pid") >> pid;
      killedAt = std::chrono::steady_clock::now();
      if (pid > 0) ::kill(pid, SIGKILL);
    });
    const auto result = client_.Translate(u"髪", kDataDirectory, 20000);
    const auto answered = std::chrono::steady_clock::now();
    killer.join();
    const auto waited = answered - killedAt;
    EXPECT_EQ(result.status, running ? ClientStatus::EngineGone : ClientStatus::EngineEnded);
    EXPECT_EQ(result.startedEngine, !running);
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "running " << running;
  }
  EXPECT_NE(client_.StartedEngine()->Id(), first.Id());
  fs::remove(parser / "stall");
  const auto again = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(again.status, ClientStatus::Replied);
  EXPECT_TRUE(again.startedEngine);
}

// A device whose run folder is copied anew while an engine runs on it loses the engine's
// registration and the handle counter. The next caller must neither fail to make its window ("the
// request mapping could not be made") nor see the engine it starts end on a number the old engine
// still holds ("the engine ended without a reply").
TEST_F(EngineProcessTest, ARunFolderCopiedAnewUnderARunningEngineStillServesTheNextCaller) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  const platform::WindowHandle oldEngine = platform::FindWindow(kEngineWindowName, kEngineWindowName);
  ASSERT_NE(oldEngine, 0u);
  const fs::path run = device_.Root() / "run";
  fs::remove_all(run / "windows");
  fs::remove(run / "handles");
  fs::remove(run / "handles.copy");

  TranslationClient next;
  const auto result = next.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(result.status, ClientStatus::Replied) << translate::StatusText(result.status);
  EXPECT_EQ(result.reply.chinese, u"头发");
  EXPECT_TRUE(result.startedEngine) << "the old engine can no longer be found";
  if (next.StartedEngine()) {
    EXPECT_TRUE(next.CloseEngine());
    EXPECT_TRUE(next.StartedEngine()->Wait(10000));
  }
  platform::SendMessageWithin(oldEngine, platform::kWmClose, 0, 0, 5000);
}

// The engines of a program folder that run now, found by their executable.
std::vector<pid_t> EnginesOf(const ProgramFolder& program) {
  std::vector<pid_t> engines;
  const fs::path engine = program.Path() / "tolvane";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    if (fs::read_symlink(entry.path() / "exe", gone) == engine) engines.push_back(std::stoi(name));
  }
  return engines;
}

// Closes every engine of the folder, including one that comes up late; true when none is left.
bool CloseAllEngines(const ProgramFolder& program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!EnginesOf(program).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (const platform::WindowHandle engine = platform::FindWindow(kEngineWindowName, kEngineWindowName)) {
      platform::SendMessageWithin(engine, platform::kWmClose, 0, 0, 5000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A caller that starts the engine and is killed at any moment of it: the next caller finds the
// engine that caller started, or starts its own; it never fails.
TEST_F(EngineProcessTest, ACallerKilledWhileStartingTheEngineLeavesTheNextOneAnAnswer) {
  std::mt19937 moments(75);
  std::uniform_int_distribution<int> delayMs(0, 250);  // the caller's start, the engine's, the reply
  constexpr int kKills = 25;  // a hundred take a minute
  for (int kill = 0; kill < kKills; ++kill) {
    ASSERT_TRUE(CloseAllEngines(program_)) << "kill " << kill;
    const auto starter = platform::SpawnExecutable(program_.Path() / "tolvane_test_caller", u"1 1");
    ASSERT_TRUE(starter);
    const int delay = delayMs(moments);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    starter->Kill();
    ASSERT_TRUE(starter->Wait(10000));
    const auto result = client_.Translate(u"髪", kDataDirectory, 15000);
    ASSERT_EQ(result.status, ClientStatus::Replied) << "killed after " << delay << " ms";
    EXPECT_EQ(result.reply.chinese, u"头发");
  }
  EXPECT_TRUE(CloseAllEngines(program_));
}

// The whole chain with the built parser, for sentences the current phases translate.
// Update the rows as the transfer learns more; never loosen them to "not empty".
TEST(EngineWithTheBuiltParser, TranslatesAHandfulOfSentences) {
  struct Case {
    std::u16string japanese;
    std::string chinese, pinyin;
  };
  const Case cases[] = {
      {u"すみません。", "对不起。", "duì bu qǐ 。"},
      {u"ありがとうございます。", "谢谢。", "xiè xie 。"},
      {u"こんにちは。", "你好。", "nǐ hǎo 。"},
      {u"北京駅", "北京站", "běi jīng zhàn"},
      {u"三百五十元", "三百五十元", "sān bǎi wǔ shí yuán"},
      {u"中国銀行", "中国银行", "zhōng guó yín háng"},
      // Travel nouns that used to pass through or fall apart: 山椒 is the Chinese 花椒, and a katakana
      // loanword and a kana-kanji compound are each one word.
      {u"山椒をください。", "请给我花椒。", "qǐng gěi wǒ huā jiāo 。"},
      {u"ハンドクリームを買いました。", "买了护手霜。", "mǎi le hù shǒu shuāng 。"},
      {u"自撮り棒を忘れました。", "忘了自拍杆。", "wàng le zì pāi gǎn 。"},
      // A sight, the next station and a city are each one word too.
      {u"金閣寺はきれいですね。", "金阁寺很漂亮啊。", "jīn gé sì hěn piào liang a 。"},
      {u"次の駅で降りますか。", "在下一站下车吗？", "zài xià yī zhàn xià chē ma ？"},
      {u"洛陽で火鍋を食べました。", "在洛阳吃了火锅。", "zài luò yáng chī le huǒ guō 。"},
      // Through the expression rules: ことができる, そうだ after a stem, ではありません's copula.
      {u"日本語を話すことができますか。", "会说日语吗？", "huì shuō rì yǔ ma ？"},
      {u"日本語を話すことができなくなった。", "不能说日语了。", "bù néng shuō rì yǔ le 。"},
      // 必ずしも's override lands on the first negation written through it.
      {u"必ずしも日本語を話すことができない。", "不一定会说日语。", "bù yī dìng huì shuō rì yǔ 。"},
      {u"このケーキはおいしそうだ。", "这个蛋糕看起来很好吃。", "zhè ge dàn gāo kàn qǐ lai hěn hǎo chī 。"},
      {u"私は学生ではありません。", "我不是学生。", "wǒ bù shì xué sheng 。"},
      // An adjective's polite negative, where the parser gives ありません a phrase of its own.
      {u"高くありません。", "不贵。", "bù guì 。"},
      {u"この店は高くありません。", "这家店不贵。", "zhè jiā diàn bù guì 。"},
      {u"遠くありませんか。", "不远吗？", "bù yuǎn ma ？"},
      // Greetings and set phrases: いってき + ます, お + 元気です + か, 申し訳 + あり + ませ + ん, を + ください,
      // and the が phrase under 好きです.
      {u"いってきます。", "我走了。", "wǒ zǒu le 。"},
      {u"お元気ですか。", "你好吗？", "nǐ hǎo ma ？"},
      {u"申し訳ありません。", "非常抱歉。", "fēi cháng bào qiàn 。"},
      {u"水をください。", "请给我水。", "qǐng gěi wǒ shuǐ 。"},
      // A place pronoun as the predicate takes 在, unless the topic is a place pronoun too; the
      // price question いくら is a predicate itself and takes no copula.
      {u"駅はどこですか。", "车站在哪里？", "chē zhàn zài nǎ lǐ ？"},
      {u"トイレはあそこです。", "厕所在那里。", "cè suǒ zài nà lǐ 。"},
      {u"ここはどこですか。", "这里是哪里？", "zhè lǐ shì nǎ lǐ ？"},
      {u"切符はいくらですか。", "票多少钱？", "piào duō shao qián ？"},
      // ある and いる: the thing before its place says where it is (在); the place first, or no place,
      // says that there is one (有 before the thing). A person named by a pronoun or a name is
      // asked after with 在. の before a place word such as 上 or 近く writes no 的.
      {u"薬局はありますか。", "有药店吗？", "yǒu yào diàn ma ？"},
      {u"日本語を話せる人はいますか。", "有会说日语的人吗？", "yǒu huì shuō rì yǔ de rén ma ？"},
      {u"彼はいますか。", "他在吗？", "tā zài ma ？"},
      {u"本は机の上にあります。", "书在桌子上。", "shū zài zhuō zi shàng 。"},
      {u"駅の近くに銀行はありますか。", "车站附近有银行吗？", "chē zhàn fù jìn yǒu yín háng ma ？"},
      // A quantity after its noun goes before it, and a lone 二 before a measure word is 两; 十二
      // and a series number (二楼) keep 二.
      {u"切符を一枚ください。", "请给我一张票。", "qǐng gěi wǒ yī zhāng piào 。"},
      {u"ビールを二本ください。", "请给我两瓶啤酒。", "qǐng gěi wǒ liǎng píng pí jiǔ 。"},
      {u"切符を十二枚買いました。", "买了十二张票。", "mǎi le shí èr zhāng piào 。"},
      {u"部屋は二階です。", "房间在二楼。", "fáng jiān zài èr lóu 。"},
      // A count alone is what the verb counts, said after it, and what ください asks for; a count of
      // two that numbers one of a series is 第二, never 第两.
      {u"二つください。", "请给我两个。", "qǐng gěi wǒ liǎng ge 。"},
      {u"じゃあ、もう一枚ください。", "那请再给我一张。", "nà qǐng zài gěi wǒ yī zhāng 。"},
      {u"三つ買います。", "买三个。", "mǎi sān ge 。"},
      // A thing asked for with いただけますか is given to the speaker, one more of it with 再 after 能.
      {u"領収書をいただけますか。", "能给我发票吗？", "néng gěi wǒ fā piào ma ？"},
      {u"タオルをもう一枚いただけますか。", "能再给我一条毛巾吗？", "néng zài gěi wǒ yī tiáo máo jīn ma ？"},
      {u"二つ目の角を右に曲がってください。", "请在第二个拐角右转。", "qǐng zài dì èr ge guǎi jiǎo yòu zhuǎn 。"},
      {u"二時に来ます。", "两点来。", "liǎng diǎn lái 。"},
      {u"私は日本料理が好きです。", "我喜欢日本菜。", "wǒ xǐ huan rì běn cài 。"},
      // Adverbs that pair with a later negation, and ながら's two actions (the pinyin keeps
      // citation tones: 不 and 一 are not changed before the next tone).
      {u"このホテルは必ずしも高くない。", "这家酒店不一定贵。", "zhè jiā jiǔ diàn bù yī dìng guì 。"},
      {u"この料理はあまり辛くない。", "这个菜不太辣。", "zhè ge cài bù tài là 。"},
      {u"あのレストランはさほど高くない。", "那家餐厅并不怎么贵。", "nà jiā cān tīng bìng bù zěn me guì 。"},
      {u"タクシーがなかなか来ない。", "出租车怎么也不来。", "chū zū chē zěn me yě bù lái 。"},
      {u"音楽を聞きながら歩く。", "一边听音乐一边走。", "yī biān tīng yīn yuè yī biān zǒu 。"},
      // The に group: ほうがいい, ほかはない (only one way left: 只有), 必要がある, ～ば～ほど.
      {u"水を飲むほうがいい。", "最好喝水。", "zuì hǎo hē shuǐ 。"},
      // 早い and 遅い of a vehicle or a machine are its speed, and so are they of a way of going
      // weighed against another with ほうが, which is more so (更).
      {u"バスより電車のほうが早いです。", "电车比公共汽车快。", "diàn chē bǐ gōng gòng qì chē kuài 。"},
      {u"このパソコンは遅いです。", "这台电脑很慢。", "zhè tái diàn nǎo hěn màn 。"},
      {u"タクシーで行ったほうが早いです。", "坐出租车去更快。", "zuò chū zū chē qù gèng kuài 。"},
      {u"地下鉄で行ったほうが便利です。", "坐地铁去更方便。", "zuò dì tiě qù gèng fāng biàn 。"},
      {u"タクシーで行くほかはない。", "只有坐出租车去。", "zhǐ yǒu zuò chū zū chē qù 。"},
      {u"予約する必要がありますか。", "需要预订吗？", "xū yào yù dìng ma ？"},
      {u"早ければ早いほどいい。", "越早越好。", "yuè zǎo yuè hǎo 。"},
      // だけでいい and たらいい.
      {u"水だけでいいです。", "只要水就行。", "zhǐ yào shuǐ jiù xíng 。"},
      {u"どこで切符を買ったらいいですか。", "在哪里买票好呢？", "zài nǎ lǐ mǎi piào hǎo ne ？"},
      // しか…ありません, a た-form before ことがある.
      {u"千円しかありません。", "只有一千日元。", "zhǐ yǒu yī qiān rì yuán 。"},
      {u"日本に行ったことがあります。", "去过日本。", "qù guò rì běn 。"},
      // 一度 counts the times as 二回 does, after the verb, and 月 or 年 before に and a count is each
      // month or year; a count in each span is a habit's, told without 在.
      {u"彼に一度会いました。", "见了他一次。", "jiàn le tā yī cì 。"},
      {u"北京には一度行ったことがあります。", "去过北京一次。", "qù guò běi jīng yī cì 。"},
      {u"週に一度、中国語を習っています。", "每周学汉语一次。", "měi zhōu xué hàn yǔ yī cì 。"},
      {u"月に二回ジムに行きます。", "每个月去健身房两次。", "měi gè yuè qù jiàn shēn fáng liǎng cì 。"},
      {u"年に一回日本に帰ります。", "每年回日本一次。", "měi nián huí rì běn yī cì 。"},
      // のこと after a person or a thing known, liked or worried about says nothing: the person or the
      // thing is said bare, known for what it is (了解), with 对 when it stands before the verb.
      {u"彼のことをよく知りません。", "不太了解他。", "bù tài liǎo jiě tā 。"},
      {u"この町のことはよく知っています。", "对这个城市很了解。", "duì zhè ge chéng shì hěn liǎo jiě 。"},
      {u"中国のことがよく分かりません。", "对中国不太了解。", "duì zhōng guó bù tài liǎo jiě 。"},
      {u"家族のことが心配です。", "担心家人。", "dān xīn jiā rén 。"},
      {u"彼が来ることを知っていますか。", "知道他来吗？", "zhī dao tā lái ma ？"},
      // NやNなど; 、 ends a chunk of the pinyin, and the next chunk follows it without a blank.
      {u"本や雑誌などを買いました。", "买了书、杂志等。", "mǎi le shū 、zá zhì děng 。"},
      // ている after a て-form, plain, polite, past and negative: the verb's aspect gives 在 before an
      // activity, 着 for a state held, 了 after a change; the past reads its own aspect (開く: 了, then 着).
      {u"本を読んでいる。", "在看书。", "zài kàn shū 。"},
      {u"子供が寝ています。", "孩子在睡觉。", "hái zi zài shuì jiào 。"},
      {u"彼はコートを着ています。", "他穿着大衣。", "tā chuān zhe dà yī 。"},
      {u"時計が壊れています。", "手表坏了。", "shǒu biǎo huài le 。"},
      {u"窓が開いていました。", "窗户开着。", "chuāng hu kāi zhe 。"},
      {u"テレビを見ていません。", "没看电视。", "méi kàn diàn shì 。"},
      // A place phrase with 在 already frames the action: no second 在 before the verb.
      {u"駅で友達を待っています。", "在车站等朋友。", "zài chē zhàn děng péng you 。"},
      // てもいい after a verb asks leave (可以 before the verb); a vowel verb's て-form with も or は
      // is read as such, not as its continuative with ても or ては.
      {u"写真を撮ってもいいですか。", "可以拍照片吗？", "kě yǐ pāi zhào piàn ma ？"},
      {u"トイレを借りてもいいですか。", "可以借厕所吗？", "kě yǐ jiè cè suǒ ma ？"},
      {u"食べてはいけない。", "不能吃。", "bù néng chī 。"},
      // てもらえますか asks a favour for the speaker.
      {u"タクシーを呼んでもらえますか。", "能帮我叫出租车吗？", "néng bāng wǒ jiào chū zū chē ma ？"},
      // すぎる closing the sentence: 太 … 了.
      {u"高すぎます。", "太贵了。", "tài guì le 。"},
      // ということだ: the hearsay text before the whole sentence (a は topic would be raised before it).
      {u"彼が来ないということだ。", "听说他不来。", "tīng shuō tā bù lái 。"},
      // よりしかたがない, しかたがない being one word of the dictionary.
      {u"バスを待つよりしかたがない。", "只好等公共汽车。", "zhǐ hǎo děng gōng gòng qì chē 。"},
      // The traveller's senses and the false friends: 何時 asks the hour, 机 is a desk, 汽車 a
      // train, 手紙 a letter, 大丈夫 "no matter"; 椅子 is known.
      {u"何時に出発しますか。", "几点出发？", "jǐ diǎn chū fā ？"},
      {u"机をください。", "请给我桌子。", "qǐng gěi wǒ zhuō zi 。"},
      {u"椅子をください。", "请给我椅子。", "qǐng gěi wǒ yǐ zi 。"},
      {u"汽車で行きます。", "坐火车去。", "zuò huǒ chē qù 。"},
      {u"手紙を書きます。", "写信。", "xiě xìn 。"},
      {u"大丈夫ですか。", "没事吗？", "méi shì ma ？"},
      // Compound verbs and verb pairs in plain and polite, past and negative forms.
      {u"お金を引き出したいです。", "想取钱。", "xiǎng qǔ qián 。"},
      {u"財布を失くしました。", "钱包丢了。", "qián bāo diū le 。"},
      {u"足をくじきました。", "扭伤了脚。", "niǔ shāng le jiǎo 。"},
      {u"花が咲かない。", "花不开。", "huā bù kāi 。"},
      {u"店員に話しかけました。", "跟店员搭话了。", "gēn diàn yuán dā huà le 。"},
      {u"夜眠れませんでした。", "晚上没睡着。", "wǎn shang méi shuì zháo 。"},
      // Adjectives of both kinds, adverbs, a conjunction and set phrases.
      {u"この部屋は暑苦しい。", "这个房间很闷热。", "zhè ge fáng jiān hěn mēn rè 。"},
      {u"あの店員は厳しかったです。", "那个店员很严格。", "nà ge diàn yuán hěn yán gé 。"},
      {u"この料理は本格的です。", "这个菜很正宗。", "zhè ge cài hěn zhèng zōng 。"},
      {u"全部でいくらですか。", "一共多少钱？", "yī gòng duō shao qián ？"},
      {u"あいにく満席です。", "不巧客满。", "bù qiǎo kè mǎn 。"},
      {u"しかも安いです。", "而且很便宜。", "ér qiě hěn pián yi 。"},
      {u"お待たせしました。", "让您久等了。", "ràng nín jiǔ děng le 。"},
      // A quality stated plainly takes 很, in the present and the past, polite or plain; not in a
      // question, after a degree word, under a negation, after a quality joined by て, nor for an
      // adjective whose Chinese takes no degree word (一样, 免费, a symptom's 疼).
      {u"この部屋は静かです。", "这个房间很安静。", "zhè ge fáng jiān hěn ān jìng 。"},
      {u"ここは静かでした。", "这里很安静。", "zhè lǐ hěn ān jìng 。"},
      {u"昨日は寒かった。", "昨天很冷。", "zuó tiān hěn lěng 。"},
      {u"これは辛いですか。", "这个辣吗？", "zhè ge là ma ？"},
      {u"今日はとても寒いです。", "今天非常冷。", "jīn tiān fēi cháng lěng 。"},
      {u"この料理は辛くないです。", "这个菜不辣。", "zhè ge cài bù là 。"},
      {u"安くておいしいです。", "便宜又好吃。", "pián yi yòu hǎo chī 。"},
      {u"値段は同じです。", "价格一样。", "jià gé yī yàng 。"},
      {u"入場は無料です。", "入场免费。", "rù chǎng miǎn fèi 。"},
      {u"頭が痛いです。", "头疼。", "tóu téng 。"},
      // The past of a noun used with する (its verb translation: 打/电话), and the polite past
      // negation (没, not 不).
      {u"ホテルを予約しました。", "预订了酒店。", "yù dìng le jiǔ diàn 。"},
      {u"さっき電話しました。", "刚才打了电话。", "gāng cái dǎ le diàn huà 。"},
      {u"予約しませんでした。", "没预订。", "méi yù dìng 。"},
      {u"昨日は行きませんでした。", "昨天没去。", "zuó tiān méi qù 。"},
      // Nouns that take する, as a verb and as a noun (入浴 splits as 洗/澡).
      {u"空港まで送迎してください。", "请接送到机场。", "qǐng jiē sòng dào jī chǎng 。"},
      // A clause with まで moved behind its verb leaves no comma before the final particle.
      {u"医者が来るまで、ここで休んでもいいですか。", "可以在这里休息到医生来吗？",
       "kě yǐ zài zhè lǐ xiū xi dào yī shēng lái ma ？"},
      {u"時間を延長したいです。", "想延长时间。", "xiǎng yán cháng shí jiān 。"},
      {u"入浴の時間は何時ですか。", "洗澡的时间几点？", "xǐ zǎo de shí jiān jǐ diǎn ？"},
      // 去 and 来 take a へ destination as their object, with no 到 between.
      {u"北京へ行きます。", "去北京。", "qù běi jīng 。"},
      {u"どこへ行きましたか。", "去了哪里？", "qù le nǎ lǐ ？"},
      // A demonstrative or a counted quantity takes the noun's measure word; a noun without one
      // keeps 个, and a place word takes none.
      {u"その傘をください。", "请给我那把伞。", "qǐng gěi wǒ nà bǎ sǎn 。"},
      {u"この地図を買います。", "买这张地图。", "mǎi zhè zhāng dì tú 。"},
      {u"あのホテルは高いです。", "那家酒店很贵。", "nà jiā jiǔ diàn hěn guì 。"},
      {u"そのかばんを買います。", "买那个包。", "mǎi nà ge bāo 。"},
      {u"この近くに銀行はありますか。", "这附近有银行吗？", "zhè fù jìn yǒu yín háng ma ？"},
      {u"荷物が二つあります。", "有两件行李。", "yǒu liǎng jiàn xíng li 。"},
      {u"シャツを三枚買いました。", "买了三件衬衫。", "mǎi le sān jiàn chèn shān 。"},
      // 前 after の is the place, after a counted time "ago", after a verb "before".
      {u"駅の前で待ちます。", "在车站前面等。", "zài chē zhàn qián miàn děng 。"},
      {u"三年前に来ました。", "三年前来了。", "sān nián qián lái le 。"},
      {u"寝る前に薬を飲みます。", "睡觉以前吃药。", "shuì jiào yǐ qián chī yào 。"},
      // Where something is, before an adjective and its noun, goes with ある (附近有便宜的餐厅); a
      // vehicle stops 在 a place. A lone adjective of size, age or worth of one character joins its
      // noun without 的 (大树, 新鞋); with an adverb, or one that rarely joins (贵), it keeps 的.
      {u"近くに安いレストランはありますか。", "附近有便宜的餐厅吗？", "fù jìn yǒu pián yi de cān tīng ma ？"},
      {u"公園に大きい木があります。", "公园有大树。", "gōng yuán yǒu dà shù 。"},
      {u"バスはホテルの前に止まります。", "公共汽车在酒店前面停。", "gōng gòng qì chē zài jiǔ diàn qián miàn tíng 。"},
      {u"新しい靴を買いました。", "买了新鞋。", "mǎi le xīn xié 。"},
      {u"とても古い寺を見ました。", "看了非常旧的寺庙。", "kàn le fēi cháng jiù de sì miào 。"},
      {u"高いかばんを買いました。", "买了贵的包。", "mǎi le guì de bāo 。"},
      // A count of people goes before the noun it counts with 个 alone; 次 counts the next one with
      // the noun's measure word; a language or a vehicle before の is the kind of the noun, with no
      // 的; 右に曲がる and 左に曲がる are 右转 and 左转.
      {u"学生を二人呼んでください。", "请叫两个学生。", "qǐng jiào liǎng ge xué sheng 。"},
      {u"次のバスは何時ですか。", "下一辆公共汽车几点？", "xià yī liàng gōng gòng qì chē jǐ diǎn ？"},
      {u"日本語の新聞はありますか。", "有日语报纸吗？", "yǒu rì yǔ bào zhǐ ma ？"},
      {u"左に曲がります。", "左转。", "zuǒ zhuǎn 。"},
      // A price question keeps 那个: there is no 是 for 那 to stand before.
      {u"それはいくらですか。", "那个多少钱？", "nà ge duō shao qián ？"},
      // お願いします after a thing (请给我), an action named by a noun (请 + the action) or a
      // destination (请到); alone it keeps its courtesy.
      {u"切符をお願いします。", "请给我票。", "qǐng gěi wǒ piào 。"},
      {u"チェックアウトをお願いします。", "请退房。", "qǐng tuì fáng 。"},
      {u"駅までお願いします。", "请到车站。", "qǐng dào chē zhàn 。"},
      {u"お願いします。", "拜托了。", "bài tuō le 。"},
      // An adjective with する: a little more of the quality (请短一点, 请再便宜一点); negated, not a
      // dish made so (请别做甜的).
      {u"短くしてください。", "请短一点。", "qǐng duǎn yī diǎn 。"},
      {u"もう少し安くしてください。", "请再便宜一点。", "qǐng zài pián yi yī diǎn 。"},
      {u"甘くしないでください。", "请别做甜的。", "qǐng bié zuò tián de 。"},
      // A thing named with を is made so with 把 and the verb of the change: 调 of a dial read tiáo.
      {u"テレビの音を小さくしてください。", "请把电视的声音调小一点。", "qǐng bǎ diàn shì de shēng yīn tiáo xiǎo yī diǎn 。"},
      {u"部屋をきれいにしました。", "把房间打扫干净了。", "bǎ fáng jiān dǎ sǎo gān jìng le 。"},
      // A noun that says the action with を + する, a symptom with が + する or 出る: no 做, no 出去,
      // and the past goes on the noun.
      {u"昨日散歩をしました。", "昨天散了步。", "zuó tiān sàn le bù 。"},
      {u"熱が出ました。", "发烧了。", "fā shāo le 。"},
      {u"頭痛がします。", "头疼。", "tóu téng 。"},
      // A little of an action asked for comes after the verb (一下); before an adjective it is 有点.
      {u"ちょっと見てください。", "请看一下。", "qǐng kàn yī xià 。"},
      {u"少し待ちましょう。", "等一下吧。", "děng yī xià ba 。"},
      {u"ちょっと寒いです。", "有点冷。", "yǒu diǎn lěng 。"},
      // What a potential verb can do or reach is its object, after the verb; a person stays the
      // subject, and so does a time. Means take 用 before the verb.
      {u"中国語が話せますか。", "会说汉语吗？", "huì shuō hàn yǔ ma ？"},
      {u"山が見えます。", "看得见山。", "kàn de jiàn shān 。"},
      {u"彼が行けます。", "他能去。", "tā néng qù 。"},
      {u"日本語は話せますか。", "会说日语吗？", "huì shuō rì yǔ ma ？"},
      {u"明日は行けます。", "明天能去。", "míng tiān néng qù 。"},
      {u"箸で食べます。", "用筷子吃。", "yòng kuài zi chī 。"},
      {u"ペンで書いてください。", "请用笔写。", "qǐng yòng bǐ xiě 。"},
      // Asked to hand something over with no receiver named, the speaker receives it; a に phrase
      // of 連絡 is what one contacts.
      {u"ペンを貸してください。", "请借给我笔。", "qǐng jiè gěi wǒ bǐ 。"},
      {u"ホテルに連絡してください。", "请联系酒店。", "qǐng lián xì jiǔ diàn 。"},
      // The 能 of a potential verb stands before the means and the place of the action, with its
      // negation, but after a time; what one can eat, drink or buy is its object after it, also as
      // a topic. A bare te-form verb of moving tells how one goes or comes (走着去).
      {u"現金で払えますか。", "能用现金付吗？", "néng yòng xiàn jīn fù ma ？"},
      {u"カードで払えません。", "不能用卡付。", "bù néng yòng kǎ fù 。"},
      {u"明日カードで払えますか。", "明天能用卡付吗？", "míng tiān néng yòng kǎ fù ma ？"},
      {u"お茶が飲めますか。", "能喝茶吗？", "néng hē chá ma ？"},
      {u"切符は買えますか。", "能买票吗？", "néng mǎi piào ma ？"},
      {u"走って行けますか。", "能跑着去吗？", "néng pǎo zhe qù ma ？"},
      {u"歩いて来ました。", "走着来了。", "zǒu zhe lái le 。"},
      {u"タバコを吸いますか。", "抽烟吗？", "chōu yān ma ？"},
      // What something takes (かかる): the stretch before the verb, the amount after it.
      {u"空港までどのくらいかかりますか。", "到机场需要多久？", "dào jī chǎng xū yào duō jiǔ ？"},
      {u"ホテルまで何分かかりますか。", "到酒店需要几分钟？", "dào jiǔ diàn xū yào jǐ fēn zhōng ？"},
      {u"いくらかかりますか。", "需要多少钱？", "xū yào duō shao qián ？"},
      // Asked roughly with ぐらい: 大概 before the verb, never 左右 after a question word.
      {u"いくらぐらいかかりますか。", "大概需要多少钱？", "dà gài xū yào duō shao qián ？"},
      // A noun, its particle and a verb that Chinese says with one verb keep the verb's aspect
      // and negation: 下雪了, 不下雨, 饿了 for ている, 感冒了.
      {u"昨日は雪が降った。", "昨天下雪了。", "zuó tiān xià xuě le 。"},
      {u"今日は雨が降らない。", "今天不下雨。", "jīn tiān bù xià yǔ 。"},
      {u"お腹がすいています。", "饿了。", "è le 。"},
      {u"子供が風邪をひいています。", "孩子感冒了。", "hái zi gǎn mào le 。"},
      {u"友達が道に迷いました。", "朋友迷路了。", "péng you mí lù le 。"},
      // A sense chosen by what the verb is said of: a vehicle 出发 and 晚点 where a person 迟到, a
      // bank or a post office 开门 and 关门 where a door 开 and 关, wind and rain are 大; 教える tells
      // (告诉) unless a language is taught (教). A door or window that is open or shut: 着.
      {u"バスは何時に出ますか。", "公共汽车几点出发？", "gōng gòng qì chē jǐ diǎn chū fā ？"},
      {u"電車が遅れました。", "电车晚点了。", "diàn chē wǎn diǎn le 。"},
      {u"友達が遅れました。", "朋友迟到了。", "péng you chí dào le 。"},
      {u"郵便局は何時に閉まりますか。", "邮局几点关门？", "yóu jú jǐ diǎn guān mén ？"},
      {u"ドアが開きました。", "门开了。", "mén kāi le 。"},
      {u"ドアが閉まっています。", "门关着。", "mén guān zhe 。"},
      {u"雨が強いです。", "雨很大。", "yǔ hěn dà 。"},
      {u"彼は英語を教えています。", "他在教英语。", "tā zài jiāo yīng yǔ 。"},
      // Asked to show or tell without naming to whom: to the speaker (给我, 告诉我); named, to that one.
      {u"名前を教えてください。", "请告诉我名字。", "qǐng gào su wǒ míng zi 。"},
      {u"地図を見せてください。", "请给我看地图。", "qǐng gěi wǒ kàn dì tú 。"},
      {u"彼に地図を見せました。", "给他看了地图。", "gěi tā kàn le dì tú 。"},
      // A question word asks by itself: no 吗 after it (何日, なに and どうやって too), and no 是
      // before a time or a count asked with 何 (几号, 几个人) nor before a lone なぜ; a topic keeps
      // 是 before 为什么, and a count asked without 何 keeps 是 and 吗.
      {u"会議は何日ですか。", "会议几号？", "huì yì jǐ hào ？"},
      {u"誕生日は何月ですか。", "生日几月？", "shēng rì jǐ yuè ？"},
      {u"今何時でしょうか。", "现在几点？", "xiàn zài jǐ diǎn ？"},
      {u"お客様は何人ですか。", "客人几个人？", "kè rén jǐ ge rén ？"},
      {u"なにを探していますか。", "在找什么？", "zài zhǎo shén me ？"},
      {u"どうやって来ますか。", "怎么来？", "zěn me lái ？"},
      {u"なぜですか。", "为什么？", "wèi shén me ？"},
      {u"それはなぜですか。", "那是为什么？", "nà shì wèi shén me ？"},
      {u"三人ですか。", "是三个人吗？", "shì sān ge rén ma ？"},
      // Asked when, where or how a past action happened, the verb closes with 的 instead of 了; not
      // when the question word is the object or the subject, nor for an action to come. A person
      // the action is done with takes 跟.
      {u"どこで買いましたか。", "在哪里买的？", "zài nǎ lǐ mǎi de ？"},
      {u"何時に着きましたか。", "几点到的？", "jǐ diǎn dào de ？"},
      {u"何を買いましたか。", "买了什么？", "mǎi le shén me ？"},
      {u"誰が来ましたか。", "谁来的？", "shéi lái de ？"},
      {u"いつ来ますか。", "什么时候来？", "shén me shí hou lái ？"},
      {u"友達と行きました。", "跟朋友去了。", "gēn péng you qù le 。"},
      {u"友達と一緒に行きました。", "跟朋友一起去了。", "gēn péng you yī qǐ qù le 。"},
      // また: 再 before an action to come, 又 before a past one.
      {u"明後日また来ます。", "后天再来。", "hòu tiān zài lái 。"},
      {u"また電話します。", "再打电话。", "zài dǎ diàn huà 。"},
      {u"また来ました。", "又来了。", "yòu lái le 。"},
      {u"また遅れた。", "又迟到了。", "yòu chí dào le 。"},
      // Before a wish: 还 before 想, 再 before the verb.
      {u"また行きたいです。", "还想再去。", "hái xiǎng zài qù 。"},
      // 元気 alone at the start asks after the one spoken to, or answers for the speaker; after a
      // topic or in a statement about someone it is a quality.
      {u"元気？", "你好吗？", "nǐ hǎo ma ？"},
      {u"元気。", "我很好。", "wǒ hěn hǎo 。"},
      {u"君は元気ですか。", "你好吗？", "nǐ hǎo ma ？"},
      {u"子供は元気です。", "孩子很健康。", "hái zi hěn jiàn kāng 。"},
      // An event Chinese says with one verb: 出事故, 着火.
      {u"事故が起きました。", "出事故了。", "chū shì gù le 。"},
      {u"火事だ！", "着火了！", "zháo huǒ le ！"},
      // Minutes with no hour before them say how long, after the verb (分钟); after an hour they
      // are a time of day, before it.
      {u"五分待ちました。", "等了五分钟。", "děng le wǔ fēn zhōng 。"},
      {u"三十分かかります。", "需要三十分钟。", "xū yào sān shí fēn zhōng 。"},
      {u"八時五分に来ます。", "八点五分来。", "bā diǎn wǔ fēn lái 。"},
      // もう before a quality: it has come to be (了, no 很), asked about too.
      {u"もう眠いです。", "已经困了。", "yǐ jīng kùn le 。"},
      {u"もう大丈夫ですか。", "已经没事了吗？", "yǐ jīng méi shì le ma ？"},
      // Senses by the object: medicine is eaten (吃), a seat or money changed (换); もうすぐ 马上就.
      {u"風邪薬を飲みました。", "吃了感冒药。", "chī le gǎn mào yào 。"},
      {u"ジュースを飲みます。", "喝果汁。", "hē guǒ zhī 。"},
      {u"席を変えてください。", "请换座位。", "qǐng huàn zuò wèi 。"},
      {u"予定を変えました。", "改变了计划。", "gǎi biàn le jì huà 。"},
      {u"もうすぐ始まります。", "马上就开始。", "mǎ shàng jiù kāi shǐ 。"},
      // Senses by what the verb is said of: what closes with no subject named is a shop (关门), a
      // window 关; a bag 打开; a shirt washed is 洗 (no 衣服 twice), with no object 洗衣服; mail is
      // 发 where a letter is 寄; money drawn is 取; a language understood is 懂 and the object.
      {u"いつ閉まりますか。", "什么时候关门？", "shén me shí hou guān mén ？"},
      {u"窓が閉まりました。", "窗户关了。", "chuāng hu guān le 。"},
      {u"かばんを開いてください。", "请打开包。", "qǐng dǎ kāi bāo 。"},
      {u"シャツを洗濯してください。", "请洗衬衫。", "qǐng xǐ chèn shān 。"},
      {u"明日は洗濯します。", "明天洗衣服。", "míng tiān xǐ yī fu 。"},
      {u"メールを送ってください。", "请发电子邮件。", "qǐng fā diàn zǐ yóu jiàn 。"},
      {u"手紙を送りました。", "寄了信。", "jì le xìn 。"},
      {u"銀行でお金を引き出しました。", "在银行取了钱。", "zài yín háng qǔ le qián 。"},
      {u"英語はわかりません。", "不懂英语。", "bù dǒng yīng yǔ 。"},
      {u"日本語がわかりますか。", "懂日语吗？", "dǒng rì yǔ ma ？"},
      {u"まだわかりません。", "还不明白。", "hái bù míng bai 。"},
      // A potential complement is negated inside it (睡不着, 看不见, 没睡着); まだ before a negated
      // action: 还没; でしょう after a verb to come: 会…吧, not after a potential one.
      {u"眠れませんでした。", "没睡着。", "méi shuì zháo 。"},
      {u"眠れますか。", "睡得着吗？", "shuì de zháo ma ？"},
      {u"海が見えません。", "看不见海。", "kàn bu jiàn hǎi 。"},
      {u"彼はまだ来ません。", "他还没来。", "tā hái méi lái 。"},
      {u"電車はまだ来ませんでした。", "电车还没来。", "diàn chē hái méi lái 。"},
      {u"夜は雪が降るでしょう。", "晚上会下雪吧。", "wǎn shang huì xià xuě ba 。"},
      {u"明日は行けるでしょう。", "明天能去吧。", "míng tiān néng qù ba 。"},
      {u"彼は来ないでしょう。", "他不来吧。", "tā bù lái ba 。"},
      // A verb folded into 开始 hands it the past: 开始哭了. Set phrases of a state: 不舒服, 吃饱了.
      {u"子供が泣き始めました。", "孩子开始哭了。", "hái zi kāi shǐ kū le 。"},
      {u"雪が降り出しました。", "开始下雪了。", "kāi shǐ xià xuě le 。"},
      {u"具合が悪いです。", "不舒服。", "bù shū fu 。"},
      {u"気分がいいです。", "很舒服。", "hěn shū fu 。"},
      {u"お腹がいっぱいになりました。", "吃饱了。", "chī bǎo le 。"},
      // One more of a thing asked for: 再 between 请 and 给我.
      {u"ビールをもう一本お願いします。", "请再给我一瓶啤酒。", "qǐng zài gěi wǒ yī píng pí jiǔ 。"},
      {u"ビールを一本ください。", "请给我一瓶啤酒。", "qǐng gěi wǒ yī píng pí jiǔ 。"},
      // Going straight on is 一直走; written at a place, 在 before it.
      {u"まっすぐ行きます。", "一直走。", "yī zhí zǒu 。"},
      {u"ここに名前を書いてください。", "请在这里写名字。", "qǐng zài zhè lǐ xiě míng zi 。"},
      // More of a manner asked for: the quality and 一点 after the verb (もう少し keeps 再); alone
      // the adverb stays before it. A little of a thing done: 一点 before the object. もう一度
      // asked: 再 before the verb, 一次 after it.
      {u"もっとゆっくり話してください。", "请说慢一点。", "qǐng shuō màn yī diǎn 。"},
      {u"少しゆっくり歩いてください。", "请走慢一点。", "qǐng zǒu màn yī diǎn 。"},
      {u"もう少しゆっくり話してください。", "请再说慢一点。", "qǐng zài shuō màn yī diǎn 。"},
      {u"ゆっくり休みました。", "好好休息了。", "hǎo hǎo xiū xi le 。"},
      {u"ご飯を少し食べました。", "吃了一点米饭。", "chī le yī diǎn mǐ fàn 。"},
      {u"英語が少し話せます。", "会说一点英语。", "huì shuō yī diǎn yīng yǔ 。"},
      {u"もう一度来てください。", "请再来一次。", "qǐng zài lái yī cì 。"},
      // A quality whose Chinese is a 的-phrase is stated with 是, and then それは is 那 (asked alone
      // it stays 真的吗); a possessor with の alone is a noun predicate too (是谁的, 不是他的).
      {u"それは本当ですか。", "那是真的吗？", "nà shì zhēn de ma ？"},
      {u"本当です。", "是真的。", "shì zhēn de 。"},
      {u"それは本当ではありません。", "那不是真的。", "nà bù shì zhēn de 。"},
      {u"この傘は誰のですか。", "这把伞是谁的？", "zhè bǎ sǎn shì shéi de ？"},
      {u"それは彼のではない。", "那不是他的。", "nà bù shì tā de 。"},
      // The thing a topic likes or dislikes is the object; a person stays the subject.
      {u"魚は嫌いではありません。", "不讨厌鱼。", "bù tǎo yàn yú 。"},
      {u"この町は大好きです。", "很喜欢这个城市。", "hěn xǐ huan zhè ge chéng shì 。"},
      {u"私は好きではありません。", "我不喜欢。", "wǒ bù xǐ huan 。"},
      {u"あれをください。", "请给我那个。", "qǐng gěi wǒ nà ge 。"},
      // A time noun の a time noun: no 的. A request to wake or save with no one named: the speaker;
      // named, that one; not asked, no one.
      {u"今日の午後に行きます。", "今天下午去。", "jīn tiān xià wǔ qù 。"},
      {u"明日の天気はどうですか。", "明天的天气怎么样？", "míng tiān de tiān qì zěn me yàng ？"},
      {u"助けてください。", "请救我。", "qǐng jiù wǒ 。"},
      {u"彼を起こしてください。", "请叫醒他。", "qǐng jiào xǐng tā 。"},
      {u"七時に起こします。", "七点叫醒。", "qī diǎn jiào xǐng 。"},
      // Asked whether it can become so: 能 … 一点吗.
      {u"静かになりませんか。", "能安静一点吗？", "néng ān jìng yī diǎn ma ？"},
      // 持っている is 有 (negated 没有); a meal 付いている is 包括 and its topic the object; 予約して
      // ある is done already (已经…了), 書いてある keeps 着; a body part hurt is the subject of 受伤.
      {u"彼はカメラを持っています。", "他有相机。", "tā yǒu xiàng jī 。"},
      {u"パスポートを持っていません。", "没有护照。", "méi yǒu hù zhào 。"},
      {u"夕食は付いていますか。", "包括晚饭吗？", "bāo kuò wǎn fàn ma ？"},
      {u"ホテルは予約してありますか。", "酒店已经预订了吗？", "jiǔ diàn yǐ jīng yù dìng le ma ？"},
      {u"部屋を予約してありました。", "已经预订了房间。", "yǐ jīng yù dìng le fáng jiān 。"},
      {u"名前が書いてあります。", "名字写着。", "míng zi xiě zhe 。"},
      {u"手をけがしました。", "手受伤了。", "shǒu shòu shāng le 。"},
      {u"子供がけがをしました。", "孩子受伤了。", "hái zi shòu shāng le 。"},
  };
  ScopedDevice device;
  testing::InstallEngineData(device);
  ProgramFolder program(ParserChoice::Built);
  TranslationClient client;
  for (const Case& c : cases) {
    const auto result = client.Translate(c.japanese, kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied) << program.StandardError();
    EXPECT_EQ(Utf16ToUtf8(result.reply.chinese), c.chinese) << Utf16ToUtf8(c.japanese);
    EXPECT_EQ(Utf16ToUtf8(result.reply.pinyin), c.pinyin) << Utf16ToUtf8(c.japanese);
  }
  // Katakana words the dictionary does not know are spelled in Chinese letters, one a syllable (the
  // long-vowel mark and ッ unwritten): no kana and no 〓 in either half, the sentence around them kept.
  const std::pair<std::u16string, std::size_t> unknownWords[] = {
      {u"ローソンはどこですか。", 2},
      {u"スーパーマーケットはどこですか。", 5},
  };
  for (const auto& [japanese, syllables] : unknownWords) {
    const auto result = client.Translate(japanese, kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied) << program.StandardError();
    const std::u16string& chinese = result.reply.chinese;
    ASSERT_GT(chinese.size(), 4u);
    EXPECT_EQ(chinese.substr(0, 1), u"在") << Utf16ToUtf8(chinese);
    EXPECT_EQ(chinese.substr(chinese.size() - 3), u"哪里？") << Utf16ToUtf8(chinese);
    EXPECT_EQ(chinese.size(), 4 + syllables) << Utf16ToUtf8(chinese);
    for (const std::u16string& half : {chinese, result.reply.pinyin}) {
      for (const char16_t c : half) EXPECT_FALSE((c >= 0x3041 && c <= 0x30FF) || c == u'〓') << Utf16ToUtf8(half);
    }
  }
  client.CloseEngine();
  if (client.StartedEngine() && client.StartedEngine()->Id() != 0) {
    EXPECT_TRUE(client.StartedEngine()->Wait(10000)) << "the engine did not close";
    client.StartedEngine()->Kill();
  }
}

class ParserLibraryTest : public ::testing::TestWithParam<ParserChoice> {};

TEST_P(ParserLibraryTest, ParserThatCannotBeLoadedWholeIsReportedAndTheEngineEnds) {
  ScopedDevice device;
  testing::InstallEngineData(device);
  ProgramFolder program(GetParam());
  TranslationClient client;
  const auto result = client.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(program.StandardError().find("DLLがロードできませんでした。\nソフトリセットや"), std::string::npos)
      << program.StandardError();
  EXPECT_NE(program.StandardError().find("(caption \"Tolvane Pekkaro V2\", type 0x30)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(MissingOrIncomplete, ParserLibraryTest,
                         ::testing::Values(ParserChoice::None, ParserChoice::Incomplete));

}  // namespace
}  // namespace karavel::tolvane
