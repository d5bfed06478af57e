#pragma once
// Screen probes of the phrase book: orientation and the two screen classes it lays out for.
#include "karavel/ui/dialog.h"

namespace karavel::phrasebook {

// Height smaller than width.
bool IsLandscape(const ui::ScreenMetrics& screen);
// Width / height in single precision equals 0.6 or 5/3: the 480x800 screens.
bool IsWideScreen(const ui::ScreenMetrics& screen);
// The VGA test the companion programs share.
using ui::IsVgaScreen;

}  // namespace karavel::phrasebook
