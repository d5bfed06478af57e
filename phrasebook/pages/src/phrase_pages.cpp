// The phrase screens: title bar, scene tree, phrase lists, favourites and the parallel page.
#include <optional>

#include "karavel/phrasebook/pages/pages.h"
#include "page_writer.h"

namespace karavel::phrasebook::pages {
namespace {

constexpr std::u16string_view kOpenParen = u"（";
constexpr std::u16string_view kCloseParen = u"）";
constexpr std::u16string_view kCellOpenRow = u"<tr><td valign=\"middle\">";
constexpr std::u16string_view kCellOpen = u"<td valign=\"middle\">";

// An unknown kind, such as "PARALLEL", gives an empty title, and TitleBar then leaves out the
// title line altogether.
std::u16string KindTitle(std::u16string_view kind) {
  if (kind == u"F") return u"よく使う文例";
  if (kind == u"T") return u"場面から探す";
  if (kind == u"Y") return u"お気に入り文例";
  if (kind == u"MEMO") return u"書いてもらう";
  if (kind == u"SEARCH" || kind == u"S") return u"文例を探す";
  if (kind == u"DIRECT") return u"直接入力";
  return u"";
}

// A category name without its first character (its number or mark, shown by the tree instead).
std::u16string_view WithoutFirstCharacter(std::u16string_view name) {
  // substr(1) on an empty view would throw, so an empty name goes back as it is.
  if (name.empty()) return name;
  // A character outside the basic plane takes two UTF-16 units, and cutting only one would leave
  // half a pair at the front. "1空港" loses one unit and becomes "空港".
  const bool pair = name.size() > 1 && name[0] >= 0xD800 && name[0] < 0xDC00 && name[1] >= 0xDC00 && name[1] < 0xE000;
  return name.substr(pair ? 2 : 1);
}

// The path {"1空港", "・入国審査"} with the first characters dropped gives "空港⇒入国審査<br>". An empty path
// gives an empty string without the break, so the caller gets no blank line.
std::u16string JoinedPath(const std::vector<std::u16string>& path, bool dropFirstCharacter) {
  std::u16string joined;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) joined += u"⇒";
    joined += HtmlText(dropFirstCharacter ? WithoutFirstCharacter(path[i]) : std::u16string_view(path[i]));
  }
  if (!path.empty()) joined += u"<br>";
  return joined;
}

// The picture of the n-th scene on the top of the tree.
std::u16string ScenePicture(const PageContext& ctx, int n) {
  // The picture is found by position alone: the third scene gets y3.gif whatever its name, so
  // reordering the categories changes which picture goes with which scene.
  return std::u16string(u"<img onMouseOver=\"a.gif\" align=middle height=") + u"68" + u" width=" + u"68" + u" src=\"" +
         ctx.look.dataUrlBase + (ctx.device.vgaScreen ? u"\\img_high\\y" : u"\\img_low\\y") + Decimal(n) + u".gif\">";
}

// The result refers into the phrase, which must outlive it. A script that is neither Japanese nor
// Chinese is taken as pinyin.
const std::u16string& TextOf(const PhraseRecord& phrase, Script script) {
  return script == Script::Japanese ? phrase.japanese : script == Script::Chinese ? phrase.chinese : phrase.pinyin;
}

const std::u16string& AlternativeText(const Alternative& a, Script script) {
  return script == Script::Japanese ? a.japanese : script == Script::Chinese ? a.chinese : a.pinyin;
}

const std::u16string& NameIn(const PhrasebookSettings& settings, Script script) {
  return script == Script::Japanese  ? settings.userNameJapanese
         : script == Script::Chinese ? settings.userNameChinese
                                     : settings.userNamePinyin;
}

// A phrase text cut at its slot, with what fills the slot.
struct Composition {
  bool hasSlot = false;
  // Joined in this order the three parts always make the whole sentence. A text without a slot
  // sits entirely in before.
  std::u16string before, filling, after;
  bool linked = false;  // the Japanese filling is the slot's link in a list
};

