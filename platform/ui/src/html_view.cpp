#include "karavel/ui/html_view.h"

#include <algorithm>
#include <cstring>

#include "karavel/platform/codepage.h"

namespace karavel::ui {

SelectionStream::SelectionStream(std::u16string text) {
  bytes_.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes_ += static_cast<char>(c & 0xFF);
    bytes_ += static_cast<char>(c >> 8);
  }
}

std::size_t SelectionStream::Read(void* buffer, std::size_t size) {
  std::size_t n = std::min(size, bytes_.size() - offset_);
  std::memcpy(buffer, bytes_.data() + offset_, n);
  offset_ += n;
  return n;
}

std::intptr_t HtmlView::Handle(unsigned message, std::uintptr_t wParam, const char16_t* text,
                               SelectionStream* stream) {
  switch (message) {
    case kDtmAddTextW: {
      std::u16string chunk = text ? std::u16string(text) : std::u16string();
      events_.push_back({message, chunk});
      // After the end of a document, or on an empty add, the next text starts a new document.
      if (sourceEnded_ || chunk.empty()) {
        current_.clear();
        sourceEnded_ = false;
      }
      if (wParam == 0) current_ += chunk;
      return 1;
    }
    case kDtmEndOfSource:
      events_.push_back({message, {}});
      last_ = current_;
      sourceEnded_ = true;
      ++completed_;
      return 1;
    case kDtmEnableShrink:
      events_.push_back({message, {}});
      ++shrink_;
      return 1;
    case kDtmCopySelectionToNewIStream:
      if (stream) *stream = SelectionStream(selection_);
      return 1;
    default: return 0;
  }
}

bool HtmlView::TapLink(const std::u16string& target) {
  auto targets = LinkTargets(last_);
  if (std::find(targets.begin(), targets.end(), target) == targets.end()) return false;
  if (onLink_) onLink_(id(), target);
  return true;
}

Json HtmlView::Describe() const {
  Json j = Control::Describe();
  j.Set("document", Utf16ToUtf8(last_));
  j.Set("documents", completed_);
  j.Set("selection", Utf16ToUtf8(selection_));
  return j;
}

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool StartsWithNoCase(const std::u16string& s, std::size_t at, std::u16string_view word) {
  if (at + word.size() > s.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(s[at + i]) != word[i]) return false;
  }
  return true;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

std::vector<std::u16string> LinkTargets(const std::u16string& html) {
  std::vector<std::u16string> targets;
  std::size_t pos = 0;
  while ((pos = html.find(u'<', pos)) != std::u16string::npos) {
    ++pos;
    if (!StartsWithNoCase(html, pos, u"a") || pos + 1 >= html.size() || !IsSpace(html[pos + 1])) continue;
    std::size_t end = html.find(u'>', pos);
    if (end == std::u16string::npos) break;
    // Look for href= inside the tag.
    for (std::size_t at = pos + 1; at < end; ++at) {
      if (!IsSpace(html[at - 1]) || !StartsWithNoCase(html, at, u"href")) continue;
      std::size_t v = at + 4;
      while (v < end && IsSpace(html[v])) ++v;
      if (v >= end || html[v] != u'=') continue;
      ++v;
      while (v < end && IsSpace(html[v])) ++v;
      if (v < html.size() && (html[v] == u'"' || html[v] == u'\'')) {
        char16_t quote = html[v];
        std::size_t close = html.find(quote, v + 1);
        if (close == std::u16string::npos) break;
        targets.push_back(html.substr(v + 1, close - v - 1));
        end = std::max(end, close);
      } else {
        std::size_t stop = v;
        while (stop < end && !IsSpace(html[stop])) ++stop;
        targets.push_back(html.substr(v, stop - v));
      }
      break;
    }
    pos = end;
  }
  return targets;
}

}  // namespace karavel::ui
