// The built libvoltrim.so, loaded as the speech server loads it, fed through the platform's power
// source.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "karavel/platform/library.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/power.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"
#include "karavel/power/voltrim.h"

// The library carries its own copy of the platform, which this program's exported copy overrides by
// design; AddressSanitizer would report the twin definitions as an ODR violation.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

namespace karavel::power {
namespace {
using namespace std::chrono_literals;
using platform::kPbtTransition;
using platform::kPowerStateOff;
using platform::kPowerStateOn;
using platform::kPowerStateSuspend;

constexpr unsigned kPowerSuspendMessage = 0x4C8;

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class VoltrimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLibraryFolder(platform::testing::BuiltProgramFolder());
    library_ = platform::ProgramLibrary::Load(u".\\VOLTRIM.dll");
    platform::SetLibraryFolder({});
    ASSERT_TRUE(library_);
    start_ = reinterpret_cast<StartRecieveMsgFunction>(library_->Procedure("StartRecieveMsg"));
    release_ = reinterpret_cast<ReleaseResFunction>(library_->Procedure("ReleaseRes"));
    ASSERT_TRUE(start_ && release_);
    platform::SetMessageBoxResponder(responder_);
    platform::WindowOptions options;
    options.className = u"PowerWatchTarget";
    options.title = u"Power watch target";
    window_ = platform::CreateWindow(options);
    ASSERT_NE(window_, 0u);
  }

  void TearDown() override {
    platform::SetPowerSourceFault(platform::PowerSourceFault::None);
    platform::DestroyWindow(window_);
    platform::SetMessageBoxResponder(nullptr);
    EXPECT_EQ(platform::PowerListenerCount(), 0u) << "a watch was left running";
    for (const std::string& failure : responder_->Failures()) ADD_FAILURE() << failure;
  }

  // Starts the watch and waits until its thread listens.
  void StartWatch() {
    ASSERT_EQ(start_(window_, kPowerSuspendMessage), 1);
    ASSERT_TRUE(WaitFor([] { return platform::PowerListenerCount() == 1; }));
  }

  void ExpectExitBox() {
    responder_->Expect(u"exit", u"exit", platform::kMbOk, platform::kIdOk);
    ++exitBoxes_;
  }

  // Waits for the watch thread's "exit" box and for its queue to close.
  void WaitForTheEnd() {
    EXPECT_TRUE(WaitFor([this] { return responder_->Shown().size() == exitBoxes_; })) << "no exit box";
    EXPECT_TRUE(WaitFor([] { return platform::PowerListenerCount() == 0; }));
  }

  void EndWatch() {
    ExpectExitBox();
    EXPECT_EQ(release_(), 1);
    Feed(kPbtTransition, kPowerStateOn);
    WaitForTheEnd();
  }

  static void Feed(std::uint32_t message, std::uint32_t flags) {
    EXPECT_EQ(platform::PostPowerNotification(platform::PowerBroadcastRecord(message, flags, u"state")), 1u);
    // The queue keeps three records: let the watch take each before the next.
    EXPECT_TRUE(platform::WaitUntilPowerNotificationsRead(10000));
  }

  // The messages that reached the window, waiting up to 10 s for each of `count`.
  std::vector<platform::Message> Receive(std::size_t count) {
    std::vector<platform::Message> received;
    platform::Message m;
    while (received.size() < count && platform::GetMessageWithin(m, 10000).value_or(false)) received.push_back(m);
    return received;
  }

  // Whether anything more arrives for the window within a short while.
  bool MoreArrives() {
    platform::Message m;
    return platform::GetMessageWithin(m, 200).has_value();
  }

  std::optional<platform::ProgramLibrary> library_;
  StartRecieveMsgFunction start_ = nullptr;
  ReleaseResFunction release_ = nullptr;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  platform::testing::ScopedDevice device_;
  platform::WindowHandle window_ = 0;
  std::size_t exitBoxes_ = 0;
};

