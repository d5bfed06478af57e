// Setwick started from the phrase book behind one front end: requests go to the program in front,
// so the options dialog appears over the main menu and the phrase book comes back when it ends.
// The browser test runs in a real headless browser (skipped when chromium is not installed, a
// failure under CI); every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "karavel/companions/options/options_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/front_program.h"
#include "karavel/ui/testing/web_driver.h"
#include "driver_pages.h"
#include "test_device.h"

namespace karavel::companions {
namespace {

using phrasebook::testing::WaitUntil;
using platform::testing::ScopedDevice;
using ui::Json;
using ui::testing::WebDriver;

std::string Button(int id, const char* verb = "press") {
  return "button[value=\"" + std::string(verb) + ":" + std::to_string(id) + "\"]";
}

std::uint32_t Dword(std::u16string_view name) {
  platform::RegistryKey key;
  std::uint32_t value = 0;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key) == platform::kRegOk) {
    key.QueryDword(name, value);
  }
  return value;
}

std::string PageDocument(ui::Driver& wendrick) {
  for (const auto& c : wendrick.Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == phrasebook::kHtmlViewId) return c["document"].AsString();
  }
  return "";
}

// The phrase book under a front end, with a card that Setwick accepts.
class OneFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    phrasebook::testing::WritePhraseBook(device_);
    device_.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", "");
    // An installed device has the user's names.
    platform::RegistryKey key;
    platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key);
    const char16_t empty[32] = {};
    for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) key.SetValue(name, platform::kRegSz, empty, 64);
    ui::Driver::Options options;
    options.program = WENDRICK_PROGRAM;
    options.deviceRoot = device_.Root();
    auto started = ui::Driver::Start(options);
    ASSERT_TRUE(started);
    wendrick_ = started.get();
    // Setwick's speed, once the phrase book has written its own settings.
    ASSERT_EQ(wendrick_->Top()["template"].AsInt(), phrasebook::kMainMenuTemplate);
    key.SetDword(u"Sprakelspd", 5);
    front_ = std::make_unique<ui::FrontProgram>(std::move(started), device_.Root());
  }

  Json FrontScreen() { return front_->Request(Json(Json::Object{{"cmd", "screen"}}))["screen"]; }

  ScopedDevice device_;
  ui::Driver* wendrick_ = nullptr;
  std::unique_ptr<ui::FrontProgram> front_;
};

TEST_F(OneFrontEnd, RequestsGoToSetwickWhileItIsInFrontThenBackToThePhrasebook) {
  ASSERT_EQ(FrontScreen()["top"]["template"].AsInt(), phrasebook::kMainMenuTemplate);
  ASSERT_TRUE(front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", phrasebook::kMenuOptions}}))["ok"].AsBool());
  ASSERT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["caption"].AsString() == "オプション"; }))
      << FrontScreen().Dump();
  EXPECT_TRUE(front_->Request(Json(Json::Object{{"cmd", "press"}, {"id", kRadioSmall}}))["ok"].AsBool());
  front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", kCommandBack}}));  // ends Setwick, perhaps before it replies
  EXPECT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["template"].AsInt() == phrasebook::kMainMenuTemplate; }))
      << FrontScreen().Dump();
  EXPECT_EQ(wendrick_->Top()["template"].AsInt(), phrasebook::kMainMenuTemplate);
}

// The child processes of a process, by their state letter in /proc ('Z' for a defunct one).
std::vector<char> ChildStates(int parent) {
  std::vector<char> states;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // not a process
    std::string stat;
    try {
      std::ifstream in(entry.path() / "stat");
      stat.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception&) {
      continue;  // a process that ended while it was read (ESRCH) is no child any more
    }
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) states.push_back(state);
  }
  return states;
}

// The options program started twice from the phrase book and ended each time: no defunct child of
// the phrase book remains.
TEST_F(OneFrontEnd, EndedCompanionsLeaveNoDefunctChildren) {
  const int phrasebook = wendrick_->pid();
  ASSERT_GT(phrasebook, 0);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", phrasebook::kMenuOptions}}))["ok"].AsBool());
    ASSERT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["caption"].AsString() == "オプション"; }))
        << FrontScreen().Dump();
    EXPECT_EQ(ChildStates(phrasebook).size(), 1u) << "the options program runs as the phrase book's child";
    front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", kCommandBack}}));
    ASSERT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["template"].AsInt() == phrasebook::kMainMenuTemplate; }));
    EXPECT_TRUE(WaitUntil([&] { return ChildStates(phrasebook).empty(); }))
        << [&] { const auto v = ChildStates(phrasebook); return std::string(v.begin(), v.end()); }()
        << ": the states of the children left";
  }
}

TEST_F(OneFrontEnd, ABoxOfTheStartedProgramIsInFrontOfThePhrasebooksDialog) {
  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
  key.DeleteValue(u"Name_J");
  ASSERT_TRUE(front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", phrasebook::kMenuOptions}}))["ok"].AsBool());
  ASSERT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["kind"].AsString() == "messagebox"; })) << FrontScreen().Dump();
  EXPECT_EQ(FrontScreen()["top"]["text"].AsString(), "error");
  EXPECT_TRUE(front_->Request(Json(Json::Object{{"cmd", "answer"}, {"button", ui::kIdOk}}))["ok"].AsBool());
  ASSERT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["caption"].AsString() == "オプション"; }))
      << FrontScreen().Dump();
  front_->Request(Json(Json::Object{{"cmd", "menu"}, {"command", kCommandBack}}));  // ends Setwick, perhaps before it replies
  EXPECT_TRUE(WaitUntil([&] { return FrontScreen()["top"]["template"].AsInt() == phrasebook::kMainMenuTemplate; }));
}

