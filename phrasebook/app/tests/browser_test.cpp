// End to end in a real headless browser: Debian's chromium driven through chromedriver (WebDriver)
// opens the browser bridge in front of wendrick, presses a main-menu button, sees the page in its
// frame and follows a link. Skipped when chromium or chromedriver is not installed (a failure under
// CI, which installs them); every step is bounded in time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/ui/testing/web_driver.h"
#include "karavel/phrasebook/app/date_time_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/ui/automation.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/driver.h"
#include "built_phrase_book.h"
#include "driver_pages.h"
#include "fake_engine.h"
#include "installed_demo_device.h"
#include "test_device.h"

namespace karavel::phrasebook {
namespace {

using testing::Document;
using testing::InstalledDemoDevice;
using testing::WaitUntil;
using ui::Json;
using ui::testing::kChromeDriver;
using ui::testing::kChromium;
using ui::testing::WebDriver;

// The bridge's options for a test device: the product folder's pictures, by their device paths.
ui::BrowserBridge::Options BridgeOptions(const platform::testing::ScopedDevice& device) {
  ui::BrowserBridge::Options options;
  options.productFolder = device.Fs() / testing::kProduct;
  options.resolve = [](const std::string& p) { return platform::ResolveDevicePath(p); };
  return options;
}

TEST(WendrickInABrowser, PressesAButtonSeesThePageAndFollowsALink) {
  SKIP_WITHOUT_A_BROWSER();
  platform::testing::ScopedDevice device;
  testing::WritePhraseBook(device);
  auto wendrick = testing::StartWendrick(device);
  ASSERT_TRUE(wendrick);
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, BridgeOptions(device));
  ASSERT_TRUE(bridge.Start());

  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  // A wrong token of the right length shows the browser nothing of the program.
  std::string wrongUrl = bridge.Url();
  wrongUrl.back() = wrongUrl.back() == '0' ? '1' : '0';
  browser.Go(wrongUrl);
  EXPECT_EQ(browser.Source().find("場面から選ぶ"), std::string::npos);
  EXPECT_TRUE(browser.Find("button[value=\"press:1001\"]").empty());
  browser.Go(bridge.Url());
  const std::string button = browser.Find("button[value=\"press:1001\"]");
  ASSERT_FALSE(button.empty()) << browser.Source();
  EXPECT_NE(browser.Source().find("場面から選ぶ"), std::string::npos);
  browser.Click(button);

  EXPECT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
  const std::string link = browser.WaitInFrame("a");
  ASSERT_FALSE(link.empty()) << browser.Source();
  EXPECT_NE(browser.Attribute(link, "href").find("/link?t=" + bridge.token() + "&target=C_1%E9%A7%85"),
            std::string::npos);
  browser.Click(link);
  browser.LeaveFrames();

