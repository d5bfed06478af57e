/*
 * Turns a setup library into four checked hook pointers and calls them around the making of the
 * install folder. Load hands out an installer only when the library and each hook were found, so
 * Install and Uninstall call the pointers without a test. Both read the folder from the current
 * device configuration when they are called.
 */
#include "karavel/installer/package_installer.h"

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/files.h"

namespace karavel::installer {
namespace {

template <typename Hook>
bool Bind(const platform::ProgramLibrary& library, const char* name, Hook& hook, std::string* error) {
  hook = reinterpret_cast<Hook>(library.Procedure(name));
  if (hook == nullptr && error != nullptr) *error = std::string("the setup library has no ") + name;
  return hook != nullptr;
}

// The install folder and its missing parents, as the installer makes them before copying.
void MakeFolders(std::u16string_view folder) {
  // Parents are made before children. The search starts at 1 to pass the leading backslash: "\A\B"
  // gives "\A", then, with cut at npos, the whole path.
  for (std::size_t cut = folder.find(u'\\', 1); ; cut = folder.find(u'\\', cut + 1)) {
    platform::CreateFolder(folder.substr(0, cut));
    if (cut == std::u16string_view::npos) break;
  }
}

}  // namespace

std::u16string InstallFolder() { return Utf8ToUtf16(platform::CurrentDeviceConfig().programFolder); }

std::optional<PackageInstaller> PackageInstaller::Load(std::u16string_view setupLibrary, std::string* error) {
  auto library = platform::ProgramLibrary::Load(setupLibrary);
  if (!library) {
    if (error != nullptr) *error = "the setup library " + Utf16ToUtf8(setupLibrary) + " cannot be loaded";
    return std::nullopt;
  }
  PackageInstaller installer;
  // The installer owns the library its hook pointers lead into, so the two move together.
  installer.library_ = std::move(*library);
  const platform::ProgramLibrary& l = installer.library_;
  // The chain stops at the first hook that is not found, and that is the one `error` names.
  if (!Bind(l, kInstallInitName, installer.installInit_, error) ||
      !Bind(l, kInstallExitName, installer.installExit_, error) ||
      !Bind(l, kUninstallInitName, installer.uninstallInit_, error) ||
      !Bind(l, kUninstallExitName, installer.uninstallExit_, error)) {
    return std::nullopt;
  }
  return installer;
}

InstallOutcome PackageInstaller::Install(const InstallRequest& request) {
  const std::u16string folder = InstallFolder();
  InstallOutcome outcome;
  outcome.init = installInit_(request.parent, request.firstCall ? 1 : 0, request.previouslyInstalled ? 1 : 0,
                              folder.c_str());
  // Any answer but the continue code stops here, before a folder is made, and `exit` stays empty.
  if (outcome.init != kInstallInitContinue) return outcome;
  MakeFolders(folder);
  const FailureCounts& f = request.failures;
  // All five counts have one type, so the compiler would not notice a swap: keep the order of
  // InstallExitHook.
  outcome.exit = installExit_(request.parent, folder.c_str(), f.folders, f.files, f.registryKeys, f.registryValues,
                              f.shortcuts);
  return outcome;
}

UninstallOutcome PackageInstaller::Uninstall(platform::WindowHandle parent) {
  const std::u16string folder = InstallFolder();
  UninstallOutcome outcome;
  outcome.init = uninstallInit_(parent, folder.c_str());
  if (outcome.init != kUninstallInitContinue) return outcome;
  outcome.exit = uninstallExit_(parent);
  return outcome;
}

}  // namespace karavel::installer
