#pragma once
// The mini dictionary's search history: the entries of the input combo box, newest first, kept
// in HISTORY.txt (UTF-16LE lines ending in a line feed, after a header line "##0\t1").
#include <cstddef>
#include <string>
#include <string_view>

#include "karavel/ui/controls.h"

namespace karavel::companions {

inline constexpr std::size_t kHistoryEntries = 10;
inline constexpr std::size_t kHistoryTextLimit = 255;

// The first "・" becomes "·"; with U+E10B and a "]" in the text, all up to the first "]" goes; then
// every marker U+E100 to U+E10B goes.
void CleanHistoryText(std::u16string& text);

// Appends the file's entries, cleaned, to the combo box's list; a missing file adds nothing. A
// line longer than the text limit gives several entries; a header line is skipped.
void LoadDictionaryHistory(std::u16string_view path, ui::Control& combo);

// Writes the header and the first ten entries. A failed write keeps the previous file and shows
// "辞書の検索履歴を保存できませんでした。"; false then.
bool SaveDictionaryHistory(std::u16string_view path, const ui::Control& combo);

// Puts the cleaned text at the top as the current selection, dropping an equal entry (Latin
// letters compared without case) and the eleventh.
void AddDictionaryHistoryEntry(ui::Control& combo, std::u16string_view text);

}  // namespace karavel::companions