  // The link reached wendrick as its link notification: the scene's page is shown, in the frame too.
  EXPECT_TRUE(WaitUntil([&] { return Document(*wendrick).find("C_1切符") != std::string::npos; }))
      << Document(*wendrick);
  EXPECT_TRUE(browser.WaitForText({"1切符"}, true)) << browser.Source();
  if (const char* shot = std::getenv("KARAVEL_BROWSER_SCREENSHOT")) {
    std::ofstream(shot) << browser.Screenshot();  // base64 PNG
  }
}

// The assembled demo device is an installed device: its registry holds the default user names, and
// the frequent phrase "私は<（ユーザー名）>です。" shows them on its parallel page.
// The parallel-page link of the phrase whose Japanese begins with `japanese` in a list page.
std::string PhraseLink(const std::string& document, const std::string& japanese) {
  const auto at = document.find(japanese);
  const auto link = at == std::string::npos ? std::string::npos : document.rfind("href=\"S_", at);
  if (link == std::string::npos) return "";
  const auto start = link + 6;
  return document.substr(start, document.find('"', start) - start);
}

TEST(WendrickInABrowser, TheInstalledDemoDeviceShowsTheDefaultUserNames) {
  InstalledDemoDevice demo;
  auto wendrick = demo.StartWendrick();
  ASSERT_TRUE(wendrick);
  ASSERT_TRUE(wendrick->Press(kButtonFrequent)["ok"].AsBool());
  const std::string link = PhraseLink(Document(*wendrick), "私は");
  ASSERT_EQ(link.rfind("S_", 0), 0u) << Document(*wendrick);
  ASSERT_TRUE(wendrick->Link(link)["ok"].AsBool());
  const std::string page = Document(*wendrick);
  for (const char* line : {"私はFennoruです。", "我叫Fennoru。", "Wǒ jiào fēn nò rú."}) {
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  }

  // The same page in the browser's frame.
  if (::access(kChromium, X_OK) != 0 || ::access(kChromeDriver, X_OK) != 0) {
    GTEST_SKIP() << "chromium and chromedriver are not installed";
  }
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());
  const std::string frame = browser.Find("iframe");
  ASSERT_FALSE(frame.empty()) << browser.Source();
  browser.EnterFrame(frame);
  const std::string shown = browser.Source();
  for (const char* line : {"私はFennoruです。", "我叫Fennoru。", "Wǒ jiào fēn nò rú."}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
}

// The fonts fontconfig offers for a language (`fc-list :lang=<lang>`).
std::string FontsFor(const std::string& lang) {
  std::string out;
  if (FILE* p = ::popen(("fc-list :lang=" + lang + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

// The screen at a handheld's 240×320 and on a desktop's 1280×800: whole, without a scrollbar,
// soft keys in sight, centred on the desktop. On the parallel page Japanese text is
// marked Japanese and takes a Japanese font, Chinese text Chinese and a Chinese font, each font
// one that this machine has for that language. Screenshots of both sizes are kept.
TEST(WendrickInABrowser, TheScreenFitsTheWindowAndEachLanguageHasItsFont) {
  SKIP_WITHOUT_A_BROWSER();
  InstalledDemoDevice demo;
  auto wendrick = demo.StartWendrick();
  ASSERT_TRUE(wendrick);
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";

  auto fits = [&](int width, int height, const std::string& name) {
    browser.SetWindowSize(width, height);
    browser.Go(bridge.Url());
    // The page sizes itself once loaded and on each resize.
    const bool sized = WaitUntil([&] {
      return browser.Execute("return document.querySelector('form').style.zoom").AsString() != "";
    });
    EXPECT_TRUE(sized) << name;
    const Json m = browser.Execute(
        "const d = document.documentElement, s = document.querySelector('.softkeys').getBoundingClientRect(),"
        " v = document.querySelector('.device').getBoundingClientRect();"
        "return [d.scrollWidth, d.clientWidth, d.scrollHeight, d.clientHeight, Math.round(s.bottom),"
        " Math.round(v.left), Math.round(v.right), Math.round(v.width), innerWidth, innerHeight];");
    const auto& v = m.AsArray();
    if (v.size() != 10) return ADD_FAILURE() << m.Dump();
    EXPECT_LE(v[0].AsInt(), v[1].AsInt()) << name << ": a horizontal scrollbar " << m.Dump();
    EXPECT_LE(v[2].AsInt(), v[3].AsInt()) << name << ": a vertical scrollbar " << m.Dump();
    EXPECT_LE(v[4].AsInt(), v[9].AsInt()) << name << ": the soft keys below the window " << m.Dump();
    browser.KeepScreenshot(name);
    return;
  };
  fits(240, 320, "main-menu-240x320");
  fits(1280, 800, "main-menu-1280x800");
  const Json desktop = browser.Execute(
      "const f = document.querySelector('form').getBoundingClientRect(),"
      " v = document.querySelector('.device').getBoundingClientRect();"
      "return [Math.round(f.left), Math.round(innerWidth - f.right), Math.round(v.width)];");
  ASSERT_EQ(desktop.AsArray().size(), 3u) << desktop.Dump();
  // Grown: the 240-pixel screen at least half again as wide in an 800-pixel-high window.
  EXPECT_GE(desktop.AsArray()[2].AsInt(), 360) << "shown large on a desktop";
  EXPECT_NEAR(desktop.AsArray()[0].AsInt(), desktop.AsArray()[1].AsInt(), 24) << "centred";

  // The pointer meets the grown controls, in the screen and in its frame's page.
  ASSERT_TRUE(browser.ClickOn("button[value=\"press:" + std::to_string(kButtonFrequent) + "\"]"));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
  const std::string link = PhraseLink(Document(*wendrick), "私は");
  const std::string anchor = browser.WaitInFrame("a[href$=\"target=" + ui::UrlEncode(link) + "\"]");
  ASSERT_FALSE(anchor.empty()) << link << "\n" << browser.Source();
  EXPECT_TRUE(browser.Click(anchor));
  browser.LeaveFrames();
  ASSERT_TRUE(browser.WaitForText({"我叫Fennoru。"}, true)) << Document(*wendrick);
  browser.KeepScreenshot("parallel-page-1280x800");
  browser.SetWindowSize(240, 320);
  browser.KeepScreenshot("parallel-page-240x320");
  struct Script {
    const char* lang;
    const char* face;
    const char* fontconfig;
  };
  for (const Script& script : {Script{"ja", "ＭＳ Ｐゴシック", "ja"}, Script{"zh-Hans", "QF-GB18030 Mincho", "zh-cn"}}) {
    const std::string text = browser.WaitInFrame(std::string("font[lang=\"") + script.lang + "\"]");
    ASSERT_FALSE(text.empty()) << script.lang << "\n" << browser.Source();
    const std::string families = browser.Css(text, "font-family");
    browser.LeaveFrames();
    // The page's own face first, then a font of the machine for that language.
    EXPECT_EQ(families.rfind(std::string("\"") + script.face + "\"", 0), 0u) << families;
    // (Pinyin's Latin letters come from a Latin face first; it draws no CJK.)
    std::string rest = families;
    std::erase(rest, '"');
    for (const char* skip : {script.face, ", Karavel Latin"}) {
      if (rest.starts_with(skip)) rest.erase(0, std::strlen(skip));
    }
    ASSERT_TRUE(rest.starts_with(", ")) << families;
    const std::string installed = rest.substr(2, rest.find(',', 2) - 2);
    EXPECT_NE(FontsFor(script.fontconfig).find(installed), std::string::npos)
        << installed << " is no " << script.lang << " font of this machine";
  }
}

// The demo device at fSize "L": text typed into the search box goes with the press of
// 検索, a phrase is registered as a favourite, the page's text fits the view and the soft keys'
// menus stay on the screen.
TEST(WendrickInABrowser, SearchesWhatWasTypedAndRegistersAFavouriteOnAReadablePage) {
  SKIP_WITHOUT_A_BROWSER();
  // Without a CJK font every kanji and kana shows as an empty box.
  for (const char* lang : {"ja", "zh-cn"}) EXPECT_FALSE(FontsFor(lang).empty()) << "no font for " << lang;

  InstalledDemoDevice demo;
  // The largest size, the default of a first start.
  ASSERT_EQ(platform::SeedRegistry("[HKLM\\Software\\Quilmera\\Karavel\\Option]\nsz fSize = 4c000000\n", nullptr),
            platform::kRegOk);
  auto wendrick = demo.StartWendrick();
  ASSERT_TRUE(wendrick);
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());

  // The nested menu "簡繁選択" of the right soft key opens inside the screen.
  browser.Click(browser.Find(".softkeys summary"));
  browser.Click(browser.Find(".popup summary"));
  // The screen as it is drawn now, grown to the window, and each item: [left, right] as the page
  // draws them (WebDriver's own rectangle leaves a grown element's width unscaled).
  const auto span = [&](const std::string& css) {
    const Json r = browser.Execute("const r = document.querySelector('" + css +
                                   "').getBoundingClientRect(); return [Math.round(r.left), Math.round(r.right)];");
    return std::pair(r.AsArray().size() == 2 ? r.AsArray()[0].AsInt() : -1, r.AsArray().size() == 2 ? r.AsArray()[1].AsInt() : -1);
  };
  const auto screen = span(".device");
  for (int command : {kMenuSimplified, kMenuTraditional}) {
    const auto item = span("button[value=\"menu:" + std::to_string(command) + "\"]");
    EXPECT_GT(item.second, item.first) << browser.Source();
    EXPECT_GE(item.first, screen.first) << command;
    EXPECT_LE(item.second, screen.second + 1) << command;
  }

  browser.Click(browser.Find(".softkeys summary"));  // the menus closed

  // Typed, then 検索 pressed once: the hits show.
  browser.Click(browser.Find("button[value=\"press:" + std::to_string(kButtonSearch) + "\"]"));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
  const std::string box = browser.WaitFor("input[name=\"f:" + std::to_string(kSearchBox) + "\"]");
  ASSERT_FALSE(box.empty()) << browser.Source();
  browser.SendKeys(box, "タクシー");
  browser.Click(browser.Find("button[value=\"press:" + std::to_string(kSearchButton) + "\"]"));
  EXPECT_TRUE(WaitUntil([&] { return Document(*wendrick).find("タクシーを呼んで") != std::string::npos; }))
      << Document(*wendrick);

  // A hit, its parallel page and "R_": the box is answered in the browser.
  const std::string phrase = "タクシーを呼んでください。";
  ASSERT_TRUE(browser.WaitForText({phrase}, true));
  browser.EnterFrame(browser.Find("iframe"));
  const std::string hit = browser.FindXPath("//a[following-sibling::font[1][contains(., '" + phrase + "')]]");
  ASSERT_FALSE(hit.empty()) << browser.Source();
  browser.Click(hit);
  browser.LeaveFrames();
  ASSERT_TRUE(WaitUntil([&] { return Document(*wendrick).find("\"R_\"") != std::string::npos; }))
      << Document(*wendrick);

  // The phrase text at the shipped size: at least 12 characters a line of the view.
  ASSERT_TRUE(browser.WaitForText({"R_"}, true));
  const Json view = browser.Rect(browser.Find("iframe"));
  const std::string text = browser.WaitInFrame("font[size=\"8\"]");
  ASSERT_FALSE(text.empty()) << browser.Source();
  const int pixels = std::atoi(browser.Css(text, "font-size").c_str());
  ASSERT_GT(pixels, 0);
  EXPECT_GE((view["width"].AsInt() - 18) / pixels, 12) << pixels << "px in a view " << view["width"].AsInt() << " wide";
  browser.Click(browser.Find("a[href$=\"target=R_\"]"));
  browser.LeaveFrames();
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["kind"].AsString() == "messagebox"; }));
  ASSERT_TRUE(browser.ClickOn("button[value=\"answer:1\"]"));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["kind"].AsString() == "dialog"; }));

  wendrick->Key(ui::kVkReturn);  // the OK key: back to the main menu
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kMainMenuTemplate; }));
  ASSERT_TRUE(browser.ClickOn("button[value=\"press:" + std::to_string(kButtonFavourites) + "\"]"));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
  EXPECT_TRUE(browser.WaitForText({phrase}, true)) << phrase;
}

