/*
 * Runs the dictionary window, with a word field and its history, a two-column list of translations
 * and a speaker button. A search goes from the field through the history and the lookup into
 * results_, and each list row stands for the result of the same index. Choosing a row copies its
 * translation to readAloud_, which the speaker passes on to be spoken. OnInitDialog loads the
 * saved history and Back saves it before the dialog ends. Focus entering or leaving the word field
 * loads or stores the Japanese input method in the registry and switches the input panel.
 */
#include "karavel/companions/dictionary/dictionary_dialog.h"

#include <algorithm>

#include "karavel/companions/dialog_services.h"
#include "karavel/companions/dictionary/search_history.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/system_info.h"
#include "karavel/ui/platform_link.h"

namespace karavel::companions {

namespace {

constexpr std::array<BitmapButton, 3> kBitmapButtons{{
    {kDictSpeakerButton, 1024, 1025, 135, 136},
    {kDictSearchButton, 1020, 1021, 132, 134},
    {kDictClearButton, 1022, 1023, 131, 133},
}};
// Bounds the copy taken from the field. The search itself is cut further, to kSearchTextLimit.
constexpr std::size_t kInputLimit = 256;
constexpr int kComboSelChange = 1;
constexpr std::u16string_view kImeValue = u"clsidJapaneseIM";

// The range from tab to carriage return also takes in line feed, vertical tab and form feed;
// U+3000 is the full-width space Japanese input produces.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsNull(const ui::Clsid& clsid) {
  return std::all_of(clsid.begin(), clsid.end(), [](std::uint8_t b) { return b == 0; });
}

void WriteIme(platform::RegistryKey& key, const ui::Clsid& clsid) {
  key.SetValue(kImeValue, platform::kRegBinary, clsid.data(), static_cast<std::uint32_t>(clsid.size()));
}

// A registry step of the input-method choice failed: its number in the caption, the system's
// text for the failure.
void ReportRegistryError(int step, long result) {
  platform::MessageBox(0, platform::SystemErrorText(static_cast<unsigned>(result)), u"Error" + Utf8ToUtf16(std::to_string(step)),
                       platform::kMbOk | platform::kMbIconInformation);
}

}  // namespace

// On a smart phone every code other than 1 gets 137; the other edition has one template for both
// screen shapes, so there the code has no effect.
int DictionaryTemplateFor(int layoutCode, bool smartPhoneEdition) {
  if (!smartPhoneEdition) return kDictionaryTemplate;
  return layoutCode == 1 ? 136 : 137;
}

DictionaryDialog::DictionaryDialog(DictionaryApp& app)
    : ui::Dialog(app.ui, kDictionaryTemplate, std::u16string(kDictionaryDialogCaption)), app_(app) {
  CreateFromTemplate(kDictionaryModule, *this, kDictionaryTemplate);
  // The template's controls, whatever it holds: the handlers rely on them.
  if (!Find(kDictHistoryCombo)) AddControl(ui::ControlKind::ComboBox, kDictHistoryCombo);
  if (!Find(kDictResultList)) AddControl(ui::ControlKind::ListView, kDictResultList);
}

// Find's result is dereferenced unchecked here and in List; the constructor guarantees that both
// controls exist.
ui::Control& DictionaryDialog::Combo() const { return *Find(kDictHistoryCombo); }
ui::Control& DictionaryDialog::List() const { return *Find(kDictResultList); }

bool DictionaryDialog::OnInitDialog() {
  const int size = app_.fontSize;
  inputFont_ = DialogFont{u"ＭＳ ゴシック", 128, size == 12 ? 10 : size == 16 ? 12 : 14, 0};
  vga_ = ui::IsVgaScreen(ui().metrics());
  AttachBitmapButtons(kDictionaryModule, *this, kBitmapButtons, vga_);
  smartPhone_ = app_.smartPhoneEdition;
  // The phone uses fixed pixel heights of 16, 20 or 24 by font size; otherwise the rows are as
  // high as the word field.
  const int listHeight = smartPhone_ ? (size == 12 ? 16 : size == 16 ? 20 : 24) : Combo().rect().Height();
  listFont_ = DialogFont{u"QF-B5 P Mincho", 136, 0, listHeight};
  SetControlFont(*this, kDictHistoryCombo, inputFont_.face, inputFont_.charset,
                 PointsToPixels(inputFont_.points, ui().metrics()));
  SetControlFont(*this, kDictResultList, listFont_.face, listFont_.charset, listFont_.pixelHeight);
  // The rows' Chinese is in the script the phrase book shows, whatever the font's character set.
  List().font.lang = app_.isFanTi == 1 ? "zh-Hant" : "zh-Hans";
  // A history file that does not exist also counts as loaded, so the box appears just for one
  // whose contents fail the check.
  if (!LoadDictionaryHistory(app_.historyFile, Combo())) {
    platform::MessageBox(0, kHistoryDamaged, u"Glossel", platform::kMbOk | platform::kMbIconExclamation);
  }
  // The loaded entries stay in the drop-down list; the field itself starts empty.
  Combo().SetText(u"");
  List().DeleteAllRows();
  List().columns = {u"訳語", u"品詞"};
  SetReadAloudText(u"");
  SetSoftKeyBar(ui::SoftKeyBar{kDictionaryMenuBar, CommandItem(u"　戻る　", kDictCommandBack), CommandItem(u"　メモ　", kDictCommandMemo)});
  Invalidate();
  return true;
}

