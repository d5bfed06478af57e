/*
 * Finds the program's folder on the storage cards: the first card holding it wins, and nullopt
 * means no card list or no match.
 */
#include "karavel/phrasebook/app/data_folder.h"

#include "karavel/platform/files.h"

namespace karavel::phrasebook {

std::optional<std::u16string> FindDataFolder() {
  const auto cards = platform::ListStorageCards();
  if (!cards) return std::nullopt;
  for (const auto& card : *cards) {
    std::u16string folder = u"\\" + card + u"\\Quilmera\\Karavel";
    if (platform::FileExists(folder)) return folder;
  }
  return std::nullopt;
}

}  // namespace karavel::phrasebook
