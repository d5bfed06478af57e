/*
 * Checks how a deliverable's DLL name becomes a Linux library name, and that the library loads and
 * yields its procedures.
 */
#include "karavel/platform/library.h"

#include <gtest/gtest.h>

namespace karavel::platform {
namespace {

TEST(ProgramLibraryTest, LoadsFromTheProgramFolderByDeliverableName) {
  EXPECT_EQ(LinuxLibraryName(u".\\Morvandel.dll"), "libmorvandel.so");
  EXPECT_EQ(LinuxLibraryName(u"VOLTRIM.DLL"), "libvoltrim.so");
  // Refused are names with a folder other than the leading .\, without the .dll ending, without a
  // stem, or with a space.
  for (const char16_t* bad : {u"\\Windows\\x.dll", u"..\\x.dll", u"x.so", u".dll", u"a b.dll"}) {
    EXPECT_EQ(LinuxLibraryName(bad), "");
  }
  auto library = ProgramLibrary::Load(u".\\PlatformTestLib.dll");
  ASSERT_TRUE(library);
  auto answer = reinterpret_cast<int (*)()>(library->Procedure("PlatformTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library->Procedure("Missing"), nullptr);
  EXPECT_FALSE(ProgramLibrary::Load(u"Missing.dll"));
}

}  // namespace
}  // namespace karavel::platform