TEST_F(VoltrimTest, PostsItsMessageForASuspendOnly) {
  StartWatch();
  struct Row {
    const char* what;
    std::uint32_t message;
    std::uint32_t flags;
    bool posts;
  };
  const Row rows[] = {
      {"suspend", kPbtTransition, kPowerStateSuspend, true},
      {"suspend with low bits", kPbtTransition, kPowerStateSuspend | 0xFFFF, true},
      {"suspend with off", kPbtTransition, kPowerStateSuspend | kPowerStateOff, false},
      {"on alone", kPbtTransition, kPowerStateOn, false},
      {"suspend with on", kPbtTransition, kPowerStateSuspend | kPowerStateOn, false},
      {"suspend flags, another message", 2, kPowerStateSuspend, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A plain suspend after the row: its message comes after any the row caused.
    Feed(row.message, row.flags);
    Feed(kPbtTransition, kPowerStateSuspend);
    const auto received = Receive(row.posts ? 2 : 1);
    ASSERT_EQ(received.size(), row.posts ? 2u : 1u);
    for (const platform::Message& m : received) {
      EXPECT_EQ(m.window, window_);
      EXPECT_EQ(m.message, kPowerSuspendMessage);
      EXPECT_EQ(m.wParam, 0u);
      EXPECT_EQ(m.lParam, 0);
    }
  }
  EXPECT_FALSE(MoreArrives());
  EndWatch();
}

TEST_F(VoltrimTest, TakesNoRecordUnder16Bytes) {
  StartWatch();
  auto record = platform::PowerBroadcastRecord(kPbtTransition, kPowerStateSuspend, u"");
  ASSERT_EQ(record.size(), 16u);
  record.pop_back();
  ASSERT_EQ(platform::PostPowerNotification(record), 1u);
  ASSERT_TRUE(platform::WaitUntilPowerNotificationsRead(10000));
  record.push_back(0);
  ASSERT_EQ(platform::PostPowerNotification(record), 1u);
  EXPECT_EQ(Receive(1).size(), 1u) << "16 bytes";
  EXPECT_FALSE(MoreArrives()) << "15 bytes";
  EndWatch();
}

TEST_F(VoltrimTest, AReleasedWatchEndsAfterTheNextNotification) {
  StartWatch();
  EXPECT_EQ(release_(), 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(platform::PowerListenerCount(), 1u) << "still watching while the device stays awake";
  EXPECT_TRUE(responder_->Shown().empty());

  // That notification is still handled, then the thread ends.
  ExpectExitBox();
  Feed(kPbtTransition, kPowerStateSuspend);
  WaitForTheEnd();
  EXPECT_EQ(Receive(1).size(), 1u);
  EXPECT_EQ(platform::PostPowerNotification(platform::PowerBroadcastRecord(kPbtTransition, kPowerStateSuspend, u"")),
            0u);
  EXPECT_FALSE(MoreArrives());
}

// A release before the thread has read anything (it may still be opening its queue) waits for a
// notification all the same; it used to end the watch at once under load.
TEST_F(VoltrimTest, AReleaseRightAfterTheStartStillWaitsForANotification) {
  ASSERT_EQ(start_(window_, kPowerSuspendMessage), 1);
  EXPECT_EQ(release_(), 1);
  ASSERT_TRUE(WaitFor([] { return platform::PowerListenerCount() == 1; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(platform::PowerListenerCount(), 1u) << "ended before any notification";
  EXPECT_TRUE(responder_->Shown().empty());

  ExpectExitBox();
  Feed(kPbtTransition, kPowerStateSuspend);
  WaitForTheEnd();
  EXPECT_EQ(Receive(1).size(), 1u);
}

TEST_F(VoltrimTest, StartingAgainAfterAReleaseWatchesAgain) {
  StartWatch();
  EndWatch();
  StartWatch();
  Feed(kPbtTransition, kPowerStateSuspend);
  EXPECT_EQ(Receive(1).size(), 1u);
  EndWatch();
}

TEST_F(VoltrimTest, ASourceThatCannotBeSetUpEndsTheWatchAtOnce) {
  for (const auto fault : {platform::PowerSourceFault::OpenQueue, platform::PowerSourceFault::RequestNotifications}) {
    SCOPED_TRACE(static_cast<int>(fault));
    platform::SetPowerSourceFault(fault);
    ExpectExitBox();
    EXPECT_EQ(start_(window_, kPowerSuspendMessage), 1) << "the thread was created";
    WaitForTheEnd();
  }
  platform::SetPowerSourceFault(platform::PowerSourceFault::None);
  EXPECT_EQ(platform::PostPowerNotification(platform::PowerBroadcastRecord(kPbtTransition, kPowerStateSuspend, u"")),
            0u);
  EXPECT_FALSE(MoreArrives());
}

}  // namespace
}  // namespace karavel::power
