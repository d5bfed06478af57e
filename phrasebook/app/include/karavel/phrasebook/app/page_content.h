#pragma once
// What the page dialog asks of the page code: the first page of a kind, the scene tree again after
// a rotation, a tapped link, Back, and a search run.
//
// SEAM: the phrase pages, slot and proper-noun pages, gourmet and memo pages, link navigation and
// search are built apart from the dialog. Until they are, src/page_content.cpp stands in with plain
// pages over the same data (a title, the scenes, the phrases, the dishes, the memo) and the links
// "C_", "S_" and "K_", so that the dialog, its streaming and its front ends can be used and tested.
// The page work replaces that file; these five functions are the whole contract.
#include <string>

namespace karavel::phrasebook {

class PageDialog;

// The first page of the page kind (OnInitDialog): "COOKCATE" the gourmet categories, "MEMO" the
// memo page, any other kind the scene tree (which shows the phrase lists of "F" and "S" and the
// favourites of "Y").
void ShowFirstPage(PageDialog& dialog);
// The scene tree once more (its column count follows the orientation).
void ShowSceneTree(PageDialog& dialog);
void OnHotspot(PageDialog& dialog, const std::u16string& target);
void GoBack(PageDialog& dialog);
void RunSearch(PageDialog& dialog);

}  // namespace karavel::phrasebook
