/*
 * Lets the user pick a date and a time in a dialog built from a resource template and keeps the
 * picks as Japanese text. RunDateTimeDialog makes the dialog on first use and runs the same object
 * again later. Notifications from the two controls fill the texts, and Cancel empties them, which
 * is how the caller learns that nothing was chosen.
 */
#include "karavel/phrasebook/app/date_time_dialog.h"

#include <cstdio>

#include "karavel/platform/codepage.h"
#include "karavel/ui/dialog_template.h"

namespace karavel::phrasebook {

namespace {

constexpr std::u16string_view kFallbackCaption = u"ダイアログ";

std::u16string CaptionOf(const std::optional<ui::DialogTemplate>& source) {
  // A title given as an ordinal carries no text, so it gets the fallback just as a missing or
  // empty one does.
  if (!source || source->title.isOrdinal || source->title.text.empty()) return std::u16string(kFallbackCaption);
  return source->title.text;
}

// "%d" of a number, as UTF-16.
std::u16string Number(int n) { return Utf8ToUtf16(std::to_string(n)); }

}  // namespace

DateTimeDialog::DateTimeDialog(PhrasebookApp& app)
    : DateTimeDialog(app, ui::LoadDialogTemplate("wendrick", kDateTimeTemplate)) {}

DateTimeDialog::DateTimeDialog(PhrasebookApp& app, const std::optional<ui::DialogTemplate>& source)
    : ui::Dialog(app.ui, kDateTimeTemplate, CaptionOf(source)) {
  if (!source) return;
  ui::AddTemplateControls(*this, *source, app.ui.metrics(), "wendrick");
  // Both controls must exist, because the later code uses what Find returns without a null check.
  built_ = Find(kMonthCalendar) && Find(kTimePicker);
}

bool DateTimeDialog::OnInitDialog() {
  if (!built_) {
    // Without its template there is nothing to choose with: it closes as if cancelled.
    std::fprintf(stderr, "wendrick: the date and time dialog's template is missing\n");
    EndDialog(ui::kIdCancel);
    return false;
  }
  // As the device makes the controls afresh each time: the calendar on today, the picker on now.
  Find(kMonthCalendar)->SelectDate(ui::Today());
  Find(kTimePicker)->SetTime(ui::Now());
  SetFocus(kMonthCalendar);
  return true;
}

void DateTimeDialog::OnNotify(int id, int code, const std::u16string&) {
  if (id == kMonthCalendar && code == ui::kMcnSelect) {
    const ui::CalendarDate& day = Find(kMonthCalendar)->date;
    // Numbers get no leading zeros: 5 March becomes 3月5日.
    dateText_ = Number(day.month) + u"月" + Number(day.day) + u"日";
  } else if (id == kTimePicker && code == ui::kDtnDateTimeChange) {
    const ui::ClockTime& time = Find(kTimePicker)->time;
    timeText_ = Number(time.hour) + u"時" + Number(time.minute) + u"分";
  } else if (id == kTimePicker && code == ui::kNmKillFocus) {
    // On leaving the picker its own displayed text replaces the one composed from hour and minute.
    timeText_ = Find(kTimePicker)->text();
  }
}

void DateTimeDialog::OnCancel() {
  dateText_.clear();
  timeText_.clear();
  EndDialog(ui::kIdCancel);
}

ui::Json DateTimeDialog::State() const {
  ui::Json j;
  j.Set("date", Utf16ToUtf8(dateText_));
  j.Set("time", Utf16ToUtf8(timeText_));
  return j;
}

bool RunDateTimeDialog(PhrasebookApp& app) {
  if (!app.dateTimeDialog) app.dateTimeDialog = std::make_unique<DateTimeDialog>(app);
  DateTimeDialog& dialog = *app.dateTimeDialog;
  // The dialog object is shared, so a call while it is already open is turned away instead of
  // entering it twice.
  if (dialog.running()) return false;
  dialog.DoModal();
  return !dialog.dateText().empty() || !dialog.timeText().empty();
}

}  // namespace karavel::phrasebook
