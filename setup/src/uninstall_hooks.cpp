// Uninstall_Init and Uninstall_Exit.
#include <cstdint>
#include <string>
#include <type_traits>

#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/setup/pakmerin.h"
#include "setup_common.h"
#include "setup_texts.h"

static_assert(std::is_same_v<decltype(&Uninstall_Init), UninstallInitHook>);
static_assert(std::is_same_v<decltype(&Uninstall_Exit), UninstallExitHook>);

namespace karavel::setup {
namespace {

constexpr std::u16string_view kProductKey = u"SOFTWARE\\Quilmera\\Karavel";
// The maker's other products that use the shared font, by their installer records.
constexpr std::u16string_view kFontSharingProducts[] = {
    u"SOFTWARE\\Apps\\ルンブルック 中国語",
    u"SOFTWARE\\Apps\\ルンブルック 英語・中国語",
    u"SOFTWARE\\Apps\\Tolvane Pekkaro V3",
};
constexpr std::u16string_view kFont = u"\\Windows\\Fonts\\DFSONG.TTC";
constexpr std::u16string_view kRenamedFont = u"\\Windows\\Fonts\\DFSONG.txt";
constexpr std::u16string_view kInstallFolder = u"\\Program Files\\Quilmera Lumbrook";
constexpr std::u16string_view kCardInstallFolder = u"\\Quilmera Lumbrook";

bool IsInstalled(std::u16string_view product) {
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, product, key) != platform::kRegOk) return false;
  std::uint32_t installed = 0;
  std::uint32_t size = sizeof installed;
  const bool read = key.QueryValue(u"Instl", nullptr, &installed, &size) == platform::kRegOk;
  key.Close();
  return read && installed != 0;
}

// Deletes the settings and, unless another product still uses it, the shared font. A font that
// is in use is renamed on a later try: `rebootNeeded` asks for that.
void RemoveProductKeyAndFont(bool& rebootNeeded) {
  platform::DeleteKeyTree(platform::RegRoot::LocalMachine, kProductKey);
  for (std::u16string_view product : kFontSharingProducts) {
    if (IsInstalled(product)) return;
  }
  if (platform::FileExists(kFont) && !platform::MoveFile(kFont, kRenamedFont)) rebootNeeded = true;
  if (platform::FileExists(kRenamedFont) && !platform::DeleteFile(kRenamedFont)) rebootNeeded = true;
}

// Removes the install folder in the device's memory or, failing that, on the first card that
// has one; only an empty folder goes.
void RemoveInstallFolder() {
  if (platform::RemoveFolder(kInstallFolder)) return;
  if (const auto card = FirstCardHolding(kCardInstallFolder)) {
    platform::RemoveFolder(u"\\" + *card + std::u16string(kCardInstallFolder));
  }
}

}  // namespace
}  // namespace karavel::setup

using namespace karavel::setup;

extern "C" {

__attribute__((visibility("default"))) int Uninstall_Init(karavel::platform::WindowHandle parent,
                                                          const char16_t* /*installFolder*/) {
  bool rebootNeeded = false;
  RemoveProductKeyAndFont(rebootNeeded);
  if (rebootNeeded) {
    ShowSetupBox(parent, kUninstallNeedsReboot);
    RebootDevice();
  }
  return karavel::installer::kUninstallInitContinue;
}

__attribute__((visibility("default"))) int Uninstall_Exit(karavel::platform::WindowHandle /*parent*/) {
  RemoveInstallFolder();
  return karavel::installer::kUninstallExitDone;
}

}  // extern "C"
