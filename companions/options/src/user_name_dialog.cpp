/*
 * Lets the user type a name, turn it into Chinese characters and pinyin, hear it and save it. The
 * names live in app_: OnInitDialog shows them, ConvertUserName replaces the Chinese and pinyin
 * ones at once, and SaveUserName takes the typed one and has them written to the registry. Clear
 * touches just the controls, so the names in app_ stay until OK. Size changes are ignored until
 * OnInitDialog has done its work.
 */
#include "karavel/companions/options/user_name_dialog.h"

#include <array>

#include "karavel/companions/dialog_services.h"
#include "karavel/platform/message_box.h"
#include "karavel/ui/platform_link.h"

namespace karavel::companions {

namespace {

constexpr std::array<BitmapButton, 5> kBitmapButtons{{
    {kButtonChange, 1043, 1047, 136, 137},
    {kButtonNameOk, 1044, 1050, 142, 143},
    {kButtonNameClear, 1045, 1048, 138, 139},
    {kButtonHelp, 1046, 1049, 140, 141},
    {kButtonSpeaker, 1040, 1053, 148, 149},
}};

// A name text keeps 63 units, as the program-wide names do.
constexpr std::size_t kNameUnits = 64;

ui::MenuItem Item(const char16_t* text, int command) { return ui::MenuItem{text, command, false, {}}; }

}  // namespace

// Outside the SmartPhone edition each code has a template: 1 and 3 give 153, others such as 2 give
// 129. The SmartPhone has templates for codes 0 and 1 alone, and nullopt tells the caller there is
// none.
std::optional<int> UserNameTemplateFor(int layoutCode, bool smartPhoneEdition) {
  if (smartPhoneEdition) {
    if (layoutCode == 0) return 152;
    if (layoutCode == 1) return 149;
    return std::nullopt;
  }
  return layoutCode == 1 || layoutCode == 3 ? 153 : 129;
}

UserNameDialog::UserNameDialog(OptionsApp& app, int fontHeight)
    : ui::Dialog(app.ui, kUserNameTemplate, std::u16string(kUserNameCaption)),
      app_(app),
      japaneseFont_{u"ＭＳ ゴシック", 128, 400, fontHeight},
      chineseFont_{u"QF-GB18030 Mincho", 134, 400, fontHeight},
      annotator_(app.pinyinDictionaries, app.gbTables, app.qxTables, {}) {
  CreateFromTemplate(kOptionsModule, *this, kUserNameTemplate);
}

// Points into the dialog's own members, so the result is good as long as the dialog is.
// OnInitDialog dereferences it, so an id added to its font loop needs a case here.
const NameFont* UserNameDialog::FontOf(int id) const {
  switch (id) {
    case kRegisteredNameJ:
    case kNewNameEdit: return &japaneseFont_;
    case kRegisteredNameC:
    case kRegisteredNameP:
    case kNewNameC:
    case kNewNameP: return &chineseFont_;
    default: return nullptr;
  }
}

bool UserNameDialog::OnInitDialog() {
  for (int id : {kRegisteredNameJ, kNewNameEdit}) SetTextOf(id, app_.nameJ);
  for (int id : {kRegisteredNameC, kNewNameC}) SetTextOf(id, app_.nameC);
  for (int id : {kRegisteredNameP, kNewNameP}) SetTextOf(id, app_.nameP);
  for (int id : {kRegisteredNameJ, kNewNameEdit, kRegisteredNameC, kRegisteredNameP, kNewNameC, kNewNameP}) {
    const NameFont* font = FontOf(id);
    SetControlFont(*this, id, font->face, font->charset, font->height);
  }
  AttachBitmapButtons(kOptionsModule, *this, kBitmapButtons, ui::IsVgaScreen(ui().metrics()));
  SetSoftKeyBar(ui::SoftKeyBar{kUserNameMenuBar, Item(u"　戻る　", kCommandNameBack), Item(u"　メモ　", kCommandNameMemo)});
  Invalidate();
  layoutCode_.reset();
  // Set last: OnSize returns at once until then, so it cannot lay out controls that are still
  // being set up.
  initialised_ = true;
  return true;
}

void UserNameDialog::OnSize() {
  if (!initialised_) return;
  const int code = GetScreenLayout(ui().metrics());
  ApplyLayoutCode(kOptionsModule, *this, layoutCode_, code, UserNameTemplateFor(code, app_.smartPhoneEdition),
                  RefreshRule::Options);
}

std::string UserNameDialog::BackgroundColour() const { return BackgroundColourOf(app_.backgroundChoice); }

void UserNameDialog::OnCommand(int id, int code) {
  switch (id) {
    case kButtonChange: ConvertUserName(); break;
    case kButtonNameClear: Clear(); break;
    case kButtonHelp: ShowHelp(); break;
    case kButtonSpeaker: Speak(); break;
    // Back gives the same kIdOk as a successful save, so the caller cannot tell the two apart by
    // the result.
    case kCommandNameBack: EndDialog(ui::kIdOk); break;
    case kCommandNameMemo: StartNotesProgram(app_.smartPhoneEdition); break;
    default: ui::Dialog::OnCommand(id, code);
  }
}

void UserNameDialog::OnOK() {
  if (!app_.smartPhoneEdition) return SaveUserName();
  // The SmartPhone's OK key acts on the focused control.
  const int id = focus();
  // With the focus in the edit field or on another control the key does nothing here, while the
  // other editions save wherever the focus is.
  if (id == kButtonNameOk) SaveUserName();
  else if (id == kButtonChange || id == kButtonNameClear || id == kButtonSpeaker || id == kButtonHelp) OnCommand(id, 0);
}

std::u16string UserNameDialog::TextOf(int id) const {
  const ui::Control* control = Find(id);
  return control ? control->text() : std::u16string();
}

void UserNameDialog::SetTextOf(int id, const std::u16string& text) {
  if (ui::Control* control = Find(id)) control->SetText(text);
}

void UserNameDialog::ConvertUserName() {
  const ConvertedName converted =
      ConvertNameToQx(NameTables{app_.jpToQx, app_.gbTables, normaliser_}, TextOf(kNewNameEdit));
  std::u16string chinese = ChineseNameOf(converted);
  // The pinyin comes from the simplified characters, before any change to traditional ones.
  const std::u16string pinyin = PinyinNameOf(BuildPinyinLine(annotator_, chinese), converted);
  if (app_.isFanTi == 1) engine::ToTraditionalChinese(app_.scriptTables, chinese);
  // The fields are filled from the bounded names, so the user sees what SaveUserName will write,
  // at most 63 units.
  app_.nameC = BoundedName(chinese, kNameUnits);
  app_.nameP = BoundedName(pinyin, kNameUnits);
  SetTextOf(kNewNameC, app_.nameC);
  SetTextOf(kNewNameP, app_.nameP);
  SetFocus(kNewNameEdit);
}

void UserNameDialog::SaveUserName() {
  app_.nameJ = BoundedName(TextOf(kNewNameEdit), kNameUnits);
  // After Clear the controls are empty while app_ still holds the earlier Chinese and pinyin
  // names; without this step they would be written beside an empty typed one.
  if (app_.nameJ.empty()) {
    app_.nameC.clear();
    app_.nameP.clear();
  }
  // A name the registry did not take keeps the editor open, so that OK can try again.
  if (!app_.WriteUserNames()) return OptionsApp::ReportNotSaved(kUserNameNotSaved);
  EndDialog(ui::kIdOk);
}

void UserNameDialog::Clear() {
  for (int id : {kNewNameEdit, kNewNameC, kNewNameP}) SetTextOf(id, u"");
  SetFocus(kNewNameEdit);
}

void UserNameDialog::ShowHelp() {
  platform::MessageBox(0,
                       u"名前は、漢字かローマ字で入力してくださいでください。ひらがなやカタカナはうまく変換されません。",
                       u"ヘルプのテキスト", platform::kMbOk | platform::kMbIconExclamation);
  SetFocus(kNewNameEdit);
}

void UserNameDialog::Speak() {
  // Earlier speech is stopped before the new request. The text is what the field shows, not
  // app_.nameC, so after Clear it is empty.
  app_.speech.StopSpeech();
  app_.speech.RequestSpeech(ui::WindowOf(*this), TextOf(kNewNameC));
  SetFocus(kNewNameEdit);
}

}  // namespace karavel::companions
