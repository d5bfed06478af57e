/*
 * Starts other programs as child processes, follows them to their end, and gives this program its
 * device-style name, folder and command line. StartProgram turns a device path into a registered
 * launcher call or a real spawn, and the Process it returns is polled with waitpid. Whichever call
 * collects an ended child stores its exit code in the shared state, where a later Wait finds it.
 * Requests to open a browser, a notes program or a shell target are written to a log in the run
 * folder and then offered to a handler.
 */
#include "karavel/platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "internal.h"
#include "window_internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/files.h"

extern char** environ;

namespace karavel::platform {
namespace fs = std::filesystem;
namespace {

struct ProcessState {
  // Guards the other fields and is not recursive, so launchers and the launch handler are copied
  // out and called after unlocking.
  std::mutex mutex;
  std::u16string commandLine;
  std::u16string programName;  // override
  std::map<std::string, Launcher> launchers;
  std::set<pid_t> spawned;        // children started here and not yet collected
  std::map<pid_t, int> finished;  // collected children and their exit codes
  std::function<bool(const LaunchRecord&)> launchHandler;
};

ProcessState& State() {
  static ProcessState state;
  return state;
}

// An empty path when the link cannot be read; ExecutableFolder is then empty too.
fs::path SelfExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

// A child ended by a signal gets 128 plus the signal number, as shells report it: SIGKILL, 9,
// gives 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Both changes happen under one lock, so no reader of the state finds the child missing from both
// collections.
void RecordFinished(pid_t pid, int code) {
  std::lock_guard lock(State().mutex);
  State().spawned.erase(pid);
  State().finished[pid] = code;
}

std::optional<int> FinishedCode(pid_t pid) {
  std::lock_guard lock(State().mutex);
  const auto it = State().finished.find(pid);
  if (it == State().finished.end()) return std::nullopt;
  return it->second;
}

// Collects the ended children started here so none stays a zombie; their codes are kept for Wait.
// Children that other code started (the headless driver's) are left to their own waiters.
void ReapFinished() {
  // Works on a copy, because RecordFinished takes the same mutex and erases from the set being
  // walked.
  std::vector<pid_t> children;
  {
    std::lock_guard lock(State().mutex);
    children.assign(State().spawned.begin(), State().spawned.end());
  }
  for (const pid_t pid : children) {
    int status = 0;
    // waitpid gives 0 for a child still running and -1 for one that is no longer there to collect;
    // both are passed over.
    if (::waitpid(pid, &status, WNOHANG) == pid) RecordFinished(pid, ExitCodeOf(status));
  }
}

// Keeps a record on one line with one separating tab: a line break in the target becomes a
// backslash and an n, and a backslash is doubled so that UnescapeLogField can tell the two apart.
// Working bytewise is sound because UTF-8 uses no ASCII bytes inside longer characters.
std::string EscapeLogField(std::u16string_view text) {
  std::string out;
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string UnescapeLogField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    // Any other escaped character stands for itself, which also turns a doubled backslash back
    // into one.
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return out;
}

const char* KindWord(LaunchKind kind) {
  switch (kind) {
    case LaunchKind::NotesProgram: return "notes";
    case LaunchKind::Browser: return "browser";
    case LaunchKind::ShellOpen: return "shell-open";
  }
  return "";
}

// The launch counts as done only when the log line was written in full and the handler, if one is
// set, agrees. A refusal by the handler leaves the line in the log.
bool RecordLaunch(LaunchKind kind, std::u16string_view target) {
  const std::string line = std::string(KindWord(kind)) + "\t" + EscapeLogField(target) + "\n";
  {
    // Keeps lines of several writers apart. The block ends before the handler runs, so a slow
    // handler does not hold this lock.
    const internal::UniqueFd lock = internal::LockFile(RunFolder() / ".launches.lock", 5000);
    internal::UniqueFd log(::open((RunFolder() / "launches.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!lock.Valid() || !log.Valid() || ::write(log.Get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return false;
    }
  }
  std::function<bool(const LaunchRecord&)> handler;
  {
    std::lock_guard lock(State().mutex);
    handler = State().launchHandler;
  }
  return !handler || handler(LaunchRecord{kind, std::u16string(target)});
}

}  // namespace

// Joins the arguments after argv[0] with single blanks; arguments "a" and "b c" become "a b c", so
// their borders are lost. SpawnExecutable passes its whole line as one argument, which comes
// through unchanged.
void InitProcess(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  {
    std::lock_guard lock(State().mutex);
    State().commandLine = Utf8ToUtf16(line);
  }
  // Programs that were killed left their windows registered; nobody should find those.
  internal::SweepStaleRegistrations();
}

std::u16string CommandLine() {
  std::lock_guard lock(State().mutex);
  return State().commandLine;
}

fs::path ExecutableFolder() { return SelfExecutable().parent_path(); }

void SetProgramName(std::u16string_view deliverableName) {
  std::lock_guard lock(State().mutex);
  State().programName = deliverableName;
}

// Drops a closing ".exe" in any case before the name is lowered. The length test leaves a name
// that is nothing but ".exe" as it is.
std::string LinuxProgramName(std::u16string_view deliverableName) {
  std::u16string name(deliverableName);
  if (name.size() > 4 && internal::EqualNoCase(std::u16string_view(name).substr(name.size() - 4), u".exe")) {
    name.resize(name.size() - 4);
  }
  return internal::PlainLowerName(name);
}

// Raises only a first letter from a to z: "notes" becomes "Notes.exe".
std::u16string DeliverableName(std::string_view linuxName) {
  std::u16string name = Utf8ToUtf16(linuxName);
  if (!name.empty() && name[0] >= u'a' && name[0] <= u'z') name[0] = static_cast<char16_t>(name[0] - u'a' + u'A');
  return name + u".exe";
}

// The result ends with a backslash, which ModuleFileName and StartProgram rely on. The folder is
// made when its path resolves; failing to make it does not change the result.
std::u16string OwnFolder() {
  std::u16string folder = Utf8ToUtf16(CurrentDeviceConfig().programFolder);
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  if (const auto path = ResolveDevicePath(folder)) {
    std::error_code ignored;
    fs::create_directories(*path, ignored);
  }
  return folder;
}

std::u16string ModuleFileName() {
  std::u16string name;
  {
    std::lock_guard lock(State().mutex);
    name = State().programName;
  }
  // Without a name from SetProgramName, the name comes from the running executable.
  if (name.empty()) name = DeliverableName(SelfExecutable().filename().string());
  return OwnFolder() + name;
}

std::u16string ProgramTitle() {
  const std::u16string module = ModuleFileName();
  // With no backslash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
  // taken.
  std::u16string name = module.substr(module.find_last_of(u'\\') + 1);
  const auto dot = name.find_last_of(u'.');
  return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// Returns true with the exit code once the child has ended, and false on timeout or for a process
// that is no child of this one. A Process without a pid counts as ended with code 0. The child is
// checked before the deadline, so a timeout of 0 or less still makes one check.
bool Process::Wait(int timeoutMs, int* exitCode) const {
  if (pid_ <= 0) {
    if (exitCode != nullptr) *exitCode = 0;
    return true;
  }
  const std::int64_t deadline = internal::MonotonicMs() + timeoutMs;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    std::optional<int> code;
    if (r == pid_) {
      code = ExitCodeOf(status);
      RecordFinished(pid_, *code);
    } else if (r < 0) {
      // Saved first, since the lookup that follows may change errno.
      const int error = errno;
      // waitpid also fails when ReapFinished, Running or an earlier Wait has collected the child;
      // its code is then in the shared state.
      code = FinishedCode(pid_);
      if (!code && error != EINTR) return false;  // not our child
    }
    if (code) {
      if (exitCode != nullptr) *exitCode = *code;
      return true;
    }
    if (internal::MonotonicMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Collects the child when it finds it ended, so the code must be recorded here for a later Wait. A
// waitpid error counts as not running.
bool Process::Running() const {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    RecordFinished(pid_, ExitCodeOf(status));
    return false;
  }
  return r == 0;
}

void Process::Kill() const {
  // An ended and collected child's number may belong to another process by now.
  if (pid_ > 0 && !FinishedCode(pid_)) ::kill(pid_, SIGKILL);
}

namespace {

// A program started by another has no console of its own: it reads nothing from the caller's standard
// input and keeps no hold on its standard output, so a caller whose output is read to its end (a shell's
// $(...), a pipe) is not kept waiting by an engine that goes on running. Standard error stays shared:
// the engine's trace goes there.
bool SpawnWithoutConsole(pid_t& pid, const std::string& program, std::vector<char*>& argv, std::vector<char*>& envp) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  // The descriptors are opened in the child only; this program's own input and output stay as they
  // are.
  const bool ready = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                     ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0;
  const bool spawned = ready && ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

}  // namespace

// Gives the child its path as argv[0] and the whole command line as the single argv[1], without
// splitting at blanks. Returns nullopt when the file is not executable or the spawn fails.
std::optional<Process> SpawnExecutable(const fs::path& executable, std::u16string_view commandLine) {
  ReapFinished();
  if (::access(executable.c_str(), X_OK) != 0) return std::nullopt;
  const std::string program = executable.string();
  const std::string argument = Utf16ToUtf8(commandLine);
  const std::string device = "KARAVEL_DEVICE=" + DeviceRoot().string();
  // argv and envp only point into these local strings and environ, so the strings must live until
  // the spawn returns.
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    // Drops an inherited entry, so the child sees just the one added below; 15 is the length of
    // the prefix with its equals sign.
    if (std::strncmp(*e, "KARAVEL_DEVICE=", 15) != 0) envp.push_back(*e);
  }
  envp.push_back(const_cast<char*>(device.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (!SpawnWithoutConsole(pid, program, argv, envp)) return std::nullopt;
  {
    std::lock_guard lock(State().mutex);
    // From here on ReapFinished collects the child if nobody waits for it.
    State().spawned.insert(pid);
  }
  return Process(pid);
}

// Accepts a bare name or a path in this program's own folder; any other folder gives nullopt. The
// name is reduced with LinuxProgramName, just as SetLauncher does, so both arrive at the same map
// key.
std::optional<Process> StartProgram(std::u16string_view programPath, std::u16string_view commandLine) {
  const auto cut = programPath.find_last_of(u"\\/");
  if (cut != std::u16string_view::npos && !internal::EqualNoCase(programPath.substr(0, cut + 1), OwnFolder())) {
    return std::nullopt;
  }
  const std::u16string_view name = cut == std::u16string_view::npos ? programPath : programPath.substr(cut + 1);
  const std::string linuxName = LinuxProgramName(name);
  if (linuxName.empty()) return std::nullopt;
  Launcher launcher;
  {
    std::lock_guard lock(State().mutex);
    const auto it = State().launchers.find(linuxName);
    if (it != State().launchers.end()) launcher = it->second;
  }
  // Called without the lock, so a launcher may itself start programs or change the launchers.
  if (launcher) return launcher(commandLine);
  return SpawnExecutable(ExecutableFolder() / linuxName, commandLine);
}

// An empty launcher removes the entry, and StartProgram goes back to spawning the executable.
void SetLauncher(std::u16string_view deliverableName, Launcher launcher) {
  const std::string linuxName = LinuxProgramName(deliverableName);
  std::lock_guard lock(State().mutex);
  if (launcher) State().launchers[linuxName] = std::move(launcher);
  else State().launchers.erase(linuxName);
}

void ClearLaunchers() {
  std::lock_guard lock(State().mutex);
  State().launchers.clear();
}

bool LaunchNotesProgram(std::u16string_view programName) { return RecordLaunch(LaunchKind::NotesProgram, programName); }
bool OpenBrowser(std::u16string_view url) { return RecordLaunch(LaunchKind::Browser, url); }
bool ShellOpen(std::u16string_view target) { return RecordLaunch(LaunchKind::ShellOpen, target); }

// Reads the log back in the order written; a missing log gives an empty list. Lines without a tab
// or with an unknown kind word are skipped.
std::vector<LaunchRecord> RecordedLaunches() {
  std::vector<LaunchRecord> records;
  const auto text = internal::ReadWholeFile(RunFolder() / "launches.log");
  if (!text) return records;
  std::size_t start = 0;
  while (start < text->size()) {
    auto end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    start = end + 1;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    for (LaunchKind kind : {LaunchKind::NotesProgram, LaunchKind::Browser, LaunchKind::ShellOpen}) {
      if (line.substr(0, tab) == KindWord(kind)) {
        records.push_back({kind, Utf8ToUtf16(UnescapeLogField(line.substr(tab + 1)))});
      }
    }
  }
  return records;
}

// An empty handler removes the current one; launches then succeed as soon as they are logged.
void SetLaunchHandler(std::function<bool(const LaunchRecord&)> handler) {
  std::lock_guard lock(State().mutex);
  State().launchHandler = std::move(handler);
}

}  // namespace karavel::platform
