#pragma once

#include "game/settings/Difficulty.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The player's progress over every race, kept in the data folder as "stats.json":
//   {"levels": {"easy": {"races": 3, "wins": 2}, "normal": {...}, "hard": {...}},
//    "bestStreak": 9, "longestWord": "heap", "dailiesPlayed": 4}
// (best times stay in BestTimes, days in a row come from DailyResults). Each race re-reads the
// file, adds itself and writes the file whole (temp file, then rename): two games on one folder
// add up their races and neither loses the other's better streak or longer word. A damaged file
// is set aside (DataFileJson) and the count starts over.
class PlayerStats {
public:
    static constexpr const char* FILE_NAME = "stats.json";

    struct Level {
        int races = 0;
        int wins = 0;
        bool operator==(const Level&) const = default;
    };
    // One decided race, as it adds to the stats.
    struct Race {
        Difficulty::Level level = Difficulty::Level::Normal;
        bool won = false;
        int bestStreak = 0;
        std::string longestWord;
        bool dailyResult = false; // the day's first daily race
    };

    std::array<Level, Difficulty::LEVEL_COUNT> levels{};
    int bestStreak = 0;
    std::string longestWord;
    int dailiesPlayed = 0;

    static PlayerStats Load();
    static std::optional<PlayerStats> Parse(std::string_view text, std::string& problem);
    std::string Serialize() const;

    const Level& At(Difficulty::Level level) const { return levels[static_cast<std::size_t>(level)]; }
    void Add(const Race& race);

    // Re-reads the file, adds `race`, writes it; returns what the file now holds (with the race
    // added even when the write failed, which is logged).
    static PlayerStats Record(const Race& race);

    bool operator==(const PlayerStats&) const = default;
};