// The text of the phrase book's search box as the program holds it.
std::string SearchBoxText(ui::Driver& wendrick) {
  for (const auto& c : wendrick.Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == kSearchBox) return c["text"].AsString();
  }
  return "";
}

// The search history as a drop-down in a desktop-sized window (the screen grown to it): it opens
// over the buttons below the box, an entry is chosen by the pointer and another by the keyboard
// (Down from the field opens the list, Down again walks it, Enter chooses), and each chosen entry
// is the box's text in the program and on the page.
TEST(WendrickInABrowser, ChoosesASearchHistoryEntryByPointerAndByKeyboard) {
  SKIP_WITHOUT_A_BROWSER();
  InstalledDemoDevice demo;
  auto wendrick = demo.StartWendrick();
  ASSERT_TRUE(wendrick);
  // Two searches, each from the main menu's search page; then that page once more, its box empty.
  for (const char* query : {"タクシー", "駅", ""}) {
    ASSERT_TRUE(wendrick->Press(kButtonSearch)["ok"].AsBool());
    ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
    if (*query == 0) break;
    ASSERT_TRUE(wendrick->Type(kSearchBox, query)["ok"].AsBool());
    ASSERT_TRUE(wendrick->Press(kSearchButton)["ok"].AsBool());
    for (int step = 0; step < 5 && wendrick->Top()["template"].AsInt() != kMainMenuTemplate; ++step) {
      wendrick->Menu(kBackKey);
    }
    ASSERT_EQ(wendrick->Top()["template"].AsInt(), kMainMenuTemplate);
  }
  ASSERT_EQ(SearchBoxText(*wendrick), "");
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.SetWindowSize(1280, 800);
  browser.Go(bridge.Url());
  const std::string toggle = browser.WaitFor("details.drop summary");
  ASSERT_FALSE(toggle.empty()) << browser.Source();
  const std::string entry = "button[value=\"item:" + std::to_string(kSearchBox) + ":";

  // Pointer: the list opens over the controls below it; its second entry (the older query) is
  // what the pointer meets there, and is chosen.
  ASSERT_TRUE(browser.Click(toggle));
  browser.KeepScreenshot("search-history-1280x800");
  const Json topmost = browser.Execute(
      "const b = document.querySelector('" + entry + "1\"]'), r = b.getBoundingClientRect();"
      "return [document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b, b.textContent,"
      " Math.round(r.width)];");
  ASSERT_EQ(topmost.AsArray().size(), 3u) << topmost.Dump();
  EXPECT_TRUE(topmost.AsArray()[0].AsBool()) << "the entry is drawn under another control";
  EXPECT_EQ(topmost.AsArray()[1].AsString(), "タクシー");
  ASSERT_TRUE(browser.Click(browser.Find(entry + "1\"]")));
  EXPECT_TRUE(WaitUntil([&] { return SearchBoxText(*wendrick) == "タクシー"; })) << SearchBoxText(*wendrick);
  const std::string field = "input[name=\"f:" + std::to_string(kSearchBox) + "\"]";
  EXPECT_FALSE(browser.WaitFor(field + "[value=\"タクシー\"]").empty()) << browser.Source();

  // Keyboard: Down, Down, Up, Enter in the field chooses the newest entry.
  const std::string box = browser.WaitFor(field);
  ASSERT_FALSE(box.empty());
  browser.SendKeys(box, "\uE015\uE015\uE013");
  EXPECT_EQ(browser.Execute("return document.activeElement.textContent").AsString(), "駅");
  browser.SendKeys(browser.Execute("return document.activeElement")[ui::testing::kElementKey].AsString(), "\uE007");
  EXPECT_TRUE(WaitUntil([&] { return SearchBoxText(*wendrick) == "駅"; })) << SearchBoxText(*wendrick);
  EXPECT_FALSE(browser.WaitFor(field + "[value=\"駅\"]").empty()) << browser.Source();
}

