// The user-name editor in the test's own process, on the demo conversion tables and (unless a
// test leaves them out) the demo pinyin dictionaries.
#include "karavel/companions/options/user_name_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "karavel/companions/dialog_services.h"
#include "karavel/platform/codepage.h"
#include "fake_speech_server.h"
#include "karavel/platform/write_faults.h"
#include "setwick_in_process.h"

namespace karavel::companions {
namespace {

constexpr std::u16string_view kHelp =
    u"名前は、漢字かローマ字で入力してくださいでください。ひらがなやカタカナはうまく変換されません。";
// SetUp copies these to the card, and the test without dictionaries removes the same list.
constexpr const char* kPinyinFiles[] = {"qxcdicp.dic", "ffcp.idx", "zfcp.idx", "fmemdicp.dat", "zmemdicp.dat"};

// A stored name as the registry must hold it: UTF-16LE, zero-filled to 64 bytes.
std::string Stored(std::u16string_view text) {
  std::string hex;
  for (std::size_t k = 0; k < 32; ++k) {
    // Units past the end of the text count as zero, which gives the fill up to 64 bytes. The low
    // byte comes first, so 山, U+5C71, becomes 715c. Callers pass at most 31 units, so that a
    // terminator always remains.
    const unsigned unit = k < text.size() ? text[k] : 0;
    static const char* digits = "0123456789abcdef";
    for (unsigned byte : {unit & 0xFF, unit >> 8}) {
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
  }
  return hex;
}

std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

class UserNameTest : public testing::SetwickInProcess {
 protected:
  // The order matters: the base class makes the device and its dictionary folder, the dictionaries
  // are copied into that folder, and the names are stored last.
  void SetUp() override {
    SetwickInProcess::SetUp();
    CopyPinyinDictionaries();
    SetNames(u"", u"", u"");
  }

  void CopyPinyinDictionaries() {
    // The demo device spells its folder Pekkarodic and the card PekkaroDic, which counts on a
    // case-sensitive file system. copy_file fails when the target exists, so this may run only
    // once for each device.
    const std::filesystem::path demo = std::filesystem::path(KARAVEL_DEMO_DEVICE) / "fs/Storage Card/Quilmera/Karavel/Pekkarodic";
    const std::filesystem::path card = device_->Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic";
    for (const char* file : kPinyinFiles) std::filesystem::copy_file(demo / file, card / file);
  }
  // The names as an installed device holds them: 64 bytes each.
  void SetNames(std::u16string_view j, std::u16string_view c, std::u16string_view p) {
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    for (auto [name, text] : {std::pair{u"Name_J", j}, std::pair{u"Name_C", c}, std::pair{u"Name_P", p}}) {
      // The text must fit: at most 31 units, so that one zero stays as terminator. The whole field
      // is stored, zeros included, whereas SetOption stores just the text and its terminator.
      char16_t field[32] = {};
      std::copy(text.begin(), text.end(), field);
      key.SetValue(name, platform::kRegSz, field, sizeof field);
    }
  }
  void SetFanTi(std::uint32_t value) {
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key), platform::kRegOk);
    // With 1 the Chinese name comes out in traditional characters, with 0 in simplified ones.
    key.SetDword(u"IsFanTi", value);
  }

  // Runs Setwick, opens the editor with SET and runs the steps on it (the last must close it);
  // then `after` on the options dialog, which is left with 戻る.
  void RunEditor(std::vector<std::function<void(UserNameDialog&)>> acts,
                 const std::function<void(OptionsDialog&)>& after = {}) {
    OptionsApp app(ui_);
    // Steps reach the app's memory through this pointer, which is valid only while app.Run is
    // under way.
    app_ = &app;
    std::vector<std::function<void()>> steps;
    steps.push_back([this] {
      auto* options = dynamic_cast<OptionsDialog*>(ui_.TopDialog());
      ASSERT_TRUE(options);
      // The press opens the editor over the options dialog. Each later step looks up the top
      // dialog when it runs, not when it is queued, and so finds the editor.
      options->Press(kButtonSet);
    });
    for (auto& act : acts) {
      steps.push_back([this, act] {
        auto* editor = dynamic_cast<UserNameDialog*>(ui_.TopDialog());
        // The assertion leaves only this step; steps queued after it still run.
        ASSERT_TRUE(editor) << "the user-name editor is not on top";
        act(*editor);
      });
    }
    // By now the editor must have closed, leaving the options dialog on top. Choosing back ends
    // that dialog too, which lets app.Run return.
    steps.push_back([this, after] {
      auto* options = dynamic_cast<OptionsDialog*>(ui_.TopDialog());
      ASSERT_TRUE(options) << "the editor did not close";
      if (after) after(*options);
      options->ChooseMenu(kCommandBack);
    });
    ui::testing::ScriptSteps(ui_, std::move(steps));
    app.Run();
    app_ = nullptr;
  }

