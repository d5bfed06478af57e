#pragma once
// libpakmerin.so, the product's setup library: the four hooks the package installer calls
// (karavel/installer/setup_hooks.h).
//   Install_Init    first install only: makes the phrase and history files on the card writable
//   Install_Exit    tidies the Start menu (OS 5 and later), reports the outcome, writes the default
//                   user names after a good install, and reboots
//   Uninstall_Init  deletes the settings, removes the shared font unless another product still
//                   uses it (rebooting when it is busy)
//   Uninstall_Exit  removes the emptied install folder
#include <cstdint>

#include "karavel/installer/setup_hooks.h"

extern "C" {
int Install_Init(karavel::platform::WindowHandle parent, int firstCall, int previouslyInstalled,
                 const char16_t* installFolder);
int Install_Exit(karavel::platform::WindowHandle parent, const char16_t* installFolder, std::uint16_t failedFolders,
                 std::uint16_t failedFiles, std::uint16_t failedRegistryKeys, std::uint16_t failedRegistryValues,
                 std::uint16_t failedShortcuts);
int Uninstall_Init(karavel::platform::WindowHandle parent, const char16_t* installFolder);
int Uninstall_Exit(karavel::platform::WindowHandle parent);
}
