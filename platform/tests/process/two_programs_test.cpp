// Real programs talking to each other through the platform: the test is program A, platform_child
// program B.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <numeric>
#include <cstring>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/files.h"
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

// A run folder wiped or copied anew under running programs loses their registrations and the
// handle counter; the numbers their windows still hold, in this program or another, are passed over.
TEST_F(TwoProgramsTest, NumbersOfWindowsThatLostTheirRegistrationAreNotGivenAgain) {
  std::vector<std::uintptr_t> pongs;
  WindowOptions options;
  options.className = u"Parent";
  options.proc = [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    if (m == kPong) pongs.push_back(wp);
    return m == kPong ? 7 : 0;
  };
  const WindowHandle own = CreateWindow(options);
  ASSERT_NE(own, 0u);
  child_ = StartChild(u"window Survivor");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"Survivor");
  ASSERT_NE(child, 0u);
  const std::filesystem::path run = device_.Root() / "run";
  std::filesystem::remove_all(run / "windows");
  std::filesystem::remove(run / "handles");
  std::filesystem::remove(run / "handles.copy");

  options.className = u"Later";
  const WindowHandle later = CreateWindow(options);
  ASSERT_NE(later, 0u);
  EXPECT_NE(later, own);
  EXPECT_NE(later, child);
  EXPECT_EQ(FindWindow(u"Later", std::nullopt), later);
  // Each number still reaches its own window: the child answers through the window named to it.
  EXPECT_EQ(SendMessageWithin(child, kPing, later, 3, 10000), 8);
  EXPECT_EQ(SendMessageWithin(child, kPing, own, 4, 10000), 8);
  EXPECT_EQ(pongs, (std::vector<std::uintptr_t>{3, 4}));
  DestroyWindow(later);
  DestroyWindow(own);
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
    std::future<bool> waiter = std::async(std::launch::async, [&] { return mutex->Wait(5000); });
    child_->Kill();
    ASSERT_TRUE(child_->Wait(5000));
    EXPECT_TRUE(waiter.get()) << "a thread waiting in this program takes it";
  }
  auto mutex = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(existed);
  EXPECT_TRUE(mutex->Wait(0));
}

TEST_F(TwoProgramsTest, WritesKilledMidWayLeaveNoTemporariesBehind) {
  const std::filesystem::path folder = device_.Fs() / "Storage Card";
  auto temporaries = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      count += entry.path().filename().string().starts_with(".big.bin.tmp");
    }
    return count;
  };
  int left = 0;
  for (int kill = 0; kill < 10; ++kill) {
    child_ = StartChild(u"write-loop \\Storage Card\\big.bin");
    ASSERT_TRUE(child_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * kill));
    child_->Kill();
    ASSERT_TRUE(child_->Wait(5000));
    left = std::max(left, temporaries());
  }
  child_.reset();
  EXPECT_LE(left, 1) << "each writer takes away what the killed ones left";
  ASSERT_TRUE(WriteFileBytes(u"\\Storage Card\\big.bin", "whole"));
  EXPECT_EQ(temporaries(), 0);
  EXPECT_EQ(ReadFileBytes(u"\\Storage Card\\big.bin"), "whole");
}

enum class AfterFirst { End, Loop, Hold };

// A program forked from this one (cheaper than starting one) that makes a window, writes its
// handle to `report`, then ends, creates and destroys windows until it is killed (Loop), or waits
// to be killed (Hold).
pid_t ForkWindowMaker(int report, AfterFirst then) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  WindowOptions options;
  options.className = u"Maker";
  const WindowHandle first = CreateWindow(options);
  if (::write(report, &first, sizeof first) != sizeof first || first == 0) ::_exit(1);
  while (then == AfterFirst::Loop) {
    const WindowHandle passing = CreateWindow(options);
    if (passing == 0) ::_exit(1);
    DestroyWindow(passing);
  }
  if (then == AfterFirst::Hold) ::pause();
  ::_exit(0);
}

// Starts `count` programs that each register a window, and kills them all once every window is
// there. Ten at a time; with `lookWhileRegistering`, lookups run while they register and must find
// all ten.
void KillProgramsWithWindows(int count, int report[2], bool lookWhileRegistering = false) {
  for (int done = 0; done < count; done += 10) {
    std::vector<pid_t> makers;
    for (int i = 0; i < 10; ++i) makers.push_back(ForkWindowMaker(report[1], AfterFirst::Hold));
    for (int i = 0; i < 10; ++i) {
      // Lookups run while the windows are being registered: none may take a live one away.
      pollfd ready{report[0], POLLIN, 0};
      while (lookWhileRegistering && ::poll(&ready, 1, 0) == 0) FindWindow(u"SomethingElse", std::nullopt);
      WindowHandle first = 0;
      ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    }
    if (lookWhileRegistering) {
      ASSERT_EQ(FindWindows(u"Maker", std::nullopt).size(), 10u);
    }
    for (pid_t maker : makers) ::kill(maker, SIGKILL);
    for (pid_t maker : makers) ::waitpid(maker, nullptr, 0);
  }
}

