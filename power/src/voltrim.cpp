// The watch thread and the library's two exports.
#include "karavel/power/voltrim.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "karavel/platform/message_box.h"
#include "karavel/platform/power.h"

namespace karavel::power {
namespace {

// The queue as the notifier asks for it: three records of at most 216 bytes, read into a larger
// zero-filled buffer.
constexpr std::size_t kQueueMessages = 3;
constexpr std::size_t kQueueMessageSize = 216;
constexpr std::size_t kReadBufferSize = 648;
// Message, flags and length, and the state name's first unit with its padding.
constexpr std::size_t kMinimumRecord = 16;
constexpr std::uint32_t kStateBitsMask = 0xFFFF0000;

struct PowerWatchRecord {
  std::atomic<platform::WindowHandle> window{0};
  std::atomic<std::thread::id> thread{};
  std::atomic<unsigned> message{0};
  std::atomic<std::uint32_t> stop{0};
};

PowerWatchRecord g_record;

std::uint32_t ReadU32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

bool IsSuspend(const std::uint8_t* record, std::size_t size) {
  if (size < kMinimumRecord) return false;
  return ReadU32(record) == platform::kPbtTransition &&
         (ReadU32(record + 4) & kStateBitsMask) == platform::kPowerStateSuspend;
}

// The stop flag is read after each notification, never before the first: a release that comes
// while the thread is still setting up ends the watch after the next notification, as any other.
void Watch(platform::PowerEventQueue& queue, PowerWatchRecord& record) {
  std::array<std::uint8_t, kReadBufferSize> buffer;
  do {
    buffer.fill(0);
    const auto size = queue.Read(buffer);
    if (size && IsSuspend(buffer.data(), *size)) {
      platform::PostMessage(record.window.load(), record.message.load(), 0, 0);
    }
  } while (record.stop.load() == 0);
}

void PowerWatchThread(PowerWatchRecord* record) {
  auto queue = platform::PowerEventQueue::Open(kQueueMessages, kQueueMessageSize);
  const bool notified = queue && queue->RequestNotifications();
  if (notified) Watch(*queue, *record);
  platform::MessageBox(0, u"exit", u"exit", platform::kMbOk);
  // Closing the queue stops its notifications.
}

}  // namespace
}  // namespace karavel::power

using karavel::power::g_record;

int StartRecieveMsg(karavel::platform::WindowHandle window, unsigned message) {
  g_record.window = window;
  g_record.message = message;
  g_record.stop = 0;
  try {
    std::thread watch(karavel::power::PowerWatchThread, &g_record);
    g_record.thread = watch.get_id();
    // Nothing waits for the watch; it ends on its own or with the program.
    watch.detach();
  } catch (const std::system_error&) {
    return 0;
  }
  return 1;
}

int ReleaseRes() {
  g_record.stop = 1;
  return 1;
}
