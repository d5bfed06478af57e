/*
 * Checks named file mappings and named mutexes, which exist by name only while something in use
 * holds them. The mapping tests follow content, size and lifetime through several handles and
 * views, then names and injected faults. The mutex tests use a second thread, because ownership
 * belongs to a thread and not to a handle. Each test or case has its own ScopedDevice, so equal
 * names do not meet across them.
 */
#include "karavel/platform/named_objects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string_view>
#include <thread>

#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
using testing::ScopedDevice;

TEST(FileMappingTest, ExistsWhileAnyHandleOrViewIsOpen) {
  ScopedDevice device;
  // Starting from true shows that Create really writes false for a new object.
  bool existed = true;
  auto first = FileMapping::Create(u"Tolvane_Jc", 1024, &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  {
    // This view ends with the block; the text must then survive through the first handle alone.
    MappedView view = first->MapView(true);
    ASSERT_TRUE(view);
    // Five characters and the terminator are six units of two bytes, hence 12.
    std::memcpy(view.data(), u"こんにちは", 12);
  }
  auto second = FileMapping::Create(u"Tolvane_Jc", 4096, &existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);
  EXPECT_EQ(second->Size(), 1024u) << "an existing mapping keeps its size";
  MappedView view = second->MapView(false);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view.data())), u"こんにちは");
  EXPECT_FALSE(FileMapping::Open(u"tolvane_jc")) << "names keep their case";

  first->Close();
  second->Close();
  EXPECT_TRUE(FileMapping::Open(u"Tolvane_Jc")) << "the view still holds it";
  view.Unmap();
  EXPECT_FALSE(FileMapping::Open(u"Tolvane_Jc"));
  // With the last view gone the name is free, so this is a new mapping, and its first byte is zero
  // instead of the old text.
  auto again = FileMapping::Create(u"Tolvane_Jc", 1024, &existed);
  ASSERT_TRUE(again);
  EXPECT_FALSE(existed);
  EXPECT_EQ(static_cast<const char*>(again->MapView(false).data())[0], 0);
}

TEST(FileMappingTest, BadNamesAndSizesAreRefused) {
  ScopedDevice device;
  EXPECT_FALSE(FileMapping::Create(u"", 1024));
  EXPECT_FALSE(FileMapping::Create(u"x", 0));
  // 300 characters are refused while the 250 further down are accepted, so the limit lies between
  // the two.
  EXPECT_FALSE(FileMapping::Create(std::u16string(300, u'x'), 1024));
  // Separators and dots in a name stay inside run/.
  auto odd = FileMapping::Create(u"..\\..\\fs\\x", 16);
  ASSERT_TRUE(odd);
  EXPECT_FALSE(std::filesystem::exists(device.Root() / "fs/x"));
  // In UTF-8 these characters take 750 bytes, more than the 255 a Linux file name usually allows,
  // so the name cannot be used as it stands.
  EXPECT_TRUE(FileMapping::Create(std::u16string(250, u'名'), 16)) << "long names are shortened safely";
}

// The test seam: only the named mapping fails, and only in the way asked, until it is taken away.
TEST(FileMappingTest, AFaultSetForANameFailsOnlyThatMapping) {
  ScopedDevice device;
  auto held = FileMapping::Create(u"Tolvane_Jc", 1024);
  ASSERT_TRUE(held);
  SetMappingFault(u"Tolvane_Jc", MappingFault::View);
  EXPECT_FALSE(held->MapView(true)) << "a mapping made before the fault loses its views too";
  // Another name is unaffected while the fault is set.
  EXPECT_TRUE(FileMapping::Create(u"Tolvane_Res", 1024)->MapView(true));
  SetMappingFault(u"Tolvane_Jc", MappingFault::Create);
  EXPECT_FALSE(FileMapping::Create(u"Tolvane_Jc", 1024));
  // A creation fault also stops opening, although the mapping still exists through the held
  // handle.
  EXPECT_FALSE(FileMapping::Open(u"Tolvane_Jc"));
  EXPECT_TRUE(held->MapView(true)) << "a creation fault leaves views alone";
  SetMappingFault(u"Tolvane_Jc", MappingFault::None);
  EXPECT_TRUE(FileMapping::Open(u"Tolvane_Jc"));
  EXPECT_TRUE(held->MapView(true));
}

TEST(NamedMutexTest, ExistsWhileAnyHandleIsOpen) {
  ScopedDevice device;
  bool existed = true;
  auto a = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(a);
  EXPECT_FALSE(existed);
  auto b = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(b);
  EXPECT_TRUE(existed);
  a->Close();
  EXPECT_TRUE(NamedMutex::Open(u"Sprakel_Reading"));
  b->Close();
  EXPECT_FALSE(NamedMutex::Open(u"Sprakel_Reading"));
  EXPECT_FALSE(NamedMutex::Create(u""));
}

