// Start-up to the main menu, one page generated and streamed, and a direct input translated by the
// real engine, over the demo data.
//   wendrick_bench [--benchmark_filter=...]
// The demo device of the build is copied into a throw-away device first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/driver.h"
#include "karavel/ui/testing/script.h"
#include "driver_pages.h"
#include "installed_demo_device.h"

namespace karavel::phrasebook {
namespace {

using testing::InstalledDemoDevice;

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
  InstalledDemoDevice demo;
  for (auto _ : state) OnMainMenu([](PhrasebookApp&) {});
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

void BM_ProcessStartUpToMainMenu(benchmark::State& state) {
  InstalledDemoDevice demo;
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
  InstalledDemoDevice demo;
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

// A direct input into the slot of the demo's "<コーヒー>をください。", timed from the press of 検索 until the
// parallel page with the real engine's reply is up, as the person sees it through the driver.
class DirectInput {
 public:
  explicit DirectInput(benchmark::State& state) : state_(state) {
    driver_ = demo_.StartWendrick();
    if (!driver_ || driver_->Top()["template"].AsInt() != kMainMenuTemplate) state.SkipWithError("no main menu");
  }
  ~DirectInput() {
    if (driver_) testing::ExitAsAUser(*driver_);  // so that it closes its engine
  }

  bool OpenTheSlot() {
    ui::Driver& d = *driver_;
    d.Press(kButtonScenes);
    d.Link("C_4食事");
    d.Link("C_・注文");
    return FollowTheSlot();
  }
  // From the list: the slot, whatever fills it now.
  bool FollowTheSlot() {
    ui::Driver& d = *driver_;
    const std::string slot = testing::LinkBefore(testing::Document(d), "H_", "</a>をください");
    if (slot.empty()) return false;
    d.Link(slot);
    return testing::Has(testing::Document(d), "href=\"D_\"");
  }
  void ClosePage() { driver_->Key(ui::kVkReturn); }
  // Back from the translated phrase leads to its list.
  bool BackToTheSlot() {
    driver_->Menu(kBackKey);
    return FollowTheSlot();
  }

  // From the slot page; the seconds from the press to the page with `chinese` (0 when it never came).
  double TypeAndTime(const std::string& typed, const std::string& chinese) {
    ui::Driver& d = *driver_;
    d.Link("D_");
    d.Type(kSearchBox, typed);
    const auto start = std::chrono::steady_clock::now();
    d.Press(kSearchButton);
    const auto deadline = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const ui::Json top = d.Top();
      for (const auto& c : top["controls"].AsArray()) {
        if (c["id"].AsInt() == kHtmlViewId && c["visible"].AsBool() &&
            c["document"].AsString().find(chinese) != std::string::npos) {
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
      }
    }
    state_.SkipWithError("the translation did not come");
    return 0;
  }

 private:
  benchmark::State& state_;
  InstalledDemoDevice demo_;
  std::unique_ptr<ui::Driver> driver_;
};

// A page's first request: the page starts the engine, which loads its data and answers.
void BM_DirectInputFirstRequest(benchmark::State& state) {
  DirectInput input(state);
  for (auto _ : state) {
    if (!input.OpenTheSlot()) {
      state.SkipWithError("no slot page");
      break;
    }
    const double seconds = input.TypeAndTime("駅", "车站");
    if (seconds == 0) break;
    state.SetIterationTime(seconds);
    input.ClosePage();  // and with it the engine
  }
}
BENCHMARK(BM_DirectInputFirstRequest)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A second request on the same page: the running engine is asked with a message.
void BM_DirectInputSecondRequest(benchmark::State& state) {
  DirectInput input(state);
  if (!input.OpenTheSlot() || input.TypeAndTime("駅", "车站") == 0) {
    state.SkipWithError("no first translation");
    return;
  }
  for (auto _ : state) {
    const double seconds = input.BackToTheSlot() ? input.TypeAndTime("駅", "车站") : 0;
    if (seconds == 0) {
      state.SkipWithError("no second translation");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_DirectInputSecondRequest)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karavel::phrasebook
