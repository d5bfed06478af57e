#pragma once
// Shared between the window objects and their link to other programs.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "internal.h"
#include "karavel/platform/window.h"

namespace karavel::platform::internal {

struct ThreadQueue;

// A message sent to a window of another thread, waiting to be handled there.
struct SentMessage {
  Message message;
  std::intptr_t result = 0;
  bool delivered = false;          // the window existed and its handler ran
  std::atomic<bool> done{false};
  std::shared_ptr<ThreadQueue> waiter;  // woken when done (a sender in this program)
  UniqueFd replyTo;                     // or: the connection of a sender in another program
};

struct Timer {
  WindowHandle window = 0;
  std::uintptr_t id = 0;
  std::int64_t interval = 0;
  std::int64_t due = 0;
};

struct ThreadQueue {
  ThreadQueue();
  void Wake();

  std::mutex mutex;
  std::deque<Message> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  std::function<void()> wakeHook;
  UniqueFd event;  // eventfd, readable after Wake
};

std::shared_ptr<ThreadQueue> CurrentQueue();
// Handles every message sent to this thread's windows that waits now.
void ServeSentMessages(const std::shared_ptr<ThreadQueue>& queue);
// Waits until the queue's event fires or timeoutMs passes (-1: no limit); clears the event.
void WaitOnQueue(ThreadQueue& queue, int timeoutMs);
// The queue of this program's window, or nullptr.
std::shared_ptr<ThreadQueue> OwnerOf(WindowHandle window);

// --- link to other programs (window_link.cpp) ---
WindowHandle AllocateHandle();
// Registers a top-level window: its info file, its liveness lock and its listening socket. `taken`
// tells a failure because a live window already listens under the number.
struct Registration;
std::shared_ptr<Registration> RegisterWindow(WindowHandle window, std::u16string_view className,
                                             std::u16string_view title, bool& taken);
void UpdateRegistration(Registration& registration, std::u16string_view className, std::u16string_view title);
void Unregister(const std::shared_ptr<Registration>& registration);
bool IsRemoteWindowAlive(WindowHandle window);
// The handles of the live registrations under `folder`; those of programs that have ended are
// removed on the way.
std::vector<WindowHandle> LiveRegistrations(const std::filesystem::path& folder);
// Removes the registrations of programs that have ended (at a program's start), if there are any.
void SweepStaleRegistrations();
// Sends to a window of another program and waits for the result. nullopt: gone, refused or timed out.
std::optional<std::intptr_t> RemoteSend(WindowHandle window, const Message& message, int timeoutMs);
// Posts to a window of another program without waiting; false only when the window is gone.
bool RemotePost(WindowHandle window, const Message& message);
// Writes a sent message's reply back to the other program.
void ReplyRemote(SentMessage& sent);

}  // namespace karavel::platform::internal
