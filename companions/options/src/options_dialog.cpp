/*
 * Shows the current settings in the options dialog and turns the user's actions into changes of
 * the shared OptionsApp, registry writes, or messages to the phrase book. OnInitDialog fills the
 * controls and must finish before OnSize may re-lay them out. The speech speed is saved when the
 * trackbar is let go, whereas the font size is picked up in Back and written by the app's exit
 * step. Resetting the phrase book looks for its running windows first and starts the program only
 * when there are none.
 */
#include "karavel/companions/options/options_dialog.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "karavel/companions/dialog_services.h"
#include "karavel/companions/options/user_name_dialog.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/ui/platform_link.h"

namespace karavel::companions {

namespace {

constexpr std::array<BitmapButton, 3> kBitmapButtons{{
    {kButtonRequest, 1041, 1052, 146, 147},
    {kButtonSet, 1042, 1051, 144, 145},
    {kButtonClear, 1045, 1048, 138, 139},
}};

std::u16string RequestHostSetting() {
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, key) != platform::kRegOk) {
    return std::u16string(kDefaultRequestHost);
  }
  std::array<char16_t, 128> buffer{};
  // One unit of the zeroed buffer is held back, so at most 127 units are filled and the text is
  // always followed by a NUL.
  std::uint32_t size = sizeof buffer - sizeof(char16_t);
  if (key.QueryTyped(u"RequestHost", platform::kRegSz, buffer.data(), &size) != platform::kRegOk) {
    return std::u16string(kDefaultRequestHost);
  }
  std::u16string host(buffer.data(), size / 2);
  return host.substr(0, host.find(u'\0'));
}

}  // namespace

std::optional<int> OptionsTemplateFor(int layoutCode, bool smartPhoneEdition) {
  if (smartPhoneEdition) {
    if (layoutCode == 0) return 151;
    if (layoutCode == 1) return 150;
    return std::nullopt;
  }
  return layoutCode == 1 || layoutCode == 3 ? 135 : 102;
}

std::optional<std::u16string> PlainHostName(std::u16string_view host) {
  // Without a colon, `colon` is npos and the whole text is the name. Only the first colon splits:
  // a second one falls into the port and is refused there as a non-digit.
  const std::size_t colon = host.find(u':');
  const std::u16string_view name = host.substr(0, colon);
  if (name.empty() || name.size() > 253) return std::nullopt;
  for (char16_t c : name) {
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                    c == u'.';
    if (!ok) return std::nullopt;
  }
  if (colon != std::u16string_view::npos) {
    const std::u16string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return std::nullopt;
    // Five digits at most keep the sum at or below 99999, so it cannot overflow before the range
    // check. "8080" passes, "0" and "70000" do not.
    int value = 0;
    for (char16_t c : port) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c - u'0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
  }
  return std::u16string(host);
}

OptionsDialog::OptionsDialog(OptionsApp& app)
    : ui::Dialog(app.ui, kOptionsTemplate, std::u16string(kOptionsCaption)), app_(app) {
  CreateFromTemplate(kOptionsModule, *this, kOptionsTemplate);
}

bool OptionsDialog::OnInitDialog() {
  if (ui::Control* bar = Find(kSpeedTrackbar)) {
    bar->rangeMin = 1;
    bar->rangeMax = 8;
    // The stored speed may lie outside the trackbar's range, for instance 0 when it was never
    // read. Only the bar's position is clamped; app_.speechSpeed changes when the user moves the
    // bar.
    bar->position = std::clamp(app_.speechSpeed, 1, 8);
  }
  // A size other than 12 or 16 checks the large button, matching FSizeTextOf, which stores such a
  // size as "L".
  const int checked = app_.fontSize == 12 ? kRadioSmall : app_.fontSize == 16 ? kRadioMiddle : kRadioLarge;
  for (int id : {kRadioSmall, kRadioMiddle, kRadioLarge}) {
    if (ui::Control* radio = Find(id)) radio->checked = id == checked;
  }
  const bool phone = app_.smartPhoneEdition;
  // The two smaller sizes are drawn four pixels higher on the SmartPhone edition: 12 becomes 16
  // and 16 becomes 20, while the large size is 24 on both.
  const int height = app_.fontSize == 12 ? (phone ? 16 : 12) : app_.fontSize == 16 ? (phone ? 20 : 16) : 24;
  nameFont_ = NameFont{u"ＭＳ ゴシック", 128, 400, height};
  SetControlFont(*this, kNameStatic, nameFont_.face, nameFont_.charset, nameFont_.height);
  if (ui::Control* name = Find(kNameStatic)) name->SetText(app_.nameJ);
  SetSoftKeyBar(ui::SoftKeyBar{kOptionsMenuBar, CommandItem(u"　戻る　", kCommandBack), CommandItem(u"　メモ　", kCommandMemo)});
  vga_ = ui::IsVgaScreen(ui().metrics());
  AttachBitmapButtons(kOptionsModule, *this, kBitmapButtons, vga_);
  Invalidate();
  // An empty code differs from every layout code, so the next OnSize applies its template whatever
  // the screen shape. OnSize does nothing until initialised_ is set below.
  layoutCode_.reset();
  initialised_ = true;
  return true;
}

void OptionsDialog::OnSize() {
  if (!initialised_) return;
  const int code = GetScreenLayout(ui().metrics());
  ApplyLayoutCode(kOptionsModule, *this, layoutCode_, code, OptionsTemplateFor(code, app_.smartPhoneEdition),
                  RefreshRule::Options);
}