// The version dialog in the browser: its three lines one under another, and 戻る back to the menu.
TEST(WendrickInABrowser, TheVersionDialogShowsItsThreeLinesAndCloses) {
  SKIP_WITHOUT_A_BROWSER();
  platform::testing::ScopedDevice device;
  testing::WritePhraseBook(device);
  auto wendrick = testing::StartWendrick(device);
  ASSERT_TRUE(wendrick);
  ui::BrowserBridge::Options bo;
  bo.productFolder = device.Fs() / testing::kProduct;
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, bo);
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());
  browser.Click(browser.Find(".softkeys summary"));
  const std::string item = browser.Find("button[value=\"menu:" + std::to_string(kMenuVersion) + "\"]");
  ASSERT_FALSE(item.empty()) << browser.Source();
  browser.Click(item);
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == 184; }));
  ASSERT_TRUE(browser.WaitForText({"Version 1.11"}));
  const char* lines[] = {"ウェンドリック 中国", "Version 1.11", "日本語・中国語 旅行会話集"};
  std::int64_t below = 0;
  for (const char* line : lines) {
    const std::string element = browser.FindXPath(std::string("//div[contains(@class,'static')][.='") + line + "']");
    ASSERT_FALSE(element.empty()) << line << "\n" << browser.Source();
    const Json rect = browser.Rect(element);
    EXPECT_GT(rect["height"].AsInt(), 0) << line;
    EXPECT_GE(rect["y"].AsInt(), below) << line;  // below the line before, not on it
    below = rect["y"].AsInt() + rect["height"].AsInt();
  }
  const std::string back = browser.Find("button[value=\"menu:1007\"]");
  ASSERT_FALSE(back.empty()) << browser.Source();
  browser.Click(back);
  EXPECT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kMainMenuTemplate; }));
  EXPECT_EQ(testing::ExitAsAUser(*wendrick), 0);
}

