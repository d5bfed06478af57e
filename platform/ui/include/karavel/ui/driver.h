#pragma once
// The headless driver: starts a program on a device root with an automation socket of its own,
// and reads its screen and gives it input over that socket. Every call is bounded in time; a
// program that ends closes the socket and the calls then fail. Calls may come from several
// threads (a test and a bridge); they are served one at a time.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "karavel/platform/process.h"
#include "karavel/ui/automation.h"
#include "karavel/ui/json.h"

namespace karavel::ui {

class Driver {
 public:
  // How long a request waits for its reply, unless the options say otherwise.
  static constexpr std::chrono::milliseconds kRequestTimeout{std::chrono::seconds(20)};

  struct Options {
    std::filesystem::path program;       // the Linux executable
    std::filesystem::path deviceRoot;    // becomes KARAVEL_DEVICE
    std::vector<std::string> args;
    std::vector<std::string> environment;  // extra "NAME=value" entries
    std::chrono::milliseconds timeout{kRequestTimeout};
  };

  // Starts the program and waits for its socket; nullptr (with `error`) when it cannot. A program
  // that ends before it opens its socket (a start-up failure) is still returned: its exit code
  // can be read, and its screen is empty. Ending the driver ends the program and the programs it
  // started under its front end (and theirs).
  static std::unique_ptr<Driver> Start(const Options& options, std::string* error = nullptr);
  // Attaches to a program that a program under a front end started ("wendrick"; "" for any):
  // its socket under the device's run folder, skipping the processes in `skip`. The driver does
  // not own it: ending the driver leaves it running, and its exit code is not known (WaitExit
  // gives -1). nullptr when none answers within `timeout` (zero looks once); its requests wait
  // kRequestTimeout, whatever the look took.
  static std::unique_ptr<Driver> Attach(const std::filesystem::path& deviceRoot, const std::string& program,
                                        std::chrono::milliseconds timeout, std::string* error = nullptr,
                                        const std::vector<int>& skip = {});
  ~Driver();

  // The screen (top of the modal stack and the whole stack); null when the program has ended.
  Json Screen();
  Json Top() { return Screen()["top"]; }

  // Each gives the reply; "ok" false when the program refused the input or has ended.
  Json Press(int id);
  Json Menu(int command);
  Json Type(int id, const std::string& utf8);
  Json Choose(int id, int index);
  Json Release(int id);
  // A tap on a report list's row (-1: on no row).
  Json TapRow(int id, int row);
  Json Key(int vk);
  // A tap on a calendar's day, its previous (-1) or next (+1) month, a time set on a picker.
  Json PickDate(int id, int year, int month, int day);
  Json ShowMonth(int id, int months);
  Json SetTime(int id, int hour, int minute);
  Json Link(const std::string& target);
  Json Answer(int button);
  Json Select(const std::string& utf8);
  Json Hold(int x, int y);
  Json Dismiss();
  Json Rotate();
  Json Restore();
  Json Advance(int milliseconds);
  Json Suspend();
  Json Request(const Json& request);
  // The same, but only when no other request to the program is waiting for its reply: nullopt
  // when the program is busy with one (so that a front end can look past a program whose
  // user-interface thread is blocked in long work).
  std::optional<Json> TryRequest(const Json& request);

  // The program's device, read from the test's side: the registry as text (DumpRegistry's form),
  // a file by its device path, and the launch log of the notes program, browser and shell.
  std::string RegistryText();
  std::optional<std::string> ReadDeviceFile(std::u16string_view devicePath);
  std::vector<platform::LaunchRecord> Launches();

  bool running();
  // False once a request went without a reply: the connection is closed then, and nothing more
  // reaches the program through this driver (a front end looks past it).
  bool answering() const { return !lost_; }
  // Waits for the program to end; its exit code, or nullopt when it is still running at the
  // deadline. A signal death gives 128 + the signal.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  int pid() const { return pid_; }

 private:
  Driver() = default;
  static Json Command(const char* name);

  int pid_ = -1;
  bool attached_ = false;
  std::optional<int> exitCode_;
  std::filesystem::path folder_;  // private folder of the socket
  std::filesystem::path deviceRoot_;
  std::mutex mutex_;
  AutomationClient client_;
  std::atomic<bool> lost_{false};
  std::chrono::milliseconds timeout_{};
};

}  // namespace karavel::ui
