#pragma once
// The device root: one folder that stands for the handheld the programs run on.
//
//   <root>/fs/          the device's file system ("\A\B" is fs/A/B, see files.h)
//   <root>/device.conf  screen metrics, platform type, OEM text, OS version, storage cards
//   <root>/registry/    the registry store (registry.h)
//   <root>/run/         live objects of running programs: windows, mappings, mutexes, launch log
//
// The root is named by the environment variable KARAVEL_DEVICE; without it, the demo device built
// under the build tree is used. Programs started through StartProgram (process.h) get the root of
// their parent, so a test's device is also its children's.
#include <filesystem>
#include <string>
#include <vector>

namespace karavel::platform {

std::filesystem::path DeviceRoot();
// Points this process (and the programs it starts) at another device root; for tests and tools.
void SetDeviceRoot(const std::filesystem::path& root);

std::filesystem::path DeviceFsFolder();   // <root>/fs
std::filesystem::path RunFolder();        // <root>/run, created on demand
std::filesystem::path RegistryFolder();   // <root>/registry
// A short text unique to this device root, for names that live outside it (socket names), so
// programs on two device roots never meet.
std::string DevicePrefix();

// device.conf: lines "key=value"; "#" starts a comment line. Keys and their defaults:
//   screen_width=240 screen_height=320 caption_height=26 menubar_height=26 dpi=96
//   platform_type=PocketPC oem_info= os_major=5 os_minor=1 os_build=0
//   storage_cards=Storage Card            (names of the root folders that are storage cards,
//                                          comma-separated, in the device's enumeration order)
//   program_folder=\Program Files\Quilmera Lumbrook   (where the programs are installed)
//   programs_folder=\Windows\Start Menu\Programs      (the shell's special folders, shell.h)
//   start_menu_folder=\Windows\Start Menu
struct DeviceConfig {
  int screenWidth = 240;
  int screenHeight = 320;
  int captionHeight = 26;
  int menuBarHeight = 26;
  int dpi = 96;
  std::string platformType = "PocketPC";
  std::string oemInfo;
  int osMajor = 5;
  int osMinor = 1;
  int osBuild = 0;
  std::vector<std::string> storageCards{"Storage Card"};
  std::string programFolder = "\\Program Files\\Quilmera Lumbrook";
  std::string programsFolder = "\\Windows\\Start Menu\\Programs";
  std::string startMenuFolder = "\\Windows\\Start Menu";
  std::string error;  // empty, or what was wrong with the file (the defaults then stand for it)
};

// Parses device.conf text. An unknown key or a malformed line sets `error` and is skipped.
DeviceConfig ParseDeviceConfig(std::string_view text);
// The current root's device.conf, read once per root. A missing file gives the defaults.
DeviceConfig CurrentDeviceConfig();

}  // namespace karavel::platform
