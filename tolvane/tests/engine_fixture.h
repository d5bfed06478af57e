#pragma once
// What the engine's tests run on: a throw-away device with the demo engine data, and a program
// folder holding tolvane, its resources and the parser library the test chooses.
#include <filesystem>
#include <string>
#include <string_view>

#include "karavel/platform/testing/scoped_device.h"

namespace karavel::tolvane::testing {

// The engine's data folder on the test device, as the command line names it.
inline constexpr std::u16string_view kDataDirectory = u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\";
inline constexpr std::string_view kDataFolder = "Storage Card/Quilmera/Karavel/Pekkarodic";

// Copies the built dictionary, check files and pinyin files into the device's data folder.
void InstallEngineData(const platform::testing::ScopedDevice& device);
std::filesystem::path DataFolderOf(const platform::testing::ScopedDevice& device);

// Scripts the stand-in parser: every line parses as this description (transfer test-sentence
// form), e.g. "* -1D <係:文末>\n  髪 = 6.1 头发 N 1\nE\n".
void ScriptParse(const platform::testing::ScopedDevice& device, std::string_view description);

// Stub: the scripted stand-in; Built: the parser library of the build (bin/libmorvandel.so).
enum class ParserChoice { Stub, Built, None, Incomplete };

// A folder holding tolvane (the built program), its resources and the chosen parser library;
// StartProgram("Tolvane.exe") starts it, with its standard error kept in StandardError().
class ProgramFolder {
 public:
  explicit ProgramFolder(ParserChoice parser = ParserChoice::Stub);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }
  std::string StandardError() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace karavel::tolvane::testing
