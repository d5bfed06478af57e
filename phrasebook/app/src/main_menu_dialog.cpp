/*
 * Runs the main menu, the window that stays beneath every page and owns the start and end of the
 * session. Opening it reads the settings, checks the shipped data and loads the phrase database; a
 * failure there sets the exit code and ends the dialog. Buttons then open modal pages or start
 * other programs, while menu commands change colour, script and settings. The state lives in the
 * shared app object, whose dirty flag marks unsaved phrase data and whose settingsHeld flag keeps
 * damaged settings from being overwritten unasked. Every exit passes through ExitCleanup unless a
 * reset has cleared exitConfirm.
 */
#include "karavel/phrasebook/app/main_menu_dialog.h"

#include <algorithm>
#include <array>

#include "karavel/phrasebook/app/about_dialog.h"
#include "karavel/phrasebook/app/data_folder.h"
#include "karavel/phrasebook/app/launchers.h"
#include "karavel/phrasebook/app/translation_request.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/screen.h"
#include "karavel/phrasebook/app/speech.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/system_info.h"

#include "karavel/platform/codepage.h"

namespace karavel::phrasebook {

namespace {

// One row for each menu button; the constructor, the page lookup and the bitmap loader all walk
// this table.
struct ButtonSpec {
  int id;
  const char16_t* caption;
  const char16_t* pageKind;  // nullptr: opens no page
};

// In template order.
constexpr std::array<ButtonSpec, 7> kButtons{{
    {kButtonFrequent, u"よく使う文例", u"F"},
    {kButtonScenes, u"場面から選ぶ", u"T"},
    {kButtonSearch, u"文例をさがす", u"SEARCH"},
    {kButtonFavourites, u"お気に入り文例", u"Y"},
    {kButtonMemo, u"書いてもらう", u"MEMO"},
    {kButtonGourmet, u"グルメ辞典", u"COOKCATE"},
    {kButtonDictionary, u"グロッセル", nullptr},
}};

// Top to bottom in portrait; row by row, left then right, in landscape.
constexpr std::array<int, 7> kButtonOrder{kButtonScenes,  kButtonFrequent, kButtonFavourites, kButtonSearch,
                                          kButtonMemo,    kButtonGourmet,  kButtonDictionary};

// The stored colour number counts from 1, so number 2 is the entry at index 1; reordering the
// table would change what saved settings mean.
struct Colour {
  Rgb rgb;
  const char16_t* text;
  int command;
};
constexpr std::array<Colour, 3> kColours{{
    {{255, 204, 102}, u"#ffcc66", kMenuOrange},
    {{51, 255, 255}, u"#33ffff", kMenuBlue},
    {{255, 255, 255}, u"#ffffff", kMenuWhite},
}};

ui::MenuItem Item(const char16_t* text, int command) { return ui::MenuItem{text, command, false, {}}; }

ui::SoftKeyBar MainMenuBar() {
  ui::MenuItem menu{u"メニュー", 0, false, {}};
  menu.popup = {
      ui::MenuItem{u"簡繁選択", 0, false, {Item(u"簡体", kMenuSimplified), Item(u"繁体", kMenuTraditional)}},
      ui::MenuItem{u"背景色",
                   0,
                   false,
                   {Item(u"オレンジ色", kMenuOrange), Item(u"青色", kMenuBlue), Item(u"白色", kMenuWhite)}},
      Item(u"バージョン情報", kMenuVersion),
      Item(u"終了", kMenuExit),
  };
  return ui::SoftKeyBar{kMainMenuBar, Item(u" オプション ", kMenuOptions), menu};
}

}  // namespace

// Gives nullopt both for the dictionary button, which has no page, and for ids that are no button,
// so OnCommand can try this first and fall through to its switch.
std::optional<std::u16string> PageKindOfButton(int id) {
  for (const auto& b : kButtons) {
    if (b.id == id && b.pageKind) return std::u16string(b.pageKind);
  }
  return std::nullopt;
}

MainMenuDialog::MainMenuDialog(PhrasebookApp& app)
    : ui::Dialog(app.ui, kMainMenuTemplate, std::u16string(kCaption)), app_(app) {
  app_.vgaScreen = IsVgaScreen(app_.ui.metrics());
  // Starting values, set before OnInitDialog reads the stored settings.
  app_.settings.backgroundColour = 1;
  app_.settings.isFanTi = 0;
  // Recorded as the opposite of a portrait screen's, so the first size message lays out.
  landscape_ = !IsLandscape(app_.ui.metrics());
  for (const auto& b : kButtons) AddControl(ui::ControlKind::Button, b.id, b.caption);
  // LaunchCompanion takes the window handle it passes on from this pointer.
  app_.mainDialog = this;
}

MainMenuDialog::~MainMenuDialog() {
  // Cleared only if it still points here, so another menu that has registered itself meanwhile is
  // left alone.
  if (app_.mainDialog == this) app_.mainDialog = nullptr;
}

// The order matters: the settings decide colour and script, the script decides which phrase data
// is loaded, and speech and menu bar follow only once the data is there. The early returns come
// after EndDialog has been called.
bool MainMenuDialog::OnInitDialog() {
  PhrasebookApp::WaitCursor wait(app_);
  const platform::OsVersion version = platform::GetOsVersion();
  app_.osMajor = version.major;
  app_.osMinor = version.minor;
  app_.smartPhoneEdition = platform::IsSmartPhoneEdition();
  const std::u16string oem = platform::OemInfo();
  app_.specialModel = oem == u"X02HT" || oem == u"X03HT";
  app_.wideScreen = IsWideScreen(app_.ui.metrics());

  ReadSettingsAndReport();
  const int colour = static_cast<int>(app_.settings.backgroundColour);
  // Any stored number other than 1 or 2 becomes 3, white; a stored 7 therefore shows white.
  // Passing false keeps this call from writing over settings that were found damaged.
  SetBackgroundColour(colour == 1 || colour == 2 ? colour : 3, false);

  auto folder = FindDataFolder();
  if (folder && RefuseDamagedShippedData(*folder)) return true;
  bool loaded = false;
  if (folder) {
    app_.dataFolder = *folder;
    app_.dataUrlBase = u"file:" + *folder;
    app_.database.SetDataFolder(*folder);
    loaded = app_.database.LoadPhraseDatabase(app_.settings.isFanTi == 1);
  }
  if (!loaded) {
    platform::MessageBeep(platform::kMbIconExclamation);
    app_.MessageBox(u"辞書が見つかりません。Karavelフォルダのあるメモリカードをセットしてください。", kCaption,
                    ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
    app_.exitCode = 1;
    EndDialog(ui::kIdCancel);
    return true;
  }

  app_.dirty = false;
  ReportLoadRecovery();
  // A speech failure is only reported; the phrase book goes on without ending the dialog.
  if (!InitSpeech(app_)) {
    app_.MessageBox(u"TTS setting failed", u"", ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
  }
  SetSoftKeyBar(MainMenuBar());
  // Repeated here because the earlier call from SetBackgroundColour came before the soft key bar
  // was set.
  UpdateMenuChecks(1);
  UpdateMenuChecks(2);
  return true;
}

void MainMenuDialog::ReportLoadRecovery() {
  // Stays empty after a normal load, and then no box is shown. Damage that no copy could mend is
  // tested first, so it outranks the recovery messages.
  std::u16string_view said;
  if (app_.database.LoadedDamaged()) said = texts::kDamagedPhraseFile;
  else if (app_.database.LoadRecovery() == PhraseDatabase::Recovery::FromBackup) said = texts::kPhrasesFromBackup;
  else if (app_.database.LoadRecovery() == PhraseDatabase::Recovery::FromResetCopy) said = texts::kPhrasesFromResetCopy;
  if (!said.empty()) app_.MessageBox(said, kCaption, ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
  // Independent of the phrase file's state: a start can show both boxes.
  if (app_.database.HistoryDamaged()) {
    app_.MessageBox(texts::kHistoryDamaged, kCaption, ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
  }
}

// Returns true when the program must not start; the dialog has then already been ended and the
// caller only has to return.
bool MainMenuDialog::RefuseDamagedShippedData(const std::u16string& folder) {
  const auto damaged = platform::FirstDamagedDeviceFile(folder + u"\\Data\\");
  if (!damaged) return false;
  std::u16string text(texts::kDamagedShippedData);
  // The text must contain %s: without it find gives npos and replace throws.
  text.replace(text.find(u"%s"), 2, *damaged);
  platform::MessageBeep(platform::kMbIconExclamation);
  app_.MessageBox(text, kCaption, ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
  app_.exitCode = 1;
  EndDialog(ui::kIdCancel);
  return true;
}

void MainMenuDialog::ReadSettingsAndReport() {
  ReadSettings(app_.settings);
  if (platform::TakeSetAsideKeys().empty()) return;
  // From here on only a change made by the user writes settings, so the defaults do not replace
  // the stored ones by themselves.
  app_.settingsHeld = true;
  app_.MessageBox(texts::kSettingsSetAside, kCaption, ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
}

// With userChange false, held settings stay unwritten; the first change by the user lifts the
// hold, and later automatic saves write again.
void MainMenuDialog::SaveSettings(bool userChange) {
  if (app_.settingsHeld && !userChange) return;
  app_.settingsHeld = false;
  WriteSettings(app_.settings, [this](int error) { ShowRegistryError(app_, error); });
}

void MainMenuDialog::SetBackgroundColour(int n, bool userChange) {
  // The clamp protects only the table index; the number itself is stored as given, so callers must
  // pass 1 to 3.
  const Colour& c = kColours[static_cast<std::size_t>(std::clamp(n, 1, 3) - 1)];
  app_.background = c.rgb;
  app_.backgroundText = c.text;
  app_.settings.backgroundColour = static_cast<std::uint32_t>(n);
  UpdateMenuChecks(1);
  Invalidate();
  SaveSettings(userChange);
}

// Takes 1 for the three colour items and anything else for the two script items. Before the soft
// key bar exists it does nothing.
void MainMenuDialog::UpdateMenuChecks(int which) {
  if (!softKeys()) return;
  if (which == 1) {
    for (int n = 1; n <= 3; ++n) {
      softKeys()->Check(kColours[static_cast<std::size_t>(n - 1)].command,
                        app_.settings.backgroundColour == static_cast<std::uint32_t>(n));
    }
  } else {
    softKeys()->Check(kMenuSimplified, app_.settings.isFanTi == 0);
    softKeys()->Check(kMenuTraditional, app_.settings.isFanTi == 1);
  }
  Invalidate();
}

// False means the user has been told and the changes are still held in memory.
bool MainMenuDialog::SaveIfDirty() {
  if (app_.SaveChanges()) return true;
  app_.MessageBox(texts::kChangesNotSaved, u"", ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
  return false;
}

void MainMenuDialog::SwitchScript(bool toTraditional) {
  // Choosing the script already in use asks nothing and reloads nothing.
  if (toTraditional == (app_.settings.isFanTi == 1)) return;
  const char16_t* question = toTraditional ? u"繁体字モードに変更しますか？" : u"簡体字モードに変更しますか？";
  if (app_.MessageBox(question, u"", ui::BoxButtons::OkCancel, ui::BoxIcon::Exclamation) != ui::kIdOk) return;
  PhrasebookApp::WaitCursor wait(app_);
  // Loading the other script would drop what could not be saved: the switch waits for it.
  if (!SaveIfDirty()) return;
  // The setting changes only after the save has succeeded, so a refused or failed switch leaves
  // script, data and menu checks as they were.
  app_.settings.isFanTi = toTraditional ? 1 : 0;
  app_.database.LoadPhraseDatabase(toTraditional);
  ReportLoadRecovery();
  SaveSettings(true);
  UpdateMenuChecks(2);
}

// On a smartphone edition OK presses the focused button. Elsewhere it saves and hides the menu
// instead of closing it, and hides it even when the save failed, since the changes stay in memory.
void MainMenuDialog::OnOK() {
  if (app_.smartPhoneEdition) {
    for (int id : kButtonOrder) {
      if (focus() == id) OnCommand(id, 0);
    }
    return;
  }
  {
    PhrasebookApp::WaitCursor wait(app_);
    SaveIfDirty();
  }
  minimized = true;
}

// Escape hides the menu without saving; returning true marks the key as handled.
bool MainMenuDialog::PreTranslateKey(int& vk) {
  if (vk != ui::kVkEscape) return false;
  minimized = true;
  return true;
}

// Asks, saves and cleans up, then closes. After a reset exitConfirm is false and the window closes
// at once, with no question and no save.
void MainMenuDialog::ExitApplication() {
  if (app_.exitConfirm) {
    if (app_.MessageBox(u"ウェンドリックを終了しますか?", u"", ui::BoxButtons::OkCancel, ui::BoxIcon::Question) !=
        ui::kIdOk)
      return;
    // Settings are written before the cleanup, so they are saved even if the user then chooses to
    // stay.
    SaveSettings(false);
    if (!ExitCleanup()) return;
  }
  WindowProc(ui::kWmClose, 0, 0);
}

void MainMenuDialog::OnEndSession() {
  // After a reset request nothing is saved, as at the exit command.
  if (app_.exitConfirm) {
    SaveSettings(false);
    // The result is not used: the session is ending, so the window closes whatever the answer was.
    ExitCleanup();
  }
  WindowProc(ui::kWmClose, 0, 0);
}

// Returns false only when changes could not be written and the user chose to stay.
bool MainMenuDialog::ExitCleanup() {
  {
    PhrasebookApp::WaitCursor wait(app_);
    // The history is written at every exit; unchanged, a failure loses nothing and goes unsaid.
    if (!app_.dirty) app_.database.SaveSearchHistory(app_.settings.isFanTi == 1);
    app_.SaveChanges();
  }
  // A dirty flag still set after SaveChanges means the write failed.
  if (app_.dirty && app_.MessageBox(texts::kExitWithoutSaving, u"", ui::BoxButtons::OkCancel,
                                    ui::BoxIcon::Exclamation) != ui::kIdOk) {
    return false;  // still changed: the next save or exit tries again
  }
  // Only reached once the exit is certain, so a user who stays keeps the running translation
  // engine.
  CloseTranslationEngine(app_);
  app_.dirty = false;
  return true;
}

void MainMenuDialog::OnResetRequest() {
  {
    PhrasebookApp::WaitCursor wait(app_);
    app_.database.ResetPhraseFiles();
  }
  app_.MessageBox(u"初期化されました、\n プログラムを再実行してください。", u"", ui::BoxButtons::Ok,
                  ui::BoxIcon::Information);
  // Must come before the close: with the flag still set, an exit would save the old data in memory
  // over the freshly reset files.
  app_.exitConfirm = false;
  // A page or the version dialog open above the menu would go on with the old data: they end too.
  for (const ui::ModalFrame& frame : app_.ui.stack()) {
    if (frame.dialog && frame.dialog != this) frame.dialog->EndDialog(ui::kIdCancel);
  }
  WindowProc(ui::kWmClose, 0, 0);
}

// Handles the program's own messages and then passes every message, these included, to the base
// class.
std::intptr_t MainMenuDialog::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == kUmPhrasebookAction) {
    if (wParam == 0) SpeakCurrentText(app_);
    else if (wParam == 1) LaunchNotesProgram(app_);
    else if (wParam == 2) ReadSettingsAndReport();
  } else if (message == kUmResetPhrasebook) {
    OnResetRequest();
  } else if (message == kUmSaveSettings) {
    SaveSettings(true);  // the input method the user chose
  }
  return ui::Dialog::WindowProc(message, wParam, lParam);
}

void MainMenuDialog::OpenPage(const std::u16string& kind) {
  // The kind is set before the page is built, since page code reads it from the database to decide
  // what to show and where Back leads.
  app_.database.PageKind = kind;
  PageDialog page(app_);
  page.DoModal();
}

void MainMenuDialog::OnCommand(int id, int code) {
  // Buttons with a page are settled here; the switch sees the dictionary button and the menu
  // commands.
  if (auto kind = PageKindOfButton(id)) return OpenPage(*kind);
  switch (id) {
    case kButtonDictionary: LaunchDictionaryProgram(app_); break;
    case kCommandOptions:
    case kMenuOptions: LaunchOptionsProgram(app_); break;
    case kMenuSimplified: SwitchScript(false); break;
    case kMenuTraditional: SwitchScript(true); break;
    case kMenuOrange: SetBackgroundColour(1, true); break;
    case kMenuBlue: SetBackgroundColour(2, true); break;
    case kMenuWhite: SetBackgroundColour(3, true); break;
    case kMenuVersion: {
      AboutDialog about(app_);
      about.DoModal();
      break;
    }
    case kMenuExit: ExitApplication(); break;
    case kCommandReset: OnResetRequest(); break;
    case kCopyCommand:
    case kPasteCommand:
      // Copy and paste belong to the open page, which receives 2 for copy and 3 for paste; with no
      // page open they do nothing.
      if (app_.page.dialog) app_.page.dialog->WindowProc(ui::kWmUser, 0, id == kCopyCommand ? 2 : 3);
      break;
    default: ui::Dialog::OnCommand(id, code);
  }
}

void MainMenuDialog::OnSize() {
  const bool landscape = IsLandscape(app_.ui.metrics());
  // Only a change of orientation moves the buttons; other size messages end here.
  if (landscape == landscape_) return;
  landscape_ = !landscape_;
  LayoutMenuButtons();
}

// Centres the seven buttons with gaps of 6 pixels. Widths and heights double on a VGA screen, but
// the gaps do not. The lower limit of 0 keeps the first button on a screen too small for the whole
// block.
void MainMenuDialog::LayoutMenuButtons() {
  const ui::ScreenMetrics& s = app_.ui.metrics();
  const bool landscape = IsLandscape(s);
  const bool vga = app_.vgaScreen;
  const int w = landscape ? (vga ? 300 : 150) : (vga ? 428 : 214);
  const int h = landscape ? (vga ? 64 : 32) : (vga ? 60 : 30);
  auto place = [this, w, h](int id, int x, int y) { Find(id)->Move({x, y, x + w, y + h}); };
  if (landscape) {
    // On a 320-pixel wide screen with 150-pixel buttons x0 is (320 - 300 - 6) / 2 = 7, which puts
    // the columns at 7 and 163.
    const int x0 = std::max(0, (s.width - 2 * w - 6) / 2);
    const int y0 = std::max(0, (s.height - 5 * h - s.menuBarHeight - s.captionHeight) / 2);
    for (std::size_t k = 0; k < kButtonOrder.size(); ++k) {
      // Seven buttons fill three rows of two, and the last stands alone on the left of a fourth.
      const int row = static_cast<int>(k / 2), column = static_cast<int>(k % 2);
      place(kButtonOrder[k], x0 + column * (w + 6), y0 + row * (h + 6));
    }
  } else {
    const int x0 = std::max(0, (s.width - w) / 2);
    // The 36 is the six gaps between seven buttons. With height 320, buttons of 30 and 26 each for
    // bar and caption, y0 is (320 - 210 - 52 - 36) / 2 = 11 and the next button starts at 47.
    const int y0 = std::max(0, (s.height - 7 * h - s.menuBarHeight - s.captionHeight - 36) / 2);
    for (std::size_t k = 0; k < kButtonOrder.size(); ++k) {
      place(kButtonOrder[k], x0, y0 + static_cast<int>(k) * (h + 6));
    }
  }
  LoadMenuButtonBitmaps(landscape);
  UpdateMenuChecks(1);
  UpdateMenuChecks(2);
}

void MainMenuDialog::LoadMenuButtonBitmaps(bool landscape) {
  buttonsAttached_ = true;
  const std::string set = std::string(landscape ? "landscape" : "portrait") + (app_.vgaScreen ? "_vga" : "_qvga");
  for (const auto& b : kButtons) {
    ui::Control* button = Find(b.id);
    // Names follow the pattern menu_, button id, orientation, resolution, as in an ending of
    // _portrait_qvga, with _focus added for the focused picture.
    button->bitmap = "menu_" + std::to_string(b.id) + "_" + set;
    button->focusedBitmap = button->bitmap + "_focus";
  }
}

std::string MainMenuDialog::BackgroundColour() const { return Utf16ToUtf8(app_.backgroundText); }

}  // namespace karavel::phrasebook
