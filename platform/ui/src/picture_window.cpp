#include "karavel/ui/picture_window.h"

#include "karavel/platform/codepage.h"
#include "karavel/platform/window.h"
#include "karavel/ui/images.h"

namespace karavel::ui {

PictureWindow::PictureWindow(UiThread& ui, std::u16string className) : ui_(ui), className_(std::move(className)) {}

PictureWindow::~PictureWindow() { Destroy(); }

bool PictureWindow::Create(const Rect& rect) {
  if (handle_ != 0) return false;
  rect_ = rect;
  platform::WindowOptions options;
  options.className = className_;
  options.rect = platform::WindowRect{rect.left, rect.top, rect.right, rect.bottom};
  options.visible = true;
  options.proc = [this](platform::WindowHandle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return WindowProc(message, wParam, lParam);
  };
  handle_ = platform::CreateWindow(options);
  if (handle_ == 0) return false;
  ui_.AddWindow(this);
  WindowProc(kWmCreate, 0, 0);
  if (alive()) WindowProc(kWmPaint, 0, 0);
  return true;
}

void PictureWindow::Destroy() {
  if (handle_ == 0) return;
  const std::uint32_t handle = handle_;
  handle_ = 0;
  ui_.RemoveWindow(this);
  platform::DestroyWindow(handle);
}

void PictureWindow::CentreOnScreen() {
  const ScreenMetrics& screen = ui_.metrics();
  const int width = rect_.Width(), height = rect_.Height();
  rect_.left = (screen.width - width) / 2;
  rect_.top = (screen.height - height) / 2;
  rect_.right = rect_.left + width;
  rect_.bottom = rect_.top + height;
  if (handle_ != 0) platform::MoveWindow(handle_, platform::WindowRect{rect_.left, rect_.top, rect_.right, rect_.bottom});
}

void PictureWindow::Draw(std::uint32_t image, int x, int y) {
  picture_ = ImageName(image);
  pictureX_ = x;
  pictureY_ = y;
  ++paints_;
}

std::intptr_t PictureWindow::WindowProc(unsigned, std::uintptr_t, std::intptr_t) { return 0; }

Json PictureWindow::Describe() const {
  Json j;
  j.Set("kind", "window");
  j.Set("class", Utf16ToUtf8(className_));
  j.Set("window", static_cast<std::int64_t>(handle_));
  j.Set("rect", Json(Json::Array{rect_.left, rect_.top, rect_.right, rect_.bottom}));
  j.Set("picture", picture_);
  j.Set("at", Json(Json::Array{pictureX_, pictureY_}));
  j.Set("paints", paints_);
  return j;
}

}  // namespace karavel::ui