  // The control is used without a check, so the id has to belong to the dialog.
  static std::u16string Text(const ui::Dialog& d, int id) { return d.Find(id)->text(); }
  // Typing alone converts nothing; CHANGE is what fills the Chinese and pinyin fields.
  static void Change(UserNameDialog& d, std::u16string_view typed) {
    d.Type(kNewNameEdit, std::u16string(typed));
    d.Press(kButtonChange);
  }

  OptionsApp* app_ = nullptr;
};

TEST_F(UserNameTest, ChangeConvertsTheTypedNameToChineseAndPinyinInEitherScript) {
  struct Row {
    std::u16string_view typed, simplified, traditional, pinyin;
  } rows[] = {
      {u"山田", u"山田", u"山田", u"shān tián"},
      {u"鈴木", u"铃木", u"鈴木", u"líng mù"},
      {u"Tom", u"Tom", u"Tom", u"Tom"},
      // Kana stays kana: GB2312 holds it, but it has no reading.
      {u"たなか", u"たなか", u"たなか", u"たなか"},
      // 畑 has no Chinese equivalent: it stands in the Chinese name and begins the pinyin.
      {u"畑中", u"畑中", u"畑中", u"畑 zhōng"},
      // ﾀﾞ is one letter after widening: the kanji, not the voiced mark, takes its place.
      {u"ﾀﾞ畑中", u"ダ畑中", u"ダ畑中", u"ダ 畑 zhōng"},
      {u"山畑込田", u"山畑込田", u"山畑込田", u"shān 畑 込 tián"},
  };
  // The whole table runs once in each script. For 鈴木, 0 gives 铃木 and 1 keeps 鈴木, while the pinyin
  // is líng mù both times.
  for (std::uint32_t fanTi : {0u, 1u}) {
    SetFanTi(fanTi);
    std::vector<std::function<void(UserNameDialog&)>> acts;
    for (const Row& row : rows) {
      acts.push_back([&, fanTi](UserNameDialog& d) {
        Change(d, row.typed);
        const std::u16string chinese(fanTi == 1 ? row.traditional : row.simplified);
        EXPECT_EQ(Utf8(Text(d, kNewNameC)), Utf8(chinese)) << Utf8(row.typed) << " IsFanTi " << fanTi;
        EXPECT_EQ(Utf8(Text(d, kNewNameP)), Utf8(row.pinyin)) << Utf8(row.typed) << " IsFanTi " << fanTi;
        // CHANGE already puts the converted texts into the app's memory, before any OK. The check
        // after the loop shows that the registry has not been touched.
        EXPECT_EQ(app_->nameC, chinese);
        EXPECT_EQ(app_->nameP, row.pinyin);
        EXPECT_EQ(d.focus(), kNewNameEdit);
      });
    }
    acts.push_back([](UserNameDialog& d) { d.ChooseMenu(kCommandNameBack); });
    RunEditor(acts);
  }
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"")) << "CHANGE stores nothing";
}

