// Real programs talking to each other through the platform: the test is program A, platform_child
// program B.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"

namespace karavel::platform {
namespace {
using testing::ScopedDevice;
using Clock = std::chrono::steady_clock;

constexpr unsigned kPing = kWmUser + 1;
constexpr unsigned kPong = kWmUser + 2;
constexpr unsigned kPost = kWmUser + 3;

std::optional<Process> StartChild(const std::u16string& commandLine) {
  return StartProgram(OwnFolder() + u"Platform_child.exe", commandLine);
}

WindowHandle AwaitWindow(const char16_t* className) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (const WindowHandle w = FindWindow(className, u"child")) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

class TwoProgramsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (child_) {
      child_->Kill();
      child_->Wait(5000);
    }
  }
  ScopedDevice device_;
  std::optional<Process> child_;
};

TEST_F(TwoProgramsTest, EachSendsToTheOtherWhileTheFirstSendWaits) {
  std::vector<std::uintptr_t> pongs;
  WindowOptions options;
  options.className = u"Parent";
  options.proc = [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    if (m != kPong) return 0;
    pongs.push_back(wp);
    return static_cast<std::intptr_t>(wp * 10);
  };
  const WindowHandle parent = CreateWindow(options);
  child_ = StartChild(u"window PingChild");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"PingChild");
  ASSERT_NE(child, 0u);
  // A sends to B; B's handler sends back to A, which serves it while waiting; both replies arrive.
  EXPECT_EQ(SendMessageWithin(child, kPing, parent, 4, 10000), 41);
  EXPECT_EQ(SendMessageWithin(child, kPing, parent, 5, 10000), 51);
  EXPECT_EQ(pongs, (std::vector<std::uintptr_t>{4, 5}));
  // Posting across programs: B posts back; A sees it once it looks at its queue.
  EXPECT_TRUE(PostMessage(child, kPost, parent, 9));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (pongs.size() < 3 && Clock::now() < deadline) {
    Message m;
    if (GetMessageWithin(m, 50).value_or(false)) DispatchMessage(m);
  }
  EXPECT_EQ(pongs.back(), 9u);
  EXPECT_TRUE(IsWindow(child));
  EXPECT_TRUE(SetForegroundWindow(child));
  EXPECT_EQ(GetForegroundWindow(), child);
  SendMessage(child, kWmClose);
  int code = -1;
  ASSERT_TRUE(child_->Wait(10000, &code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetForegroundWindow(), 0u) << "the program in front has ended";
  EXPECT_FALSE(SetForegroundWindow(child));
  DestroyWindow(parent);
}

TEST_F(TwoProgramsTest, ASendToADeadProgramFailsAtOnce) {
  child_ = StartChild(u"window Doomed");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"Doomed");
  ASSERT_NE(child, 0u);
  child_->Kill();
  ASSERT_TRUE(child_->Wait(5000));
  const auto start = Clock::now();
  EXPECT_FALSE(SendMessageWithin(child, kPing, 0, 0, 20000).has_value());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(PostMessage(child, kPing));
  EXPECT_EQ(FindWindow(u"Doomed", std::nullopt), 0u);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(TwoProgramsTest, ASendToAProgramThatDoesNotAnswerTimesOut) {
  child_ = StartChild(u"stall");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"StallChild");
  ASSERT_NE(child, 0u);
  const auto start = Clock::now();
  EXPECT_FALSE(SendMessageWithin(child, kPing, 0, 0, 300).has_value());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(PostMessage(child, kPing)) << "posting does not wait for the handler";
}

TEST_F(TwoProgramsTest, AMappingIsSharedAndVanishesWithItsLastHandle) {
  child_ = StartChild(u"map-write Tolvane_Res 中文\tzhōngwén");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"MapChild");
  ASSERT_NE(child, 0u);
  {
    auto mapping = FileMapping::Open(u"Tolvane_Res");
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->Size(), 1024u);
    const MappedView view = mapping->MapView(false);
    ASSERT_TRUE(view);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view.data())), u"中文\tzhōngwén");
  }
  EXPECT_TRUE(FileMapping::Open(u"Tolvane_Res")) << "the writer still holds it";
  SendMessage(child, kWmClose);
  ASSERT_TRUE(child_->Wait(10000));
  EXPECT_FALSE(FileMapping::Open(u"Tolvane_Res")) << "every handle is closed";
  bool existed = true;
  auto fresh = FileMapping::Create(u"Tolvane_Res", 1024, &existed);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(existed);
  const MappedView view = fresh->MapView(false);
  EXPECT_EQ(static_cast<const char*>(view.data())[0], 0) << "a new mapping starts zero-filled";
}

TEST_F(TwoProgramsTest, AKilledMutexHolderReleasesIt) {
  child_ = StartChild(u"hold-mutex Sprakel_Reading");
  ASSERT_TRUE(child_);
  ASSERT_NE(AwaitWindow(u"MutexChild"), 0u);
  bool existed = false;
  {
    auto mutex = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
    ASSERT_TRUE(mutex);
    EXPECT_TRUE(existed);
    EXPECT_FALSE(mutex->Wait(0)) << "the holder owns it";
  }
  child_->Kill();
  ASSERT_TRUE(child_->Wait(5000));
  auto mutex = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(existed);
  EXPECT_TRUE(mutex->Wait(0));
}

}  // namespace
}  // namespace karavel::platform
