#pragma once
// Power notifications. On the device the power manager writes a broadcast record to every message
// queue that asked for power notifications whenever the power state changes. Here the program's
// own power-event source does that: tests feed it records, and each listening queue of this
// program receives a copy. A reader waits on its queue without polling; a
// new record wakes it.
//
// The broadcast record: u32 message, u32 flags, u32 length (bytes of the state name with its
// terminator), then the state name in UTF-16; at least 16 bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace karavel::platform {

// Message: a change of power state.
inline constexpr std::uint32_t kPbtTransition = 0x1;
// Flags of the new state, in the high half; the low half carries nothing about the state.
inline constexpr std::uint32_t kPowerStateOn = 0x00010000;
inline constexpr std::uint32_t kPowerStateOff = 0x00020000;
inline constexpr std::uint32_t kPowerStateSuspend = 0x00200000;

inline constexpr int kWaitForever = -1;

class PowerEventQueue {
 public:
  // A queue that holds at most maxMessages records of at most maxMessageSize bytes each; nullptr
  // when the source refuses (SetPowerSourceFault).
  static std::unique_ptr<PowerEventQueue> Open(std::size_t maxMessages, std::size_t maxMessageSize);
  ~PowerEventQueue();  // stops the notifications
  PowerEventQueue(const PowerEventQueue&) = delete;
  PowerEventQueue& operator=(const PowerEventQueue&) = delete;

  // Asks for every power notification from now on; false when the source refuses.
  bool RequestNotifications();
  void StopNotifications();

  // Waits for the next record (timeoutMs < 0: without a limit) and copies it into buffer, giving its
  // size. nullopt when the time ran out, or when the record is larger than buffer (it is dropped).
  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer, int timeoutMs = kWaitForever);

  struct State;

 private:
  explicit PowerEventQueue(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

// Broadcasts a record to every listening queue. A queue that is full, or whose records are smaller,
// does not get it. Returns the number of queues that did.
std::size_t PostPowerNotification(std::span<const std::uint8_t> record);
// A broadcast record of the form above, padded to whole 32-bit units.
std::vector<std::uint8_t> PowerBroadcastRecord(std::uint32_t message, std::uint32_t flags,
                                               std::u16string_view stateName);
// Queues that currently receive notifications.
std::size_t PowerListenerCount();
// Waits until every listening queue has been read empty; false when the time ran out.
bool WaitUntilPowerNotificationsRead(int timeoutMs);

// For tests: makes opening a queue, or asking for notifications, fail.
enum class PowerSourceFault { None, OpenQueue, RequestNotifications };
void SetPowerSourceFault(PowerSourceFault fault);

}  // namespace karavel::platform
