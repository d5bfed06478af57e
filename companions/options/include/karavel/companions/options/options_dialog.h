#pragma once
// Setwick's one dialog: the font size of the phrase book's pages, the speech speed, the user
// name, the page for requesting new phrases, the notes program and the reset of the phrase book.
#include <optional>
#include <string>

#include "karavel/companions/options/options_app.h"
#include "karavel/ui/dialog.h"

namespace karavel::companions {

enum OptionsControl : int {
  kRadioSmall = 1000,
  kRadioMiddle = 1001,
  kRadioLarge = 1025,
  kNameStatic = 1002,
  kButtonSet = 1003,
  kCommandBack = 1004,
  kCommandMemo = 1005,
  kButtonClear = 1008,
  kButtonRequest = 1022,
  kSpeedTrackbar = 1024,
  kCommandBackFromMenu = 32788,
};

inline constexpr int kOptionsTemplate = 102;
inline constexpr int kOptionsMenuBar = 130;
// The phrase book's main dialog acts on this; its other dialogs ignore it.
inline constexpr unsigned kUmResetPhrasebook = 0x403;
inline constexpr std::u16string_view kPhrasebookCaption = u"ウェンドリック 中国";
// The request page's host when the registry names none.
inline constexpr std::u16string_view kDefaultRequestHost = u"www.quilmera.example";

// The template for a layout code: Pocket PC 0, 2 -> 102 and 1, 3 -> 135; SmartPhone 0 -> 151,
// 1 -> 150, 2 and 3 none.
std::optional<int> OptionsTemplateFor(int layoutCode, bool smartPhoneEdition);
// A plain host name (letters, digits, "-", "." and an optional ":port"), or nullopt.
std::optional<std::u16string> PlainHostName(std::u16string_view host);

// The name font: "ＭＳ ゴシック", SHIFTJIS, weight 400, its cell height in pixels.
struct NameFont {
  std::u16string face;
  int charset = 0, weight = 0, height = 0;
};

class OptionsDialog : public ui::Dialog {
 public:
  explicit OptionsDialog(OptionsApp& app);

  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  void OnNotify(int id, int code, const std::u16string& target) override;
  void OnSize() override;
  void OnOK() override;
  // The session ends: the dialog leaves as by its back key (saving what it saves there).
  void OnEndSession() override { Back(); }
  std::string BackgroundColour() const override;

  const NameFont& nameFont() const { return nameFont_; }
  std::optional<int> layoutCode() const { return layoutCode_; }
  OptionsApp& app() const { return app_; }

 private:
  void RunUserNameEditor();
  void Back();
  void SaveSpeechSpeed();
  void OpenPhraseRequestPage();
  void ResetPhrasebook();
  bool ResetRunningPhrasebook();
  void StartPhrasebookAndReset();
  int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type);

  OptionsApp& app_;
  NameFont nameFont_;
  bool vga_ = false;
  bool initialised_ = false;
  std::optional<int> layoutCode_;
};

}  // namespace karavel::companions
