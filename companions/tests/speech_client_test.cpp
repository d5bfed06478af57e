/*
 * Drives SpeechClient through whole readings and through its failures. A request takes a named
 * mutex, writes the handle and the text to a file, starts the server if it has no window yet and
 * sends it a message; FakeServer, in the same process, reads the file when that message comes. A
 * scripted responder answers the message boxes, so an expected box must be announced before the
 * call that shows it.
 */
#include "karavel/companions/speech_client.h"


#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "karavel/platform/files.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"
#include "fake_speech_server.h"

namespace karavel::companions {
namespace {

using platform::testing::ScopedDevice;
using testing::FakeServer;

constexpr std::u16string_view kProduct = u"\\Storage Card\\Quilmera\\Karavel\\";
constexpr unsigned kBox = platform::kMbOk | platform::kMbIconExclamation;

using testing::FakeServer;

class SpeechClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxResponder(responder_);
    client_.SetFolders(platform::OwnFolder(), kProduct);
  }
  void TearDown() override {
    // front() is reached only when the list is not empty, as gtest evaluates the streamed message
    // only on failure.
    EXPECT_TRUE(responder_->Failures().empty()) << responder_->Failures().front();
    platform::SetMessageBoxResponder(nullptr);
  }
  // Creating the mutex under the same name tells whether one was there already, whoever holds it.
  // The probe goes at return, so asking does not itself keep the mutex alive.
  static bool MutexExists() {
    bool existed = false;
    auto probe = platform::NamedMutex::Create(kReadingMutexName, false, &existed);
    return existed;
  }

  ScopedDevice device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  SpeechClient client_{u"Setwick"};
};

TEST_F(SpeechClientTest, TheFirstRequestStartsTheServerWhichReadsTheRequestFile) {
  FakeServer server;
  // Must be set before the request: the fake reads this path while handling the message.
  server.requestFile = client_.RequestFilePath();
  client_.RequestSpeech(0x01020304, u"你好");
  ASSERT_EQ(server.commandLines, std::vector<std::u16string>{u"\\Storage Card\\Quilmera\\Karavel\\ChTTSData\\"});
  ASSERT_EQ(server.requests.size(), 1u);
  // The handle as four bytes, low first; 你 U+4F60, 好 U+597D, then the terminator.
  EXPECT_EQ(server.requests[0], std::string("\x04\x03\x02\x01\x60\x4F\x7D\x59\x00\x00", 10));
  EXPECT_EQ(client_.speechWindow(), server.window);
  EXPECT_TRUE(MutexExists()) << "held while the reading goes on";

  // The next reading stops this one first: no busy box, and the server is not started again.
  client_.StopSpeech();
  EXPECT_EQ(server.cancels, 1);
  EXPECT_FALSE(platform::FileExists(client_.RequestFilePath())) << "the request file is deleted";
  EXPECT_FALSE(MutexExists());
  client_.RequestSpeech(7, u"");
  ASSERT_EQ(server.requests.size(), 2u);
  // Four handle bytes and the two-byte terminator; the explicit length keeps the zeros in the
  // string.
  EXPECT_EQ(server.requests[1], std::string("\x07\x00\x00\x00\x00\x00", 6)) << "an empty text is still requested";
  EXPECT_EQ(server.commandLines.size(), 1u);

  // The second reading is still on here, so Exit itself has to release the mutex.
  client_.Exit();
  EXPECT_EQ(server.closes, 1) << "the server is closed at the end";
  EXPECT_FALSE(MutexExists());
}

TEST_F(SpeechClientTest, AReadingByTheOtherCompanionMakesThisOneBusy) {
  FakeServer server;
  auto other = platform::StartProgram(platform::OwnFolder() + u"Platform_child.exe", u"hold-mutex Sprakel_Reading");
  ASSERT_TRUE(other);
  // The child's window is the sign that it is up; 1000 waits of 10 ms allow it about ten seconds.
  for (int wait = 0; wait < 1000 && !platform::FindWindow(u"MutexChild", u"child"); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  responder_->Expect(u"音声合成エンジンが使用中です。", u"Setwick", kBox, platform::kIdOk);
  client_.RequestSpeech(1, u"你好");
  EXPECT_TRUE(server.commandLines.empty());
  // MutexExists() would be true here because of the child, so the client is asked instead.
  EXPECT_FALSE(client_.holdsReadingMutex());
  other->Kill();
  // The child must be gone before another test runs, as that one may expect the mutex not to
  // exist.
  other->Wait(5000);
}

TEST_F(SpeechClientTest, AnUnwritableFolderBeepsAndReleasesTheMutex) {
  FakeServer server;
  // Replaces the first folder given in SetUp, the one the request file goes to.
  client_.SetFolders(u"\\No Such Folder\\", kProduct);
  responder_->Expect(u"音声ファイルが開けません。", u"Setwick", kBox, platform::kIdOk);
  client_.RequestSpeech(1, u"你好");
  EXPECT_EQ(responder_->Beeps(), std::vector<unsigned>{platform::kMbIconExclamation});
  EXPECT_TRUE(server.commandLines.empty());
  EXPECT_FALSE(MutexExists());
}

TEST_F(SpeechClientTest, AServerThatCannotStartOrShowsNoWindowFailsAndFreesTheMutex) {
  // No program to start: the launcher refuses.
  platform::SetLauncher(u"Sprakel.exe", [](std::u16string_view) { return std::optional<platform::Process>(); });
  responder_->Expect(u"中国語朗読に失敗しました。", u"Setwick", kBox, platform::kIdOk);
  client_.RequestSpeech(1, u"你好");
  EXPECT_FALSE(MutexExists()) << "the other companion is not told that a reading goes on";
  EXPECT_EQ(client_.speechWindow(), 0u);

  // Started, but its window never appears within the 20 looks.
  FakeServer silent(false);
  responder_->Expect(u"中国語朗読に失敗しました。", u"Setwick", kBox, platform::kIdOk);
  const auto start = std::chrono::steady_clock::now();
  client_.RequestSpeech(1, u"你好");
  // Twenty looks 100 ms apart have 19 waits between them, which gives 1900 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
  EXPECT_EQ(silent.commandLines.size(), 1u);
  EXPECT_FALSE(MutexExists());
  client_.Exit();  // no window: nothing to close
}

}  // namespace
}  // namespace karavel::companions
