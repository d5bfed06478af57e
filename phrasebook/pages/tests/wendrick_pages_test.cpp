// The pages as wendrick itself shows them: the program runs on a device of each kind holding the
// demo data, the main menu opens a page dialog, links are tapped in its view, and the document
// the view ends with is the golden page of that device, byte for byte. This ties the golden pages
// to the page dialog's own vocabulary and to the way the dialog calls the generators.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/testing/script.h"
#include "test_support.h"

namespace karavel::phrasebook::pages {
namespace {

using testing::Device;

std::string DeviceConf(const Device& device) {
  const int width = device.vga ? 480 : 240, height = device.vga ? 640 : 320;
  std::string conf = "screen_width=" + std::to_string(device.landscape ? height : width) +
                     "\nscreen_height=" + std::to_string(device.landscape ? width : height) +
                     "\ncaption_height=26\nmenubar_height=26\ndpi=96\n";
  conf += device.smartPhone ? "platform_type=SmartPhone\nos_major=5\nos_minor=2\n"
                            : "platform_type=PocketPC\nos_major=5\nos_minor=1\n";
  conf += device.specialModel ? "oem_info=X02HT\n" : "oem_info=Karavel Test Handheld\n";
  return conf + "storage_cards=Storage Card\n";
}

struct Visit {
  const char* golden;
  int button;
  std::vector<std::u16string> links;
};

const Visit kVisits[] = {
    {"scenes-top", kButtonScenes, {}},
    {"scenes-airport", kButtonScenes, {u"C_1空港"}},
    {"parallel", kButtonScenes, {u"C_1空港", u"C_・入国審査", u"S_2"}},
    {"frequent", kButtonFrequent, {}},
    {"dishes-top", kButtonGourmet, {}},
    {"dishes-regional", kButtonGourmet, {u"K_地方料理"}},
    {"memo", kButtonMemo, {}},
};

class WendrickPages : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testing::DemoDataFiles::Folder() / "k_文例.txt")) {
      GTEST_SKIP() << "the demo data is not built";
    }
    platform::SetMessageBoxResponder(responder_);
  }
  void TearDown() override { platform::SetMessageBoxResponder(nullptr); }

  // Runs wendrick until the visit's page is shown; returns the view's last document.
  std::u16string Shown(const Visit& visit) {
    platform::testing::ScopedDevice device(DeviceConf(GetParam()));
    for (const auto& file : std::filesystem::directory_iterator(testing::DemoDataFiles::Folder())) {
      std::ifstream in(file.path(), std::ios::binary);
      device.WriteFsFile(std::filesystem::path("Storage Card/Quilmera/Karavel/Data") / file.path().filename(),
                         std::string(std::istreambuf_iterator<char>(in), {}));
    }
    ui::UiThread ui;
    ui.metrics() = ui::DeviceMetrics();
    PhrasebookApp app(ui);
    std::u16string shown;
    std::vector<std::function<void()>> steps{[&] { ui.TopDialog()->Press(visit.button); }};
    for (const std::u16string& link : visit.links) {
      steps.push_back([&app, link] { EXPECT_TRUE(app.page.dialog->htmlView()->TapLink(link)) << Utf16ToUtf8(link); });
    }
    steps.push_back([&] {
      shown = app.page.dialog->htmlView()->lastDocument();
      app.page.dialog->EndDialog(ui::kIdCancel);
      app.exitConfirm = false;
    });
    steps.push_back([&] { ui.TopDialog()->ChooseMenu(kMenuExit); });
    ui::testing::ScriptSteps(ui, std::move(steps));
    EXPECT_EQ(app.Run(), 0);
    return shown;
  }

  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
};

TEST_P(WendrickPages, ShowsTheGoldenPages) {
  for (const Visit& visit : kVisits) {
    SCOPED_TRACE(visit.golden);
    const std::filesystem::path golden =
        testing::SourceFolder() / "phrasebook/pages/tests/golden" / GetParam().name / (std::string(visit.golden) + ".html");
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    EXPECT_EQ(Utf16ToUtf8(Shown(visit)), std::string(std::istreambuf_iterator<char>(in), {}));
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, WendrickPages, ::testing::ValuesIn(testing::kDevices),
                         testing::DeviceTestName);

}  // namespace
}  // namespace karavel::phrasebook::pages
