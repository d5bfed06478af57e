/*
 * Loads shared libraries by their ".dll" names: LinuxLibraryName turns the name into a file name,
 * Load opens it in the set folder, and Procedure looks up symbols in it. Each ProgramLibrary owns
 * one dlopen handle and closes it when destroyed, so procedure pointers must not be used after
 * that.
 */
#include "karavel/platform/library.h"

#include <dlfcn.h>

#include <mutex>
#include <utility>

#include "internal.h"
#include "karavel/platform/process.h"

namespace karavel::platform {
namespace {
std::mutex g_mutex;
std::filesystem::path g_folder;

std::filesystem::path LibraryFolder() {
  std::lock_guard lock(g_mutex);
  // With no folder set, libraries are looked for beside the executable.
  return g_folder.empty() ? ExecutableFolder() : g_folder;
}
}  // namespace

std::string LinuxLibraryName(std::u16string_view name) {
  // One leading current-folder prefix is dropped; any other separator makes PlainLowerName refuse
  // the name. Thus ".\Foo.DLL" becomes "libfoo.so", while "sub\foo.dll" gives an empty string.
  if (name.substr(0, 2) == u".\\" || name.substr(0, 2) == u"./") name.remove_prefix(2);
  if (name.size() <= 4 || !internal::EqualNoCase(name.substr(name.size() - 4), u".dll")) return {};
  name.remove_suffix(4);
  const std::string plain = internal::PlainLowerName(name);
  return plain.empty() ? plain : "lib" + plain + ".so";
}

ProgramLibrary::~ProgramLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

// Emptying the source leaves one owner, so the handle is closed once.
ProgramLibrary::ProgramLibrary(ProgramLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

ProgramLibrary& ProgramLibrary::operator=(ProgramLibrary&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

std::optional<ProgramLibrary> ProgramLibrary::Load(std::u16string_view deliverableName) {
  const std::string file = LinuxLibraryName(deliverableName);
  if (file.empty()) return std::nullopt;
  // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
  void* handle = ::dlopen((LibraryFolder() / file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  ProgramLibrary library;
  library.handle_ = handle;
  return library;
}

void* ProgramLibrary::Procedure(const char* name) const {
  return handle_ == nullptr ? nullptr : ::dlsym(handle_, name);
}

void SetLibraryFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_folder = folder;
}

}  // namespace karavel::platform
