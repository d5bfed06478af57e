#include "karavel/ui/driver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"

extern char** environ;

namespace karavel::ui {

namespace {

// How long a program asked to stop has for its own exit path (saving, closing what it opened)
// before it is stopped harder; generous for a loaded machine, and only spent on one that hangs.
constexpr std::chrono::seconds kGracefulExit{15};

// Waits for a process that is not our child to be gone; false when it still runs.
bool WaitGone(int pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::kill(pid, 0) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::filesystem::path MakePrivateFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "karavel-ui-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// The parent's environment without the variables the child gets anew.
std::vector<std::string> ChildEnvironment(const Driver::Options& options, const std::filesystem::path& socket) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.starts_with("KARAVEL_DEVICE=") || entry.starts_with(std::string(kAutomationEnv) + "=")) continue;
    env.push_back(entry);
  }
  env.push_back("KARAVEL_DEVICE=" + options.deviceRoot.string());
  env.push_back(std::string(kAutomationEnv) + "=" + socket.string());
  for (const auto& extra : options.environment) env.push_back(extra);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Points this process at the program's device for the span of a read.
class OnDevice {
 public:
  explicit OnDevice(const std::filesystem::path& root) : previous_(platform::DeviceRoot()) {
    switched_ = !root.empty() && root != previous_;
    if (switched_) platform::SetDeviceRoot(root);
  }
  ~OnDevice() {
    if (switched_) platform::SetDeviceRoot(previous_);
  }

 private:
  std::filesystem::path previous_;
  bool switched_ = false;
};

// The folder of the started programs' sockets on a device.
std::filesystem::path StartedProgramsFolder(const std::filesystem::path& deviceRoot) {
  OnDevice device(deviceRoot);
  return StartedProgramSocket("", 0).parent_path();
}

// The program and process id a started program's socket is named by ("setwick-4711.sock"); no id
// when the name is not of that form.
struct SocketName {
  std::string program;
  int pid = -1;
};
SocketName ParseSocketName(const std::string& name) {
  const std::size_t dash = name.rfind('-');
  if (dash == std::string::npos || !name.ends_with(".sock")) return {};
  const std::string number = name.substr(dash + 1, name.size() - dash - 6);
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return {name.substr(0, dash), std::stoi(number)};
}

// A process's parent by its /proc stat ("pid (name) state ppid ..."); -1 when it is gone.
int ParentOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  const std::size_t close = stat.rfind(") ");
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string state;
  int parent = -1;
  if (!(rest >> state >> parent) || state == "Z" || state == "X") return -1;
  return parent;
}

// The programs under the device's front ends that `parent` started, and those they started in turn.
std::vector<int> ProgramsStartedBy(const std::filesystem::path& deviceRoot, int parent) {
  std::vector<int> sockets;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(StartedProgramsFolder(deviceRoot), ec)) {
    const int pid = ParseSocketName(entry.path().filename().string()).pid;
    if (pid > 0) sockets.push_back(pid);
  }
  std::vector<int> family{parent}, started;
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (int pid : sockets) {
      if (ParentOf(pid) != family[i] || std::find(family.begin(), family.end(), pid) != family.end()) continue;
      family.push_back(pid);
      started.push_back(pid);
    }
  }
  return started;
}

}  // namespace

std::unique_ptr<Driver> Driver::Start(const Options& options, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<Driver> {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<Driver> driver(new Driver);
  driver->timeout_ = options.timeout;
  driver->deviceRoot_ = options.deviceRoot;
  driver->folder_ = MakePrivateFolder();
  if (driver->folder_.empty()) return fail("no private folder for the socket");
  const auto socket = driver->folder_ / "ui.sock";

  std::vector<std::string> argv{options.program.string()};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = ChildEnvironment(options, socket);
  auto argp = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, argp.data(), envp.data()) != 0)
    return fail("cannot start " + argv[0]);
  driver->pid_ = pid;

  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (driver->client_.Connect(socket)) return driver;
    if (!driver->running()) return driver;  // ended during start-up
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fail("the program opened no automation socket in time");
}

std::unique_ptr<Driver> Driver::Attach(const std::filesystem::path& deviceRoot, const std::string& program,
                                       std::chrono::milliseconds timeout, std::string* error,
                                       const std::vector<int>& skip) {
  const std::filesystem::path folder = StartedProgramsFolder(deviceRoot);
  std::unique_ptr<Driver> driver(new Driver);
  driver->timeout_ = kRequestTimeout;
  driver->deviceRoot_ = deviceRoot;
  driver->attached_ = true;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const SocketName name = ParseSocketName(entry.path().filename().string());
      if (name.pid < 0 || (!program.empty() && name.program != program)) continue;
      const int pid = name.pid;
      if (std::find(skip.begin(), skip.end(), pid) != skip.end()) continue;
      // A socket left by a program that died refuses the connection.
      if (!driver->client_.Connect(entry.path())) continue;
      driver->pid_ = pid;
      return driver;
    }
    if (timeout.count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  if (error) *error = "no " + program + " started under a front end answered in time";
  return nullptr;
}

