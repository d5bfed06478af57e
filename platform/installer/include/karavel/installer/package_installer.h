#pragma once
// The stand-in for the device's package installer: it loads a package's setup library and calls
// its hooks (setup_hooks.h) as the installer would. It has no package of its own: between the
// hooks it only makes the install folder (device.conf's program_folder). Boxes the hooks show go
// to the message-box responder; a reboot they ask for is recorded (device_control.h).
//
// The setup library links its own copy of the platform layer; a host that wants the library to
// share its responder and test hooks exports its platform functions (CMake ENABLE_EXPORTS).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/installer/setup_hooks.h"
#include "karavel/platform/library.h"

namespace karavel::installer {

// The installer's failure counts, handed to Install_Exit.
struct FailureCounts {
  std::uint16_t folders = 0;
  std::uint16_t files = 0;
  std::uint16_t registryKeys = 0;
  std::uint16_t registryValues = 0;
  std::uint16_t shortcuts = 0;
};

struct InstallRequest {
  platform::WindowHandle parent = 0;
  bool firstCall = true;
  bool previouslyInstalled = false;
  FailureCounts failures;
};

struct InstallOutcome {
  int init = -1;
  std::optional<int> exit;  // not called when Install_Init cancels
  bool removeAgain() const { return exit == kInstallExitUninstall; }
};

struct UninstallOutcome {
  int init = -1;
  std::optional<int> exit;  // not called when Uninstall_Init cancels
};

class PackageInstaller {
 public:
  // Loads the setup library by its deliverable name from the library folder (library.h); nullopt,
  // with the reason in `error`, when it is missing or lacks one of the four hooks.
  static std::optional<PackageInstaller> Load(std::u16string_view setupLibrary, std::string* error = nullptr);

  InstallOutcome Install(const InstallRequest& request);
  UninstallOutcome Uninstall(platform::WindowHandle parent = 0);

 private:
  PackageInstaller() = default;

  platform::ProgramLibrary library_;
  InstallInitHook installInit_ = nullptr;
  InstallExitHook installExit_ = nullptr;
  UninstallInitHook uninstallInit_ = nullptr;
  UninstallExitHook uninstallExit_ = nullptr;
};

// The device folder the installer puts the package in: device.conf's program_folder.
std::u16string InstallFolder();

}  // namespace karavel::installer