TEST_F(OneFrontEnd, InABrowserSetwickOpensSetsTheSpeedAndTheSizeAndGoesBack) {
  SKIP_WITHOUT_A_BROWSER();
  ui::BrowserBridge::Options bo;
  bo.productFolder = device_.Fs() / phrasebook::testing::kProduct;
  bo.resolve = [](const std::string& p) { return platform::ResolveDevicePath(p); };
  ui::BrowserBridge bridge([&](const Json& r) { return front_->Request(r); }, bo);
  ASSERT_TRUE(bridge.Start());

  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());
  const std::string options_key = browser.Find(Button(phrasebook::kMenuOptions, "menu"));
  ASSERT_FALSE(options_key.empty()) << browser.Source();
  EXPECT_NE(browser.Source().find(" オプション "), std::string::npos);
  browser.Click(options_key);
  ASSERT_FALSE(browser.WaitFor("button[value=\"slide:1024\"]").empty()) << browser.Source();
  const std::string source = browser.Source();
  EXPECT_NE(source.find("フォントサイズ"), std::string::npos);
  EXPECT_NE(source.find(">TOUKOU<"), std::string::npos) << "a bitmap button shows its caption";

  // Two steps right on the slider, then 設定: the speed is saved.
  const std::string slider = browser.WaitFor("input[type=\"range\"]");
  ASSERT_FALSE(slider.empty());
  EXPECT_EQ(Dword(u"Sprakelspd"), 5u);
  browser.SendKeys(slider, "\xEE\x80\x94\xEE\x80\x94");  // U+E014, the right arrow, twice
  browser.Click(browser.Find("button[value=\"slide:1024\"]"));
  EXPECT_TRUE(WaitUntil([] { return Dword(u"Sprakelspd") == 7; })) << Dword(u"Sprakelspd");

  // 小 and 戻る: Setwick ends, writes "S", and the phrase book is in front again.
  ASSERT_TRUE(browser.ClickOn(Button(kRadioSmall)));
  ASSERT_TRUE(browser.ClickOn(Button(kCommandBack, "menu")));
  ASSERT_TRUE(browser.WaitForText({"場面から選ぶ"})) << browser.Source();
  // The next page reads the settings again: its font tags have size 3.
  ASSERT_TRUE(browser.ClickOn(Button(phrasebook::kButtonFrequent)));
  EXPECT_TRUE(WaitUntil([&] { return wendrick_->Top()["template"].AsInt() == phrasebook::kPageTemplate; }));
  EXPECT_NE(PageDocument(*wendrick_).find("size=\"3\""), std::string::npos) << PageDocument(*wendrick_);
  EXPECT_EQ(PageDocument(*wendrick_).find("size=\"8\""), std::string::npos);
}

// CLEAR and はい in the browser: the phrase book's box comes within moments, while the options
// program still waits for the phrase book's answer, and no page says the program has ended
// before it; OK ends both programs.
TEST_F(OneFrontEnd, InABrowserResetAnswersWithThePhrasebooksBoxAtOnce) {
  SKIP_WITHOUT_A_BROWSER();
  ui::BrowserBridge::Options bo;
  bo.productFolder = device_.Fs() / phrasebook::testing::kProduct;
  ui::BrowserBridge bridge([&](const Json& r) { return front_->Request(r); }, bo);
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());
  ASSERT_TRUE(browser.ClickOn(Button(phrasebook::kMenuOptions, "menu")));
  ASSERT_TRUE(browser.ClickOn(Button(kButtonClear)));
  ASSERT_TRUE(browser.WaitForText({"初期状態に戻してもよろしいですか？"})) << FrontScreen().Dump();

  const auto answered = std::chrono::steady_clock::now();
  ASSERT_TRUE(browser.ClickOn(Button(ui::kIdYes, "answer")));
  std::string source;
  ASSERT_TRUE(WaitUntil([&] {
    source = browser.Source();
    EXPECT_EQ(source.find("プログラムは終了しました"), std::string::npos) << "an ended page before the box";
    return source.find("初期化されました") != std::string::npos;
  })) << source;
  const auto took = std::chrono::steady_clock::now() - answered;
  std::printf("the reset's box came %lld ms after はい\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // Within a second on a quiet machine; the bound leaves room for a heavily loaded one (9 s seen
  // with thirty processes at work) and the browser's own round trips, and stays below the send
  // time-out a blocked page used to wait out (22 s, with the ended page before the box).
  EXPECT_LT(took, std::chrono::seconds(15));
  auto setwick = ui::Driver::Attach(device_.Root(), "setwick", std::chrono::seconds(0));
  EXPECT_TRUE(setwick && setwick->running()) << "the options program waits for the phrase book";

  EXPECT_TRUE(browser.ClickOn(Button(ui::kIdOk, "answer")));
  EXPECT_TRUE(wendrick_->WaitExit(std::chrono::seconds(20)).has_value());
  EXPECT_TRUE(browser.WaitForText({"プログラムは終了しました"}));
}

}  // namespace
}  // namespace karavel::companions
