/*
 * Gives each thread that needs one a message queue and keeps a process-wide table of windows, each
 * owned by the thread that created it. Posted messages wait in the owner's queue until its loop
 * fetches them; sent ones are run by the owner while the sender waits, and handles not in the
 * table go to other programs. Timers follow a replaceable clock, while timeouts follow real time.
 * Code holding a queue's mutex may take the table mutex through ClockNow, so a queue's mutex must
 * not be taken while holding the table's.
 */
#include "karavel/platform/window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "karavel/platform/device.h"
#include "window_internal.h"

namespace karavel::platform {
namespace internal {
namespace {

struct WindowObject {
  WindowHandle handle = 0;
  std::u16string className;
  std::u16string title;
  WindowHandle parent = 0;
  bool child = false;
  WindowRect rect;
  bool visible = false;
  // Set by the first DestroyWindow call, so a second one, even from the kWmDestroy handler,
  // returns false.
  bool destroying = false;
  WindowProc proc;
  std::shared_ptr<ThreadQueue> owner;
  std::shared_ptr<Registration> registration;
};

// Process-wide tables; never destroyed, so they outlive every thread's exit.
struct Tables {
  std::mutex mutex;
  std::map<WindowHandle, std::shared_ptr<WindowObject>> windows;
  // Weak, so this list does not keep a queue alive after its thread; expired entries are swept in
  // WakeAllQueues.
  std::vector<std::weak_ptr<ThreadQueue>> queues;
  std::shared_ptr<Clock> clock;
  int sendTimeoutMs = 30000;
};

Tables& Global() {
  static Tables* tables = new Tables;
  return *tables;
}

int SendTimeoutMs() {
  std::lock_guard lock(Global().mutex);
  return Global().sendTimeoutMs;
}

std::shared_ptr<WindowObject> Lookup(WindowHandle handle) {
  std::lock_guard lock(Global().mutex);
  const auto it = Global().windows.find(handle);
  return it == Global().windows.end() ? nullptr : it->second;
}

void RemoveTimersOf(ThreadQueue& queue, WindowHandle window) {
  std::lock_guard lock(queue.mutex);
  std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window; });
}

// Removes a window without calling its handler (its thread has ended).
void Forget(const std::shared_ptr<WindowObject>& window) {
  {
    std::lock_guard lock(Global().mutex);
    Global().windows.erase(window->handle);
  }
  RemoveTimersOf(*window->owner, window->handle);
  if (window->registration) Unregister(window->registration);
}

// Ends the windows of a thread that ends without destroying them.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    // Collected first, because Forget takes the table mutex itself and erases from the map being
    // walked.
    std::vector<std::shared_ptr<WindowObject>> owned;
    {
      std::lock_guard lock(Global().mutex);
      for (const auto& [handle, window] : Global().windows) {
        if (window->owner == queue) owned.push_back(window);
      }
    }
    for (const auto& window : owned) Forget(window);
  }
};

thread_local QueueHolder t_queue;

std::int64_t ClockNow() {
  std::shared_ptr<Clock> clock;
  {
    std::lock_guard lock(Global().mutex);
    clock = Global().clock;
  }
  return clock ? clock->NowMs() : MonotonicMs();
}

bool ClockRuns() {
  std::lock_guard lock(Global().mutex);
  return !Global().clock || Global().clock->Runs();
}

void WakeAllQueues() {
  std::vector<std::shared_ptr<ThreadQueue>> live;
  {
    std::lock_guard lock(Global().mutex);
    std::erase_if(Global().queues, [](const std::weak_ptr<ThreadQueue>& q) { return q.expired(); });
    for (const auto& weak : Global().queues) {
      if (auto queue = weak.lock()) live.push_back(queue);
    }
  }
  // Wake takes the queue's mutex, so it is called after the table mutex is free.
  for (const auto& queue : live) queue->Wake();
}

std::optional<std::intptr_t> CallProc(const Message& m) {
  const auto window = Lookup(m.window);
  if (!window) return std::nullopt;
  WindowProc proc;
  {
    std::lock_guard lock(Global().mutex);
    // The copy is called without the lock, so a handler can replace itself or destroy its window
    // while it runs.
    proc = window->proc;
  }
  if (!proc) return DefWindowProc(m.window, m.message, m.wParam, m.lParam);
  return proc(m.window, m.message, m.wParam, m.lParam);
}