TEST_F(UserNameTest, FontsTakeTheNameFontsHeightAndTheLayoutFollowsTheScreen) {
  struct Case {
    bool phone;
    int width, height;
    std::optional<int> layoutTemplate;
  } cases[] = {
      {false, 240, 320, 129}, {false, 320, 240, 153}, {false, 480, 800, 129}, {false, 800, 480, 153},
      {true, 240, 320, 152},  {true, 320, 240, 149},  {true, 480, 800, std::nullopt}, {true, 800, 480, std::nullopt},
  };
  for (const Case& c : cases) {
    // A phone of 480 x 800 or 800 x 480 has no template, hence the nullopt; the other phone sizes
    // and all four Pocket PC sizes have one.
    EXPECT_EQ(UserNameTemplateFor(GetScreenLayout(ui::ScreenMetrics{c.width, c.height}), c.phone), c.layoutTemplate)
        << c.width << "x" << c.height << (c.phone ? " phone" : "");
  }
  SetOption(u"fSize", u"S");
  RunEditor({[this](UserNameDialog& d) {
    EXPECT_EQ(d.caption(), u"ユーザー名の登録＆変更");
    EXPECT_EQ(d.japaneseFont().face, u"ＭＳ ゴシック");
    EXPECT_EQ(d.japaneseFont().charset, 128);
    EXPECT_EQ(d.chineseFont().face, u"QF-GB18030 Mincho");
    EXPECT_EQ(d.chineseFont().charset, 134);
    for (const NameFont* font : {&d.japaneseFont(), &d.chineseFont()}) {
      EXPECT_EQ(font->height, 12) << "the options dialog's name font for S";
      EXPECT_EQ(font->weight, 400);
    }
    for (int id : {kRegisteredNameJ, kNewNameEdit}) EXPECT_EQ(d.FontOf(id), &d.japaneseFont()) << id;
    // The pinyin fields take the Chinese font as well. Controls that show no name, such as the
    // CHANGE button, report no font of their own.
    for (int id : {kRegisteredNameC, kRegisteredNameP, kNewNameC, kNewNameP}) EXPECT_EQ(d.FontOf(id), &d.chineseFont()) << id;
    EXPECT_EQ(d.FontOf(kButtonChange), nullptr);
    // 129 puts the edit at (8, 74) 148 x 14 units, 153 at (112, 16) 96 x 14: 1.5 pixels a unit.
    EXPECT_EQ(d.layoutCode(), 0);
    // The rectangle holds edges, not sizes: left 8 x 1.5 = 12, top 74 x 1.5 = 111, right (8 + 148)
    // x 1.5 = 234, bottom (74 + 14) x 1.5 = 132.
    EXPECT_EQ(d.Find(kNewNameEdit)->rect(), (ui::Rect{12, 111, 234, 132}));
    ui_.Rotate();
    EXPECT_EQ(d.layoutCode(), 1);
    // By the same rule, left is 112 x 1.5 = 168, top 16 x 1.5 = 24, right 208 x 1.5 = 312 and
    // bottom 30 x 1.5 = 45. The open editor is thus laid out anew when the screen turns.
    EXPECT_EQ(d.Find(kNewNameEdit)->rect(), (ui::Rect{168, 24, 312, 45}));
    ui_.Rotate();
    d.ChooseMenu(kCommandNameBack);
  }});
}

TEST_F(UserNameTest, OkStoresThreeValuesOfExactly64BytesAndTheOptionsDialogShowsTheName) {
  RunEditor({[](UserNameDialog& d) {
              Change(d, u"鈴木");
              d.Press(kButtonNameOk);
              EXPECT_TRUE(d.ended());
            }},
            [](OptionsDialog& d) { EXPECT_EQ(Utf8(Text(d, kNameStatic)), "鈴木"); });
  EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u"鈴木"));
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"铃木"));
  EXPECT_EQ(OptionBytes(u"Name_P"), Stored(u"líng mù"));

  // The next start shows them as registered; an empty name then empties all three.
  RunEditor({[](UserNameDialog& d) {
    // This run has an app of its own, so the names it shows can only have come from the registry.
    // The new-name fields begin with the registered texts too.
    EXPECT_EQ(Utf8(Text(d, kRegisteredNameJ)), "鈴木");
    EXPECT_EQ(Utf8(Text(d, kRegisteredNameC)), "铃木");
    EXPECT_EQ(Utf8(Text(d, kRegisteredNameP)), "líng mù");
    EXPECT_EQ(Utf8(Text(d, kNewNameEdit)), "鈴木");
    EXPECT_EQ(Utf8(Text(d, kNewNameC)), "铃木");
    EXPECT_EQ(Utf8(Text(d, kNewNameP)), "líng mù");
    // An empty name needs no CHANGE: OK then clears the Chinese and the pinyin along with it. A
    // name that is not empty leaves both as they were, as the next test shows.
    d.Type(kNewNameEdit, u"");
    d.Press(kButtonNameOk);
  }});
  for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) EXPECT_EQ(OptionBytes(name), Stored(u""));
}

