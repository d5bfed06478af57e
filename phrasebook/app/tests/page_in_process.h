#pragma once
// A page dialog of the built phrase book in this process: the main menu opens it with a button,
// and a test acts on it once its first page is up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "built_phrase_book.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/window.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/testing/script.h"

namespace karavel::phrasebook::testing {

inline bool Has(const std::u16string& document, std::u16string_view part) {
  return document.find(part) != std::u16string::npos;
}

// One page dialog of the built phrase book: `act` runs on it once its first page is up.
class PageInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBuiltPhraseBook(device_);
    platform::SetMessageBoxResponder(responder_);
  }
  void TearDown() override { platform::SetMessageBoxResponder(nullptr); }

  struct Outcome {
    bool closed = false;
    std::u16string kind, document;
  };

  Outcome Run(int button, const std::function<void(PageDialog&)>& act,
              const std::function<void(PhrasebookApp&)>& check = {}) {
    PhrasebookApp app(ui_);
    if (prepareApp_) prepareApp_(app);
    Outcome outcome;
    ui::testing::ScriptSteps(
        ui_, {[&] { ui_.TopDialog()->Press(button); },
              [&] {
                PageDialog& page = *app.page.dialog;
                act(page);
                outcome.closed = page.ended();
                outcome.kind = app.database.PageKind;
                outcome.document = page.htmlView()->lastDocument();
                if (check) check(app);
              },
              [&] {
                if (app.page.dialog) app.page.dialog->EndDialog(ui::kIdCancel);
              },
              [&] {
                app.exitConfirm = false;
                ui_.TopDialog()->ChooseMenu(kMenuExit);
              }});
    EXPECT_EQ(app.Run(), 0);
    return outcome;
  }

  // One page dialog opened with `button`; each act runs on it at its own idle point of the page's
  // loop (so timers and messages are served between them), then the page closes and the program ends.
  void RunSteps(int button, const std::vector<std::function<void(PageDialog&)>>& acts) {
    PhrasebookApp app(ui_);
    if (prepareApp_) prepareApp_(app);
    std::vector<std::function<void()>> steps{[&] { ui_.TopDialog()->Press(button); }};
    for (const auto& act : acts) {
      steps.push_back([&app, &act] {
        ASSERT_TRUE(app.page.dialog);
        act(*app.page.dialog);
      });
    }
    steps.push_back([&] {
      if (app.page.dialog) app.page.dialog->EndDialog(ui::kIdCancel);
    });
    steps.push_back([&] {
      app.exitConfirm = false;
      ui_.TopDialog()->ChooseMenu(kMenuExit);
    });
    ui::testing::ScriptSteps(ui_, std::move(steps));
    EXPECT_EQ(app.Run(), 0);
  }

  static int PhraseId(const PhraseDatabase& db, std::u16string_view japaneseStart) {
    for (const PhraseRecord& p : db.phrases) {
      if (p.japanese.starts_with(japaneseStart)) return p.id;
    }
    return -1;
  }
  static int NounId(const PhraseDatabase& db, std::u16string_view japanese) {
    for (const ProperNounEntry& n : db.properNouns) {
      if (n.japanese == japanese) return n.id;
    }
    return -1;
  }

  platform::testing::ScopedDevice device_;
  std::function<void(PhrasebookApp&)> prepareApp_;  // runs on the app before it starts
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  ui::UiThread ui_;
};

// The same with the platform's windows and messages: the dialogs get windows of their own, and
// timers run on a clock the test moves.
class PageOnMessageClock : public PageInProcess {
 protected:
  void SetUp() override {
    PageInProcess::SetUp();
    ui::AttachPlatformMessages(ui_);
    platform::SetMessageBoxResponder(responder_);
    platform::SetClock(clock_);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::SetQueueWakeHook(nullptr);
    PageInProcess::TearDown();
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

}  // namespace karavel::phrasebook::testing
