/*
 * Starts the whole program on a prepared device for each test and drives it from outside through
 * presses, menu commands, links and window messages. What the program shows comes back as a JSON
 * snapshot, which has to be fetched again after every step that changes the screen. Stored effects
 * are checked in the device's registry and files, which the tests reach through the same platform
 * layer. Files the program needs at start must be in place before it is launched. The tests cover
 * start-up and its refusals, the main menu, the pages and the reset and memo messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/settings.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/ui/driver.h"
#include "driver_pages.h"
#include "test_device.h"

namespace karavel::phrasebook {
namespace {

using platform::testing::ScopedDevice;

using testing::StartWendrick;

// Reads the registry directly, beside the running program. If the key cannot be opened the result
// stays 0xFFFFFFFF, which none of the expected values equals, so a missing key fails the check
// instead of passing for 0.
std::uint32_t Dword(std::u16string_view key, std::u16string_view name) {
  platform::RegistryKey k;
  std::uint32_t value = 0xFFFFFFFF;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, key, k) == platform::kRegOk) k.QueryDword(name, value);
  return value;
}

// Returns a pointer into the given snapshot, or null when no control has the id. The pointer lives
// only as long as the snapshot, so callers either keep the snapshot in a variable or finish with
// the result in the same expression.
const ui::Json* ControlOf(const ui::Json& dialog, int id) {
  for (const auto& c : dialog["controls"].AsArray()) {
    if (c["id"].AsInt() == id) return &c;
  }
  return nullptr;
}

// No phrase book is written here, so the message box is the first thing shown. It must be answered
// before the program can end.
TEST(WendrickStartUp, WithoutACardShowsTheMessageAndEndsWithCodeOne) {
  ScopedDevice device;
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  ui::Json top = d->Top();
  EXPECT_EQ(top["kind"].AsString(), "messagebox");
  EXPECT_EQ(top["text"].AsString(), "辞書が見つかりません。Karavelフォルダのあるメモリカードをセットしてください。");
  EXPECT_EQ(top["caption"].AsString(), "ウェンドリック 中国");
  EXPECT_EQ(top["icon"].AsString(), "exclamation");
  EXPECT_EQ(top["buttons"].AsString(), "ok");
  d->Answer(ui::kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(10)), 1);
}

// Shipped data that does not match its manifest is refused, naming the file by its device path.
TEST(WendrickStartUp, DamagedShippedDataIsRefusedByItsDevicePath) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  const std::filesystem::path data = device.Fs() / testing::kProduct / "Data";
  // The manifest describes the files as they are at this moment, so it is written after the phrase
  // book and before the damage.
  ASSERT_TRUE(platform::WriteManifest(data, {"k_文例r.txt", "h_文例r.txt", "料理.txt", "置換用リスト.txt"}));
  {
    // This first run shows that intact data passes, so the refusal below can only come from the
    // cut. The inner scope destroys its driver before the file is changed.
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Top()["kind"].AsString(), "dialog") << d->Top().Dump();
  }
  // Two bytes fewer are enough for the file to differ from its manifest entry.
  std::filesystem::resize_file(data / "料理.txt", std::filesystem::file_size(data / "料理.txt") - 2);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  ui::Json top = d->Top();
  EXPECT_EQ(top["kind"].AsString(), "messagebox");
  EXPECT_NE(top["text"].AsString().find("(\\Storage Card\\Quilmera\\Karavel\\Data\\料理.txt)"), std::string::npos)
      << top["text"].AsString();
  // The message must give the path as the device's user knows it, without the host folder that
  // stands in for the device.
  EXPECT_EQ(top["text"].AsString().find(device.Root().string()), std::string::npos);
  d->Answer(ui::kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(10)), 1);
}

TEST(WendrickStartUp, AFreshRegistryGetsTheDefaultsAndTheMainMenuShows) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  const auto started = std::chrono::steady_clock::now();
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  ui::Json top = d->Top();
  const auto elapsed = std::chrono::steady_clock::now() - started;
  // The start-up time goes into the test report only. No limit is checked, so a slow machine
  // cannot fail the test.
  RecordProperty("startup_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  ASSERT_EQ(top["kind"].AsString(), "dialog");
  EXPECT_EQ(top["template"].AsInt(), kMainMenuTemplate);
  EXPECT_EQ(top["caption"].AsString(), "ウェンドリック 中国");
  EXPECT_EQ(top["background"].AsString(), "#ffcc66");

  // Portrait QVGA: one column of 214 x 30 buttons, 1001 on top.
  const ui::Json* scenes = ControlOf(top, kButtonScenes);
  ASSERT_TRUE(scenes);
  // The rectangle is left, top, right, bottom: 227 - 13 gives the width of 214, with 13 pixels
  // free on each side of the 240 wide screen.
  EXPECT_EQ((*scenes)["rect"].Dump(), "[13,11,227,41]");
  EXPECT_EQ((*ControlOf(top, kButtonDictionary))["rect"].Dump(), "[13,227,227,257]");

  // This refers into the snapshot held by top, which must stay unchanged while the menu is
  // examined.
  const ui::Json& menu = top["softkeys"]["right"]["popup"];
  EXPECT_EQ(top["softkeys"]["left"]["text"].AsString(), " オプション ");
  EXPECT_TRUE(menu.AsArray()[0]["popup"].AsArray()[0]["checked"].AsBool());   // 簡体
  EXPECT_TRUE(menu.AsArray()[1]["popup"].AsArray()[0]["checked"].AsBool());   // オレンジ色

  // The registry text shows the string as bytes: 4c00 is the letter L in little-endian UTF-16,
  // which the settings read below turn into font size 8.
  EXPECT_NE(d->RegistryText().find("sz fSize = 4c00"), std::string::npos) << d->RegistryText();
  EXPECT_EQ(Dword(kOptionKey, u"BG_COLOR"), 1u);
  EXPECT_EQ(Dword(kOptionKey, u"Sprakelspd"), 4u);
  EXPECT_EQ(Dword(kProductKey, u"IsFanTi"), 0u);
  // Reading through the program's own settings code checks that the stored defaults are also
  // understood, not merely present.
  PhrasebookSettings read;
  ReadSettings(read);
  EXPECT_EQ(read.htmlFontSize, 8);
  EXPECT_TRUE(read.userNameJapanese.empty());

  // The white background is checked and stored.
  EXPECT_TRUE(d->Menu(kMenuWhite)["ok"].AsBool());
  // The stored colour number is one more than the menu position: orange at position 0 is stored as
  // 1, white at position 2 as 3.
  EXPECT_EQ(Dword(kOptionKey, u"BG_COLOR"), 3u);
  EXPECT_EQ(d->Top()["background"].AsString(), "#ffffff");
  EXPECT_TRUE(d->Top()["softkeys"]["right"]["popup"].AsArray()[1]["popup"].AsArray()[2]["checked"].AsBool());

  // Leaving through the menu asks first, and only the confirmed exit gives code 0, unlike the
  // refused starts, which end with 1.
  d->Menu(kMenuExit);
  EXPECT_EQ(d->Top()["text"].AsString(), "ウェンドリックを終了しますか?");
  d->Answer(ui::kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(10)), 0);
}

TEST(WendrickStartUp, MainMenuButtonsOpenThePageDialogWithItsPages) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  d->Press(kButtonScenes);
  ui::Json page = d->Top();
  EXPECT_EQ(page["template"].AsInt(), kPageTemplate);
  const ui::Json* view = ControlOf(page, kHtmlViewId);
  ASSERT_TRUE(view);
  EXPECT_EQ((*view)["rect"].Dump(), "[0,0,240,268]");
  const std::string doc = (*view)["document"].AsString();
  // Start and end are checked apart from the content, so the page frame is pinned down, including
  // the background colour taken from the settings.
  EXPECT_TRUE(doc.starts_with("<HTML><HEAD><STYLE type=\"text/css\"><!--A { text-decoration:none }--></STYLE>"
                              "</HEAD><BODY bgcolor=\"#ffcc66\">"))
      << doc;
  EXPECT_TRUE(doc.ends_with("</BODY>\n</HTML>\n"));
  EXPECT_NE(doc.find("<a href=\"C_1駅\">"), std::string::npos) << doc;
  // The search box is part of the page template on every page and is merely hidden here, so it is
  // found and its visibility is what counts.
  EXPECT_FALSE((*ControlOf(page, kSearchBox))["visible"].AsBool());

  // Two links lead down from the scenes to a sub-scene and then to its phrase list. Each must be
  // present in the page shown at that moment.
  EXPECT_TRUE(d->Link("C_1駅")["ok"].AsBool());
  EXPECT_TRUE(d->Link("C_1切符")["ok"].AsBool());
  std::string list = (*ControlOf(d->Top(), kHtmlViewId))["document"].AsString();
  EXPECT_NE(list.find("<img align=middle height=16 width=16 src=\"file:\\Storage Card\\Quilmera\\Karavel\\img_low\\"
                      "icon_wendrick-a.gif\">"),
            std::string::npos)
      << list;
  // Size 8 is the font size of a fresh registry, and the slot of the phrase appears as a link
  // around its first alternative.
  EXPECT_NE(list.find("<font color=black face=\"ＭＳ Ｐゴシック\" size=\"8\"><a href=\"H_1\">東京</a>までの切符を下さい。"),
            std::string::npos)
      << list;

  // The memo soft key starts the notes program through the main dialog.
  d->Menu(kMemoKey);
  auto launches = d->Launches();
  // An empty list would make the back() calls below undefined, so the test stops here in that
  // case.
  ASSERT_FALSE(launches.empty());
  EXPECT_EQ(launches.back().kind, platform::LaunchKind::NotesProgram);
  EXPECT_EQ(launches.back().target, u"notes.exe");

  // Back walks up, then closes the page dialog.
  for (int i = 0; i < 3; ++i) d->Menu(kBackKey);
  // Two links went down, so two steps back return to the scenes and the third closes the dialog.
  EXPECT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);

  // The search screen hides the view and shows the search controls.
  d->Press(kButtonSearch);
  // Assigning the new snapshot invalidates the pointer taken from the old one, so every control is
  // looked up again from here on.
  page = d->Top();
  EXPECT_TRUE((*ControlOf(page, kSearchBox))["visible"].AsBool());
  EXPECT_TRUE((*ControlOf(page, kSearchHint))["visible"].AsBool());
  EXPECT_FALSE((*ControlOf(page, kHelpButton))["visible"].AsBool());
  EXPECT_FALSE((*ControlOf(page, kHtmlViewId))["visible"].AsBool());
  EXPECT_EQ(page["focus"].AsInt(), kSearchBox);
  d->Key(ui::kVkReturn);  // the OK action closes the page
  EXPECT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
}

}  // namespace
}  // namespace karavel::phrasebook

namespace karavel::phrasebook {
namespace {

// The message box the program shows next, however long a loaded machine takes to bring the request
// that opens it; null when the program ends first or no box comes within the (generous) limit.
ui::Json WaitForBox(ui::Driver& d) {
  // The loop asks every 10 ms and also stops once the program has ended, so a crash does not cost
  // the full minute. The steady clock keeps the limit right even if the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && d.running()) {
    ui::Json top = d.Top();
    if (top["kind"].AsString() == "messagebox") return top;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// On the turned screen, 320 wide, each button is 150 wide: 7 + 150 + 6 + 150 + 7 fills the width.
// The button pictures change with the layout, as the bitmap name shows.
TEST(WendrickMainMenu, RotationLaysTheButtonsOutInTwoColumns) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  d->Rotate();
  ui::Json top = d->Top();
  EXPECT_EQ((*ControlOf(top, kButtonScenes))["rect"].Dump(), "[7,14,157,46]");
  EXPECT_EQ((*ControlOf(top, kButtonFrequent))["rect"].Dump(), "[163,14,313,46]");
  EXPECT_EQ((*ControlOf(top, kButtonDictionary))["rect"].Dump(), "[7,128,157,160]");
  EXPECT_EQ((*ControlOf(top, kButtonScenes))["bitmap"].AsString(), "menu_1001_landscape_qvga");
}

TEST(WendrickMainMenu, SwitchesTheScriptOnlyAfterAskingAndStoresIt) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  d->Menu(kMenuSimplified);  // already simplified: nothing is asked
  EXPECT_EQ(d->Top()["kind"].AsString(), "dialog");
  d->Menu(kMenuTraditional);
  EXPECT_EQ(d->Top()["text"].AsString(), "繁体字モードに変更しますか？");
  d->Answer(ui::kIdCancel);
  // After Cancel the stored value must still be 0. The question is then raised a second time to
  // show that only OK changes it.
  EXPECT_EQ(Dword(kProductKey, u"IsFanTi"), 0u);
  d->Menu(kMenuTraditional);
  d->Answer(ui::kIdOk);
  EXPECT_EQ(Dword(kProductKey, u"IsFanTi"), 1u);
  const ui::Json top = d->Top();
  // The reference points into top, which is why the snapshot is kept in a variable rather than
  // used as a temporary.
  const ui::Json& scripts = top["softkeys"]["right"]["popup"].AsArray()[0]["popup"];
  EXPECT_FALSE(scripts.AsArray()[0]["checked"].AsBool());
  EXPECT_TRUE(scripts.AsArray()[1]["checked"].AsBool());
}

TEST(WendrickStartUp, WithoutTheSpeechResourceSaysSoAndShowsTheMainMenu) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  // The resource is taken away after the phrase book is written and before the program starts, so
  // the failure happens at start-up. Unlike a missing dictionary it does not end the program.
  testing::RemoveSpeechResource(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  const ui::Json box = d->Top();
  EXPECT_EQ(box["kind"].AsString(), "messagebox");
  EXPECT_EQ(box["text"].AsString(), "TTS setting failed");
  EXPECT_EQ(box["icon"].AsString(), "exclamation");
  d->Answer(ui::kIdOk);
  EXPECT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
}

TEST(WendrickMainMenu, TheVersionDialogGoesBackWithItsSoftKey) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  // A colour other than the default is chosen first, so that the version dialog's background shows
  // it follows the setting.
  d->Menu(kMenuBlue);
  d->Menu(kMenuVersion);
  ui::Json about = d->Top();
  EXPECT_EQ(about["background"].AsString(), "#33ffff");
  EXPECT_EQ(about["template"].AsInt(), 184);
  // Three lines, each placed on the screen below the one before (unplaced, a browser piles them up).
  const char* lines[] = {"ウェンドリック 中国", "Version 1.11", "日本語・中国語 旅行会話集"};
  // Holds the bottom edge of the line before. Each line must start at or below it, so overlapping
  // or unplaced lines fail.
  std::int64_t below = 0;
  for (int id = 1031; id <= 1033; ++id) {
    const ui::Json& line = *ControlOf(about, id);
    EXPECT_EQ(line["text"].AsString(), lines[id - 1031]);
    const auto& r = line["rect"].AsArray();
    ASSERT_EQ(r.size(), 4u) << id;
    // The line must have some width and lie wholly within the 240 pixels of the portrait screen.
    EXPECT_TRUE(r[0].AsInt() >= 0 && r[2].AsInt() <= 240 && r[0].AsInt() < r[2].AsInt()) << line.Dump();
    EXPECT_GE(r[1].AsInt(), below) << line.Dump();
    EXPECT_LT(r[1].AsInt(), r[3].AsInt()) << line.Dump();
    below = r[3].AsInt();
  }
  d->Menu(1007);
  EXPECT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
}

TEST(WendrickPage, TapAndHoldOffersCopyAndPasteOnlyBeforeVersionFive) {
  for (int major : {4, 5}) {
    // Every round has a device of its own, since the system version comes from the configuration
    // the device is created with.
    ScopedDevice device(std::string(platform::testing::kDefaultDeviceConf) + "os_major=" + std::to_string(major) + "\n");
    testing::WritePhraseBook(device);
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    d->Press(kButtonFrequent);
    // Text is selected before the gesture so that the copy command has something to put on the
    // clipboard.
    EXPECT_TRUE(d->Select("车站在哪里？")["ok"].AsBool());
    EXPECT_TRUE(d->Hold(20, 30)["ok"].AsBool());
    if (major >= 5) {
      EXPECT_EQ(d->Top()["kind"].AsString(), "dialog");  // the gesture is taken, no menu
      continue;
    }
    ui::Json popup = d->Top();
    ASSERT_EQ(popup["kind"].AsString(), "popup");
    EXPECT_EQ(popup["popup"].AsArray()[0]["text"].AsString(), "貼り付け");
    EXPECT_EQ(popup["popup"].AsArray()[1]["command"].AsInt(), kCopyCommand);
    EXPECT_FALSE(d->Press(kSearchButton)["ok"].AsBool());  // the menu holds the input
    EXPECT_TRUE(d->Menu(kCopyCommand)["ok"].AsBool());
    EXPECT_EQ(d->Screen()["clipboard"].AsString(), "车站在哪里？");
    d->Hold(20, 30);
    EXPECT_TRUE(d->Dismiss()["ok"].AsBool());
    EXPECT_EQ(d->Top()["kind"].AsString(), "dialog");
    // The copy command and the dismissal each closed the menu, so it has to be opened a third time
    // for pasting. The copied text then arrives in the search box.
    d->Hold(20, 30);
    d->Menu(kPasteCommand);
    EXPECT_EQ((*ControlOf(d->Top(), kSearchBox))["text"].AsString(), "车站在哪里？");
  }
}

TEST(WendrickMessages, AResetRequestReachingThePageDialogHasNoEffect) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  d->Press(kButtonFrequent);
  ASSERT_EQ(d->Top()["template"].AsInt(), kPageTemplate);
  // The page dialog carries the same caption and is the newest such window.
  const platform::WindowHandle newest = platform::FindWindow(u"Dialog", u"ウェンドリック 中国");
  ASSERT_NE(newest, 0u);
  // A reply shows that the message was handled and not just left waiting. The page must still be
  // open afterwards and the program running.
  EXPECT_TRUE(platform::SendMessageWithin(newest, kUmResetPhrasebook, 0, 0, 10000).has_value());
  EXPECT_EQ(d->Top()["template"].AsInt(), kPageTemplate);
  EXPECT_TRUE(d->running());
}

// Whatever is open above the main menu, a reset ends the program and nothing of the old data is
// written over the reset files.
TEST(WendrickMessages, AResetRequestFromAnotherProgramRestoresThePhraseFilesAndEnds) {
  // The action brings a window to the front over the main menu, and the template number proves
  // that it did before the reset is sent.
  struct Row {
    const char* name;
    std::function<void(ui::Driver&)> open;
    int shownTemplate;
  };
  const Row rows[] = {
      {"the main menu", [](ui::Driver&) {}, kMainMenuTemplate},
      {"a page", [](ui::Driver& d) { d.Press(kButtonFrequent); }, kPageTemplate},
      {"the version dialog", [](ui::Driver& d) { d.Menu(kMenuVersion); }, 184},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedDevice device;
    testing::WritePhraseBook(device);
    // The reset copy is one phrase of ten tab-separated fields followed by the end mark, so the
    // restored file can be compared byte for byte.
    const std::u16string resetCopy = u"1駅\t\t\t\t駅はどこですか？\t车站在哪里？\tchēzhàn zài nǎlǐ?\t-1\t-1\t-1\n--END--";
    testing::WriteUtf16(device, "Data/k_文例r.txt", resetCopy);
    // Both history files exist beforehand. Otherwise their absence at the end would say nothing
    // about the reset.
    testing::WriteUtf16(device, "Data/k_history.txt", u"切符\n");
    testing::WriteUtf16(device, "Data/h_history.txt", u"切符\n");
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
    // The handle is taken before anything else opens, because a page dialog has the same class and
    // caption and would be found in its place.
    const platform::WindowHandle main = platform::FindWindow(u"Dialog", u"ウェンドリック 中国");
    ASSERT_NE(main, 0u);
    row.open(*d);
    ASSERT_EQ(d->Top()["template"].AsInt(), row.shownTemplate);

    // Each step waits for its event (the box, the reply, the end of the program) with a limit far
    // beyond what it takes, so that a loaded machine only makes the test slower.
    std::optional<std::intptr_t> sent;
    // Sending waits for the reply, and meanwhile this thread has to answer the box the request
    // opens. The result is read only after the join, so the two threads never use it at the same
    // time.
    std::thread sender([&] { sent = platform::SendMessageWithin(main, kUmResetPhrasebook, 0, 0, 60000); });
    ui::Json box = WaitForBox(*d);
    EXPECT_EQ(box["text"].AsString(), "初期化されました、\n プログラムを再実行してください。");
    EXPECT_EQ(box["caption"].AsString(), "Wendrick");
    EXPECT_EQ(box["icon"].AsString(), "information");
    d->Answer(ui::kIdOk);
    sender.join();
    EXPECT_TRUE(sent.has_value());
    EXPECT_EQ(d->WaitExit(std::chrono::seconds(60)), 0);  // no exit question
    // The files are read only after the program has ended, so anything it wrote back on its way
    // out would be noticed.
    auto phrases = platform::ReadFileBytes(u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_文例.txt");
    ASSERT_TRUE(phrases);
    EXPECT_EQ(*phrases, EncodeUtf16Le(resetCopy));
    for (const char16_t* history : {u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_history.txt",
                                    u"\\Storage Card\\Quilmera\\Karavel\\Data\\h_history.txt"}) {
      EXPECT_FALSE(platform::FileExists(history));
    }
  }
}

// The memo page's link starts the notes program of the edition through the main dialog.
TEST(WendrickMessages, TheMemoLinkStartsTheNotesProgramOfTheEdition) {
  struct Row {
    const char* edition;
    std::string conf;
    std::u16string program;
  };
  const std::string pocketPc(platform::testing::kDefaultDeviceConf);
  std::string smartPhone = pocketPc;
  // The second edition is made by editing the default configuration text. If either piece were no
  // longer there, replace would throw, so the test cannot go on with the wrong edition.
  smartPhone.replace(smartPhone.find("PocketPC"), 8, "SmartPhone");
  smartPhone.replace(smartPhone.find("os_minor=1"), 10, "os_minor=2");
  const Row rows[] = {{"Pocket PC", pocketPc, u"notes.exe"}, {"SmartPhone", smartPhone, u"TextNotes.exe"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.edition);
    ScopedDevice device(row.conf);
    testing::WritePhraseBook(device);
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    d->Press(kButtonMemo);
    ASSERT_TRUE(testing::Has(testing::Document(*d), "href=\"M_\"")) << testing::Document(*d);
    // Counting beforehand lets the check below demand exactly one new launch from the link.
    const std::size_t before = d->Launches().size();
    EXPECT_TRUE(d->Link("M_")["ok"].AsBool());
    const auto launches = d->Launches();
    ASSERT_EQ(launches.size(), before + 1);
    EXPECT_EQ(launches.back().kind, platform::LaunchKind::NotesProgram);
    EXPECT_EQ(launches.back().target, row.program);
  }
}

// Every page dialog re-reads the settings when it opens: a font size that the options program
// stored while no page was open sets the next page's font tags ("S" 3, "L" 8, anything else 5).
TEST(WendrickPage, AFontSizeChangedBetweenTwoPagesChangesTheNextPagesFontTags) {
  ScopedDevice device;
  testing::WritePhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  struct Row {
    std::u16string fSize;
    const char* tag;
  };
  const Row rows[] = {{u"S", "size=\"3\""}, {u"M", "size=\"5\""}, {u"L", "size=\"8\""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.fSize));
    // The main menu must be showing, because a page that was already open would have read the
    // settings before the new value was stored.
    ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    // The size is given in bytes and includes the terminating zero: "S" with its zero is two
    // units, so four bytes.
    const std::u16string value = row.fSize + u'\0';
    ASSERT_EQ(key.SetValue(u"fSize", platform::kRegSz, value.data(), static_cast<std::uint32_t>(value.size() * 2)),
              platform::kRegOk);
    key.Close();
    d->Press(kButtonScenes);
    d->Link("C_1駅");
    d->Link("C_1切符");
    const std::string list = testing::Document(*d);
    const std::string japanese = std::string("<font color=black face=\"ＭＳ Ｐゴシック\" ") + row.tag + ">";
    EXPECT_TRUE(testing::Has(list, japanese)) << list;
    // The other two sizes must be absent from the whole page, so a page that changed only some of
    // its font tags fails too.
    for (const char* other : {"size=\"3\"", "size=\"5\"", "size=\"8\""}) {
      if (std::string(other) != row.tag) {
        EXPECT_FALSE(testing::Has(list, other)) << other << "\n" << list;
      }
    }
    // Return closes the page, which brings back the main menu that the next row starts from.
    d->Key(ui::kVkReturn);
  }
  EXPECT_EQ(testing::ExitAsAUser(*d), 0);
}

}  // namespace
}  // namespace karavel::phrasebook
