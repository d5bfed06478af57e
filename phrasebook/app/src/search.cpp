// SEAM: a plain substring search until the phrase search is built.
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/pages/pages.h"

namespace karavel::phrasebook {

void RunSearch(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  const std::u16string text = d.SearchText();
  if (text.empty()) return;
  for (PhraseRecord& p : db.phrases) p.matchIndex = p.japanese.find(text) != std::u16string::npos ? 0 : -1;
  db.PageKind = u"S";
  d.LayoutPageControls();
  ShowPage(d, pages::PhraseListPage);
}

}  // namespace karavel::phrasebook
