#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Command line of the wordrace program.
struct Options {
    bool headless = false;
    bool autoplay = false;
    std::uint32_t seed = 1;
    long frames = 0;       // 0: until the scene quits (headless runs stop after maxSeconds)
    float maxSeconds = 10; // headless runs stop after this much game time
    std::string scene;     // scene name or path; empty: build index 0
    std::string assets;    // asset folder; empty: the default
    bool help = false;

    // Parses argv; returns an error message for a bad command line.
    static std::optional<std::string> Parse(int argc, char** argv, Options& out);
    static const char* Usage();
};
