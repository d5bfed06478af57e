/*
 * Runs the installer against a recorder library whose hooks log their calls to a file on a scoped
 * test device and take their answers from another. The fixture points the library folder at the
 * recorder, and the tests compare the outcomes and the exact log. Two further tests need no
 * installer: they check the platform services for special folders, reboots, the last error and
 * files in use.
 */
#include "karavel/installer/package_installer.h"

#include <gtest/gtest.h>

#include "karavel/platform/device_control.h"
#include "karavel/platform/files.h"
#include "karavel/platform/last_error.h"
#include "karavel/platform/library.h"
#include "karavel/platform/shell.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::installer {
namespace {

class PackageInstallerTest : public ::testing::Test {
 protected:
  // The recorder library lies beside the test binaries.
  void SetUp() override { platform::SetLibraryFolder(platform::testing::BuiltProgramFolder().parent_path() / "tests"); }
  // The library folder is set for the whole process, so it is put back for the tests that follow.
  void TearDown() override { platform::SetLibraryFolder({}); }

  std::string Calls() const { return platform::ReadFileBytes(u"\\calls.txt").value_or(""); }

  // gtest builds a fixture for each test; the exact comparisons of Calls() need a device that
  // starts without a log.
  platform::testing::ScopedDevice device_;
};

TEST_F(PackageInstallerTest, CallsTheHooksInOrderWithTheirArguments) {
  auto installer = PackageInstaller::Load(u"SetupRecorder.dll");
  ASSERT_TRUE(installer);
  InstallRequest request;
  request.parent = 7;
  // Five different counts, so that two swapped arguments would show in the log line.
  request.failures = {1, 2, 3, 4, 5};
  InstallOutcome outcome = installer->Install(request);
  EXPECT_EQ(outcome.init, kInstallInitContinue);
  EXPECT_EQ(outcome.exit, kInstallExitDone);
  EXPECT_FALSE(outcome.removeAgain());
  EXPECT_TRUE(platform::FileExists(u"\\Program Files\\Quilmera Lumbrook"));
  UninstallOutcome removed = installer->Uninstall(7);
  EXPECT_EQ(removed.init, kUninstallInitContinue);
  EXPECT_EQ(removed.exit, kUninstallExitDone);
  // The log proves the order as well as the arguments: "7 1 0" is the parent, the first call and
  // not previously installed.
  EXPECT_EQ(Calls(),
            "Install_Init 7 1 0 \\Program Files\\Quilmera Lumbrook\n"
            "Install_Exit 7 \\Program Files\\Quilmera Lumbrook 1 2 3 4 5\n"
            "Uninstall_Init 7 \\Program Files\\Quilmera Lumbrook\n"
            "Uninstall_Exit 7\n");
}

TEST_F(PackageInstallerTest, StopsWhenAnInitHookCancelsAndReportsARemoval) {
  // One digit per hook: both init hooks answer 1 (cancel), both exit hooks would answer 0.
  ASSERT_TRUE(platform::WriteFileBytes(u"\\answers.txt", "1010"));
  auto installer = PackageInstaller::Load(u"SetupRecorder.dll");
  ASSERT_TRUE(installer);
  InstallRequest request;
  request.firstCall = false;
  request.previouslyInstalled = true;
  EXPECT_EQ(installer->Install(request).exit, std::nullopt);
  EXPECT_EQ(installer->Uninstall().exit, std::nullopt);
  // No exit hook is in the log, so the empty `exit` values mean the hooks were not called.
  EXPECT_EQ(Calls(), "Install_Init 0 0 1 \\Program Files\\Quilmera Lumbrook\nUninstall_Init 0 \\Program Files\\Quilmera Lumbrook\n");

  // The recorder reads its answers at each call, so the library already loaded obeys the new file:
  // Install_Init continues and Install_Exit answers 1.
  ASSERT_TRUE(platform::WriteFileBytes(u"\\answers.txt", "0100"));
  EXPECT_TRUE(installer->Install(InstallRequest{}).removeAgain());
}

TEST_F(PackageInstallerTest, RefusesAMissingLibrary) {
  std::string error;
  EXPECT_FALSE(PackageInstaller::Load(u"Missing.dll", &error));
  EXPECT_NE(error.find("Missing.dll"), std::string::npos);
}

TEST(PlatformSetupServicesTest, SpecialFoldersRebootsAndTheLastError) {
  // The added setting changes the start menu's path only; Programs keeps its own. The "ü" also
  // checks that the setting is decoded into one UTF-16 character.
  platform::testing::ScopedDevice device(std::string(platform::testing::kDefaultDeviceConf) +
                                         "start_menu_folder=\\Windows\\Startmenü\n");
  EXPECT_EQ(platform::SpecialFolderPath(platform::kCsidlPrograms), u"\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(platform::SpecialFolderPath(platform::kCsidlStartMenu), u"\\Windows\\Startmenü");
  EXPECT_EQ(platform::SpecialFolderPath(5), std::nullopt);

  EXPECT_EQ(platform::RecordedReboots(), 0);
  EXPECT_TRUE(platform::KernelIoControl(platform::kIoctlHalReboot, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_TRUE(platform::KernelIoControl(platform::kIoctlHalReboot, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(platform::RecordedReboots(), 2);
  // Another control code fails with its own error and leaves the reboot count at 2.
  EXPECT_FALSE(platform::KernelIoControl(0x01010000, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorNotSupported);
  EXPECT_EQ(platform::RecordedReboots(), 2);
}

TEST(PlatformSetupServicesTest, FilesInUseCannotBeMovedOrDeleted) {
  platform::testing::ScopedDevice device;
  device.WriteFsFile("Windows/Fonts/DFSONG.TTC", "font");
  device.WriteFsFile("Windows/Fonts/other.ttc", "font");
  // Marked in lower case but used in mixed case below: the mark has to match without regard to
  // case.
  platform::SetFileInUse(u"\\windows\\fonts\\dfsong.ttc", true);
  EXPECT_FALSE(platform::MoveFile(u"\\Windows\\Fonts\\DFSONG.TTC", u"\\Windows\\Fonts\\DFSONG.txt"));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorSharingViolation);
  EXPECT_FALSE(platform::DeleteFile(u"\\Windows\\Fonts\\DFSONG.TTC"));
  // The target is both present and in use; the error expected is that it exists.
  EXPECT_FALSE(platform::MoveFile(u"\\Windows\\Fonts\\other.ttc", u"\\Windows\\Fonts\\DFSONG.TTC"));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorAlreadyExists);
  EXPECT_FALSE(platform::MoveFile(u"\\Windows\\Fonts\\none.ttc", u"\\Windows\\Fonts\\x.ttc"));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
  // With the mark gone, the move refused at first succeeds, which also shows that the refused
  // calls left the file in place.
  platform::SetFileInUse(u"\\Windows\\Fonts\\DFSONG.TTC", false);
  EXPECT_TRUE(platform::MoveFile(u"\\Windows\\Fonts\\DFSONG.TTC", u"\\Windows\\Fonts\\DFSONG.txt"));
}

}  // namespace
}  // namespace karavel::installer