// Settles first which alternative counts, then what fills the slot: the user's name from the
// settings, a chosen proper noun, or the alternative's own text. A filling that can't be found
// stays empty, and the sentence around it is still returned.
Composition Compose(const PageContext& ctx, const PhraseRecord& phrase, Script script) {
  Composition c;
  const std::u16string& text = TextOf(phrase, script);
  const std::size_t at = text.find(kSlot);
  if (at == std::u16string::npos) {
    c.before = text;
    return c;
  }
  c.hasSlot = true;
  // Only the first slot is cut out. "私は<>です。" gives before "私は" and after "です。".
  c.before = text.substr(0, at);
  c.after = text.substr(at + kSlot.size());

  const auto& alternatives = phrase.alternatives;
  // A search hit shows the alternative that matched, unless a direct input has filled the slot since.
  std::size_t j = 0;
  // matchIndex counts alternatives from 1, so a match of 3 gives index 2. With 0 or 1 the first
  // alternative stays.
  if (ctx.db.PageKind == u"S" && !ctx.directInput && phrase.matchIndex > 1) {
    j = static_cast<std::size_t>(phrase.matchIndex - 1);
  }
  std::size_t k = j;  // the Chinese or pinyin cursor
  // The Japanese text decides this for all three scripts, so the Chinese and pinyin lines also
  // take the name from the settings. The size test covers a phrase without alternatives.
  const bool userName = j < alternatives.size() && Contains(alternatives[j].japanese, kUserNamePlaceholder);
  if (userName) {
    c.filling = NameIn(ctx.settings, script);
    c.linked = true;
    return c;
  }
  if (script == Script::Japanese) {
    // A placeholder with one real alternative beside it shows that alternative.
    if (j < alternatives.size() && Contains(alternatives[j].japanese, kOpenParen) &&
        Contains(alternatives[j].japanese, kCloseParen) && alternatives.size() == 2) {
      j = 1;
    }
    // Leaving here keeps linked false, so a list shows no link around an empty filling.
    if (j >= alternatives.size() || alternatives[j].japanese.empty()) return c;
    const std::u16string& f = alternatives[j].japanese;
    c.linked = true;
    // A chosen proper noun goes before the alternative's text, which is often just the placeholder
    // the noun was chosen for.
    if (phrase.properNounId >= 1) {
      if (const ProperNounEntry* noun = ctx.db.FindProperNoun(phrase.properNounId)) c.filling = noun->japanese;
    } else if (IsDirectInputText(f)) {
      c.filling = f.substr(kDirectInputMark.size());
    } else {
      c.filling = f;
    }
    return c;
  }
  // The cursor steps over one marker at most. If the next alternative is a marker too, the test
  // further down leaves the filling empty, as in "请到。" for a hotel not yet chosen.
  if (k < alternatives.size() && Contains(AlternativeText(alternatives[k], script), kSkipMarker)) ++k;
  // An id that isn't found leaves the slot empty. It doesn't fall back to the alternative, because
  // the else belongs to the outer test.
  if (phrase.properNounId > 0) {
    if (const ProperNounEntry* noun = ctx.db.FindProperNoun(phrase.properNounId)) {
      c.filling = script == Script::Chinese ? noun->chinese : noun->pinyin;
    }
  } else if (k < alternatives.size() && !Contains(AlternativeText(alternatives[k], script), kSkipMarker)) {
    // A skip marker stands for a choice still to be made, also behind a first one: never shown.
    c.filling = AlternativeText(alternatives[k], script);
  }
  return c;
}

