#pragma once

#include "game/race/CalendarDay.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The day's result of each daily race played, kept in the data folder as "daily.json":
//   {"days": {"2027-01-05": {"place": 1, "seconds": 52.3, "words": 18, "bestStreak": 9,
//                            "multiplier": 5}}}
// ("seconds" is null for a race the player did not finish). The first decided race of a day is
// its result; later ones that day are practice and change nothing. The last MAX_DAYS days are
// kept. Each record re-reads the file and writes it whole (temp file, then rename), so two games
// on one folder keep the first result of a day; a damaged file is set aside (DataFileJson).
class DailyResults {
public:
    static constexpr const char* FILE_NAME = "daily.json";
    static constexpr std::size_t MAX_DAYS = 400;

    struct Result {
        int place = 0;
        std::optional<float> seconds; // empty: not finished
        int words = 0;
        int bestStreak = 0;
        int multiplier = 1; // the highest streak multiplier reached
        bool operator==(const Result&) const = default;
    };

    static DailyResults Load();
    static std::optional<DailyResults> Parse(std::string_view text, std::string& problem);
    std::string Serialize() const;

    const Result* Find(const CalendarDay& day) const;
    std::size_t DaysPlayed() const { return _days.size(); }
    // Days in a row with a result, ending on `today`, or on the day before while today has none
    // yet (the run is still alive).
    int DaysInRow(const CalendarDay& today) const;

    // Re-reads the file and, when `day` has no result yet, keeps `result` as its result and
    // writes the file. True when it did (the day's result); false for practice (or when the
    // file could not be written, which is logged). `after` receives what the file now holds.
    static bool Record(const CalendarDay& day, const Result& result, DailyResults* after = nullptr);

private:
    std::map<std::int32_t, Result> _days;
};
