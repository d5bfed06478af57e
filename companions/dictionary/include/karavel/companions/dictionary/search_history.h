#pragma once
// The mini dictionary's search history: the entries of the input combo box, newest first, kept
// in HISTORY.txt (UTF-16LE lines ending in a line feed, after a header line "##0\t1"), with the
// checksum the phrase book's data files keep beside it (HISTORY.txt.sum), so that a damaged file is
// told from the history the program wrote.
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
// line longer than the text limit gives several entries; a header line is skipped. A file that does
// not match its checksum adds nothing and answers false: the history starts empty (it has no
// backup) and the next save writes over it.
bool LoadDictionaryHistory(std::u16string_view path, ui::Control& combo);

// What the user is told when the history was damaged.
inline constexpr std::u16string_view kHistoryDamaged = u"辞書の検索履歴が壊れていたため、空にしました。";

// Writes the header and the first ten entries. A failed write keeps the previous file and shows
// "辞書の検索履歴を保存できませんでした。"; false then.
bool SaveDictionaryHistory(std::u16string_view path, const ui::Control& combo);

// Puts the cleaned text at the top as the current selection, dropping an equal entry (Latin
// letters compared without case) and the eleventh.
void AddDictionaryHistoryEntry(ui::Control& combo, std::u16string_view text);

}  // namespace karavel::companions
