#pragma once
// The HTML view control (window class "DISPLAYCLASS") as a model: it records every text chunk,
// end-of-source and shrink message, keeps the document being built and the last completed one,
// reports a tapped link to its parent as the link notification, and serves a settable selection
// as a byte stream for copy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "karavel/ui/controls.h"

namespace karavel::ui {

// The control's own message numbers.
inline constexpr unsigned kDtmAddTextW = 0x400 + 102;
inline constexpr unsigned kDtmEndOfSource = 0x400 + 104;
inline constexpr unsigned kDtmEnableShrink = 0x400 + 107;
inline constexpr unsigned kDtmCopySelectionToNewIStream = 0x400 + 119;
// Notification code of a tapped link.
inline constexpr int kNmHotspot = 0x400 + 101;

inline constexpr const char16_t* kHtmlViewClass = u"DISPLAYCLASS";

// The selection handed out for copy: read in pieces until a read comes back short.
class SelectionStream {
 public:
  explicit SelectionStream(std::u16string text);
  // Copies up to `size` bytes (UTF-16LE) into `buffer`; returns the count.
  std::size_t Read(void* buffer, std::size_t size);

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

class HtmlView : public Control {
 public:
  struct Event {
    unsigned message;
    std::u16string text;  // for DTM_ADDTEXTW
  };
  // Called with the link's target text when a link is tapped.
  using LinkHandler = std::function<void(int id, const std::u16string& target)>;

  explicit HtmlView(int id) : Control(ControlKind::HtmlView, id, u"") {}

  // The control's message handler. DTM_ADDTEXTW takes the text in `text` (wParam 0: HTML).
  // DTM_COPYSELECTIONTONEWISTREAM fills `stream` when given.
  std::intptr_t Handle(unsigned message, std::uintptr_t wParam, const char16_t* text,
                       SelectionStream* stream = nullptr);

  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  int shrinkMessages() const { return shrink_; }
  const std::u16string& currentDocument() const { return current_; }
  const std::u16string& lastDocument() const { return last_; }
  int completedDocuments() const { return completed_; }

  void SetSelection(std::u16string text) { selection_ = std::move(text); }
  const std::u16string& selection() const { return selection_; }

  void SetLinkHandler(LinkHandler handler) { onLink_ = std::move(handler); }
  // A tap on a link of the last completed document; false (and nothing sent) when it has none
  // with that target.
  bool TapLink(const std::u16string& target);

  Json Describe() const override;

 private:
  std::vector<Event> events_;
  std::u16string current_, last_, selection_;
  bool sourceEnded_ = false;
  int shrink_ = 0;
  int completed_ = 0;
  LinkHandler onLink_;
};

// The targets of the <a href="..."> links of an HTML text, in document order (attribute values
// as written, quoted or not; entities are not decoded since the pages never use them in targets).
std::vector<std::u16string> LinkTargets(const std::u16string& html);

}  // namespace karavel::ui
