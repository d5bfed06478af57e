#include "karavel/ui/input_panel.h"

#include <cstdio>
#include <string>

#include "karavel/ui/dialog.h"

namespace karavel::ui {

namespace {

Json RectJson(const Rect& r) {
  Json j = Json(Json::Array{});
  for (int v : {r.left, r.top, r.right, r.bottom}) j.Push(v);
  return j;
}

}  // namespace

std::optional<Clsid> InputPanel::CurrentInputMethod() const {
  if (queryFails_) return std::nullopt;
  return current_;
}

void InputPanel::SetInfo(unsigned flags) {
  shown_ = (flags & kSipfOn) != 0;
  givenDesktop_.reset();
  givenPanel_.reset();
  ++infoCalls_;
}

void InputPanel::SetInfo(unsigned flags, const Rect& visibleDesktop, std::optional<Rect> panel) {
  SetInfo(flags);
  givenDesktop_ = visibleDesktop;
  givenPanel_ = panel;
}

Rect InputPanel::PanelRect(const ScreenMetrics& screen) const {
  if (givenPanel_) return *givenPanel_;
  const int bottom = screen.height - screen.menuBarHeight;
  return {0, bottom - kInputPanelHeight, screen.width, bottom};
}

Rect InputPanel::VisibleDesktop(const ScreenMetrics& screen) const {
  if (givenDesktop_) return *givenDesktop_;
  const int bottom = shown_ ? PanelRect(screen).top : screen.height - screen.menuBarHeight;
  return {0, screen.captionHeight, screen.width, bottom};
}

Json InputPanel::Describe(const ScreenMetrics& screen) const {
  std::string clsid;
  char hex[3];
  for (std::uint8_t b : current_) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    clsid += hex;
  }
  Json j;
  j.Set("shown", shown_);
  j.Set("clsid", clsid);
  j.Set("panel", RectJson(PanelRect(screen)));
  j.Set("visibleDesktop", RectJson(VisibleDesktop(screen)));
  return j;
}

}  // namespace karavel::ui
