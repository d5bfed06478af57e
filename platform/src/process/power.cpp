/*
 * Passes power notification records from a poster to the queues that listen for them, all within
 * one program. A queue opens with two limits and joins the shared source's listeners once it
 * requests notifications; a posted record is then copied into each listening queue that has room,
 * and Read takes records out oldest first. One mutex guards the source and the queues' state. One
 * condition variable serves both the readers and those waiting for the queues to drain, so it is
 * signalled with notify_all.
 */
#include "karavel/platform/power.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace karavel::platform {

// Held by its queue and, while listening is true, also by the source's listener list; the flag and
// the list change together under the source's mutex.
struct PowerEventQueue::State {
  std::size_t maxMessages = 0;
  std::size_t maxMessageSize = 0;
  bool listening = false;
  std::deque<std::vector<std::uint8_t>> records;
};

namespace {

// One source per program. It is never destroyed: a watch thread may still wait on it while the
// program exits.
struct Source {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::shared_ptr<PowerEventQueue::State>> listeners;
  PowerSourceFault fault = PowerSourceFault::None;
};

Source& TheSource() {
  static Source* source = new Source;
  return *source;
}

// The caller holds the mutex. Waiters are woken because removing a listener with unread records
// can make AllRead true.
void Unlisten(Source& source, const std::shared_ptr<PowerEventQueue::State>& state) {
  state->listening = false;
  std::erase(source.listeners, state);
  source.changed.notify_all();
}

// True also when nobody listens, so a wait for reading ends at once then.
bool AllRead(const Source& source) {
  return std::all_of(source.listeners.begin(), source.listeners.end(),
                     [](const auto& listener) { return listener->records.empty(); });
}

}  // namespace

PowerEventQueue::PowerEventQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}

PowerEventQueue::~PowerEventQueue() { StopNotifications(); }

std::unique_ptr<PowerEventQueue> PowerEventQueue::Open(std::size_t maxMessages, std::size_t maxMessageSize) {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  if (source.fault == PowerSourceFault::OpenQueue || maxMessages == 0 || maxMessageSize == 0) return nullptr;
  auto state = std::make_shared<State>();
  state->maxMessages = maxMessages;
  state->maxMessageSize = maxMessageSize;
  return std::unique_ptr<PowerEventQueue>(new PowerEventQueue(std::move(state)));
}

bool PowerEventQueue::RequestNotifications() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  if (source.fault == PowerSourceFault::RequestNotifications) return false;
  if (!state_->listening) {
    state_->listening = true;
    source.listeners.push_back(state_);
  }
  return true;
}

// Records already queued stay readable afterwards, but they no longer hold up
// WaitUntilPowerNotificationsRead.
void PowerEventQueue::StopNotifications() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  if (state_->listening) Unlisten(source, state_);
}

// A negative timeout waits without limit, and 0 only looks. A record larger than the buffer is
// taken off the queue all the same, so nullopt means either that time ran out or that such a
// record was dropped.
std::optional<std::size_t> PowerEventQueue::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
  Source& source = TheSource();
  std::unique_lock lock(source.mutex);
  const auto arrived = [this] { return !state_->records.empty(); };
  if (timeoutMs < 0) {
    source.changed.wait(lock, arrived);
  } else if (!source.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), arrived)) {
    return std::nullopt;
  }
  const std::vector<std::uint8_t> record = std::move(state_->records.front());
  state_->records.pop_front();
  source.changed.notify_all();  // WaitUntilPowerNotificationsRead
  if (record.size() > buffer.size()) return std::nullopt;
  std::copy(record.begin(), record.end(), buffer.begin());
  return record.size();
}

std::size_t PostPowerNotification(std::span<const std::uint8_t> record) {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  std::size_t delivered = 0;
  for (const auto& listener : source.listeners) {
    // A full queue loses the new record, not an old one; the other listeners still get theirs.
    // With maxMessages 2, a third unread record is skipped.
    if (listener->records.size() >= listener->maxMessages || record.size() > listener->maxMessageSize) continue;
    listener->records.emplace_back(record.begin(), record.end());
    ++delivered;
  }
  if (delivered > 0) source.changed.notify_all();
  return delivered;
}

std::vector<std::uint8_t> PowerBroadcastRecord(std::uint32_t message, std::uint32_t flags,
                                               std::u16string_view stateName) {
  // Counts the closing zero unit, so a name of 3 units gives 8 bytes.
  const std::uint32_t nameBytes = static_cast<std::uint32_t>((stateName.size() + 1) * sizeof(char16_t));
  std::vector<std::uint8_t> record;
  const auto put32 = [&record](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  put32(message);
  put32(flags);
  put32(nameBytes);
  for (char16_t unit : stateName) {
    record.push_back(static_cast<std::uint8_t>(unit));
    record.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // Adds the name's two zero bytes and rounds up to a multiple of 4. A name of 3 units has 12 + 6
  // = 18 bytes so far and grows to 20; an empty one goes from 12 to 16.
  record.resize(std::max<std::size_t>(16, (record.size() + 2 + 3) / 4 * 4), 0);
  return record;
}

std::size_t PowerListenerCount() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  return source.listeners.size();
}

bool WaitUntilPowerNotificationsRead(int timeoutMs) {
  Source& source = TheSource();
  std::unique_lock lock(source.mutex);
  return source.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&source] { return AllRead(source); });
}

// Affects only later Open and RequestNotifications calls; queues that already listen go on
// receiving.
void SetPowerSourceFault(PowerSourceFault fault) {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  source.fault = fault;
}

}  // namespace karavel::platform