void Complete(const std::shared_ptr<SentMessage>& sent) {
  if (sent->replyTo.Valid()) {
    ReplyRemote(*sent);
    return;
  }
  // The release store pairs with the acquire load in WaitForDone, which makes result and
  // delivered, written before it, visible to the sender.
  sent->done.store(true, std::memory_order_release);
  if (sent->waiter) sent->waiter->Wake();
}

// Serves this thread's own sent messages while it waits; without that, two threads sending to each
// other would both wait until their timeouts. nullopt means no answer in time or a window gone at
// delivery. After a timeout the receiver may still run the message, and the shared SentMessage
// stays alive for it.
std::optional<std::intptr_t> WaitForDone(const std::shared_ptr<ThreadQueue>& self,
                                         const std::shared_ptr<SentMessage>& sent, int timeoutMs) {
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    ServeSentMessages(self);
    if (sent->done.load(std::memory_order_acquire)) {
      if (!sent->delivered) return std::nullopt;
      return sent->result;
    }
    const std::int64_t remaining = deadline - MonotonicMs();
    if (remaining <= 0) return std::nullopt;
    WaitOnQueue(*self, static_cast<int>(remaining));
  }
}

// The caller holds queue.mutex. Posted messages come before quit and quit before timers, so what
// was posted is fetched before the loop ends, and timers fire when nothing else waits.
bool PeekLocked(ThreadQueue& queue, Message& message, bool remove) {
  if (!queue.posted.empty()) {
    message = queue.posted.front();
    if (remove) queue.posted.pop_front();
    return true;
  }
  if (queue.quit) {
    message = Message{0, kWmQuit, static_cast<std::uintptr_t>(queue.quitCode), 0};
    if (remove) queue.quit = false;
    return true;
  }
  if (queue.timers.empty()) return false;
  const std::int64_t now = ClockNow();
  auto due = std::min_element(queue.timers.begin(), queue.timers.end(),
                              [](const Timer& a, const Timer& b) { return a.due < b.due; });
  if (due->due > now) return false;
  message = Message{due->window, kWmTimer, due->id, 0};
  // The next due time counts from now, so missed ticks merge: with interval 100 and due 1000, a
  // fetch at 1350 gives one message and the next due time 1450.
  if (remove) due->due = now + due->interval;
  return true;
}

}  // namespace

// Non-blocking, so the read in WaitOnQueue returns at once when poll ended by timeout.
ThreadQueue::ThreadQueue() : event(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void ThreadQueue::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(event.Get(), &one, sizeof one);
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex);
    // The hook runs on the thread that calls Wake, and without the mutex, so it may use the queue
    // itself.
    hook = wakeHook;
  }
  if (hook) hook();
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<ThreadQueue>();
    std::lock_guard lock(Global().mutex);
    Global().queues.push_back(t_queue.queue);
  }
  return t_queue.queue;
}

void ServeSentMessages(const std::shared_ptr<ThreadQueue>& queue) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(queue->mutex);
      if (queue->sent.empty()) return;
      // Taken off, and the lock freed, before the handler runs, since the handler may send, wait
      // and so enter this function again.
      sent = queue->sent.front();
      queue->sent.pop_front();
    }
    const auto result = CallProc(sent->message);
    sent->delivered = result.has_value();
    sent->result = result.value_or(0);
    Complete(sent);
  }
}

void WaitOnQueue(ThreadQueue& queue, int timeoutMs) {
  pollfd fd{queue.event.Get(), POLLIN, 0};
  ::poll(&fd, 1, timeoutMs);
  std::uint64_t count = 0;
  // One read resets the counter, so several wakes merge into one, and callers loop to look at the
  // queue again. A wake that comes before poll leaves the counter set and is not lost.
  [[maybe_unused]] const auto read = ::read(queue.event.Get(), &count, sizeof count);
}

std::shared_ptr<ThreadQueue> OwnerOf(WindowHandle window) {
  const auto object = Lookup(window);
  return object ? object->owner : nullptr;
}

}  // namespace internal