TEST_F(UserNameTest, OkWithoutChangeStoresTheNewJapaneseWithTheEarlierChineseAndPinyin) {
  SetNames(u"鈴木", u"铃木", u"líng mù");
  RunEditor({[](UserNameDialog& d) {
    // CHANGE is left out on purpose, so the Chinese and pinyin still belong to 鈴木 when the new
    // Japanese name is stored.
    d.Type(kNewNameEdit, u"山田");
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.ended()) << "the OK key saves on Pocket PC";
  }});
  EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u"山田"));
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"铃木"));
  EXPECT_EQ(OptionBytes(u"Name_P"), Stored(u"líng mù"));
}

TEST_F(UserNameTest, StoredNamesKeep31UnitsAndNeverHalfAPairWhileTheDialogKeepsMore) {
  const std::u16string pair = u"\U0002000B";  // 𠀋, two units
  struct Row {
    std::u16string typed;
    // The limit is 31 units, one less than the 32 of the field. After 29 letters the pair ends at
    // unit 31 and is kept whole; after 30 it would be cut in the middle, so it is dropped and 30
    // units remain.
    std::size_t stored;
  } rows[] = {
      {std::u16string(31, u'a'), 31},
      {std::u16string(32, u'a'), 31},
      {std::u16string(40, u'あ'), 31},
      {std::u16string(29, u'a') + pair, 31},
      {std::u16string(30, u'a') + pair, 30},
  };
  for (const Row& row : rows) {
    std::u16string shown;
    RunEditor({[&](UserNameDialog& d) {
                d.Type(kNewNameEdit, row.typed);
                d.Press(kButtonNameOk);
              }},
              [&](OptionsDialog& d) { shown = Text(d, kNameStatic); });
    // The expected text is cut from the typed one: 40 kana leave 31 in the registry, while the
    // options dialog still shows all 40 from the app's memory.
    EXPECT_EQ(OptionBytes(u"Name_J"), Stored(std::u16string_view(row.typed).substr(0, row.stored))) << row.typed.size();
    EXPECT_EQ(shown, row.typed) << "the program keeps up to 63 units";
  }
}

// A name the registry does not take is reported, and the editor stays for OK to try again.
TEST_F(UserNameTest, ANameTheRegistryDoesNotTakeIsReportedAndOkTriesAgain) {
  RunEditor({[this](UserNameDialog& d) {
    // The fault makes registry writes fail as if the store were full. It is set with the editor
    // already open, so Setwick's start is not affected.
    platform::SetWriteFault("registry", platform::WriteFault::Full);
    responder_->Expect(std::u16string(kUserNameNotSaved), u"Setwick", platform::kMbOk | platform::kMbIconExclamation,
                       platform::kIdOk);
    Change(d, u"鈴木");
    d.Press(kButtonNameOk);
    EXPECT_FALSE(d.ended());
    // The name is still the empty one from SetUp, so the failed OK has left nothing of 鈴木 behind.
    EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u""));
    platform::SetWriteFault("registry", platform::WriteFault::None);
    // Nothing is typed or converted again: the editor has kept its texts, and the second OK stores
    // them.
    d.Press(kButtonNameOk);
    EXPECT_TRUE(d.ended());
  }});
  EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u"鈴木"));
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"铃木"));
}