// wendrick in this process, so that the test's own engine (the fake) answers its direct input,
// served through an automation socket of its own. `front` runs on another thread with the
// socket's request function; then wendrick is ended as a user ends it.
using Requester = std::function<Json(const Json&)>;
void RunWendrickHere(const platform::testing::ScopedDevice& device, const std::function<void(const Requester&)>& front) {
  ui::UiThread thread;
  thread.metrics() = ui::DeviceMetrics();
  thread.SetExternalInput(true);
  thread.SetStallTimeout(std::chrono::seconds(60));  // a front that died ends the test, not hangs it
  ui::AttachPlatformMessages(thread);
  const std::filesystem::path socket = device.Root() / "run" / "wendrick.sock";
  auto server = std::make_unique<ui::AutomationServer>(thread, socket);
  ASSERT_TRUE(server->listening());
  ui::AddPlatformCommands(*server, thread);
  PhrasebookApp app(thread);
  std::thread frontThread([&] {
    ui::AutomationClient client;
    if (!client.Connect(socket)) {
      ADD_FAILURE() << "no automation socket";
      return;
    }
    // The bridge asks from several threads; the socket takes one request at a time.
    std::mutex one;
    auto request = [&](const Json& r) {
      std::lock_guard lock(one);
      return client.Request(r, std::chrono::seconds(20)).value_or(Json());
    };
    front(request);
    for (int step = 0; step < 10; ++step) {
      const Json top = request(Json::Parse(R"({"cmd":"screen"})").value())["screen"]["top"];
      if (top["kind"].AsString() == "messagebox") {
        request(Json::Parse(R"({"cmd":"answer","button":1})").value());
      } else if (top["template"].AsInt() == kPageTemplate) {
        request(Json::Parse(R"({"cmd":"key","vk":13})").value());
      } else {
        request(Json::Parse(R"({"cmd":"menu","command":)" + std::to_string(kMenuExit) + "}").value());
        client.Request(Json::Parse(R"({"cmd":"answer","button":1})").value(), std::chrono::seconds(3));
        break;
      }
    }
  });
  try {
    EXPECT_EQ(app.Run(), 0);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wendrick stopped: " << e.what();
  }
  server.reset();  // a request still waiting for its reply ends now
  frontThread.join();
}