TEST(ProgramsKilledTest, HandlesStayNewAcrossProgramsKilledWhileMakingWindows) {
  // This program makes no window itself, so it has no threads of the platform's while it forks.
  ScopedDevice device;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  constexpr int kRounds = 10;
  constexpr int kAtOnce = 10;  // 100 kills
  WindowHandle last = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> makers;
    for (int i = 0; i < kAtOnce; ++i) makers.push_back(ForkWindowMaker(report[1], AfterFirst::Loop));
    for (int i = 0; i < kAtOnce; ++i) {
      WindowHandle first = 0;
      ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 7)));
    for (pid_t maker : makers) ::kill(maker, SIGKILL);
    for (pid_t maker : makers) ::waitpid(maker, nullptr, 0);
    const pid_t checker = ForkWindowMaker(report[1], AfterFirst::End);
    WindowHandle next = 0;
    ASSERT_EQ(::read(report[0], &next, sizeof next), static_cast<ssize_t>(sizeof next));
    ::waitpid(checker, nullptr, 0);
    ASSERT_GT(next, last) << "after round " << round;
    last = next;
  }
  ::close(report[0]);
  ::close(report[1]);
}

TEST(ProgramsKilledTest, KilledProgramsWindowsAreClearedByAnyLookupAndByTheNextProgramsStart) {
  ScopedDevice device;  // this program makes no window itself (it forks)
  const std::filesystem::path windows = device.Root() / "run" / "windows";
  const auto registrationFiles = [&] {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(windows, ec)) {
      count += entry.path().extension() == ".info" || entry.path().extension() == ".alive";
    }
    return count;
  };
  int report[2];
  ASSERT_EQ(::pipe(report), 0);

  // Lookups while programs register never take a live window away, and clear the earlier dead.
  KillProgramsWithWindows(30, report, true);
  EXPECT_EQ(registrationFiles(), 20) << "the last ten killed are still there";
  KillProgramsWithWindows(100, report);
  ASSERT_EQ(registrationFiles(), 220) << "each killed program left its two files";
  // A lookup for another class still clears them all: what a lookup reads is back to nothing.
  EXPECT_EQ(FindWindow(u"SomethingElse", std::nullopt), 0u);
  EXPECT_EQ(registrationFiles(), 0);

  KillProgramsWithWindows(20, report);
  ASSERT_EQ(registrationFiles(), 40);
  const auto program = StartProgram(OwnFolder() + u"Platform_child.exe", u"echo start");
  ASSERT_TRUE(program);
  int code = -1;
  ASSERT_TRUE(program->Wait(10000, &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(registrationFiles(), 0) << "a program clears them as it starts";
  ::close(report[0]);
  ::close(report[1]);
}

// Another program of this user that opens `count` idle connections and `count` junk ones (half a
// request, or a whole bad one) to a window's socket and holds them until told to end (a byte on
// `hold`); it writes one byte to `ready` once all are open.
pid_t StartHostileProgram(WindowHandle window, int count, int ready, int hold) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "karavel-" + DevicePrefix() + "-w" + std::to_string(window);
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  char junk[32];
  std::memset(junk, 'J', sizeof junk);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only plain system calls from here on: the test program has threads.
  for (int i = 0; i < 2 * count; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) ::_exit(1);
    if (i % 2 == 1 && ::write(fd, junk, i % 4 == 1 ? 7 : sizeof junk) < 0) ::_exit(1);
  }
  char byte = 1;
  if (::write(ready, &byte, 1) != 1) ::_exit(1);
  [[maybe_unused]] const auto ended = ::read(hold, &byte, 1);
  ::_exit(0);
}

TEST_F(TwoProgramsTest, IdleAndJunkConnectionsDelayNoSend) {
  child_ = StartChild(u"window Busy");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"Busy");
  ASSERT_NE(child, 0u);
  int ready[2];
  int hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t hostile = StartHostileProgram(child, 50, ready[1], hold[0]);
  ASSERT_GT(hostile, 0);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the hostile program could not connect";
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    EXPECT_EQ(SendMessageWithin(child, kWmUser + 50, 0, 0, 5000), 0);
    // A send held up behind the idle connections would wait out their one-second stall; the
    // margin below that leaves room for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "round " << round;
  }
  [[maybe_unused]] const auto told = ::write(hold[1], &byte, 1);
  ::waitpid(hostile, nullptr, 0);
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

TEST_F(TwoProgramsTest, PostsToAStoppedProgramReturnAtOnceAndArriveInOrder) {
  std::vector<std::uintptr_t> pongs;
  WindowOptions options;
  options.className = u"Parent";
  options.proc = [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    if (m == kPong) pongs.push_back(wp);
    return 0;
  };
  const WindowHandle parent = CreateWindow(options);
  child_ = StartChild(u"window Sleeper");
  ASSERT_TRUE(child_);
  const WindowHandle child = AwaitWindow(u"Sleeper");
  ASSERT_NE(child, 0u);
  ASSERT_EQ(::kill(child_->Id(), SIGSTOP), 0);
  constexpr int kPosts = 60;  // more than the socket's backlog
  const auto start = Clock::now();
  for (int i = 0; i < kPosts; ++i) EXPECT_TRUE(PostMessage(child, kPost, parent, i));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "no post waits for the stopped program";
  ASSERT_EQ(::kill(child_->Id(), SIGCONT), 0);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (pongs.size() < kPosts && Clock::now() < deadline) {
    Message m;
    if (GetMessageWithin(m, 50).value_or(false)) DispatchMessage(m);
  }
  std::vector<std::uintptr_t> expected(kPosts);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(pongs, expected) << "each delivered once, in the order posted";
  DestroyWindow(parent);
}

}  // namespace
}  // namespace karavel::platform
