/*
 * Drives the whole dictionary program through its dialog on a simulated device and checks lists,
 * history file, speech requests, layout and input method. The fixture sets up the device, a small
 * dictionary and scripted answers to message boxes. Run starts a new app and hands the test's
 * steps to its dialog, and each test leaves through the Back command or the OK key so that the app
 * can return. What one Run passes to the next within a test goes through the device's files and
 * registry, as it would between two real starts.
 */
#include "karavel/companions/dictionary/dictionary_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "companion_testing.h"
#include "glossel_fixture.h"
#include "karavel/companions/dictionary/search_history.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/system_info.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/testing/script.h"

namespace karavel::companions {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::u16string>>;
// The trailing spaces belong to the name PartOfSpeechName returns, so the comparison needs them.
const std::u16string kVerb = u"動詞      ";

std::string Le(std::u16string_view text) { return testing::Utf16LeBytes(text); }

// Glossel in the test's own process on a device whose card holds the small dictionary.
class GlosselDialog : public ::testing::Test {
 protected:
  void SetUp() override { UseDevice(platform::testing::kDefaultDeviceConf); }
  void TearDown() override {
    // front() is evaluated just when the check fails, so an empty failure list is never read.
    EXPECT_TRUE(responder_->Failures().empty()) << responder_->Failures().front();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetProgramName(u"");
    platform::SetResourceFolder({});
  }
  // Also called inside a test to swap the device SetUp made for another configuration. The old
  // device is destroyed before the new one is built, so the two never exist together.
  void UseDevice(std::string_view conf) {
    device_.reset();
    device_ = std::make_unique<platform::testing::ScopedDevice>(conf);
    platform::testing::UseBuiltResources();
    testing::WriteFixtureDictionary(*device_);
    platform::SetProgramName(u"Glossel.exe");
    platform::SetMessageBoxResponder(responder_);
    ui::GiveDialogsWindows(ui_);
  }
  fs::path HistoryPath() const { return device_->Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/HISTORY.txt"; }
  std::string ReadHistory() const {
    std::ifstream in(HistoryPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void SetProductNumber(std::u16string_view name, std::uint32_t value) {
    platform::RegistryKey key;
    // A failed ASSERT leaves just this helper; the calling test would go on.
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key), platform::kRegOk);
    key.SetDword(name, value);
  }
  // Gives "-" if the key cannot be opened or the value cannot be read as binary, and otherwise 32
  // hex digits.
  static std::string StoredIme() {
    platform::RegistryKey key;
    if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, key) != platform::kRegOk) return "-";
    ui::Clsid clsid{};
    std::uint32_t size = sizeof clsid;
    if (key.QueryTyped(u"clsidJapaneseIM", platform::kRegBinary, clsid.data(), &size) != platform::kRegOk) return "-";
    return Hex(clsid);
  }
  static std::string Hex(const ui::Clsid& clsid) {
    std::string hex;
    for (std::uint8_t b : clsid) {
      // High half first, so 0xA1 becomes "a1".
      hex += "0123456789abcdef"[b >> 4];
      hex += "0123456789abcdef"[b & 15];
    }
    return hex;
  }
  static Rows ListRows(const DictionaryDialog& d) {
    const ui::Control& list = *d.Find(kDictResultList);
    Rows rows;
    // Column 0 is the translation and column 1 the part of speech.
    for (std::size_t r = 0; r < list.items.size(); ++r) rows.push_back({list.Cell(int(r), 0), list.Cell(int(r), 1)});
    return rows;
  }
  static void Search(DictionaryDialog& d, std::u16string_view word) {
    d.Type(kDictHistoryCombo, std::u16string(word));
    d.Press(kDictSearchButton);
  }

