#pragma once
// Libraries loaded at run time from the program's folder: "Morvandel.dll" or ".\VOLTRIM.dll" is
// lib<name in lower case>.so in the executable folder (process.h). Other folders are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace karavel::platform {

// ".\Voltrim.dll" -> "libvoltrim.so"; "" for a name that is not a plain library name.
std::string LinuxLibraryName(std::u16string_view deliverableName);

class ProgramLibrary {
 public:
  ProgramLibrary() = default;
  ~ProgramLibrary();
  ProgramLibrary(ProgramLibrary&& other) noexcept;
  ProgramLibrary& operator=(ProgramLibrary&& other) noexcept;
  ProgramLibrary(const ProgramLibrary&) = delete;
  ProgramLibrary& operator=(const ProgramLibrary&) = delete;

  // nullopt when the library is missing or cannot be loaded.
  static std::optional<ProgramLibrary> Load(std::u16string_view deliverableName);
  // An exported function by name, nullptr when absent; cast it to its type.
  void* Procedure(const char* name) const;

 private:
  void* handle_ = nullptr;
};

// Where libraries are looked for; an empty path goes back to the executable folder.
void SetLibraryFolder(const std::filesystem::path& folder);

}  // namespace karavel::platform
