// Install_Init and Install_Exit.
#include <algorithm>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/shell.h"
#include "karavel/platform/system_info.h"
#include "karavel/setup/pakmerin.h"
#include "setup_common.h"
#include "setup_texts.h"

// The extern "C" names carry no parameter types, so a signature that drifted from the installer's
// hook type would still build and go wrong only at the call. These checks stop it at compile time.
static_assert(std::is_same_v<decltype(&Install_Init), InstallInitHook>);
static_assert(std::is_same_v<decltype(&Install_Exit), InstallExitHook>);

namespace karavel::setup {
namespace {

// The separators at both ends let the parts be joined as they are: "\" + "SD Card" + this +
// "Pekkarodic\HISTORY.txt".
constexpr std::u16string_view kProductFolder = u"\\Quilmera\\Karavel\\";
constexpr std::u16string_view kDictionaryFolder = u"Pekkarodic";
constexpr std::u16string_view kOptionKey = u"Software\\Quilmera\\Karavel\\Option";
// Files the phrase book and the dictionary write, shipped read-only.
constexpr std::u16string_view kWritableFiles[] = {
    u"Data\\k_文例.txt", u"Data\\h_文例.txt", u"Data\\k_文例b.txt", u"Data\\h_文例b.txt", u"Pekkarodic\\HISTORY.txt",
};
constexpr std::size_t kMaxStartMenuEntries = 32;
// Shortcuts past the sixth do not show on the Start menu of Windows Mobile 5.
constexpr std::size_t kVisibleStartMenuEntries = 6;
constexpr int kMaxMoves = 8;

// The product folder on the card found by Install_Init ("\Storage Card\Quilmera\Karavel\"); empty
// until found. It lives while the library is loaded.
std::mutex g_mutex;
std::u16string g_dataBasePath;

struct StartMenuEntry {
  std::u16string name;
  bool product = false;
};

// Reads g_dataBasePath, so the path must be set and g_mutex held, as Install_Init does. A file
// whose attributes cannot be read is passed over.
void ClearReadOnly(std::u16string_view relative) {
  const std::u16string path = g_dataBasePath + std::u16string(relative);
  const auto attributes = platform::GetFileAttributes(path);
  if (attributes && (*attributes & platform::kAttributeReadOnly)) platform::SetReadOnly(path, false);
}

// Takes the order of the listing as the order of the menu. The count in moves is added to, not
// set, so the caller starts it at zero; a folder that cannot be listed leaves it alone and gives
// an empty list.
std::vector<StartMenuEntry> RecordStartMenu(const std::u16string& startMenu, int& moves) {
  std::vector<StartMenuEntry> recorded;
  const auto entries = platform::ListFolder(startMenu + u"\\*.lnk");
  if (!entries) return recorded;
  for (const auto& entry : *entries) {
    if (recorded.size() == kMaxStartMenuEntries) break;
    if (entry.attributes & platform::kAttributeDirectory) continue;
    const bool product = entry.name.compare(0, kProductShortcut.size(), kProductShortcut) == 0;
    // The size before the push is this entry's zero-based place: a product shortcut listed seventh
    // sees 6 and counts, one listed sixth sees 5 and does not.
    if (product && recorded.size() >= kVisibleStartMenuEntries) ++moves;
    recorded.push_back({entry.name, product});
  }
  return recorded;
}

// Moves other shortcuts from the end of the Start menu into Programs, one for each product
// shortcut that sits too far down to be seen; the first entry stays.
void TidyStartMenu(platform::WindowHandle parent) {
  const auto programs = platform::SpecialFolderPath(platform::kCsidlPrograms);
  const auto startMenu = platform::SpecialFolderPath(platform::kCsidlStartMenu);
  if (!programs || !startMenu) return;
  int moves = 0;
  const std::vector<StartMenuEntry> recorded = RecordStartMenu(*startMenu, moves);
  moves = std::min(moves, kMaxMoves);
  // The index drops before the body runs, so ten entries are visited as 9 down to 1 and entry 0 is
  // never reached; an empty list ends at the first test. Product shortcuts are skipped without
  // using up a move.
  for (std::size_t i = recorded.size(); i-- > 1 && moves > 0;) {
    if (recorded[i].product) continue;
    const std::u16string& name = recorded[i].name;
    // ShowLastError has to follow the failed move directly, because it reads the last error. The
    // failed move still counts, so no other shortcut is taken in its place.
    if (!platform::MoveFile(*startMenu + u"\\" + name, *programs + u"\\" + name)) ShowLastError(parent);
    --moves;
  }
}

bool WriteName(platform::RegistryKey& key, std::u16string_view name, std::u16string_view value) {
  const std::u16string text(value);
  // The stored length includes the terminator: the seven characters of "Fennoru" give (7 + 1) * 2
  // = 16 bytes. The string copy supplies that terminator, which a string_view does not promise.
  const auto bytes = static_cast<std::uint32_t>((text.size() + 1) * sizeof(char16_t));
  return key.SetValue(name, platform::kRegSz, text.c_str(), bytes) == platform::kRegOk;
}

bool WriteDefaultUserNames() {
  platform::RegistryKey key;
  if (platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) {
    return false;
  }
  // The chain stops at the first name that fails; names written before it stay in the key.
  const bool written = WriteName(key, u"Name_J", kDefaultNameJ) && WriteName(key, u"Name_C", kDefaultNameC) &&
                       WriteName(key, u"Name_P", kDefaultNameP);
  key.Close();
  return written;
}

}  // namespace
}  // namespace karavel::setup

using namespace karavel::setup;

extern "C" {

__attribute__((visibility("default"))) int Install_Init(karavel::platform::WindowHandle /*parent*/, int firstCall,
                                                        int previouslyInstalled, const char16_t* /*installFolder*/) {
  if (!firstCall || previouslyInstalled) return karavel::installer::kInstallInitContinue;
  std::lock_guard lock(g_mutex);
  const std::u16string product(kProductFolder);
  // The search asks for the dictionary folder, so a card holding other parts of the product
  // without it is passed over. Finding no card does not stop the install.
  const auto card = FirstCardHolding(product + std::u16string(kDictionaryFolder));
  if (!card) return karavel::installer::kInstallInitContinue;
  g_dataBasePath = u"\\" + *card + product;
  for (std::u16string_view file : kWritableFiles) ClearReadOnly(file);
  return karavel::installer::kInstallInitContinue;
}

__attribute__((visibility("default"))) int Install_Exit(karavel::platform::WindowHandle parent,
                                                        const char16_t* /*installFolder*/, std::uint16_t failedFolders,
                                                        std::uint16_t failedFiles, std::uint16_t failedRegistryKeys,
                                                        std::uint16_t failedRegistryValues,
                                                        std::uint16_t failedShortcuts) {
  // This comes before the failure counts are looked at, so the menu is tidied after a failed
  // install too.
  if (karavel::platform::GetOsVersion().major > 4) TidyStartMenu(parent);
  if (failedFolders || failedFiles || failedRegistryKeys || failedRegistryValues || failedShortcuts) {
    ShowSetupBox(parent, kInstallFailed);
    RebootDevice();
    return karavel::installer::kInstallExitUninstall;
  }
  ShowSetupBox(parent, kInstallSucceeded);
  WriteDefaultUserNames();  // a failure here is not reported
  RebootDevice();
  return karavel::installer::kInstallExitDone;
}

}  // extern "C"
