#pragma once
// The running program and the programs it starts.
//
// Every program's main() calls InitProcess(argc, argv) first. A program is started with its raw
// command line as one argument (StartProgram does this), and CommandLine() gives it back unchanged,
// as the device passes it: without the program name.
//
// Two folders belong to a program:
//  - its executable folder, the Linux folder of the executable (<build>/bin), where its sibling
//    programs (Tolvane.exe -> tolvane), libraries and resources lie;
//  - its own folder on the device, the device path of the install folder (device.conf's
//    program_folder, "\Program Files\Quilmera Lumbrook\"), which ModuleFileName and OwnFolder
//    report and where the programs keep their own files (Sprakel.tmp, MORPH.TMP). It lies inside the
//    device root, so programs on different device roots never share those files.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

void InitProcess(int argc, char** argv);
// The raw command line ("" when none was given).
std::u16string CommandLine();

std::filesystem::path ExecutableFolder();
// "\Program Files\Quilmera Lumbrook\Wendrick.exe": the install folder and the deliverable name.
std::u16string ModuleFileName();
// The install folder with its trailing backslash; created in the device's file system on first use.
std::u16string OwnFolder();
// The program's title: the deliverable name without extension ("Wendrick").
std::u16string ProgramTitle();
// Lets a test act as a given program ("Wendrick.exe"); an empty name goes back to the executable's.
void SetProgramName(std::u16string_view deliverableName);

// "Tolvane.exe" -> "tolvane"; "" for a name that is not a plain program name.
std::string LinuxProgramName(std::u16string_view deliverableName);
// "tolvane" -> "Tolvane.exe".
std::u16string DeliverableName(std::string_view linuxName);

// A started program. A fake program (a launcher that starts nothing) has no process id.
class Process {
 public:
  Process() = default;
  explicit Process(pid_t pid) : pid_(pid) {}
  pid_t Id() const { return pid_; }
  // Waits up to timeoutMs for the end; true with the exit code (128 + signal when killed) when ended.
  bool Wait(int timeoutMs, int* exitCode = nullptr) const;
  bool Running() const;
  void Kill() const;  // SIGKILL

 private:
  pid_t pid_ = 0;
};

// Starts a sibling program: programPath is OwnFolder() + "Tolvane.exe" (or just "Tolvane.exe").
// Any other folder, or a name that is not a plain program name, is refused. A launcher registered
// for the name is used in place of the executable. nullopt when the program could not be started.
std::optional<Process> StartProgram(std::u16string_view programPath, std::u16string_view commandLine);

// Starts an executable by its Linux path with a raw command line and this device root; the means of
// launchers that substitute another real program.
std::optional<Process> SpawnExecutable(const std::filesystem::path& executable, std::u16string_view commandLine);

using Launcher = std::function<std::optional<Process>(std::u16string_view commandLine)>;
// Puts a launcher in the place of a program ("Tolvane.exe"); an empty function removes it.
void SetLauncher(std::u16string_view deliverableName, Launcher launcher);
void ClearLaunchers();

// System programs and the shell: the notes program, the web browser, and the shell's opening of a
// file. They are recorded in the device's launch log (run/launches.log) and performed only by a front
// end that has registered a handler. They succeed unless a handler refuses.
enum class LaunchKind { NotesProgram, Browser, ShellOpen };
struct LaunchRecord {
  LaunchKind kind;
  std::u16string target;
};
bool LaunchNotesProgram(std::u16string_view programName);
bool OpenBrowser(std::u16string_view url);
bool ShellOpen(std::u16string_view target);
std::vector<LaunchRecord> RecordedLaunches();
void SetLaunchHandler(std::function<bool(const LaunchRecord&)> handler);

}  // namespace karavel::platform
