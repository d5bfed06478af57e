#pragma once
// Reading wendrick's pages through the headless driver, and ending it the way a user does.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook::testing {

inline const ui::Json* ViewOf(const ui::Json& dialog) {
  for (const auto& c : dialog["controls"].AsArray()) {
    if (c["id"].AsInt() == kHtmlViewId) return &c;
  }
  return nullptr;
}

// The HTML view's last document ("" when the top is no page dialog).
inline std::string Document(ui::Driver& d) {
  const ui::Json top = d.Top();
  const ui::Json* view = ViewOf(top);
  return view ? (*view)["document"].AsString() : "";
}

inline bool Has(const std::string& document, const std::string& part) { return document.find(part) != std::string::npos; }

// The target of the last link with `prefix` before `text` in a document ("" when there is none).
inline std::string LinkBefore(const std::string& document, const std::string& prefix, const std::string& text) {
  const auto at = document.find(text);
  const auto link = at == std::string::npos ? std::string::npos : document.rfind("href=\"" + prefix, at);
  if (link == std::string::npos) return "";
  const auto start = link + 6;
  return document.substr(start, document.find('"', start) - start);
}

// Some effects (a reply from another program, a browser's click) come after the call that caused
// them has returned: waits for one, a bounded time.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Closes the page dialog, ends the program through its exit question as a user does (so that it
// cleans up, its engine included), and waits for the end: the exit code, or nullopt when the main
// menu did not come back or the program did not end.
inline std::optional<int> ExitAsAUser(ui::Driver& d) {
  if (d.Top()["template"].AsInt() == kPageTemplate) d.Key(ui::kVkReturn);
  if (d.Top()["template"].AsInt() != kMainMenuTemplate) return std::nullopt;
  d.Menu(kMenuExit);
  d.Answer(ui::kIdOk);
  return d.WaitExit(std::chrono::seconds(10));
}

}  // namespace karavel::phrasebook::testing
