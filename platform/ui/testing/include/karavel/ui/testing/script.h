#pragma once
// Drives dialogs in a test's own process: the steps run one at each idle point of the UI thread,
// in order, so a step may open a dialog whose loop then runs the next step. A loop that waits with
// no step left stalls (UiStalled) instead of hanging.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "karavel/ui/dialog.h"

namespace karavel::ui::testing {

inline void ScriptSteps(UiThread& ui, std::vector<std::function<void()>> steps) {
  auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
  ui.AddIdleHook([queue] {
    if (queue->empty()) return false;
    auto step = std::move(queue->front());
    queue->pop_front();
    step();
    return true;
  });
}

}  // namespace karavel::ui::testing