void DictionaryDialog::OnSize() {
  const int code = GetScreenLayoutTwoWay(ui().metrics());
  // Code 1 is landscape and 0 portrait. The edition read in OnInitDialog decides whether the two
  // differ in template.
  ApplyLayoutCode(kDictionaryModule, *this, layoutCode_, code, DictionaryTemplateFor(code, smartPhone_),
                  RefreshRule::Dictionary);
}

std::string DictionaryDialog::BackgroundColour() const { return BackgroundColourOf(app_.backgroundChoice); }

void DictionaryDialog::OnCommand(int id, int code) {
  switch (id) {
    case kDictSearchButton: SearchWord(); break;
    case kDictHistoryCombo:
      if (code == ui::kCbnSetFocus) SelectJapaneseIme();
      else if (code == ui::kCbnKillFocus) RememberJapaneseIme();
      else if (code == kComboSelChange) PickHistoryEntry();
      break;
    case kDictClearButton: Clear(); break;
    case kDictCommandBack: Back(); break;
    case kDictCommandMemo: StartNotesProgram(app_.smartPhoneEdition); break;
    case kDictSpeakerButton: Speaker(); break;
    default: ui::Dialog::OnCommand(id, code);
  }
}

void DictionaryDialog::OnNotify(int id, int code, const std::u16string&) {
  if (id != kDictResultList) return;
  if (code == ui::kNmClick) RowClicked();
  else if (code == ui::kLvnItemChanged) SelectionChanged();
}

void DictionaryDialog::OnOK() {
  // Outside the smart phone edition OK means leaving, history saved, wherever the focus is.
  if (!smartPhone_) return Back();
  switch (focus()) {
    case kDictSpeakerButton: Speaker(); break;
    case kDictClearButton:
      Clear();
      SetFocus(kDictSearchButton);
      break;
    case kDictResultList: SetFocus(kDictSpeakerButton); break;
    // Covers the word field and the search button, so typing a word and pressing OK searches at
    // once.
    default: SearchWord();
  }
}

bool DictionaryDialog::OnTapAndHold(int x, int y) {
  // The context-menu gesture on the word field is taken and nothing is shown.
  const ui::Rect& r = Combo().rect();
  // The right and bottom edges are outside: for a field from 10 to 50, x = 49 is taken and x = 50
  // is not.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void DictionaryDialog::SearchWord() {
  // The rows go before the check for empty text, and Clear depends on that: it empties the field
  // and calls this method to empty the list.
  List().DeleteAllRows();
  // A copy is needed because AddDictionaryHistoryEntry rewrites the field with its cleaned text,
  // while the search goes on with what was typed.
  const std::u16string typed = Combo().text().substr(0, kInputLimit);
  if (typed.empty()) return;
  AddDictionaryHistoryEntry(Combo(), typed);
  results_.clear();
  std::u16string text(Trimmed(typed));
  // Measured after trimming, so blanks around the word do not count. With a limit of 40, a word of
  // 41 characters beeps and its first 40 are searched.
  if (text.size() > kSearchTextLimit) {
    platform::MessageBeep(platform::kMbIconExclamation);
    text.resize(kSearchTextLimit);
  }
  const LookupTables tables{*app_.dictionary, app_.partsOfSpeech, app_.conjugations};
  // Rows are inserted in the order of results_, and TakeSelectedTranslation uses the row number as
  // an index into it. Sorting or filtering just one of the two would read out the wrong
  // translation.
  results_ = WithoutRepeats(CollectResults(tables, text));
  for (const LookupResult& result : results_) {
    const int row = List().InsertRow(RowText(result));
    List().SetCell(row, 1, std::u16string(PartOfSpeechName(result.classCode[0])));
  }
  // Drops the translation chosen in the previous search, since none of the new rows is selected
  // yet.
  SetReadAloudText(u"");
}

// Converts a copy for display; result.translation stays in simplified GB bytes, which
// TakeSelectedTranslation reads again for speech.
std::u16string DictionaryDialog::RowText(const LookupResult& result) const {
  std::u16string text = engine::GbToUnicode(app_.gbTables, result.translation);
  if (app_.isFanTi == 1) engine::ConvertChineseScript(app_.scriptTables, text, engine::ScriptDirection::ToTraditional);
  return text;
}

