#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How hard the bots race. The chosen level lives as long as the program, so a race reloaded
// from its window keeps it; the start panel and the command line set it. The scene's bot
// settings are Normal; the other levels scale every bot's guess times.
class Difficulty {
public:
    enum class Level : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };
    static constexpr int LEVEL_COUNT = 3;

    static Level Current() { return _current; }
    static void SetCurrent(Level level) { _current = level; }

    // Factor on the bots' seconds between guesses: above 1 slower bots.
    static float BotGuessTimeScale(Level level);
    // "Easy", "Normal", "Hard".
    static const char* Name(Level level);
    // Lower-case file-name form: "easy", "normal", "hard".
    static const char* Key(Level level);
    // A level by its name, in any case; empty for anything else.
    static std::optional<Level> Parse(std::string_view name);

private:
    static inline Level _current = Level::Normal;
};
