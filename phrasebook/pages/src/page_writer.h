#pragma once
// The pages' own pen: one Page being made, its documents, and the page vocabulary.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/phrasebook/pages/page_model.h"

namespace karavel::phrasebook::pages {

std::u16string Decimal(int n);
bool Contains(std::u16string_view text, std::u16string_view part);

class PageWriter {
 public:
  explicit PageWriter(const PageContext& ctx) : ctx_(ctx) {}

  void BeginPage() { page_.documents.emplace_back(); }
  PageWriter& Html(std::u16string_view html) {
    page_.documents.back().append(html);
    return *this;
  }
  PageWriter& Text(std::u16string_view text) { return Html(HtmlText(text)); }
  PageWriter& Icon(PageIcon icon) { return Html(ctx_.look.Icon(icon)); }
  PageWriter& JapaneseFont() { return Html(ctx_.look.japaneseFont); }
  PageWriter& ChineseFont() { return Html(ctx_.look.chineseFont); }
  // The opening text as given (`<a href="` or ` <a href="`), the encoded target, `">`.
  PageWriter& LinkOpen(std::u16string_view opening, std::u16string_view target) {
    return Html(opening).Html(EncodeLinkTarget(target)).Html(u"\">");
  }
  // The direct-input link, centred below the list.
  PageWriter& DirectInputLink() {
    return Html(u"<a href=\"D_\">").Icon(PageIcon::DirectInput).Html(u"</a>");
  }

  // A category test against a path; an empty path is reported once on the page.
  int Match(const PhraseCategory& category, const std::vector<std::u16string>& path);

  // Whether a record's category (by its index) is exactly the path; a record whose index lies outside
  // the categories is on no path.
  bool OnExactPath(const std::vector<PhraseCategory>& categories, std::size_t index,
                   const std::vector<std::u16string>& path) {
    return index < categories.size() && Match(categories[index], path) == 2;
  }

  // Walking the categories of a tree in file order: the name one level below the path when the
  // category lies under it and the name differs from the last one listed (which it becomes).
  std::optional<std::u16string> NextLevelName(const PhraseCategory& category, const std::vector<std::u16string>& path,
                                              std::u16string& last);

  // The page that a page falls through to follows it: its documents and effects come after.
  void FallThrough(Page next);

  const PageContext& ctx() const { return ctx_; }
  Page& page() { return page_; }
  Page Take() { return std::move(page_); }

 private:
  const PageContext& ctx_;
  Page page_;
};

}  // namespace karavel::phrasebook::pages
