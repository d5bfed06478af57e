// A user name set in the real setwick, started from the real phrase book on the demo device,
// shows in the phrase book's user-name phrase on its next page; once driven program by program,
// once in a real headless browser behind one bridge.
#include <gtest/gtest.h>

#include <chrono>

#include "karavel/companions/options/options_dialog.h"
#include "karavel/companions/options/user_name_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/registry.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/front_program.h"
#include "karavel/ui/testing/web_driver.h"
#include "driver_pages.h"
#include "installed_demo_device.h"

namespace karavel::companions {
namespace {

using phrasebook::testing::Document;
using phrasebook::testing::LinkBefore;
using phrasebook::testing::WaitUntil;
using ui::Json;

constexpr const char* kParallelLines[] = {"私は山田です。", "我叫山田。", "Wǒ jiào shān tián."};

std::string Button(int id, const char* verb = "press") {
  return "button[value=\"" + std::string(verb) + ":" + std::to_string(id) + "\"]";
}

// The frequent phrases, then the parallel page of "私は…です。".
std::string ParallelPageOfTheNamePhrase(ui::Driver& wendrick) {
  if (!wendrick.Press(phrasebook::kButtonFrequent)["ok"].AsBool()) return "(no frequent phrases)";
  const std::string link = LinkBefore(Document(wendrick), "S_", "私は");
  if (link.empty() || !wendrick.Link(link)["ok"].AsBool()) return "(no link)\n" + Document(wendrick);
  return Document(wendrick);
}

TEST(UserNameAcrossPrograms, ANameStoredInSetwickShowsInThePhrasebooksNextPage) {
  phrasebook::testing::InstalledDemoDevice demo;
  auto wendrick = demo.StartWendrick();
  ASSERT_TRUE(wendrick);
  ASSERT_TRUE(wendrick->Menu(phrasebook::kMenuOptions)["ok"].AsBool());
  std::string error;
  auto setwick = ui::Driver::Attach(demo.device().Root(), "setwick", std::chrono::seconds(20), &error);
  ASSERT_TRUE(setwick) << error;
  ASSERT_TRUE(WaitUntil([&] { return setwick->Top()["caption"].AsString() == "オプション"; }));
  ASSERT_TRUE(setwick->Press(kButtonSet)["ok"].AsBool());
  EXPECT_EQ(setwick->Top()["caption"].AsString(), "ユーザー名の登録＆変更");
  EXPECT_EQ(setwick->Top()["template"].AsInt(), kUserNameTemplate);
  setwick->Type(kNewNameEdit, "山田");
  setwick->Press(kButtonChange);
  setwick->Press(kButtonNameOk);
  EXPECT_EQ(setwick->Top()["caption"].AsString(), "オプション");
  setwick->Menu(kCommandBack);
  ASSERT_TRUE(WaitUntil([&] { return !setwick->running(); }));

  const std::string page = ParallelPageOfTheNamePhrase(*wendrick);
  for (const char* line : kParallelLines) EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
}

TEST(UserNameAcrossPrograms, InABrowserOptionsSetChangeOkAndBackNameTheUser) {
  SKIP_WITHOUT_A_BROWSER();
  phrasebook::testing::InstalledDemoDevice demo;
  auto started = demo.StartWendrick();
  ASSERT_TRUE(started);
  ui::Driver& wendrick = *started;
  ui::FrontProgram front(std::move(started), demo.device().Root());
  ui::BrowserBridge bridge([&](const Json& r) { return front.Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  ui::testing::WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";

  browser.Go(bridge.Url());
  // Each step clicks on the screen as it now is, once the element is there: the page follows the
  // program by itself.
  const auto click = [&](const std::string& css) { return browser.ClickOn(css); };
  ASSERT_TRUE(click(Button(phrasebook::kMenuOptions, "menu"))) << browser.Source();
  ASSERT_TRUE(click(Button(kButtonSet))) << browser.Source();
  const std::string field = browser.WaitFor("input[name=\"f:" + std::to_string(kNewNameEdit) + "\"]");
  ASSERT_FALSE(field.empty()) << browser.Source();
  browser.Call("POST", "/element/" + field + "/clear");
  browser.SendKeys(field, "山田");
  browser.Click(browser.Find(Button(kButtonChange)));
  ASSERT_TRUE(browser.WaitForText({"shān tián"})) << browser.Source();
  ASSERT_TRUE(click(Button(kButtonNameOk))) << browser.Source();
  ASSERT_TRUE(click(Button(kCommandBack, "menu"))) << browser.Source();
  ASSERT_TRUE(click(Button(phrasebook::kButtonFrequent))) << browser.Source();
  ASSERT_TRUE(WaitUntil([&] { return wendrick.Top()["template"].AsInt() == phrasebook::kPageTemplate; }));

  // The parallel page, through its link in the browser's frame.
  const std::string link = LinkBefore(Document(wendrick), "S_", "私は");
  ASSERT_FALSE(link.empty()) << Document(wendrick);
  const std::string anchor = browser.WaitInFrame("a[href$=\"target=" + link + "\"]");
  ASSERT_FALSE(anchor.empty()) << link << "\n" << browser.Source();
  browser.Click(anchor);
  browser.LeaveFrames();
  ASSERT_TRUE(WaitUntil([&] { return Document(wendrick).find("私は山田です。") != std::string::npos; }))
      << Document(wendrick);
  EXPECT_TRUE(browser.WaitForText(std::vector<std::string>(std::begin(kParallelLines), std::end(kParallelLines)), true))
      << browser.Source();
}

// The computed font size, in whole pixels, of the first static control that is marked with `lang` and
// whose text holds `text`; 0 when there is none.
std::int64_t StaticFontSize(ui::testing::WebDriver& browser, const std::string& lang, const std::string& text) {
  return browser
      .Execute("const s = [...document.querySelectorAll('.static[lang=\"" + lang +
               "\"]')].find(e => e.textContent.includes('" + text +
               "')); return s ? Math.round(parseFloat(getComputedStyle(s).fontSize)) : 0;")
      .AsInt();
}

// The options program's own controls in a browser: the user's name at 小 and, after 大 was chosen,
// larger; in the user-name editor a long name's pinyin, wrapped at 大, stays readable within its
// box, marked as Chinese. Screenshots of the options at both window sizes are kept.
TEST(UserNameAcrossPrograms, InABrowserTheCompanionsTextFollowsTheSizeAndALongPinyinStaysReadable) {
  SKIP_WITHOUT_A_BROWSER();
  phrasebook::testing::InstalledDemoDevice demo;
  // 小 ("S") to begin with.
  ASSERT_EQ(platform::SeedRegistry("[HKLM\\Software\\Quilmera\\Karavel\\Option]\nsz fSize = 53000000\n", nullptr),
            platform::kRegOk);
  auto started = demo.StartWendrick();
  ASSERT_TRUE(started);
  ui::FrontProgram front(std::move(started), demo.device().Root());
  ui::BrowserBridge bridge([&](const Json& r) { return front.Request(r); }, demo.BridgeOptions());
  ASSERT_TRUE(bridge.Start());
  ui::testing::WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  browser.SetWindowSize(240, 320);
  browser.Go(bridge.Url());
  const auto click = [&](const std::string& css) { return browser.ClickOn(css); };

  // The demo device's user is "Fennoru": its name in the options dialog, Japanese, at 小's 12 pixels.
  ASSERT_TRUE(click(Button(phrasebook::kMenuOptions, "menu"))) << browser.Source();
  ASSERT_TRUE(browser.WaitForText({"Fennoru"})) << browser.Source();
  const std::int64_t small = StaticFontSize(browser, "ja", "Fennoru");
  EXPECT_EQ(small, 12) << browser.Source();
  browser.KeepScreenshot("options-240x320");
  browser.SetWindowSize(1280, 800);
  browser.KeepScreenshot("options-1280x800");

  // 大, 戻る, and the options again: the same name at 24 pixels.
  ASSERT_TRUE(click(Button(kRadioLarge)));
  ASSERT_TRUE(click(Button(kCommandBack, "menu")));
  ASSERT_TRUE(browser.WaitForText({"場面から選ぶ"})) << browser.Source();
  ASSERT_TRUE(click(Button(phrasebook::kMenuOptions, "menu"))) << browser.Source();
  ASSERT_TRUE(browser.WaitForText({"Fennoru"})) << browser.Source();
  const std::int64_t large = StaticFontSize(browser, "ja", "Fennoru");
  EXPECT_EQ(large, 24) << browser.Source();
  EXPECT_GT(large, small);

  // A long name converted at 大: its pinyin wraps and still fits its box, readably large.
  ASSERT_TRUE(click(Button(kButtonSet))) << browser.Source();
  const std::string field = browser.WaitFor("input[name=\"f:" + std::to_string(kNewNameEdit) + "\"]");
  ASSERT_FALSE(field.empty()) << browser.Source();
  browser.Clear(field);
  browser.SendKeys(field, "山田花子山田花子山田花子");
  browser.Click(browser.Find(Button(kButtonChange)));
  ASSERT_TRUE(browser.WaitForText({"shān tián huā zi shān tián"})) << front.Request(Json(Json::Object{{"cmd", "screen"}})).Dump();
  const Json pinyin = browser.Execute(
      "const s = [...document.querySelectorAll('.static[lang=\"zh-Hans\"]')]"
      ".find(e => e.textContent.includes('huā zi shān')); if (!s) return [];"
      "const size = parseFloat(getComputedStyle(s).fontSize);"
      "return [s.scrollHeight, s.clientHeight, Math.round(size), s.scrollHeight > s.clientHeight + size * 1.2 ?"
      " getComputedStyle(s).overflowY : 'fits'];");
  ASSERT_EQ(pinyin.AsArray().size(), 4u) << browser.Source();
  EXPECT_GE(pinyin.AsArray()[2].AsInt(), 9) << pinyin.Dump();
  const std::string shown = pinyin.AsArray()[3].AsString();
  EXPECT_TRUE(shown == "fits" || shown == "auto") << "the pinyin is hidden past its box: " << pinyin.Dump();
  EXPECT_EQ(StaticFontSize(browser, "ja", "Fennoru"), 24) << "the registered name at 大";
  browser.KeepScreenshot("user-name-1280x800");
}

}  // namespace
}  // namespace karavel::companions
