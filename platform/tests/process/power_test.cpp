/*
 * Checks how power events are laid out as bytes and carried from a poster to the queues that
 * listen for them. A queue is opened with a limit on waiting records and on record size, takes
 * records only between asking for notifications and stopping or closing, and gives them out once
 * in posting order. PostPowerNotification answers how many queues took the record, so 0 means
 * refused or unheard. Listener count and fault are shared by the whole process, so a queue or
 * fault left over from one test would upset the next.
 */
#include "karavel/platform/power.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>
#include <vector>

namespace karavel::platform {
namespace {

// Takes ints so that numbers and characters can stand side by side in a list without casts; each
// is cut to its low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

TEST(PowerBroadcastRecordTest, LaysOutMessageFlagsLengthAndName) {
  // Hand-laid: 1, 0x00200011, 8 bytes of name ("abc" and its terminator), padded to 20.
  EXPECT_EQ(PowerBroadcastRecord(kPbtTransition, kPowerStateSuspend | 0x11, u"abc"),
            Bytes({1, 0, 0, 0, 0x11, 0, 0x20, 0, 8, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}));
  // An empty name still has its terminator, and the record its 16 bytes.
  EXPECT_EQ(PowerBroadcastRecord(2, kPowerStateOn, u""), Bytes({2, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
  // Three units of name take 6 bytes after the 12 of head; 18 is rounded up to a multiple of four,
  // 20.
  EXPECT_EQ(PowerBroadcastRecord(1, 0, u"on").size(), 20u);
}

TEST(PowerEventQueueTest, ReceivesEachRecordOnlyWhileListening) {
  auto queue = PowerEventQueue::Open(3, 216);
  ASSERT_TRUE(queue);
  const auto record = PowerBroadcastRecord(kPbtTransition, kPowerStateOn, u"on");
  EXPECT_EQ(PostPowerNotification(record), 0u) << "not asked for yet";
  ASSERT_TRUE(queue->RequestNotifications());
  EXPECT_EQ(PowerListenerCount(), 1u);
  EXPECT_EQ(PostPowerNotification(record), 1u);

  // Larger than the 216 bytes the queue allows, so no read here can fail for want of room.
  std::array<std::uint8_t, 648> buffer{};
  EXPECT_EQ(queue->Read(buffer, 1000), record.size());
  EXPECT_TRUE(std::equal(record.begin(), record.end(), buffer.begin()));
  EXPECT_EQ(queue->Read(buffer, 0), std::nullopt) << "each record is read once";

  queue->StopNotifications();
  EXPECT_EQ(PowerListenerCount(), 0u);
  EXPECT_EQ(PostPowerNotification(record), 0u);
}

TEST(PowerEventQueueTest, KeepsAtMostItsMessagesOfAtMostItsSize) {
  auto queue = PowerEventQueue::Open(3, 20);
  ASSERT_TRUE(queue && queue->RequestNotifications());
  EXPECT_EQ(PostPowerNotification(std::vector<std::uint8_t>(21, 1)), 0u) << "one byte too large";
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(PostPowerNotification(std::vector<std::uint8_t>(20, i)), 1u);
  // Only 4 bytes, so it is the three waiting records that refuse it and not its size.
  EXPECT_EQ(PostPowerNotification(std::vector<std::uint8_t>(4, 4)), 0u) << "full";

  std::array<std::uint8_t, 20> buffer{};
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(queue->Read(buffer, 1000), 20u);
    // Every byte of a record holds its number, so the last byte shows both the order and that the
    // whole record was copied.
    EXPECT_EQ(buffer[19], i) << "in order";
  }
  EXPECT_EQ(queue->Read(buffer, 0), std::nullopt);

  // A record larger than the reader's buffer fails the read and is gone.
  ASSERT_EQ(PostPowerNotification(std::vector<std::uint8_t>(20, 5)), 1u);
  std::array<std::uint8_t, 19> small{};
  EXPECT_EQ(queue->Read(small, 1000), std::nullopt);
  EXPECT_EQ(queue->Read(buffer, 0), std::nullopt);
}

TEST(PowerEventQueueTest, AWaitingReaderWakesForARecord) {
  auto queue = PowerEventQueue::Open(3, 216);
  ASSERT_TRUE(queue && queue->RequestNotifications());
  // The reader uses the queue by reference, so the queue is declared first and outlives the
  // future. Read without a time waits until a record comes.
  auto read = std::async(std::launch::async, [&queue] {
    std::array<std::uint8_t, 648> buffer{};
    return queue->Read(buffer);
  });
  EXPECT_EQ(read.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  ASSERT_EQ(PostPowerNotification(PowerBroadcastRecord(kPbtTransition, kPowerStateSuspend, u"suspend")), 1u);
  ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(read.get(), 28u) << "12 bytes of head, 16 of name";
  EXPECT_TRUE(WaitUntilPowerNotificationsRead(0));
}

TEST(PowerEventQueueTest, ReportsRecordsNotYetRead) {
  auto queue = PowerEventQueue::Open(3, 216);
  ASSERT_TRUE(queue && queue->RequestNotifications());
  ASSERT_EQ(PostPowerNotification(PowerBroadcastRecord(kPbtTransition, kPowerStateOn, u"on")), 1u);
  // The record is still waiting, so this runs through its 20 ms and fails; the read below is what
  // lets the same call succeed at once.
  EXPECT_FALSE(WaitUntilPowerNotificationsRead(20));
  std::array<std::uint8_t, 648> buffer{};
  ASSERT_TRUE(queue->Read(buffer, 0));
  EXPECT_TRUE(WaitUntilPowerNotificationsRead(0));
}

TEST(PowerEventQueueTest, ClosingAQueueStopsItsNotifications) {
  {
    auto queue = PowerEventQueue::Open(3, 216);
    ASSERT_TRUE(queue && queue->RequestNotifications());
    ASSERT_EQ(PostPowerNotification(PowerBroadcastRecord(kPbtTransition, kPowerStateOn, u"on")), 1u);
  }
  EXPECT_EQ(PowerListenerCount(), 0u);
  EXPECT_TRUE(WaitUntilPowerNotificationsRead(0)) << "an unread record of a closed queue waits for nobody";
}

TEST(PowerEventQueueTest, AFaultRefusesTheQueueOrTheNotifications) {
  SetPowerSourceFault(PowerSourceFault::OpenQueue);
  EXPECT_FALSE(PowerEventQueue::Open(3, 216));
  // Setting a fault replaces the one before, so opening works again and only the request is
  // refused.
  SetPowerSourceFault(PowerSourceFault::RequestNotifications);
  auto queue = PowerEventQueue::Open(3, 216);
  ASSERT_TRUE(queue);
  EXPECT_FALSE(queue->RequestNotifications());
  EXPECT_EQ(PowerListenerCount(), 0u);
  // The refused request leaves the queue usable: the same object can ask again once the fault is
  // gone.
  SetPowerSourceFault(PowerSourceFault::None);
  EXPECT_TRUE(queue->RequestNotifications());
  EXPECT_EQ(PowerListenerCount(), 1u);
}

}  // namespace
}  // namespace karavel::platform
