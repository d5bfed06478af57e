#pragma once
// The input panel (the soft keyboard under the screen's text fields) as a model: the input method
// it currently runs, asked for by its CLSID, and whether it is shown, with the rectangles that
// follow from that. Tests set the current method, read it, or make the query fail.
#include <array>
#include <cstdint>
#include <optional>

#include "karavel/ui/controls.h"
#include "karavel/ui/json.h"

namespace karavel::ui {

using Clsid = std::array<std::uint8_t, 16>;

// The flag of the panel's information that shows it; information without it hides the panel.
inline constexpr unsigned kSipfOn = 0x1;
// Height of the shown panel, in pixels, above the menu bar.
inline constexpr int kInputPanelHeight = 80;

struct ScreenMetrics;

class InputPanel {
 public:
  // The current input method's CLSID; nullopt when the query fails.
  std::optional<Clsid> CurrentInputMethod() const;
  void SetCurrentInputMethod(const Clsid& clsid) { current_ = clsid; }
  void SetQueryFails(bool fails) { queryFails_ = fails; }

  // Sets the panel's information: shown with kSipfOn, hidden without it. Counted for tests.
  void SetInfo(unsigned flags);
  // The same, with the rectangles the caller gives: the desktop left visible and, when shown, the
  // panel's own. They stand until the next call.
  void SetInfo(unsigned flags, const Rect& visibleDesktop, std::optional<Rect> panel);
  bool shown() const { return shown_; }
  int infoCalls() const { return infoCalls_; }

  // Where the shown panel lies, and what of the screen stays free for the dialogs.
  Rect PanelRect(const ScreenMetrics& screen) const;
  Rect VisibleDesktop(const ScreenMetrics& screen) const;

  Json Describe(const ScreenMetrics& screen) const;

 private:
  Clsid current_{};
  bool queryFails_ = false;
  std::optional<Rect> givenDesktop_, givenPanel_;
  bool shown_ = false;
  int infoCalls_ = 0;
};

}  // namespace karavel::ui
