#pragma once

#include "game/settings/Difficulty.h"

#include <optional>
#include <string>
#include <string_view>

// The player's choices, kept in the persistent data folder as a small JSON file:
//   {"sound": true, "haptics": true, "reducedMotion": false, "difficulty": "normal",
//    "howToPlaySeen": true, "ghost": true, "largeText": false}
// Read once at start (a missing file gives the defaults; a damaged one the defaults and a warning
// naming what is wrong), rewritten whole on every change (temp file, then rename). Keys it does
// not know are ignored, keys it lacks keep their defaults, so older and newer files both load.
class GameSettings {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    bool sound = true;
    bool haptics = true;
    // No shake, pulse or camera swing: changes happen at once.
    bool reducedMotion = false;
    Difficulty::Level difficulty = Difficulty::Level::Normal;
    // The how-to-play overlay was closed once; it no longer opens by itself.
    bool howToPlaySeen = false;
    // A race already finished shows the ghost of the best run on it.
    bool ghost = true;
    // Every text drawn LARGE_TEXT_SCALE times its size, up to LARGE_TEXT_LARGEST canvas units.
    bool largeText = false;

    static constexpr float LARGE_TEXT_SCALE = 1.3f;
    // 32 CSS px on a 360 px wide phone: headings already that big stay as they are.
    static constexpr int LARGE_TEXT_LARGEST = 96;

    static GameSettings Load();
    // The settings in `text`; empty with `problem` set when it is not a settings object.
    static std::optional<GameSettings> Parse(std::string_view text, std::string& problem);
    std::string Serialize() const;
    // Writes the file; false (after the data folder logged why) when it could not.
    bool Save() const;

    // The settings in force: sound volume, haptics, reduced motion and the difficulty follow them.
    static const GameSettings& Current();
    // Puts them in force without writing the file.
    static void Apply(const GameSettings& settings);
    // Applies and saves.
    static void Change(const GameSettings& settings);
    static bool ReducedMotion() { return Current().reducedMotion; }
    // Back to the defaults, applied, nothing written (the test harness between tests).
    static void Reset();

    bool operator==(const GameSettings&) const = default;
};
