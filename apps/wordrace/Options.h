#pragma once

#include "game/settings/Difficulty.h"

#include <cstdint>
#include <optional>
#include <string>

// Command line of the wordrace program.
struct Options {
    // Where frames go: a window when a display exists (else headless), offscreen rendering, or
    // nowhere.
    enum class Display { Auto, Offscreen, Headless };

    Display display = Display::Auto;
    bool autoplay = false;
    float robotSpeed = 1.0f;    // the robot's pace: 2 thinks and drags twice as fast
    float robotMistakes = 0.2f; // chance that a try of the robot is a slip
    int races = 1;              // autoplay: races played back to back (the robot restarts)
    Difficulty::Level difficulty = Difficulty::Level::Normal; // how fast the bots guess
    bool difficultyGiven = false; // --difficulty was on the command line (it beats the settings)
    bool secondsGiven = false;    // --seconds was on the command line
    // Without --seed or --daily every race gets a fresh seed from the system's random source;
    // `seed` is then the first race's, once the program has chosen it.
    std::uint32_t seed = 1;
    bool seedGiven = false;
    bool daily = false;    // --daily: the day's race (today when no date follows)
    std::string dailyDate; // the date after --daily, checked: "YYYY-MM-DD"
    long frames = 0;       // 0: until the scene quits (headless and offscreen runs stop after maxSeconds)
    float maxSeconds = 10; // headless and offscreen runs stop after this much game time
    int fps = -1;          // window: frames per second at most; -1 the display's rate, 0 no limit
    int width = 0;         // window or offscreen size in pixels; 0: the backend's default
    int height = 0;
    std::string screenshot; // PNG written after the last frame; empty: none
    std::string scene;      // scene name or path; empty: build index 0
    std::string assets;     // asset folder; empty: the default
    bool bench = false;     // time the seeded autoplay race's frames instead of showing it
    bool help = false;
    bool largeText = false; // the large text size, whatever the saved settings say
    bool debug = false;     // the frame-rate label and debug shapes from the start (F3 switches)
    // A panel opened for screenshots: "settings", "stats" or "help" at once, "pause" once the race runs.
    std::string show;

    // Parses argv; returns an error message for a bad command line.
    static std::optional<std::string> Parse(int argc, char** argv, Options& out);
    static const char* Usage();
};
