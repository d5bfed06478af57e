/*
 * Builds a private device root from the tree at KARAVEL_DEMO_DEVICE: the constructor gives the
 * text of device.conf to a ScopedDevice, then copies fs and registry into that device's root. The
 * driver and the bridge options both take their paths from this one device, so the object has to
 * outlive any driver started from it.
 */
#pragma once
// A throw-away copy of the demo device as the build installs it (its card and its registry, with
// the default user names and the engine's data), and wendrick started on it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "karavel/platform/files.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook::testing {

class InstalledDemoDevice {
 public:
  InstalledDemoDevice() : device_(ReadText(std::filesystem::path(KARAVEL_DEMO_DEVICE) / "device.conf")) {
    for (const char* part : {"fs", "registry"}) {
      // Without overwrite_existing, a file already present in the new root would make the copy
      // throw; any other copy error still throws and fails the fixture.
      std::filesystem::copy(std::filesystem::path(KARAVEL_DEMO_DEVICE) / part, device_.Root() / part,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
  }
  const platform::testing::ScopedDevice& device() const { return device_; }
  std::unique_ptr<ui::Driver> StartWendrick(std::vector<std::string> environment = {}) const {
    ui::Driver::Options options;
    options.program = WENDRICK_PROGRAM;
    options.deviceRoot = device_.Root();
    options.environment = std::move(environment);
    return ui::Driver::Start(options);
  }
  ui::BrowserBridge::Options BridgeOptions() const {
    ui::BrowserBridge::Options bo;
    bo.productFolder = device_.Fs() / "Storage Card/Quilmera/Karavel";
    bo.resolve = [](const std::string& p) { return platform::ResolveDevicePath(p); };
    return bo;
  }

 private:
  // Binary mode keeps the bytes as they are; a file that cannot be opened gives "".
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  platform::testing::ScopedDevice device_;
};

}  // namespace karavel::phrasebook::testing
