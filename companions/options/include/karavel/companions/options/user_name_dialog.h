#pragma once
// The user-name editor that SET opens: the registered name in Japanese, Chinese and pinyin, a new
// Japanese name converted on the device, read aloud, and stored.
#include <optional>
#include <string>

#include "karavel/companions/options/options_app.h"
#include "karavel/companions/options/options_dialog.h"
#include "karavel/companions/options/user_name_conversion.h"
#include "karavel/ui/dialog.h"

namespace karavel::companions {

enum UserNameControl : int {
  kRegisteredNameJ = 1016,
  kRegisteredNameC = 1017,
  kRegisteredNameP = 1018,
  kNewNameEdit = 1010,
  kNewNameC = 1019,
  kNewNameP = 1020,
  kButtonChange = 1007,
  kButtonSpeaker = 1021,
  kButtonNameOk = 1,
  kButtonNameClear = 1008,
  kButtonHelp = 1009,
  kCommandNameBack = 1013,
  kCommandNameMemo = 1005,
};

inline constexpr int kUserNameTemplate = 129;
inline constexpr int kUserNameMenuBar = 132;
inline constexpr std::u16string_view kUserNameCaption = u"ユーザー名の登録＆変更";

// Pocket PC 0, 2 -> 129 and 1, 3 -> 153; SmartPhone 0 -> 152, 1 -> 149, 2 and 3 none.
std::optional<int> UserNameTemplateFor(int layoutCode, bool smartPhoneEdition);

class UserNameDialog : public ui::Dialog {
 public:
  // The fonts take the cell height of the options dialog's name font.
  UserNameDialog(OptionsApp& app, int fontHeight);

  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  void OnSize() override;
  void OnOK() override;
  std::string BackgroundColour() const override;

  const NameFont& japaneseFont() const { return japaneseFont_; }
  const NameFont& chineseFont() const { return chineseFont_; }
  // The font a control shows its text in; nullptr for the dialog's own.
  const NameFont* FontOf(int id) const;
  std::optional<int> layoutCode() const { return layoutCode_; }

 private:
  void ConvertUserName();
  void SaveUserName();
  void Clear();
  void ShowHelp();
  void Speak();
  std::u16string TextOf(int id) const;
  void SetTextOf(int id, const std::u16string& text);

  OptionsApp& app_;
  NameFont japaneseFont_, chineseFont_;
  engine::Normaliser normaliser_;
  pinyin::PinyinAnnotator annotator_;
  bool initialised_ = false;
  std::optional<int> layoutCode_;
};

}  // namespace karavel::companions