using namespace internal;

namespace {

// A run folder wiped or copied anew under running programs loses their registrations and the
// handle counter, while their windows still listen under their numbers: such numbers are passed
// over, up to this many in a row.
constexpr int kTakenHandlesPassedOver = 64;

// Makes the window under `handle`; 0 with *taken when a live window of this program or of another
// already has the number.
WindowHandle CreateWindowAs(WindowHandle handle, const WindowOptions& options, bool& taken) {
  if (handle == 0) return 0;
  auto window = std::make_shared<WindowObject>();
  window->handle = handle;
  window->className = options.className;
  window->title = options.title;
  window->parent = options.parent;
  window->child = options.child;
  window->rect = options.rect;
  window->visible = options.visible;
  window->proc = options.proc;
  window->owner = CurrentQueue();
  {
    std::lock_guard lock(Global().mutex);
    // Check and insert share one lock, so two threads cannot both take the same handle.
    taken = Global().windows.contains(handle);
    if (taken) return 0;
    Global().windows[handle] = window;
  }
  if (options.child) return handle;
  // Registered only once it is in the table: another program that finds the window and sends to it
  // at once must reach it.
  auto registration = RegisterWindow(handle, options.className, options.title, taken);
  std::lock_guard lock(Global().mutex);
  if (!registration) {
    Global().windows.erase(handle);
    return 0;
  }
  window->registration = std::move(registration);
  return handle;
}

}  // namespace

WindowHandle CreateWindow(const WindowOptions& options) {
  if (options.child && options.parent == 0) return 0;
  if (options.parent != 0 && !Lookup(options.parent)) return 0;
  for (int passedOver = 0; passedOver <= kTakenHandlesPassedOver; ++passedOver) {
    bool taken = false;
    const WindowHandle handle = CreateWindowAs(AllocateHandle(), options, taken);
    // A failure without taken, such as a handle of 0, is no clash of numbers, so the loop ends
    // instead of trying the next one.
    if (handle != 0 || !taken) return handle;
  }
  return 0;
}

WindowHandle CreateSoleServerWindow(std::u16string_view name, WindowProc proc) {
  // The look and the making are one step for all programs of the device: two servers started at
  // the same moment never both make their window.
  const UniqueFd turn = LockFile(RunFolder() / ".sole-window.lock", 10000);
  // turn is held until the return, so the window is made before the next program gets its look. 0
  // stands both for no turn and for a name already in use.
  if (!turn.Valid() || FindWindow(name, name) != 0) return 0;
  WindowOptions options;
  options.className = name;
  options.title = name;
  options.proc = std::move(proc);
  return CreateWindow(options);
}

// Order matters: the handler gets kWmDestroy while the window is still in the table, then windows
// naming it as parent are destroyed in the same way, and last the window itself is forgotten. The
// reply is not checked, so an owner that does not answer delays the end but does not stop it.
bool DestroyWindow(WindowHandle handle) {
  const auto window = Lookup(handle);
  if (!window) return false;
  {
    std::lock_guard lock(Global().mutex);
    if (window->destroying) return false;
    window->destroying = true;
  }
  SendMessageWithin(handle, kWmDestroy, 0, 0, SendTimeoutMs());
  std::vector<WindowHandle> children;
  {
    std::lock_guard lock(Global().mutex);
    for (const auto& [h, w] : Global().windows) {
      if (w->parent == handle) children.push_back(h);
    }
  }
  for (WindowHandle child : children) DestroyWindow(child);
  Forget(window);
  return true;
}

std::intptr_t DefWindowProc(WindowHandle window, unsigned message, std::uintptr_t, std::intptr_t) {
  if (message == kWmClose) DestroyWindow(window);
  return 0;
}

bool IsWindow(WindowHandle window) {
  if (window == 0) return false;
  return Lookup(window) != nullptr || IsRemoteWindowAlive(window);
}

