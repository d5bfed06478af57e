#pragma once
// What the page dialog asks of the page code: the first page of a kind, the scene tree again after
// a rotation, a tapped link, Back, and a search run.
//
// The page generators are built apart from the dialog; src/page_content.cpp joins them to it
// (ShowPage), src/navigation.cpp follows the links and Back, src/search.cpp runs the search and the
// direct input.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "karavel/phrasebook/pages/page_model.h"

namespace karavel::phrasebook {

class PageDialog;

// The first page of the page kind (OnInitDialog): "COOKCATE" the gourmet categories, "MEMO" the
// memo page, any other kind the scene tree (which shows the phrase lists of "F" and "S" and the
// favourites of "Y").
void ShowFirstPage(PageDialog& dialog);
// The scene tree once more (its column count follows the orientation).
void ShowSceneTree(PageDialog& dialog);
// Streams the page a generator makes and applies what it changes (page kinds, the current Chinese,
// the search flag, hidden controls, its message boxes).
using PageGenerator = std::function<pages::Page(const pages::PageContext&)>;
void ShowPage(PageDialog& dialog, const PageGenerator& generator);
void OnHotspot(PageDialog& dialog, const std::u16string& target);
void GoBack(PageDialog& dialog);
// The search button: the phrase search on the search screens, the direct input on a slot's.
void RunSearch(PageDialog& dialog);
// How much of a direct input (its spaces taken out) the engine is given: all of it within `limit`
// units; past that the longest head that ends a sentence, else a clause (either when it keeps at
// least half the limit), else a word, so that no word is cut in two. A word ends where the script
// changes (from kana to kanji, into or out of katakana or Latin letters; not from kanji to the kana
// that inflect it) and at punctuation. With no such place the limit's whole characters.
std::size_t TranslatableLength(std::u16string_view text, std::size_t limit);
// The typed text with the part the engine was not given (its last `untranslated` characters that
// are not spaces) marked as left untranslated, for the page that shows it.
std::u16string MarkUntranslated(std::u16string_view typed, std::size_t untranslated);

// The search box lost the focus: the input method in use is remembered for the mini dictionary,
// and the input panel goes.
void RememberInputMethod(PageDialog& dialog);

}  // namespace karavel::phrasebook