// One row of a phrase list: the marker links to the phrase, its filling to the slot.
void PhraseRow(PageWriter& w, const PhraseRecord& phrase, int row) {
  // ComposePhraseHtml returns finished markup with its own H_ link, so it goes in through Html and
  // not Text. The row number only picks the marker.
  w.LinkOpen(u"<a href=\"", u"S_" + Decimal(phrase.id))
      .Icon(row % 2 == 0 ? PageIcon::MarkerEven : PageIcon::MarkerOdd)
      .Html(u"</a> ")
      .JapaneseFont()
      .Html(ComposePhraseHtml(w.ctx(), phrase, true))
      .Html(u"</font>")
      .Html(u"<br>");
}

bool Listed(PageWriter& w, const PhraseRecord& phrase) {
  const PageContext& ctx = w.ctx();
  const std::u16string& kind = ctx.db.PageKind;
  if (kind == u"F") return phrase.frequentMark != -1;
  // Zero counts as a hit, and only a negative matchIndex keeps a phrase out of the search list.
  if (kind == u"S") return phrase.matchIndex >= 0;
  if (kind == u"T") return w.OnExactPath(ctx.db.phraseCategories, phrase.category, ctx.db.scenePath);
  return false;
}

}  // namespace

// The dish screens show dishPath and all others scenePath. The kind's title appears only while
// that path is empty: at the top of the tree "場面から探す", one level down "空港".
std::u16string TitleBar(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  std::u16string html = u"<center>" + ctx.look.japaneseFont;
  if (db.PageKind == u"COOKCATE") {
    if (db.dishPath.empty()) html += u"グルメ辞典<br>";
    html += JoinedPath(db.dishPath, false);
  } else {
    if (db.scenePath.empty()) {
      const std::u16string title = KindTitle(db.PageKind);
      if (!title.empty()) html += title + u"<br>";
    }
    html += JoinedPath(db.scenePath, true);
  }
  return html + u"</font>" + u"</center><hr>";
}

// Only kind "T" builds a tree here. Any other kind that gets past the first two lines finds no
// links and ends in the phrase list.
Page SceneTreePage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  if (db.PageKind == u"F" || db.PageKind == u"S") return PhraseListPage(ctx);
  if (db.PageKind == u"Y") return FavouritesPage(ctx);

  PageWriter w(ctx);
  w.BeginPage();
  // Depth 0 is the top, drawn as a table of pictures. Deeper levels are plain lines of text.
  const std::size_t d = db.scenePath.size();
  const int columns = ctx.device.landscape ? 4 : 3;
  // Kept outside the loop because NextLevelName takes it again for each category.
  std::u16string last;
  int links = 0;
  int n = 0;
  if (db.PageKind == u"T") {
    for (const PhraseCategory& category : db.phraseCategories) {
      const std::optional<std::u16string> v = w.NextLevelName(category, db.scenePath, last);
      if (!v) continue;
      std::optional<std::u16string> picture;
      if (d > 0) {
        // The title waits for the first link, because a path without deeper categories falls
        // through to PhraseListPage, which writes a title itself.
        if (links == 0) w.Html(TitleBar(ctx));
      } else {
        if (links == 0) {
          w.Html(u"<center>").JapaneseFont().Html(u"場面から探す").Html(u"<br>").Html(u"</font>").Html(u"</center>");
        }
        ++n;
        if (n == 1) w.Html(u"<center><table>");
        // With three columns, cells 1, 4 and 7 open a row and cells 3, 6 and 9 close one.
        w.Html(n % columns == 1 ? kCellOpenRow : kCellOpen);
        picture = ScenePicture(ctx, n);
      }
      ++links;
      // The target keeps the full name with its first character, as in "C_1空港". Only the title bar
      // drops that character.
      w.JapaneseFont().LinkOpen(u"<a href=\"", u"C_" + *v);
      if (picture) w.Html(*picture);
      else w.Text(*v);
      w.Html(u"</a>").Html(u"</font>");
      if (d > 0) w.Html(u"<br>");
      else w.Html(n % columns == 0 ? u"</td></tr>" : u"</td>");
    }
  }
  if (n > 0) {
    if (n % 2 == 1) w.Html(u"<td valign=\"middle\"></td></tr>");
    w.Html(u"</table></center>");
  }
  // No link means there is no deeper level to offer, so the phrases of this path are shown.
  if (links == 0) w.FallThrough(PhraseListPage(ctx));
  return w.Take();
}

