#pragma once
// What the companion programs' tests share: the SmartPhone edition's device, dialog steps and
// UTF-16LE bytes (the speech server stand-in is fake_speech_server.h).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_speech_server.h"
#include "karavel/companions/speech_client.h"
#include "karavel/platform/files.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"
#include "karavel/ui/dialog.h"
#include "karavel/ui/testing/script.h"

namespace karavel::companions::testing {

inline constexpr std::string_view kPhoneConf =
    "screen_width=240\nscreen_height=320\ncaption_height=0\nmenubar_height=26\ndpi=96\n"
    "platform_type=SmartPhone\noem_info=Karavel Test Phone\nos_major=5\nos_minor=2\n"
    "storage_cards=Storage Card\n";

// Steps that each act on the program's dialog (of type D) on top of the stack, one at each idle
// point of its loop.
template <class D>
void ScriptDialogSteps(ui::UiThread& ui, std::vector<std::function<void(D&)>> acts) {
  std::vector<std::function<void()>> steps;
  for (auto& act : acts) {
    steps.push_back([&ui, act] {
      auto* dialog = dynamic_cast<D*>(ui.TopDialog());
      ASSERT_TRUE(dialog) << "the program's dialog is not on top";
      act(*dialog);
    });
  }
  ui::testing::ScriptSteps(ui, std::move(steps));
}

// UTF-16LE bytes, as the companions' files hold text.
inline std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

}  // namespace karavel::companions::testing
