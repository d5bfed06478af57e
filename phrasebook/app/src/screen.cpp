/*
 * Judges the screen's shape from its size; a square counts as portrait.
 */
#include "karavel/phrasebook/app/screen.h"

namespace karavel::phrasebook {

bool IsLandscape(const ui::ScreenMetrics& screen) { return screen.height < screen.width; }

bool IsWideScreen(const ui::ScreenMetrics& screen) {
  if (screen.height == 0) return false;
  const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // Exact matches only: 480 by 800, or 800 by 480.
  return ratio == 0.6f || ratio == 1.6666666f;
}

}  // namespace karavel::phrasebook
