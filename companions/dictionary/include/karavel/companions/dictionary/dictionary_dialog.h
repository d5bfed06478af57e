#pragma once
// Glossel's one dialog: a Japanese word typed (or picked from the last searches), its Chinese
// translations with their parts of speech in a two-column list, and the chosen one read aloud.
// While the word field has the focus the Japanese input method runs in the input panel.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "karavel/companions/dictionary/dictionary_app.h"
#include "karavel/companions/dictionary/word_lookup.h"
#include "karavel/ui/dialog.h"

namespace karavel::companions {

enum DictionaryControl : int {
  kDictSearchButton = 1000,
  kDictSpeakerButton = 1001,
  kDictResultList = 1002,
  kDictHistoryCombo = 1005,
  kDictClearButton = 1010,
  kDictCommandBack = 1011,
  kDictCommandMemo = 1012,
};

inline constexpr int kDictionaryTemplate = 102;
inline constexpr int kDictionaryMenuBar = 130;
inline constexpr std::u16string_view kDictionaryDialogCaption = u"グロッセル";
inline constexpr std::u16string_view kNothingSelected = u"選択された内容がありません。";
// The Japanese input method a fresh device starts with, in the device's byte order.
inline constexpr ui::Clsid kDefaultJapaneseIme{0x10, 0xA0, 0xBE, 0x0C, 0x8E, 0xF6, 0xD1, 0x11,
                                               0x8C, 0x63, 0x00, 0x60, 0x97, 0x7B, 0x45, 0x93};
// Where the input panel shows and what it leaves of the desktop, and the desktop without it.
inline constexpr ui::Rect kDesktopAbovePanel{0, 0, 239, 160};
inline constexpr ui::Rect kInputPanelRect{0, 121, 239, 293};
inline constexpr ui::Rect kDesktopWithoutPanel{0, 0, 239, 293};

// Pocket PC: 102 in both orientations; SmartPhone: 137 upright, 136 on its side.
int DictionaryTemplateFor(int layoutCode, bool smartPhoneEdition);

// A font as the dialog sets it: a face, a character set and a size (points or pixels).
struct DialogFont {
  std::u16string face;
  int charset = 0;
  int points = 0;
  int pixelHeight = 0;
};

class DictionaryDialog : public ui::Dialog {
 public:
  explicit DictionaryDialog(DictionaryApp& app);

  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  void OnNotify(int id, int code, const std::u16string& target) override;
  void OnSize() override;
  void OnOK() override;
  // The session ends: the dialog leaves as by its back key (saving what it saves there).
  void OnEndSession() override { Back(); }
  bool OnTapAndHold(int x, int y) override;
  std::string BackgroundColour() const override;

  void SearchWord();
  std::u16string ReadAloudText() const;
  const std::vector<LookupResult>& results() const { return results_; }
  const ui::Clsid& japaneseIme() const { return japaneseIme_; }
  const DialogFont& inputFont() const { return inputFont_; }
  const DialogFont& listFont() const { return listFont_; }
  std::optional<int> layoutCode() const { return layoutCode_; }

 private:
  ui::Control& Combo() const;
  ui::Control& List() const;
  void RowClicked();
  void SelectionChanged();
  // The selected row's translation becomes the text to read; false when no row is selected.
  bool TakeSelectedTranslation();
  void Speaker();
  void Clear();
  void Back();
  void PickHistoryEntry();
  void SelectJapaneseIme();
  void RememberJapaneseIme();
  void ShowInputPanel();
  void HideInputPanel();
  std::u16string RowText(const LookupResult& result) const;
  void SetReadAloudText(std::u16string_view text);

  DictionaryApp& app_;
  std::vector<LookupResult> results_;
  std::array<char16_t, 2048> readAloud_{};
  ui::Clsid japaneseIme_{};
  bool smartPhone_ = false;
  bool vga_ = false;
  DialogFont inputFont_, listFont_;
  std::optional<int> layoutCode_;
};

}  // namespace karavel::companions
