#pragma once
// The search of the storage cards for the product data folder.
#include <optional>
#include <string>

namespace karavel::phrasebook {

// "\<card>\Quilmera\Karavel" on the first storage card, in the root's enumeration order, that
// holds it; storage cards are the root entries with both the directory and the temporary
// attribute. nullopt when none holds it (after an exclamation beep when the root cannot be listed).
std::optional<std::u16string> FindDataFolder();

}  // namespace karavel::phrasebook
