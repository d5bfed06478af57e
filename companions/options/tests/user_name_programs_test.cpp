// A user name set in the real setwick, started from the real phrase book on the demo device,
// shows in the phrase book's user-name phrase on its next page; once driven program by program,
// once in a real headless browser behind one bridge.
#include <gtest/gtest.h>

#include <chrono>

#include "karavel/companions/options/options_dialog.h"
#include "karavel/companions/options/user_name_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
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

}  // namespace
}  // namespace karavel::companions