// What a thread does with two handles to one mutex: W/R = wait/release through the first handle,
// w/r through the second; every step must succeed.
void RunSteps(std::string_view steps, NamedMutex& first, NamedMutex& second) {
  for (char step : steps) {
    switch (step) {
      // A wait of zero never blocks, so a mutex that cannot be taken fails the step at once
      // instead of hanging the test.
      case 'W': EXPECT_TRUE(first.Wait(0)) << steps; break;
      case 'w': EXPECT_TRUE(second.Wait(0)) << steps; break;
      case 'R': EXPECT_TRUE(first.Release()) << steps; break;
      case 'r': EXPECT_TRUE(second.Release()) << steps; break;
      default: FAIL() << step;
    }
  }
}

TEST(NamedMutexTest, OwnershipBelongsToTheThread) {
  struct Case {
    std::string_view ownerSteps;
    bool ownerEnds;  // before the other thread tries
    bool otherTakesIt;
  };
  // Waits are counted per thread across both handles: WWR leaves one outstanding and the mutex
  // stays taken, while WwrR pairs two waits with two releases and frees it.
  const Case cases[] = {
      {"", false, true},
      {"W", false, false},
      {"WW", false, false},
      {"WWR", false, false},
      {"WWRR", false, true},
      {"Ww", false, false},        // a second handle in the owning thread takes it too
      {"WwR", false, false},
      {"WwrR", false, true},
      {"WR", true, true},
      {"W", true, true},           // an owner that ends abandons it
      {"WWw", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownerSteps);
    ScopedDevice device;
    auto first = NamedMutex::Create(u"Sprakel_Reading");
    auto second = NamedMutex::Open(u"Sprakel_Reading");
    ASSERT_TRUE(first && second);
    // The first promise holds this thread back until the steps are done. The second keeps the
    // owner alive while this thread tries, since an owner that ended would abandon the mutex and
    // spoil the cases that expect it to be held.
    std::promise<void> stepsDone;
    std::promise<void> mayEnd;
    std::thread owner([&, mayEndFuture = mayEnd.get_future()]() mutable {
      RunSteps(c.ownerSteps, *first, *second);
      stepsDone.set_value();
      if (!c.ownerEnds) mayEndFuture.wait();
    });
    stepsDone.get_future().wait();
    // Joining before the attempt makes certain that the owner has ended.
    if (c.ownerEnds) owner.join();
    // The other thread shares the owner's first handle.
    EXPECT_FALSE(first->Release()) << "only the owning thread gives it back";
    // A free mutex must be had at once, while a held one is given 30 milliseconds to prove that
    // waiting does not help.
    EXPECT_EQ(first->Wait(c.otherTakesIt ? 0 : 30), c.otherTakesIt);
    if (c.otherTakesIt) {
      EXPECT_TRUE(first->Release());
    }
    // An owner still waiting on this promise would never end, and the join below would hang.
    mayEnd.set_value();
    if (owner.joinable()) owner.join();
  }
}

TEST(NamedMutexTest, AWaitingThreadTakesItWhenTheOwnerLetsGo) {
  ScopedDevice device;
  // The true argument makes the creating thread the owner from the start, and the name shows that
  // backslashes are accepted.
  auto mutex = NamedMutex::Create(u"\\Program Files\\Quilmera Lumbrook\\Setwick.exe", true);
  ASSERT_TRUE(mutex);
  std::future<bool> waiter = std::async(std::launch::async, [&] { return mutex->Wait(5000); });
  // Gives the other thread time to be waiting already when the mutex is released.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(mutex->Release());
  EXPECT_TRUE(waiter.get()) << "the waiting thread took it, and abandoned it when it ended";
  EXPECT_TRUE(mutex->Wait(0));
}

TEST(NamedMutexTest, TheProgramsLastHandleGivesOwnershipUp) {
  ScopedDevice device;
  auto c = NamedMutex::Create(u"Sprakel_Reading", true);
  auto d = NamedMutex::Open(u"Sprakel_Reading");
  ASSERT_TRUE(c && d);
  c->Close();
  // The attempt runs in another thread because the owning thread could simply take the mutex
  // again.
  EXPECT_EQ(std::async(std::launch::async, [&] { return d->Wait(0); }).get(), false)
      << "the thread still owns it through the program's other handle";
  // This was the last handle, so the mutex and its ownership end together, though the owning
  // thread never released it.
  d->Close();
  EXPECT_TRUE(std::async(std::launch::async, [&] {
                auto again = NamedMutex::Create(u"Sprakel_Reading");
                return again && again->Wait(0);
              }).get())
      << "a mutex made afresh is free";
}

}  // namespace
}  // namespace karavel::platform