// Slot, input icon, Japanese typed, 検索 pressed once: the engine's Chinese and pinyin show in the
// frame. Back on the input screen returns to the slot page; Back on the translated phrase returns to
// its list, where the typed text fills the slot.
TEST(WendrickInABrowser, ADirectInputShowsTheEnginesTranslationAndBackReturns) {
  SKIP_WITHOUT_A_BROWSER();
  platform::testing::ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  testing::FakeEngine engine({});
  RunWendrickHere(device, [&](const Requester& request) {
    auto document = [&] {
      const Json top = request(Json::Parse(R"({"cmd":"screen"})").value())["screen"]["top"];
      const ui::Json* view = testing::ViewOf(top);
      return view && (*view)["visible"].AsBool() ? (*view)["document"].AsString() : std::string();
    };
    ui::BrowserBridge::Options bo;
    bo.productFolder = device.Fs() / testing::kProduct;
    ui::BrowserBridge bridge(request, bo);
    ASSERT_TRUE(bridge.Start());
    WebDriver browser;
    ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
    browser.Go(bridge.Url());
    browser.Click(browser.Find("button[value=\"press:" + std::to_string(kButtonScenes) + "\"]"));
    ASSERT_TRUE(WaitUntil([&] { return testing::Has(document(), "C_2食事"); })) << document();
    // A link in the frame, and what the program shows then ("" for a hidden view).
    auto follow = [&](const std::string& target, const std::string& shows) {
      const std::string link = browser.WaitInFrame("a[href$=\"target=" + ui::UrlEncode(target) + "\"]");
      ASSERT_FALSE(link.empty()) << target << "\n" << browser.Source();
      browser.Click(link);
      browser.LeaveFrames();
      ASSERT_TRUE(WaitUntil([&] { return shows.empty() ? document().empty() : testing::Has(document(), shows); }))
          << shows << "\n" << document();
    };
    auto back = [&](const std::string& shows) {
      ASSERT_TRUE(browser.ClickOn("button[value=\"menu:" + std::to_string(kBackKey) + "\"]"));
      ASSERT_TRUE(WaitUntil([&] { return testing::Has(document(), shows); })) << shows << "\n" << document();
    };
    follow("C_2食事", "C_・注文");
    follow("C_・注文", "水</a>をください");
    const std::string slot = testing::LinkBefore(document(), "H_", "水</a>をください");
    follow(slot, "href=\"D_\"");
    follow("D_", "");  // the view gives way to the input box
    back("href=\"H_W_お茶\"");
    follow("D_", "");

    const std::string box = browser.WaitFor("input[name=\"f:" + std::to_string(kSearchBox) + "\"]");
    ASSERT_FALSE(box.empty()) << browser.Source();
    browser.SendKeys(box, "温かい 牛乳");
    browser.Click(browser.Find("button[value=\"press:" + std::to_string(kSearchButton) + "\"]"));
    // The reply comes after the click has returned: the page shows it by itself.
    EXPECT_TRUE(browser.WaitForText({"温かい 牛乳をください。", "请给我热牛奶。", "Qǐng gěi wǒ Rè niúnǎi."}, true))
        << document();
    EXPECT_EQ(engine.requests, std::vector<std::u16string>{u"温かい牛乳"});
    browser.KeepScreenshots("free-text-reply");
    back("温かい 牛乳</a>をください");
  });
}

