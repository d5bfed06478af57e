#pragma once
// What the page dialog asks of the page code: the first page of a kind, the scene tree again after
// a rotation, a tapped link, Back, and a search run.
//
// The page generators, link navigation and search are built apart from the dialog;
// src/page_content.cpp joins them to it (with stand-ins for what is not built yet). These five
// functions are the whole contract between the dialog and the page code.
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
