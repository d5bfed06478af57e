/*
 * Fits dialogs to the screen by taking control positions, and in some cases images and texts, from
 * dialog templates. A layout code is worked out from the screen's proportions, ApplyLayoutCode
 * compares it with the remembered one, and on a change RelayoutFromTemplate moves the controls
 * that the dialog and the template share. The remaining helpers fill a dialog from its template,
 * set button bitmaps and fonts, build menu items and start the notes program.
 */
#include "karavel/companions/dialog_services.h"

#include <string>
#include <vector>

#include "karavel/platform/process.h"
#include "karavel/ui/images.h"

namespace karavel::companions {

namespace {

// Width to height in sixtieths, by integer division: 320x240 gives 80, 240x320 gives 45, 240x400
// gives 36 and 400x240 gives 100. A zero height gives 0 instead of dividing by it.
int ShapeOf(const ui::ScreenMetrics& screen) { return screen.height == 0 ? 0 : screen.width * 60 / screen.height; }

// A static showing an icon or a bitmap takes the template's image and frees the one it had.
void RefreshImage(std::string_view module, ui::Control& control, const ui::TemplateItem& item) {
  const std::uint32_t type = item.style & ui::kSsTypeMask;
  if (type != ui::kSsIcon && type != ui::kSsBitmap) return;
  const std::uint32_t old = control.image;
  // The new image is put in place before the old one is destroyed, so the control does not refer
  // to a freed image in between.
  control.image = ui::LoadImage(module, type == ui::kSsIcon ? ui::ImageKind::Icon : ui::ImageKind::Bitmap,
                                item.title.ordinal);
  ui::DestroyImage(old);
}

// The rule decides what is refreshed besides the position: button images under Options, static
// texts under Dictionary, static images under either. Items whose window class is given by name
// are left alone.
void RefreshControlFromTemplate(std::string_view module, ui::Control& control, const ui::TemplateItem& item,
                                RefreshRule rule) {
  if (!item.windowClass.isOrdinal) return;
  switch (item.windowClass.ordinal) {
    case ui::kClassButton:
      if (rule == RefreshRule::Options && item.title.isOrdinal) RefreshImage(module, control, item);
      break;
    case ui::kClassStatic:
      if (item.title.isOrdinal) RefreshImage(module, control, item);
      else if (rule == RefreshRule::Dictionary) control.SetText(item.title.text);
      break;
    case ui::kClassListBox:
    case ui::kClassComboBox:
      // Setting the selection again redraws it at the new place; the model keeps it as it is.
      break;
    default: break;
  }
}

}  // namespace

// Shapes must match exactly after truncation; others, such as 45 for 240x320, get layout 0.
int GetScreenLayout(const ui::ScreenMetrics& screen) {
  switch (ShapeOf(screen)) {
    case 80: return 1;
    case 36: return 2;
    case 100: return 3;
    default: return 0;
  }
}

int GetScreenLayoutTwoWay(const ui::ScreenMetrics& screen) { return ShapeOf(screen) == 80 ? 1 : 0; }

// Template items without a control in the dialog are skipped, and controls without an item stay
// where they are. Returns 0 if the template cannot be loaded or if more than one item has the id
// 0xFFFF; in the second case the moves have still been made.
int RelayoutFromTemplate(std::string_view module, ui::Dialog& dialog, int templateId, RefreshRule rule) {
  const auto source = ui::LoadDialogTemplate(module, templateId);
  if (!source) return 0;
  // Dialog units depend on the template's font size, so they are worked out once here and used for
  // each item.
  const ui::BaseUnits units = ui::FontBaseUnits(source->pointSize, dialog.ui().metrics());
  // The moves are collected and made together, as one deferred batch.
  std::vector<std::pair<ui::Control*, ui::Rect>> batch;
  int unnamed = 0;
  for (const ui::TemplateItem& item : source->items) {
    if (item.id == 0xFFFF) ++unnamed;
    ui::Control* control = dialog.Find(item.id);
    if (!control) continue;
    batch.emplace_back(control, ui::DialogUnitsToPixels(item, units));
    RefreshControlFromTemplate(module, *control, item, rule);
  }
  for (const auto& [control, rect] : batch) control->Move(rect);
  return unnamed > 1 ? 0 : 1;
}

void ApplyLayoutCode(std::string_view module, ui::Dialog& dialog, std::optional<int>& remembered, int code,
                     std::optional<int> templateId, RefreshRule rule) {
  // An empty remembered value equals no code, so the first call goes through even for code 0. The
  // code is stored and the dialog redrawn even when there is no template to apply.
  if (remembered == code) return;
  remembered = code;
  if (templateId) RelayoutFromTemplate(module, dialog, *templateId, rule);
  dialog.Invalidate();
}

void StartNotesProgram(bool smartPhoneEdition) {
  platform::LaunchNotesProgram(smartPhoneEdition ? u"\\windows\\TextNotes.exe" : u"\\windows\\notes.exe");
}

void AttachBitmapButtons(std::string_view module, ui::Dialog& dialog, std::span<const BitmapButton> buttons, bool vga) {
  for (const BitmapButton& b : buttons) {
    ui::Control* button = dialog.Find(b.id);
    if (!button) continue;
    // The bitmap name is the module, an underscore and the number, so module "abc" with 12 gives
    // "abc_12".
    button->bitmap = std::string(module) + "_" + std::to_string(vga ? b.vgaNormal : b.normal);
    button->focusedBitmap = std::string(module) + "_" + std::to_string(vga ? b.vgaPressed : b.pressed);
  }
}

void SetControlFont(ui::Dialog& dialog, int id, std::u16string_view face, int charset, int pixelHeight) {
  if (ui::Control* control = dialog.Find(id)) control->font = ui::ControlFont{std::u16string(face), charset, pixelHeight, ""};
}

// Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi is 804 / 72, which gives
// 11, where plain division would give 10.
int PointsToPixels(int points, const ui::ScreenMetrics& screen) { return (points * screen.dpiY + 36) / 72; }

ui::MenuItem CommandItem(const char16_t* text, int command) { return ui::MenuItem{text, command, false, {}}; }

bool CreateFromTemplate(std::string_view module, ui::Dialog& dialog, int templateId) {
  const auto source = ui::LoadDialogTemplate(module, templateId);
  if (!source) return false;
  ui::AddTemplateControls(dialog, *source, dialog.ui().metrics(), module);
  return true;
}

}  // namespace karavel::companions
