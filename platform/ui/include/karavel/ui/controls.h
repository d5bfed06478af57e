#pragma once
// Plain models of the dialog controls and the soft-key menu bar. A control keeps what the screen
// would show (text, items, selection, check, position) and where layout last put it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/ui/date_controls.h"
#include "karavel/ui/json.h"

namespace karavel::ui {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// The font a program set on a control (as WM_SETFONT does): its face, its character set and its
// cell height in pixels; a height of 0 leaves the dialog's own font. The language of its text
// ("ja", "zh-Hans", "zh-Hant") is the character set's unless given.
struct ControlFont {
  std::u16string face;
  int charset = 0;
  int height = 0;
  std::string lang;
};
inline constexpr int kShiftJisCharset = 128, kGb2312Charset = 134, kChineseBig5Charset = 136;

enum class ControlKind { Button, Static, Edit, ComboBox, ListView, Trackbar, Radio, HtmlView, MonthCalendar, TimePicker };
const char* KindName(ControlKind kind);

class Control {
 public:
  Control(ControlKind kind, int id, std::u16string text) : kind_(kind), id_(id), text_(std::move(text)) {}
  virtual ~Control() = default;

  ControlKind kind() const { return kind_; }
  int id() const { return id_; }

  const std::u16string& text() const { return text_; }
  void SetText(std::u16string text) { text_ = std::move(text); }

  bool visible = true;
  bool enabled = true;
  // Button bitmaps by name (normal, focused); empty when the button draws its caption.
  std::string bitmap, focusedBitmap;
  // Combo box and list view entries; the selected index (-1 none).
  std::vector<std::u16string> items;
  int selected = -1;
  // A report list view: its column headings and, per row, the texts of the columns after the
  // first (the first is the row's entry in `items`); the row with the focus (-1 none).
  std::vector<std::u16string> columns;
  std::vector<std::vector<std::u16string>> cells;
  int focusedRow = -1;
  bool IsReportList() const { return kind_ == ControlKind::ListView && !columns.empty(); }
  // Report rows: appends a row (its first column), sets a later column's text, drops every row.
  int InsertRow(std::u16string text);
  void SetCell(int row, int column, std::u16string text);
  void DeleteAllRows();
  // The text of a row's column; empty past the rows or columns.
  std::u16string Cell(int row, int column) const;
  ControlFont font;
  // Radio and check state.
  bool checked = false;
  // Trackbar range and position.
  int rangeMin = 0, rangeMax = 100, position = 0;
  // Radio buttons of one group (non-zero) exclude each other; 0 stands alone.
  int group = 0;
  // The style word the control was created with (a dialog template's item style).
  std::uint32_t style = 0;
  // A static's icon or bitmap (images.h); 0 for none. The caller frees the image it replaces.
  std::uint32_t image = 0;
  // Month calendar: the selected date and the month on show (its day is not used).
  CalendarDate date = kEarliestDate, shownMonth = kEarliestDate;
  // Selects a date and shows its month; false, and nothing changed, for a day that does not exist
  // or lies outside the calendar's range.
  bool SelectDate(const CalendarDate& day);
  // Shows the month `months` later (earlier when negative); false, and nothing changed, outside
  // the range.
  bool ShowMonth(int months);
  // Time picker: the time it holds, shown as its window text; the field the keys change (0 the
  // hour, 1 the minute).
  ClockTime time;
  int timeField = 0;
  // Sets the time and the window text; false, and nothing changed, for an hour or minute out of range.
  bool SetTime(const ClockTime& value);

  const Rect& rect() const { return rect_; }
  // A layout call: the rectangle is recorded and counted so tests can assert the layout.
  void Move(const Rect& r) {
    rect_ = r;
    ++moves_;
  }
  int moves() const { return moves_; }

  virtual Json Describe() const;

 private:
  void DescribeCalendar(Json& j) const;

  ControlKind kind_;
  int id_;
  std::u16string text_;
  Rect rect_;
  int moves_ = 0;
};

// A combo box's exact find: the index of the first entry equal to `text`, Latin letters compared
// without case; -1 when none is.
int FindStringExact(const Control& combo, std::u16string_view text);

// One item of a menu: a command, or a popup with its own items.
struct MenuItem {
  std::u16string text;
  int command = 0;
  bool checked = false;
  std::vector<MenuItem> popup;

  MenuItem* Find(int command);
  Json Describe() const;
};

// The soft-key bar under a dialog: a left and a right key, each a command or a popup menu.
struct SoftKeyBar {
  int resource = 0;
  MenuItem left, right;

  MenuItem* Find(int command);
  // Sets or clears the check mark of the item carrying the command; false when no item carries it.
  bool Check(int command, bool on);
  Json Describe() const;
};

}  // namespace karavel::ui