std::string OptionsDialog::BackgroundColour() const { return BackgroundColourOf(app_.backgroundChoice); }

int OptionsDialog::MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) {
  return platform::MessageBox(ui::WindowOf(*this), text, caption, type);
}

void OptionsDialog::OnCommand(int id, int code) {
  switch (id) {
    case kButtonSet: RunUserNameEditor(); break;
    case kCommandBack:
    case kCommandBackFromMenu: Back(); break;
    case kCommandMemo: StartNotesProgram(app_.smartPhoneEdition); break;
    case kButtonRequest: OpenPhraseRequestPage(); break;
    case kButtonClear: ResetPhrasebook(); break;
    default: ui::Dialog::OnCommand(id, code);
  }
}

void OptionsDialog::OnNotify(int id, int code, const std::u16string&) {
  if (id == kSpeedTrackbar && code == ui::kNmReleasedCapture) SaveSpeechSpeed();
}

void OptionsDialog::OnOK() {
  // On the SmartPhone edition OK presses the focused button, and does nothing when the focus is
  // elsewhere. On the other edition it leaves the dialog.
  if (!app_.smartPhoneEdition) return Back();
  const int id = focus();
  if (id == kButtonSet || id == kButtonRequest || id == kButtonClear) OnCommand(id, 0);
}

void OptionsDialog::RunUserNameEditor() {
  UserNameDialog editor(app_, nameFont_.height);
  editor.DoModal();
  // The editor works on the same app object, so the name shown here is refreshed from nameJ after
  // it closes.
  SetControlFont(*this, kNameStatic, nameFont_.face, nameFont_.charset, nameFont_.height);
  if (ui::Control* name = Find(kNameStatic)) name->SetText(app_.nameJ);
}

// Takes the checked radio button into fontSize without touching the registry; EndOptions writes it
// later. With no button checked the size stays as it was.
void OptionsDialog::Back() {
  const auto checked = [this](int id) {
    const ui::Control* radio = Find(id);
    return radio && radio->checked;
  };
  if (checked(kRadioSmall)) app_.fontSize = 12;
  else if (checked(kRadioMiddle)) app_.fontSize = 16;
  else if (checked(kRadioLarge)) app_.fontSize = 24;
  EndDialog(ui::kIdOk);
}

void OptionsDialog::SaveSpeechSpeed() {
  app_.speechSpeed = Find(kSpeedTrackbar)->position;
  // Both conditions are needed: a key that does not open also returns false, but only a value the
  // store refused sets speedUnsaved and is reported. The exit step then tries that value again.
  if (!app_.WriteSpeechSpeed() && app_.speedUnsaved) OptionsApp::ReportNotSaved(kSettingsNotSaved);
}

void OptionsDialog::OpenPhraseRequestPage() {
  if (MessageBox(u"インターネットに接続して、投稿ページを表示します。よろしいですか？", u"投稿",
                 platform::kMbYesNo | platform::kMbIconQuestion) != ui::kIdYes) {
    return;
  }
  const auto host = PlainHostName(RequestHostSetting());
  // The registry text goes into the address only after PlainHostName accepted it, so a slash,
  // space or "@" in it leads to the message box instead of the browser.
  if (!host || !platform::OpenBrowser(u"https://" + *host + u"/soft/wendrick/rw/request/")) {
    platform::MessageBox(0, u"ご利用の端末のインタネット設定を確認してください。", u"Setwick",
                         platform::kMbOk | platform::kMbIconExclamation);
  }
}

void OptionsDialog::ResetPhrasebook() {
  if (MessageBox(u"初期状態に戻してもよろしいですか？", u"クリア", platform::kMbYesNo | platform::kMbIconQuestion) !=
      ui::kIdYes) {
    return;
  }
  if (!ResetRunningPhrasebook()) StartPhrasebookAndReset();
  // Closes directly and not through Back, so a radio button picked beforehand is not taken into
  // fontSize.
  EndDialog(ui::kIdOk);
}

// False means that no window with the caption exists, which the callers use to decide whether to
// start the program or look again.
bool OptionsDialog::ResetRunningPhrasebook() {
  // The page and version dialogs carry the same caption; only the main dialog acts on the reset.
  const auto windows = platform::FindWindows(u"Dialog", kPhrasebookCaption);
  if (windows.empty()) return false;
  minimized = true;
  for (const platform::WindowHandle window : windows) platform::SendMessage(window, kUmResetPhrasebook);
  return true;
}

void OptionsDialog::StartPhrasebookAndReset() {
  // The form ReadCallerHandle expects: a slash, seven characters, then the decimal number.
  const std::u16string commandLine =
      u"/HANDLE=" + Utf8ToUtf16(std::to_string(static_cast<std::int32_t>(ui::WindowOf(*this))));
  if (!platform::StartProgram(app_.ownFolder + u"Wendrick.exe", commandLine)) {
    platform::MessageBox(0, u"オプションの呼び出しに失敗しました。", u"Setwick", platform::kMbOk);
    return;
  }
  // The started program needs time to open its window, so it is looked for up to 20 times, 100 ms
  // apart, about two seconds in all. The first look that finds a window also sends the reset.
  for (int look = 0; look < 20; ++look) {
    if (ResetRunningPhrasebook()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace karavel::companions
