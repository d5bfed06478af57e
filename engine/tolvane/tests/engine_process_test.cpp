// The engine as a real process, driven through the real protocol by the shell client's library.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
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

// Counts matches that do not overlap, since the search resumes behind each one. The part must not
// be empty: the search would then resume where it stood and never end.
std::size_t Count(std::u16string_view text, std::u16string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Positions of the CR LFs in a half, counted in lines: the line lengths tell where they stand.
std::vector<bool> EmptyLines(std::u16string_view half) {
  std::vector<bool> empty;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = half.find(u"\r\n", start);
    const std::size_t end = at == std::u16string_view::npos ? half.size() : at;
    // The piece behind the last break counts as a line too, so n breaks give n + 1 flags. 髪, two
    // breaks, 髪 gives false, true, false; 髪 and one break gives false, true.
    empty.push_back(end == start);
    if (at == std::u16string_view::npos) return empty;
    start = at + 2;
  }
}

// Gives each test its own device, program folder and client. An engine starts only when a test
// asks for a translation or starts one by hand; TearDown looks after the one the client started,
// and a test that starts another must end it itself.
class EngineProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::InstallEngineData(device_);
    // The scripted parse does not depend on the text, so 髪 and 髪です both come back as 头发.
    testing::ScriptParse(device_, kHair);
  }
  void TearDown() override {
    client_.CloseEngine();
    if (client_.StartedEngine() && client_.StartedEngine()->Id() != 0) {
      // Starts at -1 so that a wait which stores no exit code cannot pass for a clean end with 0.
      int code = -1;
      EXPECT_TRUE(client_.StartedEngine()->Wait(10000, &code)) << "the engine did not close";
      EXPECT_EQ(code, 0);
      // The expectations above do not stop the function, so this is reached after a failed wait
      // too, and a hanging engine does not live on into the next test.
      client_.StartedEngine()->Kill();
    }
  }

  // Starts an engine by hand and waits for its end.
  int RunToEnd(std::u16string_view commandLine) {
    const auto process = platform::StartProgram(u"Tolvane.exe", commandLine);
    EXPECT_TRUE(process);
    // Stays -1 when the program does not start, so a caller that expects 0 fails as well.
    int code = -1;
    if (process && !process->Wait(20000, &code)) {
      process->Kill();
      ADD_FAILURE() << "the engine did not end";
    }
    return code;
  }

  // Members are destroyed in reverse order: the client goes first, while the program folder and
  // the device it works with still exist.
  ScopedDevice device_;
  ProgramFolder program_;
  TranslationClient client_;
};

TEST_F(EngineProcessTest, FreshEngineAnswersTheWaitingTextThenServesTheNextRequest) {
  const auto first = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(first.status, ClientStatus::Replied) << program_.StandardError();
  EXPECT_TRUE(first.startedEngine);
  EXPECT_EQ(first.reply.chinese, u"头发");
  EXPECT_NE(first.reply.pinyin.find(u"tóu"), std::u16string::npos) << Utf16ToUtf8(first.reply.pinyin);

  const auto second = client_.Translate(u"髪です", kDataDirectory);
  ASSERT_EQ(second.status, ClientStatus::Replied);
  EXPECT_FALSE(second.startedEngine);
  EXPECT_EQ(second.reply.chinese, u"头发");
  EXPECT_EQ(second.reply.pinyin, first.reply.pinyin);
  // Message boxes appear as text on the engine's standard error, so its absence shows that neither
  // request raised one.
  EXPECT_EQ(program_.StandardError().find("message box"), std::string::npos) << program_.StandardError();
}

TEST_F(EngineProcessTest, SecondInstanceEndsAndLeavesTheFirstServing) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  const platform::WindowHandle engine = platform::FindWindow(kEngineWindowName, kEngineWindowName);
  ASSERT_NE(engine, 0u);
  EXPECT_EQ(RunToEnd(MakeHandleArgument(kDataDirectory, client_.Window())), 0);
  // The same handle as before shows that the second instance neither replaced nor closed the first
  // one's window.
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
    // Kept beyond the inner scope because client_ does not start this engine: TearDown has no
    // process to wait for, so the test closes it and checks its exit code itself.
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
    // The count alone cannot tell where a break stands: 髪 with a break before or behind it counts
    // 1 both times, but the flags are true, false and false, true.
    EXPECT_EQ(EmptyLines(result.reply.chinese), EmptyLines(result.reply.pinyin));
    EXPECT_EQ(EmptyLines(result.reply.chinese), EmptyLines(request));
  }
  // Sentences of one line follow each other with no separator.
  const auto sentences = client_.Translate(u"髪。髪", kDataDirectory);
  // Each of the two sentences gets the scripted answer, so 头发 appears twice in a row.
  EXPECT_EQ(sentences.reply.chinese, u"头发头发");
}

