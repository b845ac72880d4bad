#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A day of the proleptic Gregorian calendar, as the daily race names it: "2027-01-05", in UTC.
// Kept as the number of days since 1970-01-01, so that "the day before" and "days in a row" are
// plain arithmetic.
class CalendarDay {
public:
    // "YYYY-MM-DD" with a real month and day of years 1970 to 9999; empty with `problem` saying
    // what is wrong otherwise.
    static std::optional<CalendarDay> Parse(std::string_view text, std::string& problem);
    // The day it is now in UTC.
    static CalendarDay Today();
    static CalendarDay FromDayNumber(std::int32_t days) { return CalendarDay(days); }

    std::int32_t DayNumber() const { return _days; }
    std::string ToString() const;
    CalendarDay Previous() const { return CalendarDay(_days - 1); }

    bool operator==(const CalendarDay&) const = default;
    auto operator<=>(const CalendarDay&) const = default;

private:
    explicit CalendarDay(std::int32_t days) : _days(days) {}
    std::int32_t _days = 0;
};