Page PhraseListPage(const PageContext& ctx) {
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  int row = 0;
  for (const PhraseRecord& phrase : ctx.db.phrases) {
    // The row number moves on only for listed phrases, so the two markers alternate without gaps.
    if (Listed(w, phrase)) PhraseRow(w, phrase, row++);
  }
  Page& page = w.page();
  // Only a running search reports an empty list. A scene without phrases stays silent.
  if (ctx.searchRunning && row == 0) {
    page.messages.push_back({u"文例が見つかりません。", true});
    page.pageKind = u"SEARCH";
  }
  page.searchDone = true;
  return w.Take();
}

Page FavouritesPage(const PageContext& ctx) {
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  int row = 0;
  for (const PhraseRecord* phrase : ctx.db.favourites) {
    // A null entry is skipped without using up a row number.
    if (phrase) PhraseRow(w, *phrase, row++);
  }
  w.page().hideSearchControls = true;
  return w.Take();
}

// The result is plain text, so a caller that puts it into a page must escape it.
std::u16string ComposePhraseText(const PageContext& ctx, const PhraseRecord& phrase, Script script) {
  const Composition c = Compose(ctx, phrase, script);
  return c.before + c.filling + c.after;
}

std::u16string ComposePhraseHtml(const PageContext& ctx, const PhraseRecord& phrase, bool withLink) {
  const Composition c = Compose(ctx, phrase, Script::Japanese);
  // The three parts are escaped one by one, because escaping the joined sentence would also turn
  // the link around the filling into text.
  std::u16string html = HtmlText(c.before);
  if (withLink && c.linked) {
    html += u"<a href=\"" + EncodeLinkTarget(u"H_" + Decimal(phrase.id)) + u"\">" + HtmlText(c.filling) + u"</a>";
  } else {
    html += HtmlText(c.filling);
  }
  return html + HtmlText(c.after);
}

// Without a current phrase the page still has its title and buttons, but currentChinese stays
// unset. The change of kind is returned in the Page, and the database keeps its own.
Page ParallelPage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  if (const PhraseRecord* phrase = db.FindPhrase(db.currentPhraseId)) {
    auto text = [&](Script script) {
      // A chosen proper noun overrides the alternatives of the phrase in all three lines.
      return db.chosenProperNounId <= 0 ? ComposePhraseText(ctx, *phrase, script)
                                        : ComposeProperNounText(db, *phrase, script, db.chosenProperNounId);
    };
    const std::u16string japanese = text(Script::Japanese);
    const std::u16string chinese = text(Script::Chinese);
    const std::u16string pinyin = text(Script::Pinyin);
    // This is the plain sentence, taken before Text writes it into the page.
    w.page().currentChinese = chinese;
    w.Icon(PageIcon::JapaneseLine).JapaneseFont().Text(japanese).Html(u"</font>").Html(u"<br>");
    w.Icon(PageIcon::ChineseLine).ChineseFont().Text(chinese).Html(u"</font>").Html(u"<br>");
    w.Icon(PageIcon::PinyinLine).ChineseFont().Text(pinyin).Html(u"</font>").Html(u"<br>");
  }
  w.Html(u"<br><center>").Html(u"<a href=\"V_\">").Icon(PageIcon::ReadAloud).Html(u"</a>&nbsp;&nbsp;&nbsp;&nbsp;");
  w.Html(u"<a href=\"R_\">").Icon(PageIcon::AddFavourite).Html(u"</a>").Html(u"</center>");
  // Shown again over itself (another proper noun chosen), the page keeps the list it came from.
  if (db.PageKind != u"PARALLEL") w.page().savedPageKind = db.PageKind;
  w.page().pageKind = u"PARALLEL";
  return w.Take();
}

}  // namespace karavel::phrasebook::pages
