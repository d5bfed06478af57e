#include "karavel/phrasebook/app/data_folder.h"

#include "karavel/platform/files.h"

namespace karavel::phrasebook {

std::optional<std::u16string> FindDataFolder() {
  auto entries = platform::ListFolder(u"\\*");
  if (!entries) return std::nullopt;
  constexpr std::uint32_t kCard = platform::kAttributeDirectory | platform::kAttributeTemporary;
  for (const auto& entry : *entries) {
    if ((entry.attributes & kCard) != kCard) continue;
    std::u16string folder = u"\\" + entry.name + u"\\Quilmera\\Karavel";
    if (platform::FileExists(folder)) return folder;
  }
  return std::nullopt;
}

}  // namespace karavel::phrasebook
