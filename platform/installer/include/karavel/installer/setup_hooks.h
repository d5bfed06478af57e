#pragma once
// The setup-library interface of the device's package installer: a package's setup library
// ("Pakmerin.dll") exports these four C functions, and the installer calls them around its own
// work, in this order:
//   install:    Install_Init (before the files are copied), Install_Exit (after)
//   uninstall:  Uninstall_Init (before the files are deleted), Uninstall_Exit (after)
#include <cstdint>

#include "karavel/platform/window.h"

extern "C" {
// (parent window, first call, previously installed, install folder) -> kInstallInitContinue
using InstallInitHook = int (*)(karavel::platform::WindowHandle parent, int firstCall, int previouslyInstalled,
                                const char16_t* installFolder);
// (parent window, install folder, failed folders, files, registry keys, registry values, shortcuts)
// -> kInstallExitDone, or kInstallExitUninstall to have the package removed again
using InstallExitHook = int (*)(karavel::platform::WindowHandle parent, const char16_t* installFolder,
                                std::uint16_t failedFolders, std::uint16_t failedFiles,
                                std::uint16_t failedRegistryKeys, std::uint16_t failedRegistryValues,
                                std::uint16_t failedShortcuts);
// (parent window, install folder) -> kUninstallInitContinue
using UninstallInitHook = int (*)(karavel::platform::WindowHandle parent, const char16_t* installFolder);
// (parent window) -> kUninstallExitDone
using UninstallExitHook = int (*)(karavel::platform::WindowHandle parent);
}

namespace karavel::installer {

inline constexpr int kInstallInitContinue = 0;
inline constexpr int kInstallInitCancel = 1;
inline constexpr int kInstallExitDone = 0;
inline constexpr int kInstallExitUninstall = 1;
inline constexpr int kUninstallInitContinue = 0;
inline constexpr int kUninstallInitCancel = 1;
inline constexpr int kUninstallExitDone = 0;

inline constexpr const char* kInstallInitName = "Install_Init";
inline constexpr const char* kInstallExitName = "Install_Exit";
inline constexpr const char* kUninstallInitName = "Uninstall_Init";
inline constexpr const char* kUninstallExitName = "Uninstall_Exit";

}  // namespace karavel::installer
