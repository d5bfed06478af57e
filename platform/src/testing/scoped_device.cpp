/*
 * Gives a test its own device root in a fresh temporary folder, points the platform at it while
 * the object lives, then restores the earlier root and deletes the folder. The free functions
 * redirect program launches, resources and libraries to the build's bin folder.
 */
#include "karavel/platform/testing/scoped_device.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "karavel/platform/device.h"
#include "karavel/platform/library.h"
#include "karavel/platform/process.h"
#include "karavel/platform/resources.h"

namespace karavel::platform::testing {
namespace fs = std::filesystem;

ScopedDevice::ScopedDevice(std::string_view deviceConf) : previous_(DeviceRoot()) {
  // mkdtemp overwrites the six X's in place, so the string is a real folder name only after the
  // call.
  std::string pattern = (fs::temp_directory_path() / "karavel-device-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary device root");
  root_ = pattern;
  std::ofstream(root_ / "device.conf", std::ios::binary) << deviceConf;
  fs::create_directories(root_ / "registry");
  fs::create_directories(root_ / "run");
  fs::create_directories(root_ / "fs");
  SetDeviceRoot(root_);
  // The card list comes from the device.conf just written, so the root must be switched first.
  for (const std::string& card : CurrentDeviceConfig().storageCards) fs::create_directories(root_ / "fs" / card);
}

ScopedDevice::~ScopedDevice() {
  SetDeviceRoot(previous_);
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ScopedDevice::WriteFsFile(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = root_ / "fs" / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

fs::path BuiltProgramFolder() {
  const char* build = std::getenv("KARAVEL_BUILD");
  return build != nullptr && *build != '\0' ? fs::path(build) / "bin" : ExecutableFolder().parent_path() / "bin";
}

void UseBuiltProgram(std::u16string_view deliverableName) {
  const fs::path program = BuiltProgramFolder() / LinuxProgramName(deliverableName);
  // The path is captured by value because the launcher outlives this call.
  SetLauncher(deliverableName, [program](std::u16string_view commandLine) { return SpawnExecutable(program, commandLine); });
}

void UseBuiltResources() {
  SetResourceFolder(BuiltProgramFolder() / "res");
  SetLibraryFolder(BuiltProgramFolder());
}

}  // namespace karavel::platform::testing