namespace {
template <typename Read>
auto ReadWindow(WindowHandle handle, Read read) -> decltype(read(std::declval<WindowObject&>())) {
  // Lookup locks the same non-recursive mutex, so it must come before the lock here.
  const auto window = Lookup(handle);
  std::lock_guard lock(Global().mutex);
  // An unknown handle, including one of another program, reads as a default value such as empty
  // text, 0 or false.
  if (!window) return {};
  return read(*window);
}

// change runs under the table mutex, so it must not call functions that take it.
template <typename Change>
bool ChangeWindow(WindowHandle handle, Change change) {
  const auto window = Lookup(handle);
  if (!window) return false;
  std::lock_guard lock(Global().mutex);
  change(*window);
  return true;
}
}  // namespace

std::u16string GetWindowText(WindowHandle window) {
  return ReadWindow(window, [](WindowObject& w) { return w.title; });
}
std::u16string GetClassName(WindowHandle window) {
  return ReadWindow(window, [](WindowObject& w) { return w.className; });
}
WindowHandle GetParent(WindowHandle window) {
  return ReadWindow(window, [](WindowObject& w) { return w.parent; });
}
WindowRect GetWindowRect(WindowHandle window) {
  return ReadWindow(window, [](WindowObject& w) { return w.rect; });
}
bool IsWindowVisible(WindowHandle window) {
  return ReadWindow(window, [](WindowObject& w) { return w.visible; });
}
bool MoveWindow(WindowHandle window, const WindowRect& rect) {
  return ChangeWindow(window, [&](WindowObject& w) { w.rect = rect; });
}
bool ShowWindow(WindowHandle window, bool visible) {
  return ChangeWindow(window, [&](WindowObject& w) { w.visible = visible; });
}

bool SetWindowText(WindowHandle handle, std::u16string_view title) {
  const auto window = Lookup(handle);
  if (!window) return false;
  std::u16string className;
  {
    std::lock_guard lock(Global().mutex);
    window->title = title;
    className = window->className;
  }
  if (window->registration) UpdateRegistration(*window->registration, className, title);
  return true;
}

// The former handler is returned so that the new one can pass messages on to it; it is empty if
// the window is unknown or had none.
WindowProc SetWindowProc(WindowHandle window, WindowProc proc) {
  WindowProc previous;
  ChangeWindow(window, [&](WindowObject& w) {
    previous = std::move(w.proc);
    w.proc = std::move(proc);
  });
  return previous;
}

// Takes one of three ways: a window of this thread is called directly and timeoutMs has no effect,
// a window of another thread gets the message through its queue, and a handle not in the table
// goes to RemoteSend.
std::optional<std::intptr_t> SendMessageWithin(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam, int timeoutMs) {
  if (window == 0) return std::nullopt;
  const Message m{window, message, wParam, lParam};
  const auto self = CurrentQueue();
  const auto owner = OwnerOf(window);
  if (owner == self) return CallProc(m);
  if (!owner) return RemoteSend(window, m, timeoutMs);
  auto sent = std::make_shared<SentMessage>();
  sent->message = m;
  sent->waiter = self;
  {
    std::lock_guard lock(owner->mutex);
    owner->sent.push_back(sent);
  }
  owner->Wake();
  return WaitForDone(self, sent, timeoutMs);
}

// A timeout and a handler's 0 look alike here; SendMessageWithin tells them apart.
std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageWithin(window, message, wParam, lParam, SendTimeoutMs()).value_or(0);
}

void SetSendTimeout(int timeoutMs) {
  std::lock_guard lock(Global().mutex);
  Global().sendTimeoutMs = timeoutMs;
}

bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window == 0) return false;
  const Message m{window, message, wParam, lParam};
  const auto owner = OwnerOf(window);
  if (!owner) return RemotePost(window, m);
  {
    std::lock_guard lock(owner->mutex);
    owner->posted.push_back(m);
  }
  owner->Wake();
  return true;
}

void PostQuitMessage(int exitCode) {
  const auto self = CurrentQueue();
  {
    std::lock_guard lock(self->mutex);
    // A flag and not a queued message: repeated calls before the fetch yield one quit with the
    // last code.
    self->quit = true;
    self->quitCode = exitCode;
  }
  self->Wake();
}

bool PeekMessage(Message& message, bool remove) {
  const auto self = CurrentQueue();
  ServeSentMessages(self);
  std::lock_guard lock(self->mutex);
  return PeekLocked(*self, message, remove);
}

