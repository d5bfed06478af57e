/*
 * Shows a picture in the middle of the screen for a set time. Creating the window starts a timer,
 * and when it fires the window destroys itself and brings the main dialog to the front. The bitmap
 * belongs to the object and lives as long as it does.
 */
#include "karavel/phrasebook/app/splash_window.h"

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/platform/window.h"
#include "karavel/ui/images.h"

namespace karavel::phrasebook {

SplashWindow::SplashWindow(PhrasebookApp& app)
    : ui::PictureWindow(app.ui, u"SplashWindow"),
      app_(app),
      bitmap_(ui::LoadImage("wendrick", ui::ImageKind::Bitmap, kSplashBitmap)) {}

SplashWindow::~SplashWindow() {
  // The window goes first because its painting draws from the bitmap.
  Destroy();
  ui::DestroyImage(bitmap_);
}

bool SplashWindow::Open() {
  const ui::ImageSize size = ui::SizeOfImage(bitmap_);
  // Without a picture there is no window, and so no timer.
  if (size.width == 0) return false;
  return Create(ui::Rect{0, 0, size.width, size.height});
}

std::intptr_t SplashWindow::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case ui::kWmCreate:
      CentreOnScreen();
      platform::SetTimer(handle(), kSplashTimer, kSplashMs);
      return 0;
    case ui::kWmPaint: Draw(bitmap_, 0, 0); return 0;
    case platform::kWmTimer:
      if (wParam != kSplashTimer) return 0;
      Destroy();
      if (app_.mainDialog) platform::SetForegroundWindow(app_.mainDialog->window);
      return 0;
    default: return ui::PictureWindow::WindowProc(message, wParam, lParam);
  }
}

}  // namespace karavel::phrasebook