TEST_F(EngineProcessTest, TraditionalCharactersWithPinyinFromTheSimplifiedText) {
  const auto simplified = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(simplified.status, ClientStatus::Replied);
  client_.CloseEngine();
  // The old engine must be gone before the next request, which would otherwise reach it instead of
  // starting one that begins with the changed setting; startedEngine below confirms the new start.
  ASSERT_TRUE(client_.StartedEngine()->Wait(10000));

  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel", key), 0);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), 0);
  key.Close();
  const auto traditional = client_.Translate(u"髪", kDataDirectory);
  ASSERT_EQ(traditional.status, ClientStatus::Replied);
  EXPECT_TRUE(traditional.startedEngine);
  // The scripted parse holds only 头发, so the traditional form must come from the engine's own
  // conversion.
  EXPECT_EQ(traditional.reply.chinese, u"頭髮");
  EXPECT_EQ(traditional.reply.pinyin, simplified.reply.pinyin);
}

TEST_F(EngineProcessTest, StartCreatesTheMissingSettingsKeyWithSimplifiedCharacters) {
  ASSERT_EQ(client_.Translate(u"髪", kDataDirectory).status, ClientStatus::Replied);
  platform::RegistryKey key;
  // Opened rather than created, so that the test does not itself make the key it looks for.
  ASSERT_EQ(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel", key), 0);
  // Any value but 0 will do: a query that leaves it untouched then fails the comparison below.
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
  // Stops behind the caption because the logged line goes on with the box's type.
  const std::string conversion = "message box: \"変換\" (caption \"翻訳\"";
  // Polls for at most 200 waits of 50 ms, about ten seconds. The wait both paces the loop and
  // stops the test if the engine ends early; the check behind the loop tells a found box from a
  // timeout.
  for (int i = 0; i < 200 && program_.StandardError().find(conversion) == std::string::npos; ++i) {
    ASSERT_FALSE(engine->Wait(50)) << program_.StandardError();
  }
  EXPECT_NE(program_.StandardError().find(conversion), std::string::npos) << program_.StandardError();
  // This engine was started by hand, so the test has to close it and wait for it; TearDown only
  // handles one that client_ started.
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
  // The files are looked at only after the process has ended, so a removal during shutdown would
  // be noticed.
  ASSERT_TRUE(client_.StartedEngine()->Wait(10000, &code));
  EXPECT_EQ(code, 0);
  for (const char16_t* file : {u"MORPH.TMP", u"CHNGEN.TMP"}) {
    EXPECT_TRUE(platform::FileExists(platform::OwnFolder() + file));
  }
}

TEST_F(EngineProcessTest, MissingDictionaryIsReportedAndTheEngineEnds) {
  fs::remove(testing::DataFolderOf(device_) / "JCMAIN.DDB");
  const auto result = client_.Translate(u"髪", kDataDirectory);
  // The exit code is 0 here just as after a normal close, so only the status and the message tell
  // this failure from a regular end.
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  EXPECT_EQ(result.exitCode, 0);
  const std::string err = program_.StandardError();
  EXPECT_NE(err.find("JCMAIN.DDB)が オープンできません！\" (caption \"翻訳\""), std::string::npos) << err;
  EXPECT_EQ(platform::FindWindow(kEngineWindowName, kEngineWindowName), 0u);
}

TEST_F(EngineProcessTest, ParserThatFailsToStartEndsTheEngineSilently) {
  // The stub's InitJpnParse fails as soon as this file exists in its dictionary folder; the
  // content is not read, so an empty file is enough.
  std::ofstream(testing::DataFolderOf(device_) / "Jcfrdic" / "fail_init") << "";
  const auto result = client_.Translate(u"髪", kDataDirectory);
  EXPECT_EQ(result.status, ClientStatus::EngineEnded);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(program_.StandardError().find("message box"), std::string::npos) << program_.StandardError();
}

TEST_F(EngineProcessTest, MissingCheckFileIsReportedOnceAndTheEngineServes) {
  fs::remove(testing::DataFolderOf(device_) / "cjtrans.dat");
  fs::remove(testing::DataFolderOf(device_) / "jctrans.dat");
  // Two requests of two lines each: a report made per line or per request would push the counts
  // below above 1.
  for (int i = 0; i < 2; ++i) {
    const auto result = client_.Translate(u"髪\r\n髪", kDataDirectory);
    ASSERT_EQ(result.status, ClientStatus::Replied);
    EXPECT_EQ(result.reply.chinese, u"头发\r\n头发");
  }
  const std::string err = program_.StandardError();
  EXPECT_EQ(Count(Utf8ToUtf16(err), u"日中翻訳チェックファイルを開けませんでした。"), 1u) << err;
  EXPECT_EQ(Count(Utf8ToUtf16(err), u"中日翻訳チェックファイルを開けませんでした。"), 1u) << err;
}

// Stands apart from EngineProcessTest because the program folder is built from the test's
// parameter, while that fixture always builds the default one.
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
  // This box has its own caption, unlike the 翻訳 of the other boxes tested here, so it is matched
  // separately from the message text.
  EXPECT_NE(program.StandardError().find("(caption \"Tolvane Pekkaro V2\", type 0x30)"), std::string::npos);
}

// Runs the test once without the parser library and once with an incomplete one; both must end in
// the same message and exit code.
INSTANTIATE_TEST_SUITE_P(MissingOrIncomplete, ParserLibraryTest,
                         ::testing::Values(ParserChoice::None, ParserChoice::Incomplete));

}  // namespace
}  // namespace karavel::tolvane
