#pragma once
// Dates and times of the month calendar and the date-time picker: the Gregorian calendar's rules,
// the range a calendar lets the user choose in, and the texts a picker shows and reads.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace karavel::ui {

struct CalendarDate {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// The earliest and latest dates a calendar offers (the system time's range).
inline constexpr CalendarDate kEarliestDate{1601, 1, 1};
inline constexpr CalendarDate kLatestDate{9999, 12, 31};

bool IsLeapYear(int year);
// Days of a month (1-12); 0 for a month that does not exist.
int DaysInMonth(int year, int month);
// True for a day that exists and lies within the calendar's range.
bool IsCalendarDate(const CalendarDate& date);
// The weekday of a date, 0 Sunday to 6 Saturday.
int Weekday(const CalendarDate& date);
// The date `days` days later (earlier when negative); nullopt when it leaves the range.
std::optional<CalendarDate> AddDays(const CalendarDate& date, int days);
// The same day `months` months later, cut to the length of that month; nullopt outside the range.
std::optional<CalendarDate> AddMonths(const CalendarDate& date, int months);
// "2026-12-15" (also "2026/12/15"): digits only, each part present; nullopt for anything else,
// and for a day that does not exist or lies outside the range.
std::optional<CalendarDate> ParseCalendarDate(std::u16string_view text);
std::string FormatCalendarDate(const CalendarDate& date);
// Today on the device's clock, in local time.
CalendarDate Today();

struct ClockTime {
  int hour = 0, minute = 0;
  bool operator==(const ClockTime&) const = default;
};
bool IsClockTime(const ClockTime& time);
// "9:05" or "09:05": one or two digits, a colon, two digits; nullopt for anything else, and for
// an hour past 23 or a minute past 59.
std::optional<ClockTime> ParseClockTime(std::u16string_view text);
// What a time picker shows: the hour without a leading zero, the minute with two digits ("9:05").
std::u16string FormatClockTime(const ClockTime& time);
ClockTime Now();

}  // namespace karavel::ui