TEST_F(UserNameTest, WithTheOptionKeyGoneOkWritesNothingAndStillCloses) {
  RunEditor({[](UserNameDialog& d) {
    // The key goes while the editor is open. OK must not create it again, and no box is scripted,
    // because this case closes quietly, unlike a write that fails.
    ASSERT_EQ(platform::DeleteKeyTree(platform::RegRoot::LocalMachine, kOptionKey), platform::kRegOk);
    Change(d, u"山田");
    d.Press(kButtonNameOk);
    EXPECT_TRUE(d.ended());
  }});
  platform::RegistryKey key;
  EXPECT_NE(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk)
      << "the key is not created";
}

TEST_F(UserNameTest, BackClosesWithoutSavingAndTheConvertedTextsStayInMemory) {
  SetNames(u"鈴木", u"铃木", u"líng mù");
  RunEditor({[](UserNameDialog& d) {
              Change(d, u"山田");
              d.ChooseMenu(kCommandNameBack);
              EXPECT_TRUE(d.ended());
            }},
            [this](OptionsDialog& d) {
              EXPECT_EQ(Utf8(Text(d, kNameStatic)), "鈴木");
              // The Japanese name in memory changes on OK only, so it is still 鈴木. CHANGE had
              // already replaced the other two, and leaving with back does not restore them.
              EXPECT_EQ(Utf8(app_->nameJ), "鈴木");
              EXPECT_EQ(Utf8(app_->nameC), "山田");
              EXPECT_EQ(Utf8(app_->nameP), "shān tián");
            });
  EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u"鈴木"));
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"铃木"));
}

TEST_F(UserNameTest, ClearEmptiesTheNewNameAndHelpShowsItsTextWithoutAnOwner) {
  responder_->Expect(std::u16string(kHelp), u"ヘルプのテキスト", platform::kMbOk | platform::kMbIconExclamation,
                     platform::kIdOk);
  SetNames(u"鈴木", u"铃木", u"líng mù");
  RunEditor({[](UserNameDialog& d) {
    // The focus is moved off the edit first; otherwise the check after the clearing would hold
    // even if the button left the focus alone.
    d.SetFocus(kButtonChange);
    d.Press(kButtonNameClear);
    for (int id : {kNewNameEdit, kNewNameC, kNewNameP}) EXPECT_EQ(Text(d, id), u"") << id;
    EXPECT_EQ(Utf8(Text(d, kRegisteredNameJ)), "鈴木") << "the registered name stays";
    EXPECT_EQ(d.focus(), kNewNameEdit);
    d.Press(kButtonHelp);
    EXPECT_EQ(d.focus(), kNewNameEdit);
    d.ChooseMenu(kCommandNameBack);
  }});
  ASSERT_EQ(responder_->Shown().size(), 1u);
  // An owner of 0 means that the help box is not tied to the editor's window.
  EXPECT_EQ(responder_->Shown()[0].owner, 0u);
}

TEST_F(UserNameTest, TheSmartPhoneOkKeyActsOnTheFocusedControl) {
  // The new device replaces the one SetUp prepared, so the dictionaries and the names have to be
  // put in place again.
  UseDevice(testing::kPhoneConf);
  CopyPinyinDictionaries();
  SetNames(u"", u"", u"");
  testing::FakeServer server;
  responder_->Expect(std::u16string(kHelp), u"ヘルプのテキスト", platform::kMbOk | platform::kMbIconExclamation,
                     platform::kIdOk);
  RunEditor({[&](UserNameDialog& d) {
    d.Type(kNewNameEdit, u"山田");
    // On Pocket PC this key saves from the edit, but on the phone it acts on the focused control,
    // and an edit has no action. The steps below move the focus from button to button for that
    // reason.
    d.Key(ui::kVkReturn);
    EXPECT_EQ(Text(d, kNewNameC), u"") << "the edit has the focus: nothing happens";
    EXPECT_FALSE(d.ended());
    d.SetFocus(kButtonChange);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(Utf8(Text(d, kNewNameC)), "山田");
    d.SetFocus(kButtonSpeaker);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(server.requests.size(), 1u);
    d.SetFocus(kButtonHelp);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(responder_->Shown().size(), 1u);
    d.SetFocus(kButtonNameClear);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(Text(d, kNewNameEdit), u"");
    d.Type(kNewNameEdit, u"鈴木");
    d.SetFocus(kButtonNameOk);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.ended());
  }});
  EXPECT_EQ(OptionBytes(u"Name_J"), Stored(u"鈴木"));
  // Clearing emptied the controls but not the converted name in the app's memory, so the later OK
  // stores that name beside the newly typed 鈴木.
  EXPECT_EQ(OptionBytes(u"Name_C"), Stored(u"山田")) << "the last CHANGE was for 山田";
}

