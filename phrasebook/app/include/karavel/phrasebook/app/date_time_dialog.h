#pragma once
// The date and time dialog: a month calendar and a time picker, whose choices it keeps as two
// texts ("12月15日", "9時5分"). The program has one of it for its whole life; the page dialog's
// command 32827 runs it.
#include <optional>
#include <string>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/ui/dialog.h"
#include "karavel/ui/dialog_template.h"

namespace karavel::phrasebook {

inline constexpr int kDateTimeTemplate = 163;
inline constexpr int kMonthCalendar = 1030;
inline constexpr int kTimePicker = 1024;

class DateTimeDialog : public ui::Dialog {
 public:
  explicit DateTimeDialog(PhrasebookApp& app);

  const std::u16string& dateText() const { return dateText_; }
  const std::u16string& timeText() const { return timeText_; }

  bool OnInitDialog() override;
  void OnNotify(int id, int code, const std::u16string& target) override;
  void OnCancel() override;
  ui::Json State() const override;

 private:
  DateTimeDialog(PhrasebookApp& app, const std::optional<ui::DialogTemplate>& source);

  bool built_ = false;  // its template was found
  std::u16string dateText_, timeText_;
};

// Runs the program's date and time dialog, made at its first use and kept. While it is open a
// second request does nothing. True when either text is not empty.
bool RunDateTimeDialog(PhrasebookApp& app);

}  // namespace karavel::phrasebook
