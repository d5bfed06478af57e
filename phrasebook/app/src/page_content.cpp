// SEAM: plain stand-in pages until the page generators, link navigation and search are built
// (see page_content.h). Only what the dialog and its front ends need to be exercised is here.
#include "karavel/phrasebook/app/page_content.h"

#include <algorithm>
#include <string>

#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/data_format.h"
#include "karavel/platform/codepage.h"

namespace karavel::phrasebook {

namespace {

std::u16string Decimal(int n) { return Utf8ToUtf16(std::to_string(n)); }

std::u16string Filled(const std::u16string& text, const PhraseRecord& phrase, SlotScript script) {
  const std::size_t slot = text.find(kSlot);
  if (slot == std::u16string::npos) return text;
  std::u16string filling;
  if (!phrase.alternatives.empty()) {
    const Alternative& a = phrase.alternatives.front();
    filling = script == SlotScript::Japanese ? a.japanese : script == SlotScript::Chinese ? a.chinese : a.pinyin;
    if (filling == kSkipMarker) filling.clear();
  }
  return text.substr(0, slot) + filling + text.substr(slot + kSlot.size());
}

std::u16string KindTitle(const std::u16string& kind) {
  if (kind == u"F") return u"よく使う文例";
  if (kind == u"T") return u"場面から探す";
  if (kind == u"Y") return u"お気に入り文例";
  if (kind == u"MEMO") return u"書いてもらう";
  if (kind == u"COOKCATE") return u"グルメ辞典";
  if (kind == u"SEARCH" || kind == u"S") return u"文例を探す";
  return u"";
}

void Title(PageDialog& d, const std::vector<std::u16string>& path) {
  std::u16string title = KindTitle(d.app().database.PageKind);
  for (const auto& step : path) title += u"⇒" + step;
  d.AppendHtml(u"<center>" + d.FontTag(u"JAP") + title + u"<br></font></center><hr>");
}

void Link(PageDialog& d, const std::u16string& target, const std::u16string& text) {
  d.AppendHtml(d.FontTag(u"JAP") + u"<a href=\"" + target + u"\">" + text + u"</a></font><br>");
}

void PhraseRow(PageDialog& d, const PhraseRecord& p, int row) {
  d.AppendHtml(u"<a href=\"S_" + Decimal(p.id) + u"\">" + d.IconTag(row % 2 ? Icon::MarkerOdd : Icon::MarkerEven) +
               u"</a> " + d.FontTag(u"JAP") + Filled(p.japanese, p, SlotScript::Japanese) + u"</font><br>");
}

bool OnPath(const PhraseCategory& c, const std::vector<std::u16string>& path) {
  if (path.size() > c.levels.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (c.levels[i] != path[i]) return false;
  }
  return true;
}

// The categories one level below the path, in file order, each once.
std::vector<std::u16string> NextLevels(const std::vector<PhraseCategory>& categories,
                                       const std::vector<std::u16string>& path) {
  std::vector<std::u16string> names;
  for (const auto& c : categories) {
    if (!OnPath(c, path) || path.size() >= c.levels.size()) continue;
    const std::u16string& v = c.levels[path.size()];
    if (!v.empty() && std::find(names.begin(), names.end(), v) == names.end()) names.push_back(v);
  }
  return names;
}

void PhraseList(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  const std::u16string& kind = db.PageKind;
  d.BeginPage();
  Title(d, db.scenePath);
  int row = 0;
  if (kind == u"Y") {
    for (const PhraseRecord* p : db.favourites) PhraseRow(d, *p, row++);
  } else {
    for (const PhraseRecord& p : db.phrases) {
      const bool listed = kind == u"F"   ? p.frequentMark != -1
                          : kind == u"S" ? p.matchIndex >= 0
                                         : OnPath(db.phraseCategories[p.category], db.scenePath);
      if (listed) PhraseRow(d, p, row++);
    }
  }
  d.EndPage();
}

void PhrasePage(PageDialog& d, PhraseRecord& p) {
  d.BeginPage();
  Title(d, d.app().database.scenePath);
  const std::u16string chinese = Filled(p.chinese, p, SlotScript::Chinese);
  d.app().currentChinese = chinese;
  d.AppendHtml(d.IconTag(Icon::JapaneseLine) + d.FontTag(u"JAP") + Filled(p.japanese, p, SlotScript::Japanese) +
               u"</font><br>");
  d.AppendHtml(d.IconTag(Icon::ChineseLine) + d.FontTag(u"CHN") + chinese + u"</font><br>");
  d.AppendHtml(d.IconTag(Icon::PinyinLine) + d.FontTag(u"CHN") + Filled(p.pinyin, p, SlotScript::Pinyin) +
               u"</font><br>");
  d.EndPage();
}

void DishPage(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  d.BeginPage();
  Title(d, db.dishPath);
  auto names = NextLevels(db.dishCategories, db.dishPath);
  for (const auto& name : names) Link(d, u"K_" + name, name);
  if (names.empty()) {
    int row = 0;
    for (const DishRecord& dish : db.dishes) {
      if (!OnPath(db.dishCategories[dish.category], db.dishPath)) continue;
      d.AppendHtml(d.IconTag(row++ % 2 ? Icon::GourmetOdd : Icon::GourmetEven) + d.FontTag(u"JAP") + dish.japanese +
                   u"</font> " + d.FontTag(u"CHN") + dish.chinese + u"</font><br>");
    }
  }
  d.EndPage();
}

void MemoPage(PageDialog& d) {
  auto memo = d.app().database.ReadMemoFile(d.app().settings.isFanTi == 1);
  d.BeginPage();
  Title(d, {});
  d.AppendHtml(d.FontTag(u"JAP") + memo[0] + u"</font><br>" + d.FontTag(u"CHN") + memo[1] + u"</font><br>" +
               d.FontTag(u"CHN") + memo[2] + u"</font><br>");
  d.EndPage();
}

}  // namespace

void ShowFirstPage(PageDialog& d) {
  const std::u16string& kind = d.app().database.PageKind;
  if (kind == u"COOKCATE") return DishPage(d);
  if (kind == u"MEMO") return MemoPage(d);
  ShowSceneTree(d);
}

void ShowSceneTree(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  if (db.PageKind != u"T") return PhraseList(d);
  auto names = NextLevels(db.phraseCategories, db.scenePath);
  if (names.empty()) return PhraseList(d);
  d.BeginPage();
  Title(d, db.scenePath);
  for (const auto& name : names) Link(d, u"C_" + name, name);
  d.EndPage();
}

void OnHotspot(PageDialog& d, const std::u16string& target) {
  PhraseDatabase& db = d.app().database;
  if (target.starts_with(u"C_")) {
    db.scenePath.push_back(target.substr(2));
    ShowSceneTree(d);
  } else if (target.starts_with(u"S_")) {
    db.currentPhraseId = ParseDecimal(std::u16string_view(target).substr(2, 7));
    if (PhraseRecord* p = db.FindPhrase(db.currentPhraseId)) PhrasePage(d, *p);
  } else if (target.starts_with(u"K_")) {
    db.dishPath.push_back(target.substr(2));
    DishPage(d);
  }
}

void GoBack(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  if (db.PageKind == u"COOKCATE") {
    if (db.dishPath.empty()) return d.EndDialog(ui::kIdCancel);
    db.dishPath.pop_back();
    return DishPage(d);
  }
  if (db.currentPhraseId > 0) {
    db.currentPhraseId = -1;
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
  PhraseList(d);
}

}  // namespace karavel::phrasebook
