/*
 * Holds the text side of page making: escaping for HTML, the reversible encoding of link targets,
 * and the matching of categories against a navigation path. The page writer's larger methods build
 * on that matching to list the next level of a tree and to report an empty path. They all work on
 * the one Page the writer holds, into which a following page can be merged.
 */
#include "karavel/phrasebook/pages/page_model.h"

#include <algorithm>

#include "karavel/phrasebook/pages/pages.h"
#include "karavel/platform/codepage.h"
#include "page_writer.h"

namespace karavel::phrasebook::pages {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";

bool NeedsEncoding(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  return std::u16string_view(u" \"%&'<>\\").find(c) != std::u16string_view::npos;
}

// Returns -1 for anything but a hex digit. Small letters are accepted too, though the encoder
// writes capitals.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

std::u16string Decimal(int n) { return Utf8ToUtf16(std::to_string(n)); }

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

std::u16string HtmlText(std::u16string_view text) {
  std::u16string html;
  html.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': html += u"&amp;"; break;
      case u'<': html += u"&lt;"; break;
      case u'>': html += u"&gt;"; break;
      case u'"': html += u"&quot;"; break;
      default: html += c;
    }
  }
  return html;
}

std::u16string EncodeLinkTarget(std::u16string_view target) {
  std::u16string encoded;
  encoded.reserve(target.size());
  for (char16_t c : target) {
    if (!NeedsEncoding(c)) {
      encoded += c;
      continue;
    }
    encoded += u'%';
    // Two digits are enough because NeedsEncoding picks only characters below 0x80: "&" is 0x26
    // and becomes "%26".
    encoded += kHexDigits[(c >> 4) & 0xF];
    encoded += kHexDigits[c & 0xF];
  }
  return encoded;
}

std::u16string DecodeLinkTarget(std::u16string_view target) {
  std::u16string decoded;
  decoded.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    // Both digits must lie within the text. A "%" that is cut short or not followed by two hex
    // digits is copied as it is, so "50%" stays "50%".
    const bool escaped = target[i] == u'%' && i + 2 < target.size();
    const int high = escaped ? HexValue(target[i + 1]) : -1;
    const int low = escaped ? HexValue(target[i + 2]) : -1;
    if (high >= 0 && low >= 0) {
      decoded += static_cast<char16_t>(high * 16 + low);
      // Skips the two digits, so decoded text is not decoded again: "%2526" gives "%26".
      i += 2;
    } else {
      decoded += target[i];
    }
  }
  return decoded;
}

int PageWriter::Match(const PhraseCategory& category, const std::vector<std::u16string>& path) {
  if (path.empty()) {
    // One box for the page, not one for every record tested against the empty path.
    const PageMessage err{u"err", false};
    if (std::find(page_.messages.begin(), page_.messages.end(), err) == page_.messages.end()) {
      page_.messages.push_back(err);
    }
    return 0;
  }
  return MatchCategoryPath(category, path);
}

std::optional<std::u16string> PageWriter::NextLevelName(const PhraseCategory& category,
                                                        const std::vector<std::u16string>& path,
                                                        std::u16string& last) {
  const std::size_t d = path.size();
  // At the root the path is empty and Match is not called, as it would report an error there.
  // Deeper down, a result of 1 also guarantees that level d exists and is not empty.
  if (d > 0 && Match(category, path) != 1) return std::nullopt;
  const std::u16string& v = category.levels[d];
  // Only neighbours are compared: levels in the order A, A, B, A are listed as A, B, A.
  if (v == last) return std::nullopt;
  last = v;
  return v;
}

void PageWriter::FallThrough(Page next) {
  for (auto& document : next.documents) page_.documents.push_back(std::move(document));
  for (auto& message : next.messages) page_.messages.push_back(std::move(message));
  // A value set by the following page wins, an unset one leaves this page's value alone, and the
  // two flags below can only be turned on.
  if (next.currentChinese) page_.currentChinese = std::move(next.currentChinese);
  if (next.pageKind) page_.pageKind = std::move(next.pageKind);
  if (next.savedPageKind) page_.savedPageKind = std::move(next.savedPageKind);
  page_.searchDone = page_.searchDone || next.searchDone;
  page_.hideSearchControls = page_.hideSearchControls || next.hideSearchControls;
}

// With the levels Food, Soup and an empty third, the path Food gives 1, Food/Soup gives 2 and Tea
// gives 0.
int MatchCategoryPath(const PhraseCategory& category, const std::vector<std::u16string>& path) {
  const std::size_t d = path.size();
  // A path deeper than the levels a category has cannot be its path.
  if (d == 0 || d > category.levels.size()) return 0;
  for (std::size_t i = 0; i < d; ++i) {
    if (category.levels[i] != path[i]) return 0;
  }
  // The size is tested first because levels[d] would lie past the end when the path uses every
  // level.
  return d == category.levels.size() || category.levels[d].empty() ? 2 : 1;
}

}  // namespace karavel::phrasebook::pages
