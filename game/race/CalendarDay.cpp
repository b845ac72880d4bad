/*
 * Converts between dates written YYYY-MM-DD and a count of days since 1970-01-01, which is what a
 * CalendarDay holds. Parse validates the text before converting it, Today derives the count from
 * the system clock, and ToString converts it back to year, month and day.
 */
#include "game/race/CalendarDay.h"

#include <cstdio>
#include <ctime>

namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; Parse checks that first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date, and back (H. Hinnant's civil-date algorithms).
std::int32_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int32_t z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, and the year goes up by
    // one for them below.
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

} // namespace

std::optional<CalendarDay> CalendarDay::Parse(std::string_view text, std::string& problem) {
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    int digits[8] = {};
    int n = 0;
    for (std::size_t i = 0; shaped && i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        // Stopping early leaves n below 8, which the check after the loop reports as a malformed
        // date.
        if (text[i] < '0' || text[i] > '9') break;
        digits[n++] = text[i] - '0';
    }
    if (!shaped || n != 8) {
        problem = "\"" + std::string(text.substr(0, 40)) + "\" is not a date written YYYY-MM-DD";
        return std::nullopt;
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    if (year < 1970) {
        problem = "\"" + std::string(text) + "\" is before 1970";
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        problem = "\"" + std::string(text) + "\" is not a day of the calendar";
        return std::nullopt;
    }
    return CalendarDay(DaysFromCivil(year, month, day));
}

CalendarDay CalendarDay::Today() {
    const std::time_t now = std::time(nullptr);
    // Whole days of 86400 seconds make the day change at midnight UTC, not local time. A negative
    // clock value, including the -1 that time returns on failure, becomes day 0.
    return CalendarDay(static_cast<std::int32_t>(now >= 0 ? now / 86400 : 0));
}

std::string CalendarDay::ToString() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(_days, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}
