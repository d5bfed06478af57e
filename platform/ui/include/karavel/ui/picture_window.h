#pragma once
// A top-level window of the UI thread that shows a picture instead of controls (a splash screen).
// It is a platform window, so its timers and messages reach its window procedure; while it lives
// the screen lists it above the dialogs, and the front ends show it there.
#include <cstdint>
#include <string>

#include "karavel/ui/dialog.h"

namespace karavel::ui {

inline constexpr unsigned kWmCreate = 0x0001;
inline constexpr unsigned kWmPaint = 0x000F;

class PictureWindow : public ScreenWindow {
 public:
  PictureWindow(UiThread& ui, std::u16string className);
  ~PictureWindow() override;
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Creates the window at `rect` (screen pixels), visible, and sends it WM_CREATE and then
  // WM_PAINT. False when the platform gives no window.
  bool Create(const Rect& rect);
  // Destroys the window (WM_DESTROY reaches the procedure); it leaves the screen. Nothing
  // happens when it is gone already.
  void Destroy();
  bool alive() const { return handle_ != 0; }
  std::uint32_t handle() const { return handle_; }
  UiThread& ui() const { return ui_; }

  const Rect& rect() const { return rect_; }
  void Move(const Rect& rect) { rect_ = rect; }
  // Centres the window on the screen, keeping its size.
  void CentreOnScreen();
  // What a paint does: copies an image (images.h) to the window with its top left corner at (x, y).
  void Draw(std::uint32_t image, int x, int y);
  int paints() const { return paints_; }

  // The window procedure; the default gives 0.
  virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  Json Describe() const override;

 private:
  UiThread& ui_;
  std::u16string className_;
  std::uint32_t handle_ = 0;
  Rect rect_;
  std::string picture_;
  int pictureX_ = 0, pictureY_ = 0;
  int paints_ = 0;
};

}  // namespace karavel::ui
