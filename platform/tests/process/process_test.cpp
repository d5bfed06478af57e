/*
 * Checks how programs are named, started and waited for, and how launches of system programs are
 * recorded. StartProgram turns a deliverable name into a sibling Linux program, or hands the
 * command line to a launcher registered for that name. Real starts use the child program, which
 * reports through device files, so a test waits for it to end before reading them. Launchers, the
 * launch handler and the program name are state of the process, so the tests put them back when
 * done.
 */
#include "karavel/platform/process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/testing/scoped_device.h"

// POSIX leaves the declaration of this variable to the program; posix_spawn below passes it on to
// the shell.
extern char** environ;

namespace karavel::platform {
namespace {
using testing::ScopedDevice;

TEST(ProgramNameTest, DeliverableNamesMapToLinuxNames) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"Tolvane.exe", "tolvane"}, {u"SPRAKEL.EXE", "sprakel"}, {u"wendrick", "wendrick"},
      {u"../tolvane.exe", ""},     {u"a b.exe", ""},            {u".exe", ""},
      {u"", ""},                   {u"x/y.exe", ""},
  };
  // An ending of .exe is dropped in either case and the rest made lower case. A path, a space or
  // nothing before the ending gives an empty name, so no such name can lead to a program
  // elsewhere.
  for (const auto& [deliverable, linux] : cases) EXPECT_EQ(LinuxProgramName(deliverable), linux);
  EXPECT_EQ(DeliverableName("glossel"), u"Glossel.exe");
}

TEST(ProgramNameTest, ModuleNameAndOwnFolderAreDevicePaths) {
  ScopedDevice device("program_folder=\\Program Files\\Quilmera Lumbrook\n");
  SetProgramName(u"Wendrick.exe");
  EXPECT_EQ(ModuleFileName(), u"\\Program Files\\Quilmera Lumbrook\\Wendrick.exe");
  EXPECT_EQ(OwnFolder(), u"\\Program Files\\Quilmera Lumbrook\\");
  EXPECT_EQ(ProgramTitle(), u"Wendrick");
  EXPECT_TRUE(FileExists(OwnFolder())) << "the install folder exists on the device";
  // An empty name brings back the name of the running test program, which also keeps later tests
  // from running as Wendrick.
  SetProgramName(u"");
  EXPECT_EQ(ProgramTitle(), u"Platform_process_tests");
}