Driver::~Driver() {
  {
    std::lock_guard lock(mutex_);
    client_.Close();
  }
  if (attached_) return;
  if (running()) {
    // What it started under its front end goes with it: a test that stops half-way leaves no
    // program behind (one would keep the test's output open). Each is asked to stop first and
    // leaves through its own exit path (the closed socket asks the same of the program); only one
    // that does not is killed.
    const std::vector<int> started = ProgramsStartedBy(deviceRoot_, pid_);
    for (int pid : started) ::kill(pid, SIGTERM);
    if (!WaitExit(kGracefulExit)) {
      ::kill(pid_, SIGTERM);
      if (!WaitExit(kGracefulExit)) {
        ::kill(pid_, SIGKILL);
        WaitExit(std::chrono::seconds(5));
      }
    }
    for (int pid : started) {
      if (!WaitGone(pid, kGracefulExit)) ::kill(pid, SIGKILL);
    }
  }
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string Driver::RegistryText() {
  OnDevice device(deviceRoot_);
  return platform::DumpRegistry();
}

std::optional<std::string> Driver::ReadDeviceFile(std::u16string_view devicePath) {
  OnDevice device(deviceRoot_);
  return platform::ReadFileBytes(devicePath);
}

std::vector<platform::LaunchRecord> Driver::Launches() {
  OnDevice device(deviceRoot_);
  return platform::RecordedLaunches();
}

bool Driver::running() {
  if (pid_ < 0 || exitCode_) return false;
  if (attached_) {
    // Not a child of ours: alive while its process is there and not a zombie.
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string pid, name, state;
    if (stat >> pid >> name >> state && state != "Z" && state != "X") return true;
    exitCode_ = -1;
    return false;
  }
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  else exitCode_ = -1;
  return false;
}

std::optional<int> Driver::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return exitCode_;
}

Json Driver::Request(const Json& request) {
  std::lock_guard lock(mutex_);
  auto reply = client_.Request(request, timeout_);
  lost_ = !client_.connected();
  if (!reply) {
    Json j;
    j.Set("ok", false);
    j.Set("error", "the program has ended or did not answer");
    return j;
  }
  return *reply;
}

std::optional<Json> Driver::TryRequest(const Json& request) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  auto reply = client_.Request(request, timeout_);
  lost_ = !client_.connected();
  if (!reply) return Json(Json::Object{{"ok", false}, {"error", "the program has ended or did not answer"}});
  return *reply;
}

Json Driver::Command(const char* name) {
  Json j;
  j.Set("cmd", name);
  return j;
}

Json Driver::Screen() {
  Json reply = Request(Command("screen"));
  return reply["screen"];
}

Json Driver::Press(int id) { return Request(Command("press").Set("id", id)); }
Json Driver::Menu(int command) { return Request(Command("menu").Set("command", command)); }
Json Driver::Type(int id, const std::string& utf8) { return Request(Command("type").Set("id", id).Set("text", utf8)); }
Json Driver::Choose(int id, int index) { return Request(Command("choose").Set("id", id).Set("index", index)); }
Json Driver::Release(int id) { return Request(Command("release").Set("id", id)); }
Json Driver::TapRow(int id, int row) { return Request(Command("tap").Set("id", id).Set("row", row)); }
Json Driver::Key(int vk) { return Request(Command("key").Set("vk", vk)); }
Json Driver::PickDate(int id, int year, int month, int day) {
  return Request(Command("pick").Set("id", id).Set("year", year).Set("month", month).Set("day", day));
}
Json Driver::ShowMonth(int id, int months) { return Request(Command("month").Set("id", id).Set("months", months)); }
Json Driver::SetTime(int id, int hour, int minute) {
  return Request(Command("time").Set("id", id).Set("hour", hour).Set("minute", minute));
}
Json Driver::Link(const std::string& target) { return Request(Command("link").Set("target", target)); }
Json Driver::Answer(int button) { return Request(Command("answer").Set("button", button)); }
Json Driver::Select(const std::string& utf8) { return Request(Command("select").Set("text", utf8)); }
Json Driver::Hold(int x, int y) { return Request(Command("hold").Set("x", x).Set("y", y)); }
Json Driver::Dismiss() { return Request(Command("dismiss")); }
Json Driver::Rotate() { return Request(Command("rotate")); }
Json Driver::Restore() { return Request(Command("restore")); }
Json Driver::Advance(int milliseconds) { return Request(Command("advance").Set("ms", milliseconds)); }
Json Driver::Suspend() { return Request(Command("suspend")); }

}  // namespace karavel::ui
