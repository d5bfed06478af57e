#include "karavel/platform/named_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
using testing::ScopedDevice;

TEST(FileMappingTest, ExistsWhileAnyHandleOrViewIsOpen) {
  ScopedDevice device;
  bool existed = true;
  auto first = FileMapping::Create(u"Tolvane_Jc", 1024, &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  {
    MappedView view = first->MapView(true);
    ASSERT_TRUE(view);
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
  auto again = FileMapping::Create(u"Tolvane_Jc", 1024, &existed);
  ASSERT_TRUE(again);
  EXPECT_FALSE(existed);
  EXPECT_EQ(static_cast<const char*>(again->MapView(false).data())[0], 0);
}

TEST(FileMappingTest, BadNamesAndSizesAreRefused) {
  ScopedDevice device;
  EXPECT_FALSE(FileMapping::Create(u"", 1024));
  EXPECT_FALSE(FileMapping::Create(u"x", 0));
  EXPECT_FALSE(FileMapping::Create(std::u16string(300, u'x'), 1024));
  // Separators and dots in a name stay inside run/.
  auto odd = FileMapping::Create(u"..\\..\\fs\\x", 16);
  ASSERT_TRUE(odd);
  EXPECT_FALSE(std::filesystem::exists(device.Root() / "fs/x"));
  EXPECT_TRUE(FileMapping::Create(std::u16string(250, u'名'), 16)) << "long names are shortened safely";
}

TEST(NamedMutexTest, ExistenceAndOwnership) {
  ScopedDevice device;
  bool existed = true;
  auto a = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(a);
  EXPECT_FALSE(existed);
  auto b = NamedMutex::Create(u"Sprakel_Reading", false, &existed);
  ASSERT_TRUE(b);
  EXPECT_TRUE(existed);
  EXPECT_TRUE(a->Wait(0));
  EXPECT_TRUE(a->Wait(0)) << "the owner takes it again";
  EXPECT_FALSE(b->Wait(20));
  EXPECT_TRUE(a->Release());
  EXPECT_FALSE(b->Wait(0)) << "still owned once";
  EXPECT_TRUE(a->Release());
  EXPECT_FALSE(a->Release());
  EXPECT_TRUE(b->Wait(0));
  a->Close();
  b->Close();
  EXPECT_FALSE(NamedMutex::Open(u"Sprakel_Reading"));
  // Closing gives ownership up.
  auto c = NamedMutex::Create(u"\\Program Files\\Quilmera Lumbrook\\Setwick.exe", true, &existed);
  ASSERT_TRUE(c);
  auto d = NamedMutex::Open(u"\\Program Files\\Quilmera Lumbrook\\Setwick.exe");
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->Wait(0));
  c->Close();
  EXPECT_TRUE(d->Wait(0));
}

}  // namespace
}  // namespace karavel::platform
