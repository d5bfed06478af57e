/*
 * Keeps the state of one control and its menus, and turns both into JSON for whoever draws the
 * screen. The setters check their input, change the fields and report success, but send no
 * notifications; Dialog does that around them. A report list splits its rows: column 0 lives in
 * items, column 1 and up in cells, and both are indexed by row. Describe reads rows back through
 * Cell, so gaps in cells come out as empty text.
 */
#include "karavel/ui/controls.h"

#include <algorithm>

#include "karavel/platform/codepage.h"
#include "karavel/ui/images.h"

namespace karavel::ui {

namespace {

// The language of a font's character set, so that its text takes that script's glyphs.
const char* LanguageOf(int charset) {
  switch (charset) {
    case kShiftJisCharset: return "ja";
    case kGb2312Charset: return "zh-Hans";
    case kChineseBig5Charset: return "zh-Hant";
    default: return "";
  }
}

// A language set on the font itself wins; the character set is consulted only when there is none.
Json DescribeFont(const ControlFont& font) {
  Json j;
  j.Set("face", Utf16ToUtf8(font.face));
  j.Set("height", font.height);
  j.Set("lang", font.lang.empty() ? std::string(LanguageOf(font.charset)) : font.lang);
  return j;
}

}  // namespace

// The return after the switch answers for a value that matches no enumerator, so the result is
// never null.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return "button";
    case ControlKind::Static: return "static";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox: return "combobox";
    case ControlKind::ListView: return "listview";
    case ControlKind::Trackbar: return "trackbar";
    case ControlKind::Radio: return "radio";
    case ControlKind::HtmlView: return "htmlview";
    case ControlKind::MonthCalendar: return "monthcalendar";
    case ControlKind::TimePicker: return "timepicker";
  }
  return "control";
}

// Bitmap, image and font are written only when set, so a reader must take a missing key as "none".
// The switch then adds the keys that belong to one kind of control.
Json Control::Describe() const {
  Json j;
  j.Set("id", id_);
  j.Set("kind", KindName(kind_));
  j.Set("text", Utf16ToUtf8(text_));
  j.Set("visible", visible);
  j.Set("enabled", enabled);
  j.Set("rect", Json(Json::Array{rect_.left, rect_.top, rect_.right, rect_.bottom}));
  if (!bitmap.empty()) j.Set("bitmap", bitmap);
  if (image != 0) j.Set("image", ImageName(image));
  if (font.height > 0) j.Set("font", DescribeFont(font));
  switch (kind_) {
    case ControlKind::ComboBox:
    case ControlKind::ListView: {
      Json list = Json(Json::Array{});
      for (const auto& item : items) list.Push(Utf16ToUtf8(item));
      j.Set("items", std::move(list));
      j.Set("selected", selected);
      // A report list sends column 0 twice, in items and as the first entry of each row. Every row
      // gets as many entries as there are columns: with three columns and only column 1 filled,
      // the third entry is an empty string.
      if (IsReportList()) {
        Json headings = Json(Json::Array{});
        for (const auto& column : columns) headings.Push(Utf16ToUtf8(column));
        j.Set("columns", std::move(headings));
        Json rows = Json(Json::Array{});
        for (std::size_t r = 0; r < items.size(); ++r) {
          Json row = Json(Json::Array{});
          for (std::size_t c = 0; c < columns.size(); ++c) row.Push(Utf16ToUtf8(Cell(static_cast<int>(r), static_cast<int>(c))));
          rows.Push(std::move(row));
        }
        j.Set("rows", std::move(rows));
        j.Set("focusedRow", focusedRow);
      }
      break;
    }
    case ControlKind::Radio: j.Set("checked", checked); break;
    case ControlKind::Trackbar:
      j.Set("min", rangeMin);
      j.Set("max", rangeMax);
      j.Set("position", position);
      break;
    case ControlKind::MonthCalendar: DescribeCalendar(j); break;
    case ControlKind::TimePicker:
      j.Set("hour", time.hour);
      j.Set("minute", time.minute);
      j.Set("field", timeField);
      break;
    default: break;
  }
  return j;
}

// The selection, the range, and the month on show as the grid draws it: its length and the
// weekday of its first day (0 Sunday).
void Control::DescribeCalendar(Json& j) const {
  j.Set("date", FormatCalendarDate(date));
  j.Set("min", FormatCalendarDate(kEarliestDate));
  j.Set("max", FormatCalendarDate(kLatestDate));
  j.Set("year", shownMonth.year);
  j.Set("month", shownMonth.month);
  j.Set("days", DaysInMonth(shownMonth.year, shownMonth.month));
  j.Set("firstWeekday", Weekday(CalendarDate{shownMonth.year, shownMonth.month, 1}));
}

// A refused day leaves both the selection and the month on show as they were. An accepted one also
// turns the grid to its month, so the new selection is in view.
bool Control::SelectDate(const CalendarDate& day) {
  if (!IsCalendarDate(day)) return false;
  date = day;
  shownMonth = CalendarDate{day.year, day.month, 1};
  return true;
}

