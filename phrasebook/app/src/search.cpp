// The search box of the page dialog: the phrase search (one or two words over the phrase texts and
// their slot alternatives) and the direct input of a slot, which hands the typed Japanese to the
// translation engine. Both keep the search history.
#include <algorithm>
#include <string>
#include <string_view>

#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/phrasebook/app/translation_request.h"
#include "karavel/phrasebook/pages/pages.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/protocol.h"

namespace karavel::phrasebook {

namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr std::u16string_view kOpenParen = u"（";

bool IsSpace(char16_t c) { return c == u' ' || c == kIdeographicSpace; }

std::u16string WithoutSpaces(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (!IsSpace(c)) out += c;
  }
  return out;
}

// What the history, the pages and the data files could not take as typed: the backslash and the
// angle brackets (the slot's marks) become their full-width forms, and line breaks and tabs
// (field and line ends of the files) become spaces.
std::u16string EscapeSearchText(std::u16string_view typed) {
  std::u16string out;
  for (char16_t c : typed) {
    switch (c) {
      case u'\\': out += u'\uFFE5'; break;
      case u'<': out += u'\uFF1C'; break;
      case u'>': out += u'\uFF1E'; break;
      case u'\t':
      case u'\r':
      case u'\n': out += u' '; break;
      default: out += c;
    }
  }
  return out;
}

bool Contains(std::u16string_view text, std::u16string_view word) { return text.find(word) != std::u16string_view::npos; }

// Two words: split at the first ideographic space, else at the first space; everything behind the
// separator is the second word.
struct SearchWords {
  std::u16string first, second;
};

SearchWords SplitSearchWords(std::u16string_view q) {
  std::size_t at = q.find(kIdeographicSpace);
  if (at == std::u16string_view::npos) at = q.find(u' ');
  if (at == std::u16string_view::npos) return {WithoutSpaces(q), u""};
  return {WithoutSpaces(q.substr(0, at)), WithoutSpaces(q.substr(at))};
}

// -1 no hit, 0 the phrase text, k >= 1 its k-th alternative (placeholders are counted, not read).
int MatchOf(const PhraseRecord& phrase, const SearchWords& words) {
  const bool oneWord = words.second.empty();
  const bool inTextFirst = Contains(phrase.japanese, words.first);
  const bool inTextSecond = !oneWord && Contains(phrase.japanese, words.second);
  if (oneWord ? inTextFirst : inTextFirst && inTextSecond) return 0;
  int count = 0;
  for (const Alternative& alternative : phrase.alternatives) {
    ++count;
    const std::u16string& a = alternative.japanese;
    if (Contains(a, kOpenParen)) continue;
    const bool hit = oneWord ? Contains(a, words.first)
                             : (inTextFirst && Contains(a, words.second)) || (inTextSecond && Contains(a, words.first));
    if (hit) return count;
  }
  return -1;
}

// The query goes to the top of the history, once; true when the history changed.
bool RememberQuery(std::vector<std::u16string>& history, const std::u16string& query) {
  if (!history.empty() && history.front() == query) return false;
  std::erase(history, query);
  history.insert(history.begin(), query);
  if (history.size() > kSearchHistoryLimit) history.resize(kSearchHistoryLimit);
  return true;
}

void RunAndSearch(PageDialog& d, const std::u16string& query) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  app.page.searchRunning = true;
  db.PageKind = u"S";
  d.LayoutPageControls();
  const SearchWords words = SplitSearchWords(query);
  for (PhraseRecord& phrase : db.phrases) phrase.matchIndex = MatchOf(phrase, words);
  app.ui.waitCursor = false;
  ShowPage(d, pages::PhraseListPage);
  d.LayoutPageControls();
}

enum class Script { Hiragana, Katakana, Kanji, Latin, Other };

Script ScriptOf(char16_t c) {
  if (c >= u'\u3041' && c <= u'\u309F') return Script::Hiragana;
  if ((c >= u'\u30A0' && c <= u'\u30FF') || (c >= u'\uFF66' && c <= u'\uFF9F')) return Script::Katakana;
  // Both halves of a character outside the BMP count as kanji: the pair is never split.
  if ((c >= u'\u3400' && c <= u'\u9FFF') || (c >= u'\uF900' && c <= u'\uFAFF') || c == u'\u3005' ||
      (c >= 0xD800 && c <= 0xDFFF))
    return Script::Kanji;
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
      (c >= u'\uFF10' && c <= u'\uFF19') || (c >= u'\uFF21' && c <= u'\uFF3A') || (c >= u'\uFF41' && c <= u'\uFF5A'))
    return Script::Latin;
  return Script::Other;
}

