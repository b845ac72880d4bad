#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Names the race being played, so that what is kept about it (the ghost of the best run) finds
// it again: "seed-7" for the race of a seed, "daily-2027-01-05" for a day's race. The program
// sets the current key when it seeds the race; an empty key means a race that is not kept.
class RaceKey {
public:
    // "seed-N".
    static std::string ForSeed(std::uint32_t seed);
    // "daily-YYYY-MM-DD"; empty when the date is not a calendar date of years 1..9999.
    static std::string ForDaily(int year, int month, int day);

    // True for a day's key, false for a seed's; empty for anything else.
    static std::optional<bool> IsDaily(std::string_view key);

    static const std::string& Current();
    static void SetCurrent(std::string key);
    // No key (the test harness between tests).
    static void Reset();
};
