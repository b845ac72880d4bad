#pragma once

#include "apps/wordrace/Options.h"

#include <string>

// Start-up steps shared by the desktop and the browser programs.

// Chooses the races' seeds as the options ask (a fresh one, the given one, or the daily one)
// and seeds Engine::Random with the first; `options.seed` becomes that seed, so the robot and
// the lines printed follow it.
void ChooseSeed(Options& options);

// Loads the build list and the scene the options name (build index 0 when none). Throws
// Engine::AssetError when the scene cannot be loaded.
void LoadFirstScene(const Options& options);

#include <memory>

namespace Engine {
class Application;
}
class Autoplay;

// Plays the seeded autoplay race without drawing, frame after frame as fast as the machine
// allows, and tells what a frame cost (the robot's and the narrator's work included, as in every
// autoplay frame). It runs `--frames` frames when given, else until the races are decided (or
// 400 s of game time each). It makes its own headless application, so none may be running.
// The frames run in slices, so that the browser can run one slice per animation frame and the
// page stays alive; only the time inside slices is counted.
class FrameBench {
public:
    // Throws Engine::AssetError when the scene cannot be loaded.
    explicit FrameBench(const Options& options);
    ~FrameBench();
    // Runs frames for about `milliseconds` of wall time (at least one); false once none are left.
    bool RunSlice(double milliseconds);
    // The line that tells the frames' cost.
    std::string Result() const;

private:
    Options _options;
    std::unique_ptr<Engine::Application> _app;
    std::unique_ptr<Autoplay> _autoplay;
    long _budget = 0;
    long _frames = 0;
    double _ms = 0;
    bool _done = false;
};

// FrameBench run whole; its line.
std::string RunFrameBench(const Options& options);
