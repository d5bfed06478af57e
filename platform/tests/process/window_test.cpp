/*
 * Exercises windows, message queues, lookup, handle numbering and timers inside one program. A
 * window belongs to the thread that made it: sends and posts from elsewhere wait until that thread
 * pumps its queue or is itself waiting in a send. The tests therefore either pump on their own
 * thread through PumpUntil or give a window its own thread with WindowThread. Handlers record what
 * they saw in locals captured by reference, so those locals must outlive the window. Registrations
 * and the handle counter are files under the scoped device's run folder, which some tests damage
 * on purpose.
 */
#include "karavel/platform/window.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include <atomic>
#include <chrono>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
using testing::ScopedDevice;
namespace fs = std::filesystem;

constexpr unsigned kPing = kWmUser + 1;
constexpr unsigned kPong = kWmUser + 2;

// Pumps the calling thread's queue until `done` holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  // The limit is taken from the real clock, not the platform's, so it still runs out while a
  // ManualClock is installed and standing still.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Message m;
    // The short wait lets the condition be looked at again about every 20 ms even when no message
    // comes. Both an empty result and a false one, the quit, skip the dispatch.
    if (GetMessageWithin(m, 20).value_or(false)) DispatchMessage(m);
  }
  return true;
}

WindowHandle MakeWindow(const char16_t* cls, const char16_t* title, WindowProc proc = {}) {
  WindowOptions options;
  options.className = cls;
  options.title = title;
  options.proc = std::move(proc);
  return CreateWindow(options);
}

