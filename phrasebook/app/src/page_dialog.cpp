/*
 * Runs the dialog that shows the phrasebook's pages in an HTML view, or a search box with its
 * buttons in the view's place. Page text comes from ShowPage through BeginPage, AppendHtml and
 * EndPage into the stream, which hands it to the view piece by piece. The shared PageKind decides
 * which of the two looks is laid out and how keys are treated. OnInitDialog builds the icon tags
 * and creates the view before the first page, because pages embed the tags and the stream drops
 * text while no view is attached. Searches, hotspots and translation messages are passed on to
 * free functions.
 */
#include "karavel/phrasebook/app/page_dialog.h"

#include <algorithm>
#include <string>

#include "karavel/phrasebook/app/date_time_dialog.h"
#include "karavel/phrasebook/app/launchers.h"
#include "karavel/phrasebook/app/translation_request.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/screen.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/process.h"

namespace karavel::phrasebook {

namespace {

std::u16string Decimal(int n) { return Utf8ToUtf16(std::to_string(n)); }

// Stops inside the bgcolor attribute; PageHeader adds the colour and closes the quote and the tag.
constexpr std::u16string_view kPageHeaderOpen =
    u"<HTML><HEAD><STYLE type=\"text/css\"><!--A { text-decoration:none }--></STYLE></HEAD><BODY bgcolor=\"";

// The kind "S", set when a phrase search runs, is not among these, so the next layout hides the
// search controls and brings the view forward for the results.
bool IsSearchKind(const std::u16string& kind) { return kind == u"SEARCH" || kind == u"DIRECT"; }

// Bytes read from the selection stream at a time.
constexpr std::size_t kCopyPiece = 1022;

}  // namespace

// ---------------------------------------------------------------- PageStream

void PageStream::Begin() {
  // Drops whatever a page that was never ended left in the buffer.
  fill_ = 0;
  if (view_) view_->Handle(ui::kDtmAddTextW, 0, u"");
}

void PageStream::Append(std::u16string_view text) {
  for (char16_t c : text) {
    buffer_[fill_++] = c;
    // The last unit is kept free for the terminating zero that Send writes at fill_.
    if (fill_ == kBufferUnits - 1) Send();
  }
}

// Sends the rest even when the buffer is empty, then tells the view that the document is complete.
void PageStream::End() {
  Send();
  if (view_) view_->Handle(ui::kDtmEndOfSource, 0, nullptr);
}

void PageStream::Send() {
  buffer_[fill_] = u'\0';
  if (view_) view_->Handle(ui::kDtmAddTextW, 0, buffer_.data());
  // The buffer is filled again from the start, so the view must be done with the text when Handle
  // returns.
  fill_ = 0;
}

// ---------------------------------------------------------------- PageDialog

PageDialog::PageDialog(PhrasebookApp& app)
    : ui::Dialog(app.ui, kPageTemplate, std::u16string(kCaption)), app_(app) {
  // Layout and page code use the result of Find for these five ids without a check, so they are
  // all created here, before anything can ask for them.
  AddControl(ui::ControlKind::ComboBox, kSearchBox);
  AddControl(ui::ControlKind::Button, kHelpButton, u"?");
  AddControl(ui::ControlKind::Button, kClearButton, u"クリア");
  AddControl(ui::ControlKind::Button, kSearchButton, u"検索");
  AddControl(ui::ControlKind::Static, kSearchHint, u"＊スペースで区切ると\nアンド検索ができます。");
  app_.page.dialog = this;
  app_.page.searchRunning = false;
  app_.page.parallelReachedByChoosing = false;
  app_.page.firstSearchLayout = true;
  // Holds the opposite of the real orientation on purpose: the first OnSize then sees a change and
  // computes the view's rectangle and the layout instead of returning early.
  landscape_ = !IsLandscape(app_.ui.metrics());
}

PageDialog::~PageDialog() {
  // Another page dialog may have registered itself since; its entry must stay.
  if (app_.page.dialog == this) app_.page.dialog = nullptr;
}

void PageDialog::BeginPage() {
  // Begin has to come first, as it empties the buffer the header is written into.
  stream_.Begin();
  AppendHtml(PageHeader());
}

void PageDialog::AppendHtml(std::u16string_view text) { stream_.Append(text); }

void PageDialog::EndPage() {
  AppendHtml(u"</BODY>\n</HTML>\n");
  stream_.End();
}

// Returns an opening tag only. A script other than JAP or CHN gives an empty string, so its text
// keeps the view's own font.
std::u16string MakeFontTag(std::u16string_view script, int htmlFontSize) {
  const std::u16string size = Decimal(htmlFontSize);
  if (script == u"JAP") return u"<font color=black face=\"ＭＳ Ｐゴシック\" size=\"" + size + u"\">";
  if (script == u"CHN") return u"<font color=blue face=\"QF-GB18030 Mincho\" size=\"" + size + u"\">";
  return u"";
}

std::array<std::u16string, pages::kIconCount> MakeIconTags(const IconDevice& device, std::u16string_view dataUrlBase) {
  struct Spec {
    Icon icon;
    int height, width;
    const char16_t* file;
    bool highForSpecialModel;  // the high-resolution folder also on the special models
  };
  const int s = device.smartPhone ? 22 : 16;
  // Each file name carries the quote and bracket that end the img tag, and a new row needs them
  // too. The order of rows is free, since each names its slot; an icon without a row would get an
  // empty tag.
  const Spec specs[] = {
      {Icon::MarkerEven, s, s, u"icon_wendrick-a.gif\">", true},
      {Icon::MarkerOdd, s, s, u"icon_wendrick-b.gif\">", true},
      {Icon::GourmetEven, s, s, u"icon_chop.gif\">", true},
      {Icon::GourmetOdd, s, s, u"icon_spoon.gif\">", true},
      {Icon::Camera, 14, 27, u"camera.gif\">", true},
      {Icon::JapaneseLine, 26, 26, u"icon_jap.gif\">", false},
      {Icon::ChineseLine, 26, 26, u"icon_chn.gif\">", false},
      {Icon::PinyinLine, 26, 26, u"icon_pyn.gif\">", false},
      {Icon::ReadAloud, 26, 26, u"icon_sp.gif\">", false},
      {Icon::MemoProgram, 26, 26, u"icon_pda.gif\">", false},
      {Icon::DirectInput, 26, 62, u"icon_input.gif\">", false},
      {Icon::AddFavourite, 26, 62, u"icon_reg.gif\">", false},
  };
  std::array<std::u16string, pages::kIconCount> tags;
  for (const Spec& iconSpec : specs) {
    // A VGA screen takes the high folder for all icons, a special model without VGA only for the
    // flagged ones: there camera.gif comes from img_high but icon_jap.gif from img_low. The height
    // and width in the tag are the same either way.
    const bool high = device.vga || (iconSpec.highForSpecialModel && device.specialModel);
    tags[static_cast<std::size_t>(iconSpec.icon)] =
        u"<img align=middle height=" + Decimal(iconSpec.height) + u" width=" + Decimal(iconSpec.width) + u" src=\"" +
        std::u16string(dataUrlBase) + (high ? u"\\img_high\\" : u"\\img_low\\") + iconSpec.file;
  }
  return tags;
}

std::u16string PageDialog::FontTag(std::u16string_view script) const {
  return MakeFontTag(script, app_.settings.htmlFontSize);
}

std::u16string PageDialog::PageHeader() const {
  return std::u16string(kPageHeaderOpen) + app_.backgroundText + u"\">";
}

void PageDialog::BuildIconTags() {
  // The device values are given by position, in the order phone edition, VGA, special model.
  iconTags_ = MakeIconTags({app_.smartPhoneEdition, app_.vgaScreen, app_.specialModel}, app_.dataUrlBase);
}

// Composes the bitmap names from purpose, screen and state: direct input on a VGA screen gives
// page_translate_vga for the search button and page_translate_vga_focus while it has the focus.
void PageDialog::AttachButtonBitmaps() {
  const std::string set = app_.vgaScreen ? "_vga" : "_qvga";
  const bool direct = app_.database.PageKind == u"DIRECT";
  auto attach = [this](int id, const std::string& name) {
    Find(id)->bitmap = name;
    Find(id)->focusedBitmap = name + "_focus";
  };
  attach(kClearButton, "page_clear" + set);
  attach(kSearchButton, (direct ? "page_translate" : "page_search") + set);
  attach(kHelpButton, "page_help" + set);
}

void PageDialog::CreateHtmlView() {
  view_ = &AddHtmlView(kHtmlViewId);
  stream_.Attach(view_);
  // Posted, not sent: the view learns to shrink pictures once it is up.
  ui::HtmlView* view = view_;
  app_.ui.Post([view] { view->Handle(ui::kDtmEnableShrink, 0, nullptr); });
}

bool PageDialog::OnInitDialog() {
  PhrasebookApp::WaitCursor wait(app_);
  SendToMain(kUmPhrasebookAction, 2);
  BuildIconTags();
  AttachButtonBitmaps();
  FillHistoryCombo();
  CreateHtmlView();
  ShowFirstPage(*this);
  SetSoftKeyBar(ui::SoftKeyBar{kPageMenuBar, ui::MenuItem{u" 戻る ", kBackKey, false, {}},
                               ui::MenuItem{u"メモ", kMemoKey, false, {}}});
  if (app_.database.PageKind == u"SEARCH") SetFocus(kSearchBox);
  return true;
}

// Chooses the view's size in units of 96 dpi. The special model is tested first, so the
// wide-screen flag has no effect on it.
void PageDialog::ComputeHtmlRect() {
  const ui::ScreenMetrics& s = app_.ui.metrics();
  const bool landscape = IsLandscape(s);
  int width, height;
  if (app_.specialModel) {
    width = landscape ? 238 : 180;
    height = landscape ? 140 : 200;
  } else if (landscape) {
    width = app_.wideScreen ? 400 : 320;
    height = 188;
  } else {
    width = 240;
    height = app_.wideScreen ? 348 : 268;
  }
  // Multiplying before dividing keeps the fraction of the scale: at 131 dpi a width of 240 becomes
  // 327, while 131 / 96 taken first would be cut to 1. At 192 dpi, 240 by 268 becomes 480 by 536.
  htmlRect_ = {0, 0, width * s.dpiX / 96, height * s.dpiY / 96};
}

// Shows either the search controls or the HTML view, by the current PageKind, so it has to be
// called again after the kind changes. It places the view by htmlRect_, which ComputeHtmlRect must
// have set before.
void PageDialog::LayoutPageControls() {
  const std::u16string& kind = app_.database.PageKind;
  const int searchIds[] = {kSearchBox, kHelpButton, kClearButton, kSearchButton, kSearchHint};
  if (!IsSearchKind(kind)) {
    for (int id : searchIds) Find(id)->visible = false;
    if (view_) {
      view_->visible = true;
      view_->Move(htmlRect_);
    }
    return;
  }
  const ui::ScreenMetrics& s = app_.ui.metrics();
  const bool direct = kind == u"DIRECT";
  const int unit = app_.vgaScreen ? 2 : 1;
  // On a screen 240 wide the box is 160 wide and runs from 40 to 200.
  const int boxWidth = s.width * 2 / 3;
  const int boxLeft = (s.width - boxWidth) / 2;
  const int boxTop = 20 * unit;
  const int boxHeight = 22 * unit;
  Find(kSearchBox)->Move({boxLeft, boxTop, boxLeft + boxWidth, boxTop + boxHeight});

  // The buttons in one row below the box, centred: help (direct input only), clear, search.
  std::vector<int> row;
  if (direct) row.push_back(kHelpButton);
  row.push_back(kClearButton);
  row.push_back(kSearchButton);
  const int buttonWidth = 60 * unit, buttonHeight = 24 * unit, gap = 6 * unit;
  // There is one gap fewer than buttons. Direct input on a 240 wide screen without VGA has three:
  // 3 * 60 + 2 * 6 = 192, so they start at 24, 90 and 156.
  const int rowWidth = static_cast<int>(row.size()) * buttonWidth + static_cast<int>(row.size() - 1) * gap;
  const int rowTop = boxTop + boxHeight + 8 * unit;
  int x = (s.width - rowWidth) / 2;
  for (int id : row) {
    Find(id)->Move({x, rowTop, x + buttonWidth, rowTop + buttonHeight});
    x += buttonWidth + gap;
  }
  const int hintTop = rowTop + buttonHeight + 8 * unit;
  Find(kSearchHint)->Move({boxLeft, hintTop, boxLeft + boxWidth, hintTop + 30 * unit});

  for (int id : {kSearchBox, kClearButton, kSearchButton}) Find(id)->visible = true;
  Find(kHelpButton)->visible = direct;
  Find(kSearchHint)->visible = !direct;
  if (view_) {
    // Besides being hidden, the view is parked just below the screen's lower edge at its full
    // size; the branch above moves it back.
    view_->Move({0, s.height, htmlRect_.Width(), s.height + htmlRect_.Height()});
    view_->visible = false;
  }
  if (app_.page.firstSearchLayout) app_.page.firstSearchLayout = false;
  if (app_.specialModel && kind == u"SEARCH") SetFocus(kSearchBox);
}

void PageDialog::OnSize() {
  const bool landscape = IsLandscape(app_.ui.metrics());
  // Size changes that keep the orientation need no new layout.
  if (landscape == landscape_) return;
  ComputeHtmlRect();
  LayoutPageControls();
  landscape_ = landscape;
  // The generators are told the orientation, so the top of the scene tree is written anew. Other
  // pages keep their text and only have the view moved.
  if (app_.database.scenePath.empty() && app_.database.PageKind == u"T") ShowSceneTree(*this);
}

// Turns the arrow keys into focus moves. Right and down are rewritten in place to Tab and go on;
// left and up are swallowed and replaced by a synthesized Shift+Tab. The dish categories keep
// their arrow keys.
bool PageDialog::PreTranslateKey(int& vk) {
  if (app_.database.PageKind == u"COOKCATE") return false;
  if (vk == ui::kVkLeft || vk == ui::kVkUp) {
    auto& keys = app_.ui.synthesizedKeys;
    // Shift must go down before Tab and come up after it, or the focus would move forward.
    keys.push_back({ui::kVkShift, true});
    keys.push_back({ui::kVkTab, true});
    keys.push_back({ui::kVkTab, false});
    keys.push_back({ui::kVkShift, false});
    return true;
  }
  if (vk == ui::kVkRight || vk == ui::kVkDown) vk = ui::kVkTab;
  return false;
}

bool PageDialog::OnTapAndHold(int x, int y) {
  // The gesture is taken either way; only systems before 5 offer the copy and paste menu.
  if (app_.osMajor >= 5) return true;
  const ui::MenuItem clipboardMenu{u"", 0, false,
                                   {ui::MenuItem{u"貼り付け", kPasteCommand, false, {}},
                                    ui::MenuItem{u"コピー", kCopyCommand, false, {}}}};
  const int command = app_.ui.TrackPopupMenu(clipboardMenu, x, y);
  // The main dialog owns the menu: the command goes to it, and it hands it back.
  if (command != 0 && app_.mainDialog) app_.mainDialog->OnCommand(command, 0);
  return true;
}

// In the phone edition OK presses the focused button and does nothing on other controls; elsewhere
// it closes the dialog. The direct-input flag is cleared first in both cases, and a direct input
// started from here sets it again.
void PageDialog::OnOK() {
  app_.page.directInput = false;
  if (!app_.smartPhoneEdition) return EndDialog(ui::kIdOk);
  if (focus() == kHelpButton || focus() == kSearchButton || focus() == kClearButton) OnCommand(focus(), 0);
}

void PageDialog::OnCommand(int id, int code) {
  switch (id) {
    case kBackKey:
    case kBackCommand: GoBack(*this); break;
    case kSearchButton: RunSearch(*this); break;
    case kClearButton: SetSearchText(u""); break;
    case kHelpButton: platform::ShellOpen(app_.dataUrlBase + u"\\help.htm"); break;
    case kMemoKey: SendToMain(kUmPhrasebookAction, 1); break;
    case kDateCommand: {
      // Whether a date or a time was chosen is asked, and not used further.
      [[maybe_unused]] const bool chosen = RunDateTimeDialog(app_);
      break;
    }
    case kSearchBox:
      if (code == ui::kCbnKillFocus) RememberInputMethod(*this);
      break;
    default: ui::Dialog::OnCommand(id, code);
  }
}

void PageDialog::OnNotify(int id, int code, const std::u16string& target) {
  if (id == kHtmlViewId && code == ui::kNmHotspot) OnHotspot(*this, target);
}

std::intptr_t PageDialog::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == kUmTranslationReady) {
    OnTranslationReply(*this, wParam);
    return 0;
  }
  if (message == platform::kWmTimer && wParam == kTranslationTimer) {
    OnTranslationTimer(*this);
    return 0;
  }
  // Unlike the reply and the timer above, which end here, copy and paste also go on to the base
  // class.
  if (message == ui::kWmUser && lParam == 2) Copy();
  else if (message == ui::kWmUser && lParam == 3) Paste();
  return ui::Dialog::WindowProc(message, wParam, lParam);
}