TEST_F(UserNameTest, SpeakerStopsTheReadingThenRequestsTheChineseName) {
  testing::FakeServer server;
  RunEditor({[&, this](UserNameDialog& d) {
    // The path is known only from the running app, so the server is given it in the step, ahead of
    // the first press.
    server.requestFile = app_->speech.RequestFilePath();
    Change(d, u"鈴木");
    d.Press(kButtonSpeaker);
    d.Press(kButtonSpeaker);
    EXPECT_EQ(d.focus(), kNewNameEdit);
    d.ChooseMenu(kCommandNameBack);
  }});
  ASSERT_EQ(server.requests.size(), 2u);
  EXPECT_EQ(server.cancels, 1) << "the second press stops the first reading";
  // After the four bytes of the handle: 铃 U+94C3, 木 U+6728, the terminator.
  for (const std::string& request : server.requests) {
    // Four bytes of handle and three units of two bytes make ten.
    ASSERT_EQ(request.size(), 10u);
    // The length 6 is given because the text contains zero bytes, at which a plain string literal
    // would end. Each unit has its low byte first: 铃, U+94C3, is C3 94.
    EXPECT_EQ(request.substr(4), std::string("\xC3\x94\x28\x67\x00\x00", 6));
  }
}

TEST_F(UserNameTest, WithoutPinyinDictionariesThePinyinKeepsTheChineseCharacters) {
  for (const char* file : kPinyinFiles) {
    // SetUp has copied the files already, so they are removed again before the app starts.
    std::filesystem::remove(device_->Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic" / file);
  }
  RunEditor({[](UserNameDialog& d) {
    Change(d, u"山田");
    EXPECT_EQ(Utf8(Text(d, kNewNameP)), "山田");
    Change(d, u"畑中");
    EXPECT_EQ(Utf8(Text(d, kNewNameC)), "畑中");
    // 畑 has no Chinese equivalent and is still set apart by a space, even without readings; 山田
    // above stays in one piece.
    EXPECT_EQ(Utf8(Text(d, kNewNameP)), "畑 中");
    d.ChooseMenu(kCommandNameBack);
  }});
}

TEST_F(UserNameTest, LongPastedNamesLoneSurrogatesAndCharactersOutsideCodePage932AreBounded) {
  // A character that cannot be converted becomes one question mark, whatever its number of units:
  // the lone surrogate gives one, and 한 with the emoji, three units in all, gives two.
  struct Row {
    std::u16string typed, chinese;
  } rows[] = {
      // 600 kanji are 1,200 GB2312 bytes: 511 are converted, 63 kept.
      {std::u16string(600, u'山'), std::u16string(63, u'山')},
      {std::u16string(300, u'a'), std::u16string(63, u'a')},
      {u"a\xD800z", u"a?z"},
      {u"한\U0001F600", u"??"},
  };
  for (const Row& row : rows) {
    RunEditor({[&](UserNameDialog& d) {
      Change(d, row.typed);
      EXPECT_EQ(Utf8(Text(d, kNewNameC)), Utf8(row.chinese)) << row.typed.size();
      // The pinyin has the same bound of 63 units, although 63 times shān would need far more.
      EXPECT_LE(Text(d, kNewNameP).size(), 63u);
      d.Press(kButtonNameOk);
    }});
    // Two limits follow one another: up to 63 units are kept in the dialog, and the first 31 of
    // them reach the registry.
    EXPECT_EQ(OptionBytes(u"Name_C"), Stored(std::u16string_view(row.chinese).substr(0, 31)));
  }
}

}  // namespace
}  // namespace karavel::companions