// The date and time dialog in the browser: its calendar by a typed date, the next-month button and
// a day's button, its picker's fields by the keyboard and its button by the pointer. Each step
// waits for the page the browser loads after it, never reloading.
TEST(WendrickInABrowser, DrivesTheCalendarAndTheTimePickerByPointerAndKeyboard) {
  SKIP_WITHOUT_A_BROWSER();
  platform::testing::ScopedDevice device;
  testing::WritePhraseBook(device);
  auto wendrick = testing::StartWendrick(device);
  ASSERT_TRUE(wendrick);
  ASSERT_TRUE(wendrick->Press(kButtonFrequent)["ok"].AsBool());
  const platform::WindowHandle page = platform::FindWindow(u"Dialog", u"ウェンドリック 中国");
  ASSERT_TRUE(platform::PostMessage(page, platform::kWmCommand, kDateCommand, 0));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kDateTimeTemplate; }));
  ui::BrowserBridge bridge([&](const Json& r) { return wendrick->Request(r); }, BridgeOptions(device));
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.Go(bridge.Url());
  auto texts = [&] {
    const Json state = wendrick->Top()["state"];
    return state["date"].AsString() + " " + state["time"].AsString();
  };
  // A browser's page after an action: the element that only the new page has.
  auto shows = [&](const std::string& css) { return WaitUntil([&] { return !browser.Find(css).empty(); }); };

  // Keyboard: a date typed into the calendar's field, sent with Enter.
  const std::string field = browser.Find("input[name=\"f:1030\"]");
  ASSERT_FALSE(field.empty()) << browser.Source();
  browser.Clear(field);
  browser.SendKeys(field, "2026-11-20\uE007");
  EXPECT_TRUE(WaitUntil([&] { return texts() == "11月20日 "; })) << texts();
  ASSERT_TRUE(shows("button.sel[value=\"pick:1030:2026-11-20\"]")) << browser.Source();
  // Pointer: the next month, then a day of it.
  browser.Click(browser.Find("button[value=\"month:1030:1\"]"));
  ASSERT_TRUE(shows("button[value=\"pick:1030:2026-12-15\"]")) << browser.Source();
  EXPECT_EQ(texts(), "11月20日 ");  // showing a month chooses nothing
  browser.Click(browser.Find("button[value=\"pick:1030:2026-12-15\"]"));
  EXPECT_TRUE(WaitUntil([&] { return texts() == "12月15日 "; })) << texts();
  ASSERT_TRUE(shows("button.sel[value=\"pick:1030:2026-12-15\"]"));
  // Keyboard: a day's button pressed with Enter.
  browser.SendKeys(browser.Find("button[value=\"pick:1030:2026-12-24\"]"), "\uE007");
  EXPECT_TRUE(WaitUntil([&] { return texts() == "12月24日 "; })) << texts();
  ASSERT_TRUE(shows("button.sel[value=\"pick:1030:2026-12-24\"]"));

  // Keyboard: the hour and the minute typed, Enter in the minute field.
  std::string hour = browser.Find("input[name=\"h:1024\"]"), minute = browser.Find("input[name=\"m:1024\"]");
  ASSERT_FALSE(hour.empty() || minute.empty()) << browser.Source();
  browser.Clear(hour);
  browser.SendKeys(hour, "9");
  browser.Clear(minute);
  browser.SendKeys(minute, "05\uE007");
  EXPECT_TRUE(WaitUntil([&] { return texts() == "12月24日 9時5分"; })) << texts();
  ASSERT_TRUE(shows("input[name=\"h:1024\"][value=\"9\"]"));
  // Pointer: a new hour set with the picker's button; then one that is not a number, refused.
  hour = browser.Find("input[name=\"h:1024\"]");
  browser.Clear(hour);
  browser.SendKeys(hour, "21");
  browser.Click(browser.Find("button[value=\"time:1024\"]"));
  EXPECT_TRUE(WaitUntil([&] { return texts() == "12月24日 21時5分"; })) << texts();
  ASSERT_TRUE(shows("input[name=\"h:1024\"][value=\"21\"]"));
  hour = browser.Find("input[name=\"h:1024\"]");
  browser.Clear(hour);
  browser.SendKeys(hour, "ab\uE007");
  // The refused time leaves the picker as it was, and the page loaded after it shows it so (the
  // field held "ab" until then).
  EXPECT_TRUE(WaitUntil([&] { return browser.Attribute(browser.Find("input[name=\"h:1024\"]"), "value") == "21"; }))
      << browser.Source();
  EXPECT_EQ(wendrick->Top()["state"]["time"].AsString(), "21時5分");
  for (const auto& c : wendrick->Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == kTimePicker) {
      EXPECT_EQ(c["text"].AsString(), "21:05");
    }
  }

  // OK keeps both texts: the dialog opened again shows them.
  browser.Click(browser.Find("button[value=\"key:13\"]"));
  EXPECT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kPageTemplate; }));
  ASSERT_TRUE(platform::PostMessage(page, platform::kWmCommand, kDateCommand, 0));
  ASSERT_TRUE(WaitUntil([&] { return wendrick->Top()["template"].AsInt() == kDateTimeTemplate; }));
  EXPECT_EQ(texts(), "12月24日 21時5分");
  wendrick->Key(ui::kVkEscape);
  EXPECT_EQ(testing::ExitAsAUser(*wendrick), 0);
}

}  // namespace
}  // namespace karavel::phrasebook
