#pragma once
// Services the companions' dialogs share: the screen-shape code that picks a template, the
// re-layout of a running dialog from another template, the notes program and the bitmap buttons.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "karavel/ui/dialog.h"
#include "karavel/ui/dialog_template.h"

namespace karavel::companions {

// width * 60 / height: 80 -> 1 (4:3 landscape), 36 -> 2 (3:5 portrait), 100 -> 3 (5:3 landscape),
// anything else 0 (3:4 portrait among them).
int GetScreenLayout(const ui::ScreenMetrics& screen);
// 1 for a 4:3 landscape screen, else 0.
int GetScreenLayoutTwoWay(const ui::ScreenMetrics& screen);

// How a program refreshes a control from the template it is re-laid out by.
enum class RefreshRule { Options, Dictionary };

// Moves and resizes the dialog's controls to the places of template `templateId` of `module`, all
// at once, and refreshes them from the template's fields. 1 on success; 0 when the template is
// missing or unreadable (nothing moves then), or when it holds more than one item with the id
// 0xFFFF (the controls move all the same).
int RelayoutFromTemplate(std::string_view module, ui::Dialog& dialog, int templateId, RefreshRule rule);

// A size change: when the layout code differs from the remembered one, remember it and re-lay the
// dialog out from the template the code chooses (none: the layout stays). The dialog is repainted
// in every case.
void ApplyLayoutCode(std::string_view module, ui::Dialog& dialog, std::optional<int>& remembered, int code,
                     std::optional<int> templateId, RefreshRule rule);

// "\windows\TextNotes.exe" on the SmartPhone edition, else "\windows\notes.exe"; a failure is ignored.
void StartNotesProgram(bool smartPhoneEdition);

// One bitmap button: its normal and pressed bitmaps on VGA screens and on smaller ones.
struct BitmapButton {
  int id;
  int vgaNormal, vgaPressed, normal, pressed;
};
// Gives each listed button its bitmaps (by resource name, "<module>_<id>").
void AttachBitmapButtons(std::string_view module, ui::Dialog& dialog, std::span<const BitmapButton> buttons, bool vga);

// A soft-key of the companions' menu bars: a plain command.
ui::MenuItem CommandItem(const char16_t* text, int command);

// Sets a font on a control, as WM_SETFONT does: the control's text takes its face, character set
// and cell height in pixels. Nothing happens when the dialog has no such control.
void SetControlFont(ui::Dialog& dialog, int id, std::u16string_view face, int charset, int pixelHeight);

// The size in pixels of a font of `points` points on the screen.
int PointsToPixels(int points, const ui::ScreenMetrics& screen);

// Creates a dialog's controls from its template; false when the template is missing.
bool CreateFromTemplate(std::string_view module, ui::Dialog& dialog, int templateId);

}  // namespace karavel::companions