// A thread that owns one window and runs its message loop until the window is destroyed.
class WindowThread {
 public:
  // The window has to be created on the new thread, as that thread is to own it. The constructor
  // returns only once the handle is set, so handle() can be used straight away.
  explicit WindowThread(WindowProc proc) {
    thread_ = std::thread([this, proc] {
      handle_ = MakeWindow(u"Worker", u"worker", [proc](WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
        // Destroy ends the loop with a quit and is still passed on to the test's handler. Close
        // goes to the default handling instead, so a test handler that returns 0 for unknown
        // messages cannot keep the window open.
        if (m == kWmDestroy) PostQuitMessage(0);
        if (m == kWmClose) return DefWindowProc(w, m, wp, lp);
        return proc(w, m, wp, lp);
      });
      Message m;
      while (GetMessageWithin(m, 10000).value_or(false)) DispatchMessage(m);
    });
    while (handle_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Close is posted so that the owning thread destroys its own window and leaves its loop; the
  // join then waits for that. A worker declared after the locals its handler refers to is gone
  // before they are.
  ~WindowThread() {
    PostMessage(handle_, kWmClose);
    thread_.join();
  }
  WindowHandle handle() const { return handle_; }

 private:
  // Written by the new thread and polled by the constructor, hence atomic. Zero means that the
  // window is not there yet.
  std::atomic<WindowHandle> handle_{0};
  std::thread thread_;
};

TEST(WindowTest, SendRunsTheHandlerOnTheOwningThread) {
  ScopedDevice device;
  const auto caller = std::this_thread::get_id();
  WindowHandle local = MakeWindow(u"Local", u"", [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    return m == kPing ? static_cast<std::intptr_t>(wp * 2) : 0;
  });
  EXPECT_EQ(SendMessage(local, kPing, 21), 42);

  std::thread::id handlerThread;
  WindowThread worker([&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    if (m != kPing) return 0;
    handlerThread = std::this_thread::get_id();
    return static_cast<std::intptr_t>(wp + 1);
  });
  EXPECT_EQ(SendMessageWithin(worker.handle(), kPing, 41, 0, 5000), 42);
  // The send returns only after the handler has replied, so the id it stored is there to read.
  EXPECT_NE(handlerThread, caller);
  EXPECT_TRUE(DestroyWindow(local));
  // A send that cannot be delivered gives an empty result here, which keeps it apart from a
  // handler that answered 0. Plain SendMessage below folds both into 0.
  EXPECT_FALSE(SendMessageWithin(local, kPing, 1, 0, 1000).has_value());
  EXPECT_EQ(SendMessage(local, kPing, 1), 0);
}

// The worker's handler sends back to the thread that is waiting for it: 4 becomes 4 * 10 = 40 in
// the caller's window, and the worker adds 2 for the 42 expected. If the waiting thread did not
// serve that inner send, each would wait for the other until the time ran out.
TEST(WindowTest, AThreadWaitingInASendServesSendsToItsOwnWindows) {
  ScopedDevice device;
  WindowHandle mine = MakeWindow(u"Caller", u"", [](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) {
    return m == kPong ? static_cast<std::intptr_t>(wp * 10) : 0;
  });
  WindowThread worker([&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    if (m != kPing) return 0;
    return SendMessage(static_cast<WindowHandle>(wp), kPong, 4) + 2;  // back to the waiting sender
  });
  EXPECT_EQ(SendMessageWithin(worker.handle(), kPing, mine, 0, 5000), 42);
}

TEST(WindowTest, PostedMessagesComeInOrderThenQuit) {
  ScopedDevice device;
  std::vector<std::uintptr_t> seen;
  WindowHandle w = MakeWindow(u"Q", u"", [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) {
    if (m == kPing) seen.push_back(wp);
    return std::intptr_t{0};
  });
  for (std::uintptr_t i = 1; i <= 3; ++i) EXPECT_TRUE(PostMessage(w, kPing, i));
  // The quit is requested before any message has been taken, yet the loop still delivers 1, 2 and
  // 3 first and then returns the code 7.
  PostQuitMessage(7);
  Message m;
  EXPECT_TRUE(PeekMessage(m, false));
  EXPECT_EQ(m.wParam, 1u) << "looking does not take it";
  EXPECT_EQ(RunMessageLoop(), 7);
  EXPECT_EQ(seen, (std::vector<std::uintptr_t>{1, 2, 3}));
  EXPECT_FALSE(PostMessage(0, kPing));
  DestroyWindow(w);
}

TEST(WindowTest, FindWindowMatchesClassAndTitleAndTakesTheNewest) {
  ScopedDevice device;
  const WindowHandle main = MakeWindow(u"Dialog", u"ウェンドリック 中国");
  const WindowHandle other = MakeWindow(u"Dialog", u"OPTION_TITLE");
  EXPECT_EQ(FindWindow(u"Dialog", u"ウェンドリック 中国"), main);
  // Lower-case forms of both class and title still find the window.
  EXPECT_EQ(FindWindow(u"dialog", u"option_title"), other);
  EXPECT_EQ(FindWindow(u"QUILMERA_TOLVANE", u"QUILMERA_TOLVANE"), 0u);
  // Same class and title as the main window, made later: from here on the single lookup gives this
  // one until it is destroyed, then the main window again.
  const WindowHandle page = MakeWindow(u"Dialog", u"ウェンドリック 中国");
  EXPECT_EQ(FindWindow(u"Dialog", u"ウェンドリック 中国"), page);
  EXPECT_EQ(FindWindow(std::nullopt, u"OPTION_TITLE"), other);
  // All of them, oldest first: a message for the main dialog must not stop at the page above it.
  EXPECT_EQ(FindWindows(u"Dialog", u"ウェンドリック 中国"), (std::vector<WindowHandle>{main, page}));
  EXPECT_EQ(FindWindows(u"DIALOG", u"option_title"), (std::vector<WindowHandle>{other}));
  EXPECT_TRUE(FindWindows(u"QUILMERA_TOLVANE", std::nullopt).empty());
  DestroyWindow(page);
  EXPECT_EQ(FindWindows(u"Dialog", u"ウェンドリック 中国"), (std::vector<WindowHandle>{main}));
  EXPECT_EQ(FindWindow(u"Dialog", u"ウェンドリック 中国"), main);
  SetWindowText(main, u"renamed");
  EXPECT_EQ(FindWindow(u"Dialog", u"renamed"), main);
  EXPECT_EQ(GetWindowText(main), u"renamed");
  // Child windows are controls: not found, not registered.
  WindowOptions child;
  child.className = u"BUTTON";
  // Both the parent and the child flag are set; this window is reached by its handle and not
  // through a lookup.
  child.parent = main;
  child.child = true;
  const WindowHandle button = CreateWindow(child);
  ASSERT_NE(button, 0u);
  EXPECT_EQ(FindWindow(u"BUTTON", std::nullopt), 0u);
  EXPECT_EQ(GetParent(button), main);
  DestroyWindow(main);
  EXPECT_FALSE(IsWindow(button)) << "children go with their parent";
  DestroyWindow(other);
}

TEST(WindowTest, ASoleServerWindowIsRefusedWhileOneOfItsNameLives) {
  ScopedDevice device;
  std::atomic<int> pings{0};
  const auto countPings = [&](WindowHandle, unsigned m, std::uintptr_t, std::intptr_t) {
    if (m == kPing) ++pings;
    return std::intptr_t{0};
  };
  // The one name serves as both class and title, and the window stays hidden. Zero is returned
  // when a window with both already lives.
  const WindowHandle first = CreateSoleServerWindow(u"QUILMERA_SPRAKEL", countPings);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(GetClassName(first), u"QUILMERA_SPRAKEL");
  EXPECT_EQ(GetWindowText(first), u"QUILMERA_SPRAKEL");
  EXPECT_FALSE(IsWindowVisible(first));
  SendMessage(first, kPing);
  EXPECT_EQ(pings, 1);
  // Class and title are compared without ASCII case, as FindWindow does.
  EXPECT_EQ(CreateSoleServerWindow(u"quilmera_sprakel", {}), 0u);
  DestroyWindow(first);
  // A window with the class but another title is not a copy of the server.
  const WindowHandle other = MakeWindow(u"QUILMERA_SPRAKEL", u"QUILMERA_SPRAKEL 2");
  const WindowHandle again = CreateSoleServerWindow(u"QUILMERA_SPRAKEL", {});
  EXPECT_NE(again, 0u);
  // The first server is gone, so its name is free again, but its handle number is not.
  EXPECT_NE(again, first);
  DestroyWindow(again);
  DestroyWindow(other);
}

// Registrations are files named after the handle, so stray files can sit beside real ones. Three
// of the four here name the same class and title as the real window, so a lookup that believed
// them could return a wrong handle.
TEST(WindowTest, JunkRegistrationsAreSkipped) {
  ScopedDevice device;
  const WindowHandle real = MakeWindow(u"Dialog", u"main");
  const auto folder = device.Root() / "run/windows";
  std::ofstream(folder / "99999.info") << "class=Dialog\ntitle=main\n";   // no program holds it
  std::ofstream(folder / "99998.info") << "class=%ZZ\ntitle=main\n";      // bad escape
  std::ofstream(folder / "x.info") << "class=Dialog\ntitle=main\n";       // not a handle
  // Zero is the value for no window, so it cannot be registered as a handle.
  std::ofstream(folder / "0.info") << "class=Dialog\ntitle=main\n";
  EXPECT_EQ(FindWindow(u"Dialog", u"main"), real);
  EXPECT_FALSE(std::filesystem::exists(folder / "99999.info")) << "a dead registration is cleared away";
  EXPECT_FALSE(IsWindow(99999));
  DestroyWindow(real);
}

TEST(WindowTest, HandlesAreNeverReused) {
  ScopedDevice device;
  std::vector<WindowHandle> handles;
  for (int i = 0; i < 20; ++i) {
    const WindowHandle h = MakeWindow(u"Once", u"");
    ASSERT_NE(h, 0u);
    handles.push_back(h);
    DestroyWindow(h);
  }
  // A second thread must draw from the same numbering as the first. It is joined before the list
  // is read, as both threads append to it.
  std::thread other([&] {
    handles.push_back(MakeWindow(u"Once", u""));
    DestroyWindow(handles.back());
  });
  other.join();
  for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_GT(handles[i], handles[i - 1]);
  // The top bit stays clear, so a handle kept in a signed 32-bit number remains positive.
  EXPECT_LE(handles.back(), 0x7FFFFFFFu);
}

TEST(WindowTest, AnUnreadableHandleCounterIsRecoveredWithoutReuse) {
  ScopedDevice device;
  const WindowHandle first = MakeWindow(u"Once", u"");
  ASSERT_NE(first, 0u);
  // This window stays alive throughout, so its number is a floor that recovery can find even when
  // both records are lost. It is made after the first one and so has the higher number.
  const WindowHandle kept = MakeWindow(u"Kept", u"");
  DestroyWindow(first);
  WindowHandle last = kept;
  const fs::path counter = device.Root() / "run/handles";
  const fs::path copy = device.Root() / "run/handles.copy";
  struct Damage {
    std::string counterText;
    bool copyLost;
  };
  // If kept were 2, the four cases with an intact copy would give 3, 4, 5 and 6, each one above
  // the last. In the fifth only the living window 2 is left to go by, so any number above 2 will
  // do, even a 3 given out before.
  const Damage damages[] = {
      {std::to_string(kept) + "\n", false},
      {"junk", false},
      {"", false},
      {"00000000000000000000000000000000000042", false},
      {"junk", true},  // last: a handle given out since may come again (its window is gone)
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.counterText + (d.copyLost ? " without its copy" : ""));
    // The stream is a temporary, so the damage is written and the file closed before the next
    // window is made.
    std::ofstream(counter, std::ios::trunc) << d.counterText;
    if (d.copyLost) std::ofstream(copy, std::ios::trunc) << "\x01";
    const WindowHandle next = MakeWindow(u"Once", u"");
    if (d.copyLost) {
      EXPECT_GT(next, kept) << "with both records lost, numbering goes on above the windows still there";
    } else {
      EXPECT_EQ(next, last + 1) << "numbers go on from the copy";
    }
    DestroyWindow(next);
    last = next;
  }
  DestroyWindow(kept);
}

TEST(WindowTest, AForeignLoopIsWokenForItsQueue) {
  ScopedDevice device;
  std::atomic<int> wakes{0};
  std::atomic<bool> handled{false};
  std::atomic<WindowHandle> window{0};
  std::atomic<bool> stop{false};
  std::thread ui([&] {
    // The hook is in place before the window exists, so no message can reach the queue without a
    // wake.
    SetQueueWakeHook([&] { ++wakes; });
    window = MakeWindow(u"Dialog", u"", [&](WindowHandle, unsigned m, std::uintptr_t, std::intptr_t) {
      if (m == kPing) handled = true;
      return std::intptr_t{0};
    });
    // The dialog framework's own loop: it looks at the platform queue only when woken.
    int seen = 0;
    while (!stop) {
      if (wakes != seen) {
        // The count is taken before the queue is emptied. A wake that comes during the emptying
        // then leaves the two unequal and brings another pass; taken afterwards, it could be
        // swallowed and its message left lying.
        seen = wakes;
        Message m;
        while (PeekMessage(m)) DispatchMessage(m);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The window is destroyed on the thread that made it, after the loop has been told to stop.
    DestroyWindow(window);
  });
  while (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(PostMessage(window, kPing));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!handled && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(handled);
  // At least one wake is asked for, not exactly one, since other messages may wake the loop too.
  EXPECT_GE(wakes.load(), 1);
  stop = true;
  ui.join();
}

TEST(WindowTest, GarbageOnAWindowsSocketIsIgnored) {
  ScopedDevice device;
  const WindowHandle w = MakeWindow(u"Sturdy", u"", [](WindowHandle, unsigned m, std::uintptr_t, std::intptr_t) {
    return m == kPing ? std::intptr_t{7} : std::intptr_t{0};
  });
  // One byte, 32 bytes and 4096 bytes of nonsense, each on a connection of its own that is closed
  // right after writing.
  for (const std::string& junk : {std::string("x"), std::string(32, '\xFF'), std::string(4096, 'A')}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "karavel-" + DevicePrefix() + "-w" + std::to_string(w);
    // The first byte of sun_path stays zero, which on Linux puts the name in the abstract
    // namespace instead of the file system. The length passed to connect must count that byte and
    // the name exactly, as trailing zeros would be part of the name.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address),
                        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())), 0);
    [[maybe_unused]] const auto written = ::write(fd, junk.data(), junk.size());
    ::close(fd);
  }
  // The window still answers, here from another thread of this program.
  std::optional<std::intptr_t> answer;
  std::thread other([&] { answer = SendMessageWithin(w, kPing, 0, 0, 5000); });
  // This thread owns the window, so it has to pump for the other thread's send to be answered.
  EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  other.join();
  EXPECT_EQ(answer, 7);
  DestroyWindow(w);
}

TEST(WindowTest, TimersFireUnderAManualClock) {
  ScopedDevice device;
  auto clock = std::make_shared<ManualClock>();
  // From here platform time moves only through Advance. The timers set below are due at 5 and at
  // 8000.
  SetClock(clock);
  std::vector<std::uintptr_t> fired;
  WindowHandle w = MakeWindow(u"T", u"", [&](WindowHandle, unsigned m, std::uintptr_t wp, std::intptr_t) {
    if (m == kWmTimer) fired.push_back(wp);
    return std::intptr_t{0};
  });
  ASSERT_TRUE(SetTimer(w, 101, 5));
  ASSERT_TRUE(SetTimer(w, 8888, 8000));
  Message m;
  EXPECT_FALSE(PeekMessage(m));
  clock->Advance(4);
  EXPECT_FALSE(PeekMessage(m));
  // At time 4 the timer due at 5 has 1 left, and the next step of 1 makes it due exactly.
  EXPECT_EQ(TimeToNextTimer(), 1);
  clock->Advance(1);
  ASSERT_TRUE(PeekMessage(m));
  DispatchMessage(m);
  EXPECT_FALSE(PeekMessage(m)) << "one WM_TIMER per due time";
  // Stopped before the long jump, or it would be due again along with the other timer and spoil
  // the expected list.
  EXPECT_TRUE(KillTimer(w, 101));
  EXPECT_FALSE(KillTimer(w, 101));
  // The clock goes from 5 to 8005, past the 8000 the second timer waits for.
  clock->Advance(8000);
  ASSERT_TRUE(PeekMessage(m));
  DispatchMessage(m);
  EXPECT_EQ(fired, (std::vector<std::uintptr_t>{101, 8888}));
  EXPECT_EQ(TickCount(), 8005u);
  // A loop waiting in another thread wakes when the clock moves.
  std::atomic<bool> ticked{false};
  WindowThread worker([&](WindowHandle, unsigned msg, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    if (msg == kWmTimer) ticked = true;
    return 0;
  });
  // Set at 8005, so due at 8105. The real sleep that follows must not bring it nearer; only the
  // advance by 100 does.
  ASSERT_TRUE(SetTimer(worker.handle(), 1, 100));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ticked);
  clock->Advance(100);
  EXPECT_TRUE(PumpUntil([&] { return ticked.load(); }));
  // The clock is shared by the whole program, so it is put back for tests that count on real time.
  SetClock(nullptr);
  DestroyWindow(w);
}

TEST(WindowTest, RealTimersFire) {
  ScopedDevice device;
  int count = 0;
  WindowHandle w = MakeWindow(u"T", u"", [&](WindowHandle, unsigned m, std::uintptr_t, std::intptr_t) {
    if (m == kWmTimer) ++count;
    return std::intptr_t{0};
  });
  SetTimer(w, 1, 5);
  // Three ticks from one SetTimer show that the timer repeats. The handler runs inside this pump
  // on the same thread, so a plain int is enough for the count.
  EXPECT_TRUE(PumpUntil([&] { return count >= 3; }, 2000));
  DestroyWindow(w);
}

}  // namespace
}  // namespace karavel::platform