  // Runs Glossel; each step gets the dictionary dialog on top of the stack.
  void Run(std::vector<std::function<void(DictionaryDialog&)>> acts) {
    DictionaryApp app(ui_);
    // The steps have to be queued before app.Run, which does not return until the dialog has
    // ended.
    testing::ScriptDialogSteps(ui_, std::move(acts));
    EXPECT_EQ(app.Run(), 0);
  }

  std::unique_ptr<platform::testing::ScopedDevice> device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  // Members are destroyed in reverse order, so the UI thread goes before the device it worked on.
  ui::UiThread ui_;
};

TEST_F(GlosselDialog, ASearchFillsTheListAndNothingIsReadUntilARowIsChosen) {
  Run({[&](DictionaryDialog& d) {
    const ui::Control& list = *d.Find(kDictResultList);
    EXPECT_EQ(list.columns, (std::vector<std::u16string>{u"訳語", u"品詞"}));
    Search(d, u"見る");
    // 看 appears twice because its two results differ in class; WithoutRepeats drops a result just
    // when translation and class both agree.
    EXPECT_EQ(ListRows(d), (Rows{{u"看", kVerb}, {u"看", u"形容詞    "}, {u"观看", kVerb}}));
    EXPECT_EQ(d.results().size(), 3u) << "row k shows result k";
    EXPECT_EQ(d.ReadAloudText(), u"");
    d.Choose(kDictResultList, 2);
    EXPECT_EQ(d.ReadAloudText(), u"观看");
    // The blanks are trimmed for the lookup but kept in the history entry checked below.
    Search(d, u"  食べる\t");
    EXPECT_EQ(ListRows(d), (Rows{{u"吃", kVerb}}));
    EXPECT_EQ(d.ReadAloudText(), u"") << "a new search has nothing selected";
    EXPECT_EQ(d.Find(kDictHistoryCombo)->items, (std::vector<std::u16string>{u"  食べる\t", u"見る"}))
        << "the history keeps the text as typed";
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, NoSelectedRowGivesItsMessageAndClearEmptiesInputAndList) {
  // Two boxes are expected: one for the tap that hits no row, one for the speaker after Clear has
  // emptied the list.
  responder_->Expect(std::u16string(kNothingSelected), u"Glossel", platform::kMbOk, platform::kIdOk);
  responder_->Expect(std::u16string(kNothingSelected), u"Glossel", platform::kMbOk, platform::kIdOk);
  Run({[&](DictionaryDialog& d) {
    Search(d, u"食べる");
    d.TapListRow(kDictResultList, -1);
    EXPECT_EQ(d.ReadAloudText(), u"");
    // A real row is chosen in between, so the empty text after Clear shows that Clear removed it.
    d.Choose(kDictResultList, 0);
    EXPECT_EQ(d.ReadAloudText(), u"吃");
    d.Press(kDictClearButton);
    EXPECT_EQ(d.Find(kDictHistoryCombo)->text(), u"");
    EXPECT_TRUE(d.Find(kDictResultList)->items.empty());
    EXPECT_EQ(d.ReadAloudText(), u"");
    d.Press(kDictSpeakerButton);
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, AnInputPastFortyCharactersBeepsAndIsCut) {
  Run({[&](DictionaryDialog& d) {
    Search(d, std::u16string(40, u'あ'));
    EXPECT_TRUE(responder_->Beeps().empty()) << "40 characters are searched whole";
    // The character past the limit is the final る, so what is searched is the same 40 characters
    // as before, now with one beep.
    Search(d, std::u16string(40, u'あ') + u"る");
    EXPECT_EQ(responder_->Beeps(), std::vector<unsigned>{platform::kMbIconExclamation});
    EXPECT_TRUE(ListRows(d).empty());
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, TraditionalCharactersAreShownWhileTheSimplifiedTextIsRead) {
  // Written before Run, so the app finds the setting when it starts.
  SetProductNumber(u"IsFanTi", 1);
  testing::FakeServer server;
  server.requestFile = platform::OwnFolder() + u"Sprakel.tmp";
  Run({[&](DictionaryDialog& d) {
    Search(d, u"勉強する");
    EXPECT_EQ(ListRows(d), (Rows{{u"學習", kVerb}}));
    d.Choose(kDictResultList, 0);
    d.Press(kDictSpeakerButton);
    ASSERT_EQ(server.requests.size(), 1u);
    // The first four bytes of the request are left out of the comparison. The text is UTF-16LE
    // with one zero unit at its end, and it is the simplified 学习 although the row shows 學習.
    EXPECT_EQ(server.requests[0].substr(4), Le(u"学习") + std::string(2, '\0'));
    d.ChooseMenu(kDictCommandBack);
  }});
  EXPECT_EQ(server.closes, 1) << "the exit closes the server";
}

TEST_F(GlosselDialog, BackAndTheOkKeySaveTheHistoryWhichTheNextStartLoads) {
  Run({[&](DictionaryDialog& d) {
    Search(d, u"食べる");
    d.ChooseMenu(kDictCommandBack);
  }});
  // The header line comes first, then each entry with its own line feed.
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n食べる\n"));
  Run({[&](DictionaryDialog& d) {
    EXPECT_EQ(d.Find(kDictHistoryCombo)->items, std::vector<std::u16string>{u"食べる"});
    // Loading fills the drop-down list but not the field; choosing an entry is what copies it
    // there.
    EXPECT_EQ(d.Find(kDictHistoryCombo)->text(), u"");
    d.Choose(kDictHistoryCombo, 0);
    EXPECT_EQ(d.Find(kDictHistoryCombo)->text(), u"食べる");
    Search(d, u"見る");
    // This key goes through OnOK to Back, so it saves as well as closes. The file below has the
    // newer word first.
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.ended()) << "on Pocket PC the OK key closes";
  }});
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n見る\n食べる\n"));
}

// A history damaged since it was saved is not shown: the user is told once, the list starts empty,
// and leaving saves a sound history in its place.
TEST_F(GlosselDialog, ADamagedHistoryIsToldOnceAndStartsEmpty) {
  Run({[&](DictionaryDialog& d) {
    Search(d, u"食べる");
    d.ChooseMenu(kDictCommandBack);
  }});
  std::string bytes = ReadHistory();
  ASSERT_EQ(bytes, Le(u"##0\t1\n食べる\n"));
  // The last two bytes are the line feed, so this is the low byte of る. 0x8B becomes 0x9B and
  // U+308B turns into U+309B: the file still splits into the same lines, and just the check of its
  // contents can tell.
  bytes[bytes.size() - 4] ^= 0x10;  // 食べる becomes another word, with no line lost
  std::ofstream(HistoryPath(), std::ios::binary | std::ios::trunc) << bytes;
  // Expected once, though the program runs twice more: the save in between replaces the damaged
  // file.
  responder_->Expect(std::u16string(kHistoryDamaged), u"Glossel", platform::kMbOk | platform::kMbIconExclamation,
                     platform::kIdOk);
  Run({[&](DictionaryDialog& d) {
    // The load stops at the failed check, before any entry is added.
    EXPECT_TRUE(d.Find(kDictHistoryCombo)->items.empty());
    Search(d, u"見る");
    d.ChooseMenu(kDictCommandBack);
  }});
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n見る\n"));
  Run({[&](DictionaryDialog& d) {
    EXPECT_EQ(d.Find(kDictHistoryCombo)->items, std::vector<std::u16string>{u"見る"}) << "no box this time";
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, OnSmartPhoneTheOkKeyFollowsTheFocus) {
  UseDevice(testing::kPhoneConf);
  testing::FakeServer server;
  server.requestFile = platform::OwnFolder() + u"Sprakel.tmp";
  Run({[&](DictionaryDialog& d) {
    d.Type(kDictHistoryCombo, u"食べる");
    d.Key(ui::kVkReturn);  // the word field: search
    EXPECT_EQ(ListRows(d), (Rows{{u"吃", kVerb}}));
    d.Choose(kDictResultList, 0);
    d.Key(ui::kVkReturn);  // the list: on to the speaker
    EXPECT_EQ(d.focus(), kDictSpeakerButton);
    // Pressing OK on the list moves the focus and sends nothing, even with a row chosen.
    EXPECT_TRUE(server.requests.empty());
    d.Key(ui::kVkReturn);  // the speaker: read
    EXPECT_EQ(server.requests.size(), 1u);
    d.SetFocus(kDictClearButton);
    d.Key(ui::kVkReturn);  // clear, then on to the search button
    EXPECT_EQ(d.focus(), kDictSearchButton);
    EXPECT_TRUE(ListRows(d).empty());
    EXPECT_FALSE(d.ended());
    // On the phone OK does not close the dialog, so the menu command has to end the run.
    d.ChooseMenu(kDictCommandBack);
  }});
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n食べる\n"));
}

TEST_F(GlosselDialog, TheLayoutFollowsTheEditionAndTheScreenShape) {
  struct Case {
    std::string_view conf;
    // The expected template numbers. The Pocket PC has the same one for both shapes, the phone has
    // 137 upright and 136 across.
    int portrait, landscape;
  } cases[] = {{platform::testing::kDefaultDeviceConf, 102, 102}, {testing::kPhoneConf, 137, 136}};
  for (const Case& c : cases) {
    UseDevice(c.conf);
    Run({[&](DictionaryDialog& d) {
      EXPECT_EQ(d.layoutCode(), 0);
      const ui::Rect portrait = d.Find(kDictResultList)->rect();
      ui_.Rotate();
      EXPECT_EQ(d.layoutCode(), 1);
      const ui::Rect landscape = d.Find(kDictResultList)->rect();
      // The list must keep its place exactly when both shapes share a template, so it moves on the
      // phone and stays put on the Pocket PC.
      EXPECT_EQ(portrait == landscape, c.portrait == c.landscape);
      // Turned back because ui_ outlives this Run, and the next case expects to start with layout
      // code 0.
      ui_.Rotate();
      d.ChooseMenu(kDictCommandBack);
    }});
    EXPECT_EQ(DictionaryTemplateFor(0, c.conf == testing::kPhoneConf), c.portrait);
    EXPECT_EQ(DictionaryTemplateFor(1, c.conf == testing::kPhoneConf), c.landscape);
  }
}

// ---- the Japanese input method

const std::string kDefaultIme = "10a0be0c8ef6d1118c630060977b4593";

TEST_F(GlosselDialog, TheFirstFocusOnAFreshDeviceStoresTheDefaultMethodAndShowsThePanel) {
  Run({[&](DictionaryDialog& d) {
    // Opening the dialog stores nothing; the value appears when the word field gets the focus.
    EXPECT_EQ(StoredIme(), "-");
    d.SetFocus(kDictHistoryCombo);
    EXPECT_EQ(StoredIme(), kDefaultIme);
    EXPECT_EQ(Hex(*ui_.inputPanel.CurrentInputMethod()), kDefaultIme);
    EXPECT_TRUE(ui_.inputPanel.shown());
    EXPECT_EQ(ui_.inputPanel.VisibleDesktop(ui_.metrics()), (ui::Rect{0, 0, 239, 160}));
    EXPECT_EQ(ui_.inputPanel.PanelRect(ui_.metrics()), (ui::Rect{0, 121, 239, 293}));
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, AStoredMethodIsTakenOnFocusAndTheMethodInUseIsStoredWhenTheFocusGoes) {
  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key), platform::kRegOk);
  const ui::Clsid stored{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  key.SetValue(u"clsidJapaneseIM", platform::kRegBinary, stored.data(), 16);
  const ui::Clsid other{0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA2};
  Run({[&](DictionaryDialog& d) {
    d.SetFocus(kDictHistoryCombo);
    EXPECT_EQ(*ui_.inputPanel.CurrentInputMethod(), stored);
    // Stands for the user switching methods while the field has the focus. Moving the focus away
    // must store this one and not the method loaded earlier.
    ui_.inputPanel.SetCurrentInputMethod(other);
    d.SetFocus(kDictSearchButton);
    EXPECT_EQ(StoredIme(), Hex(other));
    EXPECT_FALSE(ui_.inputPanel.shown());
    EXPECT_EQ(ui_.inputPanel.VisibleDesktop(ui_.metrics()), (ui::Rect{0, 0, 239, 293}));
    // A null method, or none at all, keeps what was remembered.
    d.SetFocus(kDictHistoryCombo);
    ui_.inputPanel.SetCurrentInputMethod(ui::Clsid{});
    d.SetFocus(kDictSearchButton);
    EXPECT_EQ(StoredIme(), Hex(other));
    d.SetFocus(kDictHistoryCombo);
    // Now the query gives no method at all, the other case in which the remembered id has to
    // survive.
    ui_.inputPanel.SetQueryFails(true);
    d.SetFocus(kDictSearchButton);
    EXPECT_EQ(StoredIme(), Hex(other));
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, OnSmartPhoneThePanelHidesWhenTheFieldGetsAndLosesTheFocus) {
  UseDevice(testing::kPhoneConf);
  Run({[&](DictionaryDialog& d) {
    // The panel is shown first, so that hiding it on focus can be seen.
    ui_.inputPanel.SetInfo(ui::kSipfOn);
    const int calls = ui_.inputPanel.infoCalls();
    d.SetFocus(kDictHistoryCombo);
    EXPECT_FALSE(ui_.inputPanel.shown());
    ui_.inputPanel.SetInfo(ui::kSipfOn);
    d.SetFocus(kDictSearchButton);
    EXPECT_FALSE(ui_.inputPanel.shown());
    // The three calls are the hide on getting the focus, the test's own SetInfo and the hide on
    // losing it.
    EXPECT_EQ(ui_.inputPanel.infoCalls(), calls + 3);
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, AKeyThatCannotBeCreatedIsReportedWithTheSystemText) {
  // A file where the key's folder would be: nothing under SOFTWARE can be made.
  fs::create_directories(device_->Root() / "registry" / "HKLM");
  std::ofstream(device_->Root() / "registry" / "HKLM" / "SOFTWARE") << "";
  // The 2 in the caption is the step of creating the key. Just one box is expected, since storing
  // the method later gives up silently if the key cannot be opened.
  responder_->Expect(platform::SystemErrorText(platform::kRegNotFound), u"Error2",
                     platform::kMbOk | platform::kMbIconInformation, platform::kIdOk);
  Run({[&](DictionaryDialog& d) {
    d.SetFocus(kDictHistoryCombo);
    // With no key to read or create, the id keeps the null value it is given at the start of
    // SelectJapaneseIme.
    EXPECT_EQ(d.japaneseIme(), ui::Clsid{});
    d.ChooseMenu(kDictCommandBack);
  }});
}

TEST_F(GlosselDialog, ATapAndHoldOnTheWordFieldIsTakenAndShowsNothing) {
  Run({[&](DictionaryDialog& d) {
    const ui::Rect field = d.Find(kDictHistoryCombo)->rect();
    EXPECT_TRUE(d.OnTapAndHold(field.left + 1, field.top + 1));
    // A point below the field is not taken, so the gesture stays available to the rest of the
    // dialog.
    EXPECT_FALSE(d.OnTapAndHold(field.left + 1, field.bottom + 40));
    // The dictionary is still the one dialog on the stack, so the gesture opened nothing.
    EXPECT_EQ(ui_.stack().size(), 1u);
    d.ChooseMenu(kDictCommandBack);
  }});
}

}  // namespace
}  // namespace karavel::companions
