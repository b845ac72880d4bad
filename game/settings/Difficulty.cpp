/*
 * Maps a difficulty level to the bots' time factor and to its two spellings, and turns a spelling
 * back into a level.
 */
#include "game/settings/Difficulty.h"

#include <cctype>
#include <string>

float Difficulty::BotGuessTimeScale(Level level) {
    switch (level) {
    case Level::Easy:
        return 1.45f;
    case Level::Hard:
        return 0.7f;
    case Level::Normal:
    // A value outside the enum, such as one cast from a number, counts as Normal here and in both
    // name functions.
    default:
        return 1.0f;
    }
}

const char* Difficulty::Name(Level level) {
    switch (level) {
    case Level::Easy:
        return "Easy";
    case Level::Hard:
        return "Hard";
    case Level::Normal:
    default:
        return "Normal";
    }
}

const char* Difficulty::Key(Level level) {
    switch (level) {
    case Level::Easy:
        return "easy";
    case Level::Hard:
        return "hard";
    case Level::Normal:
    default:
        return "normal";
    }
}

std::optional<Difficulty::Level> Difficulty::Parse(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matching against Key keeps both directions in step: "HARD" gives Hard, while " hard" with
    // its space gives nothing.
    for (const Level level : {Level::Easy, Level::Normal, Level::Hard})
        if (lower == Key(level)) return level;
    return std::nullopt;
}
