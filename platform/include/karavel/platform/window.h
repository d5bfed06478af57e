#pragma once
// Windows and window messages, between threads and between programs.
//
// A window is an object with a class name, a title, a parent, a rectangle, a visibility and a
// handler (its window procedure). It belongs to the thread that created it: its handler runs only
// on that thread, from SendMessage on the same thread, or from that thread's message queue
// (GetMessage, PeekMessage, or while the thread itself waits in a send).
//
// Handles are 32-bit numbers (they travel in command lines as "%d" and in 4-byte file fields),
// unique per device root and never reused, whichever program asks.
//
// Programs meet through top-level windows (child == false): each is registered under the device's
// run/windows folder with its class and title (FindWindow scans them) and listens on a Unix-domain
// socket of its own, over which other programs send and post to it. Only the message number, wParam
// and lParam travel; messages whose parameters point at memory do not cross programs. Only programs
// of the same user are served. A window whose program died is gone: a send to it fails at once.
//
// Sending waits for the handler's result. While a thread waits in a send it keeps serving messages
// sent to its own windows, so the receiver may send back to it before it replies (no deadlock).
// Every send is time-limited (SetSendTimeout, 30 s by default) and reports failure instead of hanging.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

using WindowHandle = std::uint32_t;  // 0: no window

inline constexpr unsigned kWmNull = 0x0000;
inline constexpr unsigned kWmDestroy = 0x0002;
inline constexpr unsigned kWmClose = 0x0010;
inline constexpr unsigned kWmQuit = 0x0012;
inline constexpr unsigned kWmCommand = 0x0111;
inline constexpr unsigned kWmTimer = 0x0113;
inline constexpr unsigned kWmUser = 0x0400;

using WindowProc =
    std::function<std::intptr_t(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct WindowOptions {
  std::u16string className;
  std::u16string title;
  WindowHandle parent = 0;  // the parent of a child window, or the owner of a top-level one
  bool child = false;       // a control inside its parent: reachable from this program only
  WindowRect rect;
  bool visible = false;
  WindowProc proc;          // empty: DefWindowProc
};

// Creates a window owned by the calling thread; 0 when it cannot be created (bad parent, no
// registration under run/).
WindowHandle CreateWindow(const WindowOptions& options);
// The hidden top-level window of a program of which one copy serves the whole device: class and
// title are both `name`. 0 when such a window is there already (another copy runs) or the window
// cannot be created.
WindowHandle CreateSoleServerWindow(std::u16string_view name, WindowProc proc);
// Sends WM_DESTROY to the window, destroys its children, and removes it; messages still waiting for
// it fail. Any thread may call it.
bool DestroyWindow(WindowHandle window);
// The default handler: WM_CLOSE destroys the window; everything else gives 0.
std::intptr_t DefWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// True for a live window of this program or of another on the same device.
bool IsWindow(WindowHandle window);
// Attributes of this program's windows ("" / 0 / false for others).
std::u16string GetWindowText(WindowHandle window);
bool SetWindowText(WindowHandle window, std::u16string_view title);  // re-registers the title
std::u16string GetClassName(WindowHandle window);
WindowHandle GetParent(WindowHandle window);
WindowRect GetWindowRect(WindowHandle window);
bool MoveWindow(WindowHandle window, const WindowRect& rect);
bool ShowWindow(WindowHandle window, bool visible);
bool IsWindowVisible(WindowHandle window);
// Replaces the handler (subclassing); returns the previous one.
WindowProc SetWindowProc(WindowHandle window, WindowProc proc);

// The device's foreground window (the program in front), shared by all programs of the device:
// a second start of a program brings the running one to the front this way. False for a window
// that is not alive.
bool SetForegroundWindow(WindowHandle window);
WindowHandle GetForegroundWindow();  // 0 when none, or when it has gone

// The newest live top-level window of the device whose class and title match (without ASCII case);
// nullopt matches anything. 0 when none.
WindowHandle FindWindow(std::optional<std::u16string_view> className, std::optional<std::u16string_view> title);
// Every live top-level window that matches, oldest first.
std::vector<WindowHandle> FindWindows(std::optional<std::u16string_view> className,
                                     std::optional<std::u16string_view> title);

// Sends and waits for the handler's result; nullopt when the window does not exist, its program
// ended, or the time ran out.
std::optional<std::intptr_t> SendMessageWithin(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam, int timeoutMs);
// The same with the default time limit; 0 on failure, as the device's SendMessage.
std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
void SetSendTimeout(int timeoutMs);
// Queues a message for the window's thread and returns at once.
bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
// Makes the calling thread's GetMessage return false (and PeekMessage give WM_QUIT) with this code.
void PostQuitMessage(int exitCode);

struct Message {
  WindowHandle window = 0;
  unsigned message = kWmNull;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// The calling thread's queue. Both first serve the messages sent to this thread's windows, then
// give the posted messages in order, then WM_QUIT, then a due timer's WM_TIMER.
bool PeekMessage(Message& message, bool remove = true);
// Waits for the next message; false for WM_QUIT (message.wParam holds its code).
bool GetMessage(Message& message);
// Like GetMessage, but gives up after timeoutMs: nullopt then. For loops that must not hang.
std::optional<bool> GetMessageWithin(Message& message, int timeoutMs);
std::intptr_t DispatchMessage(const Message& message);
// The program's message loop: GetMessage, preTranslate (true: taken, e.g. by an accelerator),
// DispatchMessage, until WM_QUIT. Returns the quit code.
int RunMessageLoop(const std::function<bool(const Message&)>& preTranslate = {});
// Another loop (a dialog framework's) that waits on its own: `hook` is called, from any thread,
// whenever something arrives for the calling thread's queue; the loop then calls PeekMessage.
void SetQueueWakeHook(std::function<void()> hook);

// Timers: WM_TIMER (wParam = id) comes to the window through its thread's queue every intervalMs
// of the message clock, when nothing else waits. Setting an existing id restarts it.
bool SetTimer(WindowHandle window, std::uintptr_t id, unsigned intervalMs);
bool KillTimer(WindowHandle window, std::uintptr_t id);
// Milliseconds until the calling thread's next timer is due (0: due now), nullopt without timers.
std::optional<std::int64_t> TimeToNextTimer();

// The message clock (timers, tick count). Tests replace it with a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() const = 0;
  // False for a clock that only moves when told to (waits then last until it moves).
  virtual bool Runs() const { return true; }
};
class ManualClock : public Clock {
 public:
  std::int64_t NowMs() const override;
  bool Runs() const override { return false; }
  // Moves the time on and wakes every waiting queue, so due timers fire.
  void Advance(std::int64_t ms);

 private:
  std::atomic<std::int64_t> now_{0};
};
// nullptr puts the real clock back.
void SetClock(std::shared_ptr<Clock> clock);
std::uint32_t TickCount();

}  // namespace karavel::platform
