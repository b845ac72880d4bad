/*
 * Builds race keys, checks them and holds the current one. IsDaily accepts the spellings that
 * ForSeed and ForDaily produce, so one race cannot go by two keys. Both date paths use the same
 * month lengths. SetCurrent stores a key as given, without checking it.
 */
#include "game/race/RaceKey.h"

#include <cctype>
#include <cstdio>

namespace {

std::string& HeldKey() {
    static std::string key;
    return key;
}

bool KeyDigits(std::string_view s) {
    // Refuses a bare "seed-", which KeyNumber would otherwise read as 0.
    if (s.empty()) return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The number the digits spell, without allocating (race keys are checked in frames).
std::uint64_t KeyNumber(std::string_view digits) {
    // Does not test for overflow or for other characters: callers pass digits alone, ten at most,
    // which fit in 64 bits.
    std::uint64_t n = 0;
    for (const char c : digits)
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// 2024 and 2000 are leap years, 1900 is not.
bool KeyLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; callers test that first in the same
// condition.
int KeyDaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && KeyLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

std::string RaceKey::ForSeed(std::uint32_t seed) {
    return "seed-" + std::to_string(seed);
}

std::string RaceKey::ForDaily(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > KeyDaysInMonth(year, month))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "daily-%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<bool> RaceKey::IsDaily(std::string_view key) {
    constexpr std::string_view seed = "seed-", daily = "daily-";
    if (key.substr(0, seed.size()) == seed) {
        const std::string_view number = key.substr(seed.size());
        // The seed's own spelling: no leading zeros, within 32 bits.
        if (!KeyDigits(number) || number.size() > 10 || (number.size() > 1 && number.front() == '0'))
            return std::nullopt;
        // Ten digits can still exceed 32 bits: 4294967295 passes, 4294967296 does not.
        if (KeyNumber(number) > 0xFFFFFFFFull) return std::nullopt;
        return false;
    }
    if (key.substr(0, daily.size()) == daily) {
        const std::string_view date = key.substr(daily.size());
        // The length is tested first, which keeps the indexing and the substr calls in range.
        if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !KeyDigits(date.substr(0, 4)) ||
            !KeyDigits(date.substr(5, 2)) || !KeyDigits(date.substr(8, 2)))
            return std::nullopt;
        const int year = static_cast<int>(KeyNumber(date.substr(0, 4)));
        const int month = static_cast<int>(KeyNumber(date.substr(5, 2)));
        const int day = static_cast<int>(KeyNumber(date.substr(8, 2)));
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > KeyDaysInMonth(year, month))
            return std::nullopt;
        return true;
    }
    return std::nullopt;
}

// The reference is to the held string itself, so it shows a later SetCurrent or Reset; copy it to
// keep a key.
const std::string& RaceKey::Current() {
    return HeldKey();
}

void RaceKey::SetCurrent(std::string key) {
    HeldKey() = std::move(key);
}

void RaceKey::Reset() {
    HeldKey().clear();
}
