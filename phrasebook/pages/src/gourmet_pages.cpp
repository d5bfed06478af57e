// The gourmet dictionary (dish categories, dish lists, dish pages) and the memo page.
#include "karavel/phrasebook/pages/pages.h"
#include "page_writer.h"

namespace karavel::phrasebook::pages {
namespace {

// A dish counts as having a picture when its picture field contains this text at any position, in
// exactly this case.
constexpr std::u16string_view kPictureMark = u"Cu";

PageIcon GourmetMarker(int row) { return row % 2 == 0 ? PageIcon::GourmetEven : PageIcon::GourmetOdd; }

// A picture file's name inside an attribute: the same entities as text, and the apostrophe.
std::u16string AttributeText(std::u16string_view text) {
  // HtmlText must run first: the "&" of the apostrophe's entity would otherwise be escaped again.
  // For example, a'b&c becomes a&#39;b&amp;c.
  std::u16string html;
  for (char16_t c : HtmlText(text)) {
    if (c == u'\'') html += u"&#39;";
    else html += c;
  }
  return html;
}

}  // namespace

Page DishCategoryPage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  PageWriter w(ctx);
  w.BeginPage();
  std::u16string last;
  int row = 0;
  for (const PhraseCategory& category : db.dishCategories) {
    // Gives a name only for a category below the path that differs from the name listed just
    // before, so a run of categories sharing this level makes one row.
    const std::optional<std::u16string> v = w.NextLevelName(category, db.dishPath, last);
    if (!v) continue;
    // The title bar waits for the first row. If there is none, this document stays empty and the
    // dish list brings its own title bar.
    if (row == 0) w.Html(TitleBar(ctx));
    w.Icon(GourmetMarker(row)).JapaneseFont().LinkOpen(u" <a href=\"", u"K_" + *v);
    w.Text(*v).Html(u"</a>").Html(u"</font>").Html(u"<br>");
    ++row;
  }
  // No row means that nothing lies deeper than the path, so the dishes at the path itself are
  // shown as a second document.
  if (row == 0) w.FallThrough(DishListPage(ctx));
  return w.Take();
}

Page DishListPage(const PageContext& ctx) {
  const PhraseDatabase& db = ctx.db;
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  int row = 0;
  for (const DishRecord& dish : db.dishes) {
    if (!w.OnExactPath(db.dishCategories, dish.category, db.dishPath)) continue;
    // The link carries the dish's number, not its name: id 17 gives "O_17", which DishPage later
    // finds again through currentDishId.
    w.Icon(GourmetMarker(row)).JapaneseFont().LinkOpen(u" <a href=\"", u"O_" + Decimal(dish.id)).Text(dish.japanese);
    // Written before the closing tag, so that tapping the camera opens the dish too.
    if (Contains(dish.picture, kPictureMark)) w.Icon(PageIcon::Camera);
    w.Html(u"</a><br>").Html(u"</font>");
    // Counts listed dishes only, which keeps the two markers alternating when records in between
    // are skipped.
    ++row;
  }
  return w.Take();
}

Page DishPage(const PageContext& ctx) {
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  const DishRecord* dish = ctx.db.FindDish(ctx.db.currentDishId);
  // An unknown id leaves a page with just the title bar, and currentChinese stays unset.
  if (!dish) return w.Take();
  // The "V_" link below carries no text of its own; what is read aloud comes from here.
  w.page().currentChinese = dish->chinese;
  w.Icon(PageIcon::JapaneseLine).JapaneseFont().Text(dish->japanese).Html(u"</font>").Html(u"<br>");
  w.Icon(PageIcon::ChineseLine).ChineseFont().Text(dish->chinese).Html(u"</font>");
  w.Html(u"&nbsp;&nbsp;<a href=\"V_\">").Icon(PageIcon::ReadAloud).Html(u"</a>").Html(u"<br>");
  w.Icon(PageIcon::PinyinLine).ChineseFont().Text(dish->pinyin).Html(u"</font>");
  if (Contains(dish->picture, kPictureMark)) {
    // The name is escaped as an attribute but not percent-encoded, unlike the link targets.
    w.Html(u"<br>").Html(u"<img src=\"" + ctx.look.dataUrlBase + u"\\Data\\img\\" + AttributeText(dish->picture) + u"\">");
  }
  w.Html(u"<br><br>").JapaneseFont().Text(dish->description).Html(u"</font>");
  return w.Take();
}

Page MemoPage(const PageContext& ctx, const std::array<std::u16string, 3>& memo) {
  PageWriter w(ctx);
  w.BeginPage();
  w.Html(TitleBar(ctx));
  // A memo file begins with the byte-order mark, which the first line thereby drops.
  const std::u16string_view japanese = memo[0].empty() ? std::u16string_view() : std::u16string_view(memo[0]).substr(1);
  w.Icon(PageIcon::JapaneseLine).JapaneseFont().Text(japanese).Html(u"</font>").Html(u"<br>");
  w.Icon(PageIcon::ChineseLine).ChineseFont().Text(memo[1]).Html(u"</font>").Html(u"<br>");
  w.Icon(PageIcon::PinyinLine).ChineseFont().Text(memo[2]).Html(u"</font>").Html(u"<br><hr><br>");
  // Set even when the Chinese line is empty, so the memo replaces the text of an earlier page in
  // either case.
  w.page().currentChinese = memo[1];
  w.Html(u"<center>").Html(u"<a href=\"V_\">").Icon(PageIcon::ReadAloud).Html(u"</a>");
  w.Html(u"&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"M_\">").Icon(PageIcon::MemoProgram).Html(u"</a>").Html(u"<br></center>");
  return w.Take();
}

}  // namespace karavel::phrasebook::pages
