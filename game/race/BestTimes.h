#pragma once

#include "game/settings/Difficulty.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The player's best race time at each difficulty, kept in the persistent data folder as a small
// text file, one "<level> <seconds>" line per level that has one:
//   # Word Race best race times, in seconds
//   normal 84.25
// Loading a missing file gives no best times. A damaged one (a line that is not a known level and
// a positive number) gives the times of its good lines, with one warning naming the file and the
// first bad line; the file as found is set aside as "best_times.txt.bad" and rewritten with the
// good lines only. Each record rewrites the file whole (temp file, then rename), in the
// background: a record comes in the frame that decides a race, which must not wait for the disk.
// The writer reads the file again just before and keeps the better time of each level, so a
// second game on the same folder, or a record made since this one loaded, is never written over.
// A save that fails is logged when it has finished; the time stays the best of this run.
class BestTimes {
public:
    static constexpr const char* FILE_NAME = "best_times.txt";

    static BestTimes Load();
    // The times in `text`; empty with `problem` set when a line is damaged.
    static std::optional<BestTimes> Parse(std::string_view text, std::string& problem);
    // The times of the good lines of `text`; `problem`, when given, names the first bad line.
    static BestTimes ParseGoodLines(std::string_view text, std::string* problem);
    // For each level, the better of the two.
    static BestTimes Merged(const BestTimes& a, const BestTimes& b);
    std::string Serialize() const;

    std::optional<float> Best(Difficulty::Level level) const;
    // Keeps `seconds` for the level when it beats the best so far (or there is none) and starts
    // saving it; true when it did. A time that is not a positive number is never kept.
    bool Record(Difficulty::Level level, float seconds);

private:
    static constexpr std::size_t SERIALIZED_BYTES = 256;
    std::size_t SerializeInto(char (&text)[SERIALIZED_BYTES]) const;
    // The background writer's update: the records in `bytes` merged into those of `current`.
    static void MergeIntoFile(std::string_view current, std::string& bytes);

    std::array<float, Difficulty::LEVEL_COUNT> _best{}; // 0: none yet
};