// Moves only the view; the selected date stays. Counting from day 1 means AddMonths never has to
// shorten the day, and shownMonth keeps day 1 as its rule.
bool Control::ShowMonth(int months) {
  const auto moved = AddMonths(CalendarDate{shownMonth.year, shownMonth.month, 1}, months);
  if (!moved) return false;
  shownMonth = *moved;
  return true;
}

// The text is rewritten with the value so that the two cannot disagree: 9 hours 5 minutes gives
// the text 9:05.
bool Control::SetTime(const ClockTime& value) {
  if (!IsClockTime(value)) return false;
  time = value;
  SetText(FormatClockTime(value));
  return true;
}

// Adds an empty row of cells along with the item and returns the new row's index.
int Control::InsertRow(std::u16string text) {
  items.push_back(std::move(text));
  cells.emplace_back();
  return static_cast<int>(items.size()) - 1;
}

// Column 0 is refused here because its text is the item itself. A row that does not exist is
// ignored, not created.
void Control::SetCell(int row, int column, std::u16string text) {
  if (row < 0 || column < 1 || static_cast<std::size_t>(row) >= items.size()) return;
  // Rows can stand in items without a matching entry in cells, so the gap is filled before
  // indexing.
  if (cells.size() < items.size()) cells.resize(items.size());
  auto& rowCells = cells[static_cast<std::size_t>(row)];
  // Column c is stored at c - 1. Setting column 3 of an empty row grows it to three cells and
  // writes the one at index 2; columns 1 and 2 read as empty.
  if (rowCells.size() < static_cast<std::size_t>(column)) rowCells.resize(static_cast<std::size_t>(column));
  rowCells[static_cast<std::size_t>(column) - 1] = std::move(text);
}

// Selection and focused row go back to -1, or they would name rows that are gone. The column
// headings stay.
void Control::DeleteAllRows() {
  items.clear();
  cells.clear();
  selected = -1;
  focusedRow = -1;
}

// Reading never grows the storage: a row, column or cell that is not there gives empty text.
std::u16string Control::Cell(int row, int column) const {
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= items.size()) return {};
  if (column == 0) return items[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(row) >= cells.size()) return {};
  const auto& rowCells = cells[static_cast<std::size_t>(row)];
  // Column 2 sits at index 1, so it exists once the row holds two cells; hence the "less or
  // equal".
  return static_cast<std::size_t>(column) <= rowCells.size() ? rowCells[static_cast<std::size_t>(column) - 1]
                                                             : std::u16string();
}

namespace {

// Latin capitals, plain and full-width, in lower case; every other unit as it is.
char16_t FoldLatinCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (c >= u'Ａ' && c <= u'Ｚ') return static_cast<char16_t>(c - u'Ａ' + u'ａ');
  return c;
}

}  // namespace

// Returns the index of the first entry equal to the text apart from Latin case, or -1. A plain and
// a full-width letter stay different, since each folds within its own range.
int FindStringExact(const Control& combo, std::u16string_view text) {
  const auto equal = [text](const std::u16string& entry) {
    // The sizes are compared first because std::equal is given no end for the second text and
    // would read past a shorter one.
    return entry.size() == text.size() && std::equal(entry.begin(), entry.end(), text.begin(), [](char16_t a, char16_t b) {
             return FoldLatinCase(a) == FoldLatinCase(b);
           });
  };
  for (std::size_t k = 0; k < combo.items.size(); ++k) {
    if (equal(combo.items[k])) return static_cast<int>(k);
  }
  return -1;
}

// Depth-first search that matches leaves only: an item with a popup is searched through but never
// returned itself. Command 0 matches nothing. The pointer leads into this tree, so it holds only
// as long as the items stay in place.
MenuItem* MenuItem::Find(int wanted) {
  if (popup.empty() && command == wanted && wanted != 0) return this;
  for (auto& item : popup) {
    if (MenuItem* found = item.Find(wanted)) return found;
  }
  return nullptr;
}

// A leaf carries command and checked, a submenu carries popup instead; the presence of popup tells
// a reader which one it has.
Json MenuItem::Describe() const {
  Json j;
  j.Set("text", Utf16ToUtf8(text));
  if (popup.empty()) {
    j.Set("command", command);
    j.Set("checked", checked);
  } else {
    Json items = Json(Json::Array{});
    for (const auto& item : popup) items.Push(item.Describe());
    j.Set("popup", std::move(items));
  }
  return j;
}

// The left key is searched first, so it wins if both sides hold the same command.
MenuItem* SoftKeyBar::Find(int command) {
  if (MenuItem* found = left.Find(command)) return found;
  return right.Find(command);
}

bool SoftKeyBar::Check(int command, bool on) {
  MenuItem* item = Find(command);
  if (!item) return false;
  item->checked = on;
  return true;
}

Json SoftKeyBar::Describe() const {
  Json j;
  j.Set("resource", resource);
  j.Set("left", left.Describe());
  j.Set("right", right.Describe());
  return j;
}

}  // namespace karavel::ui
