#pragma once
// Dialog templates in the device's binary layout: a header (style, extended style, item count,
// position and size), the menu, class and title fields, the font when the style has DS_SETFONT,
// then per item, each aligned to 4 bytes: style, extended style, x, y, cx, cy, id, the class and
// title fields and the creation data. A field is either 0xFFFF and an ordinal or a NUL-terminated
// UTF-16 string. Positions are dialog units; the font's base units turn them into pixels.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/ui/dialog.h"

namespace karavel::ui {

// Styles the templates use.
inline constexpr std::uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsDisabled = 0x08000000;
inline constexpr std::uint32_t kWsGroup = 0x00020000, kWsTabStop = 0x00010000;
inline constexpr std::uint32_t kDsSetFont = 0x40;
inline constexpr std::uint32_t kBsAutoRadioButton = 0x9, kBsOwnerDraw = 0xB;
inline constexpr std::uint32_t kSsIcon = 0x3, kSsBitmap = 0xE, kSsTypeMask = 0x1F;
// The predefined control classes, as ordinals.
inline constexpr std::uint16_t kClassButton = 0x80, kClassEdit = 0x81, kClassStatic = 0x82, kClassListBox = 0x83,
                               kClassScrollBar = 0x84, kClassComboBox = 0x85;
inline constexpr std::u16string_view kClassTrackbar = u"msctls_trackbar32";
inline constexpr std::u16string_view kClassListView = u"SysListView32";
inline constexpr std::u16string_view kClassMonthCalendar = u"SysMonthCal32";
// A date-time picker; the dialogs model the one that shows a time (DTS_TIMEFORMAT).
inline constexpr std::u16string_view kClassDateTimePicker = u"SysDateTimePick32";
inline constexpr std::uint32_t kDtsTimeFormat = 0x9;

// A menu, class or title field.
struct TemplateField {
  bool isOrdinal = false;
  std::uint16_t ordinal = 0;
  std::u16string text;
  bool operator==(const TemplateField&) const = default;
};

struct TemplateItem {
  std::uint32_t style = 0, exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint16_t id = 0;
  TemplateField windowClass, title;
  std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
  std::uint32_t style = 0, exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateField menu, windowClass, title;
  std::uint16_t pointSize = 0;  // with DS_SETFONT
  std::u16string faceName;
  std::vector<TemplateItem> items;
};

// Reads a template, never past the end of `bytes`; nullopt when it is cut short or a string
// field runs off its end.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);
// The binary layout of a template (the item count from items.size()).
std::vector<std::uint8_t> SerializeDialogTemplate(const DialogTemplate& dialog);

// A program's template `id` from its resources (res/DIALOG/<module>_<id>); nullopt when missing
// or unreadable.
std::optional<DialogTemplate> LoadDialogTemplate(std::string_view module, int id);

// The font's base units in pixels: the cell height of the point size at the screen's dpi, and
// half of it for the average character width.
struct BaseUnits {
  int x = 0, y = 0;
};
BaseUnits FontBaseUnits(int pointSize, const ScreenMetrics& screen);
// (x, y, x + cx, y + cy) in dialog units to pixels.
Rect DialogUnitsToPixels(const TemplateItem& item, BaseUnits units);

// The control kind a template item makes; nullopt for a class the dialogs do not model.
std::optional<ControlKind> KindOfItem(const TemplateItem& item);
// Adds the template's controls to a dialog in template order, placed for the screen: the items
// from one WS_GROUP item to the next form a group (the radio buttons' exclusion); an icon or bitmap
// static gets its image from the module's resources; a month calendar starts on today and a time
// picker on the present time; items of classes not modelled are left out.
void AddTemplateControls(Dialog& dialog, const DialogTemplate& source, const ScreenMetrics& screen,
                         std::string_view module);

}  // namespace karavel::ui
