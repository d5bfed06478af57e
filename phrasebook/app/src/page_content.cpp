// SEAM: the pages come from the page generators (karavel_phrasebook_pages); link navigation and
// search are still plain stand-ins until they are built (see page_content.h). Only the links
// "C_", "S_" and "K_" are followed.
#include "karavel/phrasebook/app/page_content.h"

#include <string>

#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/screen.h"
#include "karavel/phrasebook/data_format.h"
#include "karavel/phrasebook/pages/pages.h"

namespace karavel::phrasebook {

namespace {

// The dialog's page vocabulary, handed to the generators.
pages::PageLook LookOf(const PageDialog& d) {
  pages::PageLook look;
  look.japaneseFont = d.FontTag(u"JAP");
  look.chineseFont = d.FontTag(u"CHN");
  for (std::size_t i = 0; i < pages::kIconCount; ++i) look.icons[i] = d.IconTag(static_cast<Icon>(i));
  look.dataUrlBase = d.app().dataUrlBase;
  return look;
}

// Streams the page a generator makes and applies what it changes.
template <class Generator>
void Show(PageDialog& d, Generator generator) {
  PhrasebookApp& app = d.app();
  PhrasebookApp::WaitCursor wait(app);
  const pages::PageLook look = LookOf(d);
  const pages::PageContext ctx{app.database,
                               app.settings,
                               look,
                               {app.vgaScreen, IsLandscape(app.ui.metrics())},
                               app.page.directInput,
                               app.page.searchRunning,
                               app.page.pendingAlternative};
  const pages::Page page = generator(ctx);
  for (const std::u16string& body : page.documents) {
    d.BeginPage();
    d.AppendHtml(body);
    d.EndPage();
  }
  if (page.currentChinese) app.currentChinese = *page.currentChinese;
  if (page.savedPageKind) app.page.savedPageKind = *page.savedPageKind;
  if (page.pageKind) app.database.PageKind = *page.pageKind;
  if (page.searchDone) app.page.searchRunning = false;
  if (page.hideSearchControls) {
    for (int id : {kSearchBox, kHelpButton, kClearButton, kSearchButton, kSearchHint}) d.Find(id)->visible = false;
  }
  for (const pages::PageMessage& m : page.messages) {
    app.MessageBox(m.text, u"", ui::BoxButtons::Ok, m.exclamation ? ui::BoxIcon::Exclamation : ui::BoxIcon::None);
  }
}

}  // namespace

void ShowFirstPage(PageDialog& d) {
  PhrasebookApp& app = d.app();
  const std::u16string& kind = app.database.PageKind;
  if (kind == u"COOKCATE") return Show(d, pages::DishCategoryPage);
  if (kind == u"MEMO") {
    const auto memo = app.database.ReadMemoFile(app.settings.isFanTi == 1);
    return Show(d, [&memo](const pages::PageContext& ctx) { return pages::MemoPage(ctx, memo); });
  }
  ShowSceneTree(d);
}

void ShowSceneTree(PageDialog& d) { Show(d, pages::SceneTreePage); }

void OnHotspot(PageDialog& d, const std::u16string& link) {
  PhraseDatabase& db = d.app().database;
  const std::u16string target = pages::DecodeLinkTarget(link);
  if (target.starts_with(u"C_")) {
    db.scenePath.push_back(target.substr(2));
    ShowSceneTree(d);
  } else if (target.starts_with(u"S_")) {
    db.currentPhraseId = ParseDecimal(std::u16string_view(target).substr(2, 7));
    Show(d, pages::ParallelPage);
  } else if (target.starts_with(u"K_")) {
    db.dishPath.push_back(target.substr(2));
    Show(d, pages::DishCategoryPage);
  }
}

void GoBack(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  if (db.PageKind == u"COOKCATE") {
    if (db.dishPath.empty()) return d.EndDialog(ui::kIdCancel);
    db.dishPath.pop_back();
    return Show(d, pages::DishCategoryPage);
  }
  if (db.currentPhraseId > 0) {
    db.currentPhraseId = -1;
    if (db.PageKind == u"PARALLEL") db.PageKind = d.app().page.savedPageKind;
    return ShowSceneTree(d);
  }
  if (!db.scenePath.empty()) {
    db.scenePath.pop_back();
    return ShowSceneTree(d);
  }
  if (db.PageKind == u"S") {
    db.PageKind = u"SEARCH";
    return d.LayoutPageControls();
  }
  d.EndDialog(ui::kIdCancel);
}

void RunSearch(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  const std::u16string text = d.SearchText();
  if (text.empty()) return;
  for (PhraseRecord& p : db.phrases) p.matchIndex = p.japanese.find(text) != std::u16string::npos ? 0 : -1;
  db.PageKind = u"S";
  d.LayoutPageControls();
  Show(d, pages::PhraseListPage);
}

}  // namespace karavel::phrasebook
