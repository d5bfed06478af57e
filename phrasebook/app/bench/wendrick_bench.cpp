// Start-up to the main menu and one page generated and streamed, over the demo data.
//   wendrick_bench [--benchmark_filter=...]
// The demo device of the build is copied into a throw-away device first.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/driver.h"
#include "karavel/ui/testing/script.h"

namespace karavel::phrasebook {
namespace {

namespace fs = std::filesystem;

// A device with the demo product folder on its card.
class DemoDevice {
 public:
  DemoDevice() {
    const fs::path from = fs::path(KARAVEL_DEMO_DEVICE) / "fs";
    fs::copy(from, device_.Fs(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  const platform::testing::ScopedDevice& device() const { return device_; }

 private:
  platform::testing::ScopedDevice device_;
};

// Runs wendrick in this process up to its main menu, runs `body` there, then ends it.
void OnMainMenu(const std::function<void(PhrasebookApp&)>& body) {
  ui::UiThread ui;
  PhrasebookApp app(ui);
  ui::testing::ScriptSteps(ui, {[&] {
                                  body(app);
                                  app.exitConfirm = false;
                                  ui.TopDialog()->ChooseMenu(kMenuExit);
                                }});
  app.Run();
}

void BM_StartUpToMainMenu(benchmark::State& state) {
  DemoDevice demo;
  for (auto _ : state) OnMainMenu([](PhrasebookApp&) {});
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

void BM_ProcessStartUpToMainMenu(benchmark::State& state) {
  DemoDevice demo;
  for (auto _ : state) {
    ui::Driver::Options options;
    options.program = WENDRICK_PROGRAM;
    options.deviceRoot = demo.device().Root();
    auto driver = ui::Driver::Start(options);
    if (!driver || driver->Top()["template"].AsInt() != kMainMenuTemplate) state.SkipWithError("no main menu");
  }
}
BENCHMARK(BM_ProcessStartUpToMainMenu)->Unit(benchmark::kMillisecond);

// One page generated and streamed into the HTML view: the kind of the main-menu button.
void BM_GenerateAndStreamPage(benchmark::State& state, int button) {
  DemoDevice demo;
  OnMainMenu([&](PhrasebookApp& app) {
    app.database.PageKind = *PageKindOfButton(button);
    PageDialog page(app);
    page.OnInitDialog();
    std::size_t bytes = 0;
    for (auto _ : state) {
      ShowFirstPage(page);
      bytes += page.htmlView()->lastDocument().size() * 2;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  });
}
BENCHMARK_CAPTURE(BM_GenerateAndStreamPage, frequent_phrases, kButtonFrequent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GenerateAndStreamPage, scene_tree, kButtonScenes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GenerateAndStreamPage, gourmet, kButtonGourmet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karavel::phrasebook
