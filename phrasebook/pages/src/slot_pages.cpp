// The slot screens of a phrase: its alternatives, and the proper nouns of the replacement list.
#include <algorithm>

#include "karavel/phrasebook/pages/pages.h"
#include "page_writer.h"

namespace karavel::phrasebook::pages {
namespace {

constexpr std::u16string_view kOpenParen = u"（";
constexpr std::u16string_view kCloseParen = u"）";

// Placeholders the slot page leaves out when the phrase has one real alternative beside them.
constexpr std::u16string_view kHiddenPlaceholders[] = {
    u"（ユーザー名）", u"（便名）", u"（座席番号）", u"（部屋番号）", u"（年齢）",
    u"（番号）",       u"（時間）", u"（○○）",     u"（○○：○○）"};

// A placeholder counts wherever it stands in the text, so an alternative with other words around
// it is held to be one too.
bool HoldsHiddenPlaceholder(std::u16string_view text) {
  return std::any_of(std::begin(kHiddenPlaceholders), std::end(kHiddenPlaceholders),
                     [&](std::u16string_view p) { return Contains(text, p); });
}

// An alternative as a link: a parenthesised one leads on to a choice ("MULTI_"), any other is
// chosen ("H_W_"); a direct input shows in red without its mark.
void AlternativeLink(PageWriter& w, const std::u16string& alternative) {
  // The target carries the whole alternative, with the mark of a direct input still on it. Only
  // the visible text loses the mark. "シャワー" gives "H_W_シャワー" and "（駅名）" gives "MULTI_（駅名）".
  w.LinkOpen(u"<a href=\"", (Contains(alternative, kOpenParen) ? u"MULTI_" : u"H_W_") + alternative);
  if (IsDirectInputText(alternative)) {
    w.Html(u"<font color = red>").Text(std::u16string_view(alternative).substr(kDirectInputMark.size())).Html(u"</font>");
  } else {
    w.Text(alternative);
  }
  w.Html(u"</a>");
}

// Null when no phrase has the current id, so each caller tests the result before using it.
const PhraseRecord* CurrentPhrase(const PageContext& ctx) { return ctx.db.FindPhrase(ctx.db.currentPhraseId); }

// Already escaped, so callers add it with Html. Passing it to Text would escape it twice.
std::u16string PhraseLine(const PageContext& ctx) {
  const PhraseRecord* phrase = CurrentPhrase(ctx);
  return phrase ? HtmlText(ComposePhraseText(ctx, *phrase, Script::Japanese)) : std::u16string();
}

}  // namespace

std::u16string PhraseHeader(const PageContext& ctx) {
  if (!CurrentPhrase(ctx)) return u"";
  return ctx.look.Icon(PageIcon::JapaneseLine) + ctx.look.japaneseFont + PhraseLine(ctx) + u"</font>" + u"<br>";
}

// Only the Japanese texts are counted. "（ホテル名）" and "（駅名）" together make two and give true, while
// a single one gives false.
bool HasSeveralParenthesisedAlternatives(const PhraseRecord& phrase) {
  return std::count_if(phrase.alternatives.begin(), phrase.alternatives.end(),
                       [](const Alternative& a) { return Contains(a.japanese, kOpenParen); }) > 1;
}

std::optional<std::u16string> ProperNounCategoryOf(const PhraseRecord* phrase,
                                                   std::u16string_view pendingAlternative) {
  std::u16string_view text;
  if (phrase && !phrase->alternatives.empty()) text = phrase->alternatives.front().japanese;
  // A pending alternative goes before the phrase's first one, so a choice made on the multi-slot
  // page decides the category.
  if (!pendingAlternative.empty()) text = pendingAlternative;
  // The whole text must be one parenthesised name, and the user name is no proper noun. The size
  // test keeps the subtraction below from wrapping around.
  if (text.empty() || !text.starts_with(kOpenParen) || !text.ends_with(kCloseParen) ||
      text == kUserNamePlaceholder || text.size() < kOpenParen.size() + kCloseParen.size()) {
    return std::nullopt;
  }
  // For "（駅名）", four units long, this takes two units from position 1 and gives "駅名".
  return std::u16string(text.substr(kOpenParen.size(), text.size() - kOpenParen.size() - kCloseParen.size()));
}

// Adds one level to the path without clearing it first. When there is no category the path stays
// untouched.
bool StartProperNounPath(PhraseDatabase& db, std::u16string_view pendingAlternative) {
  std::optional<std::u16string> category = ProperNounCategoryOf(db.FindPhrase(db.currentPhraseId), pendingAlternative);
  if (!category) return false;
  db.properNounPath.push_back(std::move(*category));
  return true;
}

// Unlike ComposePhraseText this ignores the alternatives and the phrase's own properNounId. An
// unknown id leaves the slot empty, and a text without a slot comes back whole.
std::u16string ComposeProperNounText(const PhraseDatabase& db, const PhraseRecord& phrase, Script script,
                                     int properNounId) {
  const std::u16string& text = script == Script::Japanese  ? phrase.japanese
                               : script == Script::Chinese ? phrase.chinese
                                                           : phrase.pinyin;
  const std::size_t at = text.find(kSlot);
  if (at == std::u16string::npos) return text;
  std::u16string filling;
  if (const ProperNounEntry* noun = db.FindProperNoun(properNounId)) {
    filling = script == Script::Japanese ? noun->japanese : script == Script::Chinese ? noun->chinese : noun->pinyin;
  }
  return text.substr(0, at) + filling + text.substr(at + kSlot.size());
}

Page SlotPage(const PageContext& ctx) {
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  if (const PhraseRecord* phrase = CurrentPhrase(ctx)) {
    // The line at the top shows the phrase with its present filling, and the links below offer the
    // others.
    w.Icon(PageIcon::JapaneseLine).JapaneseFont().Html(PhraseLine(ctx)).Html(u"</font>");
    const bool twoAlternatives = phrase->alternatives.size() == 2;
    for (const Alternative& alternative : phrase->alternatives) {
      const std::u16string& text = alternative.japanese;
      // The break comes before the tests, so a placeholder that is left out still leaves its line.
      w.Html(u"<br>");
      // This test must come before the one for hidden placeholders, otherwise a user name beside
      // one other alternative could disappear.
      if (Contains(text, kUserNamePlaceholder)) {
        // The target keeps the placeholder text, while the reader sees the name from the settings.
        w.JapaneseFont().LinkOpen(u"<a href=\"", u"H_W_" + text);
        w.Text(ctx.settings.userNameJapanese).Html(u"</a>").Html(u"</font>");
      } else if (!(twoAlternatives && HoldsHiddenPlaceholder(text))) {
        w.JapaneseFont();
        AlternativeLink(w, text);
        w.Html(u"</font>");
      }
    }
  }
  // Stands outside the test for a phrase, so direct input is offered even when no phrase is found.
  w.Html(u"<br><br><center>").DirectInputLink().Html(u"</center>");
  return w.Take();
}

Page MultiSlotPage(const PageContext& ctx) {
  PageWriter w(ctx);
  w.BeginPage();
  // One font element spans the whole list and is closed only after the direct input link.
  w.Html(TitleBar(ctx)).JapaneseFont().Icon(PageIcon::JapaneseLine).Html(PhraseLine(ctx));
  if (const PhraseRecord* phrase = CurrentPhrase(ctx)) {
    for (const Alternative& alternative : phrase->alternatives) {
      // Entries with the list mark are not choices for the reader and get neither a link nor a
      // line.
      if (Contains(alternative.japanese, kProperNounListMark)) continue;
      w.Html(u"<br>");
      AlternativeLink(w, alternative.japanese);
    }
  }
  w.Html(u"<br><br><center>").DirectInputLink().Html(u"</center>").Html(u"</font>");
  return w.Take();
}

Page ProperNounCategoryPage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  PageWriter w(ctx);
  w.BeginPage();
  // As in the scene tree, depth 0 is a table and deeper levels are lines, but the table always has
  // two columns.
  const std::size_t d = db.properNounPath.size();
  std::u16string last;
  int n = 0;
  bool listed = false;
  for (const PhraseCategory& category : db.properNounCategories) {
    // Each name once, also at the top: categories sharing a first level are one cell.
    const std::optional<std::u16string> v = w.NextLevelName(category, db.properNounPath, last);
    if (!v) continue;
    // Written with the first category only, since ProperNounListPage writes the same title and
    // header when nothing is listed.
    if (!listed) w.Html(TitleBar(ctx)).Html(PhraseHeader(ctx));
    listed = true;
    if (d == 0) {
      ++n;
      if (n == 1) w.Html(u"<center><table>");
      w.Html(n % 2 == 1 ? u"<tr><td valign=\"middle\">" : u"<td valign=\"middle\">");
    }
    w.JapaneseFont().LinkOpen(u" <a href=\"", u"N_" + *v).Text(*v).Html(u"</a>").Html(u"</font>");
    if (d > 0) w.Html(u"<br>");
    else w.Html(n % 2 == 1 ? u"</td>" : u"</td></tr>");
  }
  if (n > 0) {
    // With five cells the third row is still open, so an empty sixth cell fills and closes it.
    if (n % 2 == 1) w.Html(u"<td valign=\"middle\"></td></tr>");
    w.Html(u"</table></center>");
  }
  if (listed) {
    w.Html(u"<br><br><center>").DirectInputLink().Html(u"</center>");
  } else {
    w.FallThrough(ProperNounListPage(ctx));
  }
  return w.Take();
}

Page ProperNounListPage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx)).Html(PhraseHeader(ctx));
  for (const ProperNounEntry& noun : db.properNouns) {
    // Only nouns filed at exactly this path are shown, not those of deeper levels.
    if (!w.OnExactPath(db.properNounCategories, noun.category, db.properNounPath)) continue;
    if (Contains(noun.japanese, kProperNounListMark)) continue;
    w.JapaneseFont().LinkOpen(u" <a href=\"", u"E_" + Decimal(noun.id));
    w.Text(noun.japanese).Html(u"</a><br>").Html(u"</font>");
  }
  w.Html(u"<br><br><center>");
  // After a choice on the multi-slot page an alternative is pending, and the list then leaves out
  // direct input.
  if (ctx.pendingAlternative.empty()) w.DirectInputLink();
  w.Html(u"</center>");
  return w.Take();
}

}  // namespace karavel::phrasebook::pages
