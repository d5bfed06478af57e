#pragma once
// The splash window: the phrase book's picture in the middle of the screen, which closes itself
// after five seconds and brings the main window to the front.
#include <cstdint>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/ui/picture_window.h"

namespace karavel::phrasebook {

inline constexpr int kSplashBitmap = 150;
inline constexpr std::uintptr_t kSplashTimer = 1;
inline constexpr unsigned kSplashMs = 5000;

class SplashWindow : public ui::PictureWindow {
 public:
  explicit SplashWindow(PhrasebookApp& app);
  ~SplashWindow() override;

  // Opens the window, as large as its picture; false when the picture or the window cannot be had.
  bool Open();

  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

 private:
  PhrasebookApp& app_;
  std::uint32_t bitmap_ = 0;
};

}  // namespace karavel::phrasebook
