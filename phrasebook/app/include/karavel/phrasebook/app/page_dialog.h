#pragma once
// The page dialog: every content screen of the phrase book. It hosts the HTML view, into which
// the page generators stream HTML made on the fly, and, for the search and direct-input screens, a
// combo box with its buttons.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/phrasebook/pages/page_model.h"
#include "karavel/ui/dialog.h"

namespace karavel::phrasebook {

inline constexpr int kPageTemplate = 130;
inline constexpr int kPageMenuBar = 141;

enum PageControl : int {
  kSearchBox = 1018,
  kHelpButton = 1015,
  kClearButton = 1014,
  kSearchButton = 1006,
  kSearchHint = 1037,
  kHtmlViewId = 2048,
};

enum PageCommand : int {
  kBackKey = 32776,
  kBackCommand = 1005,
  kMemoKey = 32837,
  kDateCommand = 32827,
  kPasteCommand = 57637,
  kCopyCommand = 57634,
};

// The ready-made icon tags of the pages, in the order the page generators know them.
using Icon = pages::PageIcon;

// What of a device chooses the icons' sizes and picture folder.
struct IconDevice {
  bool smartPhone = false;
  bool vga = false;
  bool specialModel = false;
};

// The icon tags the page dialog makes for a device, with the pictures under dataUrlBase.
std::array<std::u16string, pages::kIconCount> MakeIconTags(const IconDevice& device, std::u16string_view dataUrlBase);
// The "JAP" or "CHN" font tag at an HTML font size; empty for anything else.
std::u16string MakeFontTag(std::u16string_view script, int htmlFontSize);

// The page buffer: HTML goes to the view in chunks of at most 1,023 characters, each sent as
// soon as it is full; nothing is kept per page.
class PageStream {
 public:
  static constexpr std::size_t kBufferUnits = 1024;

  void Attach(ui::HtmlView* view) { view_ = view; }
  // Empties the buffer and starts a new document with an empty add.
  void Begin();
  void Append(std::u16string_view text);
  // Sends what waits (even nothing), then the end of the document.
  void End();

 private:
  void Send();
  ui::HtmlView* view_ = nullptr;
  std::array<char16_t, kBufferUnits> buffer_{};
  std::size_t fill_ = 0;
};

class PageDialog : public ui::Dialog {
 public:
  explicit PageDialog(PhrasebookApp& app);
  ~PageDialog() override;

  PhrasebookApp& app() const { return app_; }

  // --- the page vocabulary ---
  void BeginPage();
  void AppendHtml(std::u16string_view text);
  void EndPage();
  const std::u16string& IconTag(Icon icon) const { return iconTags_[static_cast<std::size_t>(icon)]; }
  // "JAP" or "CHN" font tag with the HTML font size; empty for anything else.
  std::u16string FontTag(std::u16string_view script) const;
  std::u16string PageHeader() const;

  // Shows, hides and places the controls for the current page kind.
  void LayoutPageControls();
  ui::HtmlView* htmlView() const { return view_; }
  const ui::Rect& htmlRect() const { return htmlRect_; }
  std::u16string SearchText() const;
  void SetSearchText(std::u16string text);
  // The search box's list becomes the search history, most recent first.
  void FillHistoryCombo();

  // --- the dialog ---
  bool OnInitDialog() override;
  std::string BackgroundColour() const override;
  void OnCommand(int id, int code) override;
  void OnNotify(int id, int code, const std::u16string& target) override;
  void OnSize() override;
  bool PreTranslateKey(int& vk) override;
  bool OnTapAndHold(int x, int y) override;
  void OnOK() override;
  void OnCancel() override {}
  void OnDestroy() override;
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

  void Copy();
  void Paste();
  // Sends a message to the main dialog (reading aloud, the notes program, the settings).
  void SendToMain(unsigned message, std::uintptr_t wParam);

 private:
  void BuildIconTags();
  void AttachButtonBitmaps();
  void ComputeHtmlRect();
  void CreateHtmlView();

  PhrasebookApp& app_;
  std::array<std::u16string, pages::kIconCount> iconTags_;
  ui::HtmlView* view_ = nullptr;
  PageStream stream_;
  ui::Rect htmlRect_;
  bool landscape_;  // the orientation last laid out
};

}  // namespace karavel::phrasebook