std::u16string DictionaryDialog::ReadAloudText() const {
  // The buffer has a fixed size, so the text ends at its first NUL, or at the end of the buffer if
  // there is none.
  return std::u16string(readAloud_.data(), std::find(readAloud_.begin(), readAloud_.end(), u'\0'));
}

void DictionaryDialog::SetReadAloudText(std::u16string_view text) { BoundedCopy(readAloud_.data(), readAloud_.size(), text); }

// Returns false with no valid row selected and then leaves the read-aloud text as it was; the
// callers decide whether to tell the user.
bool DictionaryDialog::TakeSelectedTranslation() {
  const int row = List().selected;
  if (row < 0 || static_cast<std::size_t>(row) >= results_.size()) return false;
  // Always the simplified text of the row's own result, whatever script the list shows.
  SetReadAloudText(engine::GbToUnicode(app_.gbTables, results_[static_cast<std::size_t>(row)].translation));
  return true;
}

void DictionaryDialog::RowClicked() {
  if (!TakeSelectedTranslation()) platform::MessageBox(0, kNothingSelected, u"Glossel", platform::kMbOk);
}

// Unlike a click, a selection change that leaves no row chosen is passed over without a box.
void DictionaryDialog::SelectionChanged() { TakeSelectedTranslation(); }

void DictionaryDialog::Speaker() {
  // Running speech stops first, even if no row is selected and nothing new follows.
  app_.speech.StopSpeech();
  // Takes the text from the current selection again, so speech does not depend on an earlier click
  // or change notice.
  if (!TakeSelectedTranslation()) {
    platform::MessageBox(0, kNothingSelected, u"Glossel", platform::kMbOk);
    return;
  }
  app_.speech.RequestSpeech(ui::WindowOf(*this), ReadAloudText());
}

// The field must be emptied first: SearchWord reads it, and on empty text it clears the rows and
// returns without a history entry or a lookup.
void DictionaryDialog::Clear() {
  Combo().SetText(u"");
  SetReadAloudText(u"");
  SearchWord();
}

void DictionaryDialog::Back() {
  // The result is not used: a failed save has already shown its own box, and the dialog closes
  // either way.
  SaveDictionaryHistory(app_.historyFile, Combo());
  EndDialog(ui::kIdOk);
}

void DictionaryDialog::PickHistoryEntry() {
  ui::Control& combo = Combo();
  if (combo.selected >= 0 && static_cast<std::size_t>(combo.selected) < combo.items.size()) {
    combo.SetText(combo.items[static_cast<std::size_t>(combo.selected)]);
  }
}

// A missing key is created holding the null id, while an existing key without the value gets
// kDefaultJapaneseIme. A value of another size, or another read error, leaves the null id in
// japaneseIme_. The numbers in the error captions tell the steps apart: 2 is creating the key, 1
// closing it after that, 3 closing an existing one.
void DictionaryDialog::SelectJapaneseIme() {
  japaneseIme_ = ui::Clsid{};
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, key) != platform::kRegOk) {
    if (const long created = platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key);
        created != platform::kRegOk) {
      ReportRegistryError(2, created);
    } else {
      WriteIme(key, japaneseIme_);
      if (const long closed = key.Close(); closed != platform::kRegOk) ReportRegistryError(1, closed);
    }
  } else {
    ui::Clsid stored{};
    std::uint32_t size = static_cast<std::uint32_t>(stored.size());
    const long read = key.QueryValue(kImeValue, nullptr, stored.data(), &size);
    if (read == platform::kRegNotFound) {
      japaneseIme_ = kDefaultJapaneseIme;
      WriteIme(key, japaneseIme_);
    } else if (read == platform::kRegOk && size == stored.size()) {
      japaneseIme_ = stored;
    }
    if (const long closed = key.Close(); closed != platform::kRegOk) ReportRegistryError(3, closed);
  }
  // The registry work above is done on the phone too; just the panel is treated differently.
  if (smartPhone_) return HideInputPanel();
  ui().inputPanel.SetCurrentInputMethod(japaneseIme_);
  ShowInputPanel();
}

void DictionaryDialog::RememberJapaneseIme() {
  // No method, or a null one, must not overwrite the remembered id, which is then written back
  // unchanged.
  if (const auto current = ui().inputPanel.CurrentInputMethod(); current && !IsNull(*current)) japaneseIme_ = *current;
  // Hidden before the registry is touched, so the early return below cannot leave the panel on
  // screen.
  HideInputPanel();
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, key) != platform::kRegOk) return;
  WriteIme(key, japaneseIme_);
}

void DictionaryDialog::ShowInputPanel() { ui().inputPanel.SetInfo(ui::kSipfOn, kDesktopAbovePanel, kInputPanelRect); }
void DictionaryDialog::HideInputPanel() { ui().inputPanel.SetInfo(0, kDesktopWithoutPanel, std::nullopt); }

}  // namespace karavel::companions