TEST(StartProgramTest, TheChildReadsItsRawCommandLineBack) {
  ScopedDevice device;
  // The double space, the quotes and the non-ASCII text would be changed by splitting and joining
  // the line again, so equality shows that it passes through as one raw string.
  const std::u16string line = u"echo \\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\/HANDLE=123  日本 \"q\"";
  const auto child = StartProgram(OwnFolder() + u"Platform_child.exe", line);
  ASSERT_TRUE(child);
  int code = -1;
  ASSERT_TRUE(child->Wait(10000, &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(u"\\child-cmdline.txt"), Utf16ToUtf8(line));
}

// A caller that reads a started program's output to its end (a shell's $(...)) would otherwise wait
// as long as an engine it started goes on running.
TEST(StartProgramTest, TheChildHoldsNoneOfTheCallersInputOrOutputButSharesItsErrors) {
  ScopedDevice device;
  const auto child = StartProgram(u"Platform_child.exe", u"stdio");
  ASSERT_TRUE(child);
  int code = -1;
  ASSERT_TRUE(child->Wait(10000, &code));
  ASSERT_EQ(code, 0);
  char ours[512] = {};
  // readlink writes no terminator; the zeroed array and the byte held back provide it.
  ASSERT_GT(::readlink("/proc/self/fd/2", ours, sizeof ours - 1), 0);
  EXPECT_EQ(ReadFileBytes(u"\\child-stdio.txt"), "/dev/null\n/dev/null\n" + std::string(ours) + "\n");
}

TEST(StartProgramTest, OnlySiblingsStart) {
  ScopedDevice device;
  // The three refusals differ: a folder other than the program's own, a sibling that does not
  // exist, and a relative path that climbs out.
  EXPECT_FALSE(StartProgram(u"\\Windows\\platform_child.exe", u"echo"));
  EXPECT_FALSE(StartProgram(u"Missing.exe", u""));
  EXPECT_FALSE(StartProgram(u"..\\platform_child.exe", u"echo"));
}

TEST(StartProgramTest, LeavesChildrenOfOtherCodeToTheirOwnWaiters) {
  ScopedDevice device;
  // A child this process starts without the platform (as the headless driver does), ended but
  // not yet collected when the platform starts a program of its own.
  pid_t other = 0;
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 7"), nullptr};
  ASSERT_EQ(::posix_spawn(&other, "/bin/sh", nullptr, nullptr, argv, environ), 0);
  siginfo_t ended{};
  // WNOWAIT waits for the shell to end but leaves its status uncollected, so it is surely a
  // finished child while StartProgram runs. Had the platform waited for any child, the waitpid
  // below would fail instead of returning exit code 7.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(other), &ended, WEXITED | WNOWAIT), 0);
  const auto child = StartProgram(u"Platform_child.exe", u"echo");
  ASSERT_TRUE(child);
  int status = 0;
  EXPECT_EQ(::waitpid(other, &status, 0), other) << "the platform collected a child it did not start";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  EXPECT_TRUE(child->Wait(10000));
}

TEST(StartProgramTest, ALauncherTakesTheProgramsPlace) {
  ScopedDevice device;
  std::u16string seen;
  // The launcher is found although the start uses a full path and other letter case, and it
  // receives the command line unchanged. A default Process counts as one that has already ended,
  // so Wait(0) succeeds.
  SetLauncher(u"Tolvane.exe", [&](std::u16string_view commandLine) -> std::optional<Process> {
    seen = commandLine;
    return Process();
  });
  const auto started = StartProgram(OwnFolder() + u"TOLVANE.EXE", u"\\x\\/HANDLE=5");
  // Cleared before the first assertion, since a failed ASSERT leaves the test at once and the
  // launcher refers to the local string.
  ClearLaunchers();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->Wait(0));
  EXPECT_EQ(seen, u"\\x\\/HANDLE=5");
  EXPECT_FALSE(StartProgram(u"Tolvane.exe", u"")) << "no launcher and no such program";
}

TEST(StartProgramTest, TestsCanRunTheBuiltPrograms) {
  ScopedDevice device;
  EXPECT_EQ(testing::BuiltProgramFolder().filename(), "bin");
  // karavel_registry is a program of the build tree; run through a launcher it sees this device.
  testing::UseBuiltProgram(u"Karavel_registry.exe");
  const auto tool = StartProgram(u"Karavel_registry.exe", u"dump");
  ClearLaunchers();
  ASSERT_TRUE(tool);
  int code = -1;
  ASSERT_TRUE(tool->Wait(10000, &code));
  EXPECT_EQ(code, 0);
}

TEST(LaunchLogTest, SystemProgramsAreRecorded) {
  ScopedDevice device;
  EXPECT_TRUE(LaunchNotesProgram(u"notes.exe"));
  EXPECT_TRUE(OpenBrowser(u"http://example.invalid/soft/wendrick/rw/request/\n"));
  // Answering false makes ShellOpen fail, yet the launch is still recorded: the list below holds
  // three entries.
  SetLaunchHandler([](const LaunchRecord&) { return false; });
  EXPECT_FALSE(ShellOpen(u"\\Storage Card\\Quilmera\\Karavel\\help.htm"));
  SetLaunchHandler({});
  const auto launches = RecordedLaunches();
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].kind, LaunchKind::NotesProgram);
  EXPECT_EQ(launches[0].target, u"notes.exe");
  EXPECT_EQ(launches[1].target, u"http://example.invalid/soft/wendrick/rw/request/\n");
  EXPECT_EQ(launches[2].kind, LaunchKind::ShellOpen);
}

}  // namespace
}  // namespace karavel::platform