void PageDialog::Copy() {
  if (!view_) return;
  ui::SelectionStream stream(u"");
  view_->Handle(ui::kDtmCopySelectionToNewIStream, 0, nullptr, &stream);
  std::u16string text;
  unsigned char piece[kCopyPiece];
  for (;;) {
    const std::size_t n = stream.Read(piece, kCopyPiece);
    // Joins byte pairs, low byte first: 0x42 0x30 becomes U+3042. The piece size is even, so a
    // full piece never splits a unit; an odd byte at the very end is dropped.
    for (std::size_t i = 0; i + 1 < n; i += 2) text += static_cast<char16_t>(piece[i] | (piece[i + 1] << 8));
    // A short read marks the end. A selection of exactly 1022 bytes therefore takes a second read,
    // which returns nothing.
    if (n < kCopyPiece) break;
  }
  app_.ui.clipboard = text;
}

void PageDialog::Paste() {
  ui::Control* box = Find(kSearchBox);
  // Adds the clipboard at the end of the box, not at the caret. The text goes in as it is;
  // RunSearch escapes it later.
  box->SetText(box->text() + app_.ui.clipboard);
}

void PageDialog::FillHistoryCombo() {
  ui::Control* box = Find(kSearchBox);
  // The list is refilled after each search, so old entries must go first or they would appear
  // twice. Inserting at k keeps the history's order, newest on top.
  box->items.clear();
  for (std::size_t k = 0; k < app_.database.searchHistory.size(); ++k) {
    box->items.insert(box->items.begin() + static_cast<std::ptrdiff_t>(k), app_.database.searchHistory[k]);
  }
}

std::u16string PageDialog::SearchText() const { return Find(kSearchBox)->text(); }

void PageDialog::SetSearchText(std::u16string text) { Find(kSearchBox)->SetText(std::move(text)); }

// Calls the main dialog's procedure directly, so the message has been handled on return. Without a
// main dialog it is dropped.
void PageDialog::SendToMain(unsigned message, std::uintptr_t wParam) {
  if (app_.mainDialog) app_.mainDialog->WindowProc(message, wParam, 0);
}

// Clears the chosen ids, with -1 for none, and the paths, which live in the shared database and
// would otherwise outlast the dialog. Closing the engine also gives up the caller's turn if a
// translation is still awaited.
void PageDialog::OnDestroy() {
  PhraseDatabase& db = app_.database;
  db.currentPhraseId = -1;
  db.currentDishId = -1;
  db.chosenProperNounId = -1;
  db.scenePath.clear();
  db.properNounPath.clear();
  db.dishPath.clear();
  app_.page.pendingAlternative.clear();
  CloseTranslationEngine(app_);
}

std::string PageDialog::BackgroundColour() const { return Utf16ToUtf8(app_.backgroundText); }

}  // namespace karavel::phrasebook
