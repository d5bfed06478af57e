#pragma once
// A throw-away device root for tests: a fresh temporary folder with fs/<cards>, device.conf,
// registry/ and run/, made the current device root for the test's lifetime and removed afterwards.
// Programs the test starts get it too.
#include <filesystem>
#include <string>
#include <string_view>

namespace karavel::platform::testing {

// The device.conf a ScopedDevice writes unless told otherwise (QVGA Pocket PC, one card).
inline constexpr std::string_view kDefaultDeviceConf =
    "screen_width=240\nscreen_height=320\ncaption_height=26\nmenubar_height=26\ndpi=96\n"
    "platform_type=PocketPC\noem_info=Karavel Test Handheld\nos_major=5\nos_minor=1\n"
    "storage_cards=Storage Card\n";

class ScopedDevice {
 public:
  explicit ScopedDevice(std::string_view deviceConf = kDefaultDeviceConf);
  ~ScopedDevice();
  ScopedDevice(const ScopedDevice&) = delete;
  ScopedDevice& operator=(const ScopedDevice&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Fs() const { return root_ / "fs"; }
  // Writes a file at a path relative to fs/, making its folders.
  void WriteFsFile(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// The build tree's program folder (<build>/bin, from KARAVEL_BUILD, which CTest sets), where the
// programs, their libraries and their resources lie. Test binaries live elsewhere (<build>/tests),
// so a test that runs a real program or reads real resources points the platform there:
std::filesystem::path BuiltProgramFolder();
// Makes StartProgram(..."Tolvane.exe"...) start <build>/bin/tolvane (a launcher, see process.h).
void UseBuiltProgram(std::u16string_view deliverableName);
// Makes LoadResource read <build>/bin/res and ProgramLibrary load from <build>/bin.
void UseBuiltResources();

}  // namespace karavel::platform::testing