// true is a message, false is quit and nullopt a timeout; a negative timeoutMs waits without
// limit.
std::optional<bool> GetMessageWithin(Message& message, int timeoutMs) {
  const auto self = CurrentQueue();
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    if (PeekMessage(message, true)) return message.message != kWmQuit;
    int wait = -1;
    if (timeoutMs >= 0) {
      const std::int64_t remaining = deadline - MonotonicMs();
      if (remaining <= 0) return std::nullopt;
      wait = static_cast<int>(remaining);
    }
    const auto next = TimeToNextTimer();
    // A clock that does not run gives no real time to wait for, so its timers do not shorten the
    // wait. Otherwise the shorter counts: 500 ms left and a timer in 120 gives 120, and so does no
    // limit with that timer.
    if (next && ClockRuns()) wait = wait < 0 ? static_cast<int>(*next) : std::min<int>(wait, static_cast<int>(*next));
    WaitOnQueue(*self, wait);
  }
}

bool GetMessage(Message& message) { return *GetMessageWithin(message, -1); }

std::intptr_t DispatchMessage(const Message& message) {
  if (message.window == 0) return 0;
  // A window destroyed after the message was posted gives no result, which becomes 0 here.
  return CallProc(message).value_or(0);
}

// A true from preTranslate means the message is used up and is not dispatched. The exit code
// travels in wParam of the quit message.
int RunMessageLoop(const std::function<bool(const Message&)>& preTranslate) {
  Message message;
  while (GetMessage(message)) {
    if (!preTranslate || !preTranslate(message)) DispatchMessage(message);
  }
  return static_cast<int>(message.wParam);
}

void SetQueueWakeHook(std::function<void()> hook) {
  const auto self = CurrentQueue();
  std::lock_guard lock(self->mutex);
  self->wakeHook = std::move(hook);
}

// Setting the same window and id again replaces the timer and restarts its interval. An interval
// of 0 becomes 1, since with 0 the timer would be due again at once.
bool SetTimer(WindowHandle window, std::uintptr_t id, unsigned intervalMs) {
  const auto owner = OwnerOf(window);
  if (!owner) return false;
  const std::int64_t interval = std::max(1u, intervalMs);
  const std::int64_t due = ClockNow() + interval;
  {
    std::lock_guard lock(owner->mutex);
    auto it = std::find_if(owner->timers.begin(), owner->timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == owner->timers.end()) owner->timers.push_back(Timer{window, id, interval, due});
    else *it = Timer{window, id, interval, due};
  }
  // A waiting owner must work out its wait anew, as this timer may be due sooner.
  owner->Wake();
  return true;
}

bool KillTimer(WindowHandle window, std::uintptr_t id) {
  const auto owner = OwnerOf(window);
  if (!owner) return false;
  std::lock_guard lock(owner->mutex);
  return std::erase_if(owner->timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

// An overdue timer gives 0: due 1000 at time 1350 would be -350, and poll takes a negative wait as
// no limit.
std::optional<std::int64_t> TimeToNextTimer() {
  const auto self = CurrentQueue();
  std::lock_guard lock(self->mutex);
  if (self->timers.empty()) return std::nullopt;
  std::int64_t earliest = self->timers.front().due;
  for (const Timer& t : self->timers) earliest = std::min(earliest, t.due);
  return std::max<std::int64_t>(0, earliest - ClockNow());
}

std::int64_t ManualClock::NowMs() const { return now_.load(); }

void ManualClock::Advance(std::int64_t ms) {
  now_ += ms;
  // Threads do not wait by a clock that stands still, so they must be woken to see timers that are
  // now due.
  WakeAllQueues();
}

void SetClock(std::shared_ptr<Clock> clock) {
  {
    std::lock_guard lock(Global().mutex);
    Global().clock = std::move(clock);
  }
  WakeAllQueues();
}

// Keeps the low 32 bits, so the count starts again at 0 after 4294967295, about 49.7 days of
// milliseconds.
std::uint32_t TickCount() { return static_cast<std::uint32_t>(ClockNow()); }

}  // namespace karavel::platform