bool EndsASentence(char16_t c) { return std::u16string_view(u"。．！？!?\n").find(c) != std::u16string_view::npos; }
bool EndsAClause(char16_t c) { return std::u16string_view(u"、，,；;：:").find(c) != std::u16string_view::npos; }

// A word ends between `before` and `after`: the script changes, but not from a kanji stem to the
// kana that inflect it (静か, 食べる).
bool EndsAWord(char16_t before, char16_t after) {
  const Script a = ScriptOf(before), b = ScriptOf(after);
  return a != b && !(a == Script::Kanji && b == Script::Hiragana);
}

// The wait cursor stays until the translation's reply or the time-out.
void SendDirectInput(PageDialog& d, std::u16string japanese) {
  PhrasebookApp& app = d.app();
  const std::size_t keep = TranslatableLength(japanese, tolvane::kRequestLimit);
  app.page.untranslated = japanese.size() - keep;
  if (keep < japanese.size()) {
    japanese.resize(keep);
    app.MessageBox(texts::kDirectInputCut, u"", ui::BoxButtons::Ok, ui::BoxIcon::Information);
  }
  app.page.searchRunning = false;
  app.page.directInput = true;
  if (PhraseRecord* phrase = app.database.FindPhrase(app.database.currentPhraseId)) phrase->matchIndex = -1;
  app.page.replyWindow = d.window;
  app.page.replyReceived = false;
  SendTranslationRequest(app, japanese);
  platform::SetTimer(d.window, kTranslationTimer, kTranslationWaitMs);
}

}  // namespace

std::size_t TranslatableLength(std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t sentence = 0, clause = 0, word = 0;
  // A cut at i keeps text[0, i); text[i] exists, the text being longer than the limit.
  for (std::size_t i = 1; i <= limit; ++i) {
    if (EndsASentence(text[i - 1])) sentence = i;
    else if (EndsAClause(text[i - 1])) clause = i;
    else if (EndsAWord(text[i - 1], text[i])) word = i;
  }
  if (sentence * 2 >= limit) return sentence;
  if (clause * 2 >= limit) return clause;
  const std::size_t last = std::max({sentence, clause, word});
  return last > 0 ? last : tolvane::WholeUnitPrefix(text, limit);
}

std::u16string MarkUntranslated(std::u16string_view typed, std::size_t untranslated) {
  if (untranslated == 0) return std::u16string(typed);
  std::size_t at = typed.size(), seen = 0;
  while (at > 0 && seen < untranslated) {
    if (!IsSpace(typed[--at])) ++seen;
  }
  std::u16string marked(typed.substr(0, at));
  marked += texts::kUntranslatedOpen;
  marked += typed.substr(at);
  marked += texts::kUntranslatedClose;
  return marked;
}

void RunSearch(PageDialog& d) {
  PhrasebookApp& app = d.app();
  const std::u16string query = EscapeSearchText(d.SearchText());
  d.SetSearchText(query);
  const std::u16string words = WithoutSpaces(query);
  if (words.empty()) {
    app.MessageBox(u"単語を入力してください。", u"", ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
    return;
  }
  // The history is saved with the phrases: a changed history makes the data dirty.
  if (RememberQuery(app.database.searchHistory, query)) app.dirty = true;
  d.FillHistoryCombo();
  app.ui.waitCursor = true;
  const std::u16string& kind = app.database.PageKind;
  if (kind == u"SEARCH" || kind == u"S") return RunAndSearch(d, query);
  SendDirectInput(d, words);
}

void RememberInputMethod(PageDialog& d) {
  PhrasebookApp& app = d.app();
  const std::optional<ui::Clsid> clsid = app.ui.inputPanel.CurrentInputMethod();
  if (clsid && std::any_of(clsid->begin(), clsid->end(), [](std::uint8_t b) { return b != 0; })) {
    app.settings.clsidJapaneseIM = *clsid;
  }
  app.ui.inputPanel.SetInfo(0);
  d.SendToMain(kUmSaveSettings, 0);
}

}  // namespace karavel::phrasebook
