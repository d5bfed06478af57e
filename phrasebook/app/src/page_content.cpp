// The joint between the page dialog and the page generators (karavel_phrasebook_pages).
#include "karavel/phrasebook/app/page_content.h"

#include <string>

#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/screen.h"
#include "karavel/phrasebook/pages/pages.h"

namespace karavel::phrasebook {

namespace {

// The dialog's page vocabulary, handed to the generators.
pages::PageLook LookOf(const PageDialog& d) {
  pages::PageLook look;
  look.japaneseFont = d.FontTag(u"JAP");
  look.chineseFont = d.FontTag(u"CHN");
  // The number of an Icon value is its slot in look.icons, the same numbering MakeIconTags fills
  // by, so the two must stay in step.
  for (std::size_t i = 0; i < pages::kIconCount; ++i) look.icons[i] = d.IconTag(static_cast<Icon>(i));
  look.dataUrlBase = d.app().dataUrlBase;
  return look;
}

}  // namespace

// Runs the generator on the present state, writes each document it returns to the view, and only
// then applies the state changes the page asks for. Messages come last, when the page text has
// already been handed over.
void ShowPage(PageDialog& d, const PageGenerator& generator) {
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
  // An unset optional leaves the application's value as it was.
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

void ShowFirstPage(PageDialog& d) {
  PhrasebookApp& app = d.app();
  const std::u16string& kind = app.database.PageKind;
  // Kinds other than the two tested here, SEARCH and DIRECT included, start with the scene tree.
  if (kind == u"COOKCATE") return ShowPage(d, pages::DishCategoryPage);
  if (kind == u"MEMO") {
    const auto memo = app.database.ReadMemoFile(app.settings.isFanTi == 1);
    // The lambda holds memo by reference, which works because ShowPage calls the generator before
    // it returns.
    return ShowPage(d, [&memo](const pages::PageContext& ctx) { return pages::MemoPage(ctx, memo); });
  }
  ShowSceneTree(d);
}

void ShowSceneTree(PageDialog& d) { ShowPage(d, pages::SceneTreePage); }

}  // namespace karavel::phrasebook
