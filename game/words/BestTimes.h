#pragma once

#include "game/words/Difficulty.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The player's best race time at each difficulty, kept in the persistent data folder as a small
// text file, one "<level> <seconds>" line per level that has one:
//   # Word Race best race times, in seconds
//   normal 84.25
// Loading a missing file gives no best times; a damaged one (a line that is not a known level
// and a positive number) gives none either, with a warning naming the file and the line, and is
// replaced at the next record. Each record rewrites the file whole (temp file, then rename), in
// the background: a record comes in the frame that decides a race, which must not wait for the
// disk. A save that fails is logged when it has finished; the time stays the best of this run.
class BestTimes {
public:
    static constexpr const char* FILE_NAME = "best_times.txt";

    static BestTimes Load();
    // The times in `text`; empty with `problem` set when a line is damaged.
    static std::optional<BestTimes> Parse(std::string_view text, std::string& problem);
    std::string Serialize() const;

    std::optional<float> Best(Difficulty::Level level) const;
    // Keeps `seconds` for the level when it beats the best so far (or there is none) and starts
    // saving it; true when it did. A time that is not a positive number is never kept.
    bool Record(Difficulty::Level level, float seconds);

private:
    static constexpr std::size_t SERIALIZED_BYTES = 256;
    std::size_t SerializeInto(char (&text)[SERIALIZED_BYTES]) const;

    std::array<float, Difficulty::LEVEL_COUNT> _best{}; // 0: none yet
};
