/*
 * Does the date and time arithmetic behind the calendar and the time picker, and turns their
 * values into text and back. Day steps and weekdays go through a count of days since 1970-01-01,
 * while month steps go through a count of months. Moves and parsers give nullopt for anything
 * outside the supported range, so callers can use a returned value without testing it again. Only
 * Today and Now read the clock.
 */
#include "karavel/ui/date_controls.h"

#include <chrono>
#include <ctime>

namespace karavel::ui {

namespace {

// Days since 1970-01-01 of a Gregorian date (valid for any year of the range).
long long DaysFromCivil(const CalendarDate& d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  const int era = y / 400;  // years of the range are positive
  const int yearOfEra = y - era * 400;
  const int shiftedMonth = d.month + (d.month > 2 ? -3 : 9);  // March is 0
  // (153 * m + 2) / 5 is the number of days before month m of the March-based year: 0 for March,
  // 31 for April, 61 for May.
  const int dayOfYear = (153 * shiftedMonth + 2) / 5 + d.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 gives 0.
  return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil: it undoes the shift, then peels off era, year, month and day. The
// divisions expect a count that is not negative after the shift.
CalendarDate CivilFromDays(long long z) {
  z += 719468;
  const long long era = z / 146097;
  const int dayOfEra = static_cast<int>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. Day 1460 is the last of the first
  // four years: 1460 / 365 would give year 4, but (1460 - 1) / 365 gives 3.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 / 153
  // = 1, April.
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int month = shiftedMonth + (shiftedMonth < 10 ? 3 : -9);
  const int year = static_cast<int>(era * 400) + yearOfEra + (month <= 2 ? 1 : 0);
  return CalendarDate{year, month, day};
}

// A run of one to `most` ASCII digits at `at`, moving `at` past it; nullopt when there is none.
std::optional<int> Digits(std::u16string_view text, std::size_t& at, std::size_t most) {
  int value = 0;
  std::size_t used = 0;
  while (at < text.size() && used < most && text[at] >= u'0' && text[at] <= u'9') {
    value = value * 10 + (text[at] - u'0');
    ++at;
    ++used;
  }
  if (used == 0) return std::nullopt;
  return value;
}

std::tm LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's struct instead of the static one that std::localtime shares.
  localtime_r(&now, &local);
  return local;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 has 0 days, which makes IsCalendarDate refuse any day in it.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsCalendarDate(const CalendarDate& date) {
  return date >= kEarliestDate && date <= kLatestDate && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

int Weekday(const CalendarDate& date) {
  const long long days = DaysFromCivil(date);  // 1970-01-01 was a Thursday
  // Sunday is 0, so Thursday adds 4. The inner + 7 covers dates before 1970, whose remainder can
  // be negative: day -1 gives (-1 + 7 + 4) % 7 = 3, Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

// Gives nullopt both for a start that is not a valid date and for a result outside the range.
std::optional<CalendarDate> AddDays(const CalendarDate& date, int days) {
  if (!IsCalendarDate(date)) return std::nullopt;
  const CalendarDate moved = CivilFromDays(DaysFromCivil(date) + days);
  if (!IsCalendarDate(moved)) return std::nullopt;
  return moved;
}

std::optional<CalendarDate> AddMonths(const CalendarDate& date, int months) {
  if (!IsCalendarDate(date)) return std::nullopt;
  // Months are counted from year 0: November 2024 plus 3 is 2024 * 12 + 10 + 3 = 24301, which
  // divides into year 2025 and remainder 1, February. The sum is a long long so that a large step
  // cannot overflow.
  const long long index = static_cast<long long>(date.year) * 12 + (date.month - 1) + months;
  // This tests whole years, before the index is narrowed to int; the IsCalendarDate below settles
  // the exact bounds.
  if (index < static_cast<long long>(kEarliestDate.year) * 12 || index > static_cast<long long>(kLatestDate.year) * 12 + 11)
    return std::nullopt;
  CalendarDate moved{static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, date.day};
  // The day is cut to the length of the new month: January 31 plus one month is February 29 in
  // 2024. Going back one month then gives January 29, not 31.
  moved.day = std::min(moved.day, DaysInMonth(moved.year, moved.month));
  if (!IsCalendarDate(moved)) return std::nullopt;
  return moved;
}

// Accepts year, month, day with - or /, the same one both times: 2024-3-5 passes, 2024-3/5 does
// not. Spaces or anything after the day are refused.
std::optional<CalendarDate> ParseCalendarDate(std::u16string_view text) {
  std::size_t at = 0;
  const auto year = Digits(text, at, 5);
  if (!year || at >= text.size() || (text[at] != u'-' && text[at] != u'/')) return std::nullopt;
  const char16_t separator = text[at++];
  const auto month = Digits(text, at, 2);
  if (!month || at >= text.size() || text[at] != separator) return std::nullopt;
  ++at;
  const auto day = Digits(text, at, 2);
  if (!day || at != text.size()) return std::nullopt;
  const CalendarDate date{*year, *month, *day};
  if (!IsCalendarDate(date)) return std::nullopt;
  return date;
}

std::string FormatCalendarDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

CalendarDate Today() {
  const std::tm local = LocalNow();
  // tm_year counts from 1900 and tm_mon from 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsClockTime(const ClockTime& time) {
  return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59;
}

std::optional<ClockTime> ParseClockTime(std::u16string_view text) {
  std::size_t at = 0;
  const auto hour = Digits(text, at, 2);
  if (!hour || at >= text.size() || text[at] != u':') return std::nullopt;
  const std::size_t minuteStart = ++at;
  const auto minute = Digits(text, at, 2);
  // The hour may have one digit but the minute needs two: 9:05 is a time, 9:5 is not.
  if (!minute || at != text.size() || at - minuteStart != 2) return std::nullopt;
  const ClockTime time{*hour, *minute};
  if (!IsClockTime(time)) return std::nullopt;
  return time;
}

// The hour has no leading zero and the minute always two digits, a form ParseClockTime reads back.
// The time must be valid, as each minute digit is built from a single character.
std::u16string FormatClockTime(const ClockTime& time) {
  std::u16string text;
  for (char c : std::to_string(time.hour)) text += static_cast<char16_t>(c);
  text += u':';
  text += static_cast<char16_t>(u'0' + time.minute / 10);
  text += static_cast<char16_t>(u'0' + time.minute % 10);
  return text;
}

ClockTime Now() {
  const std::tm local = LocalNow();
  return ClockTime{local.tm_hour, local.tm_min};
}

}  // namespace karavel::ui
