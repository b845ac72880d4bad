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

// Plays the seeded autoplay race without drawing, frame after frame as fast as the machine
// allows, and returns the line that tells what a frame cost (the robot's and the narrator's work
// included, as in every autoplay frame). It makes its own headless application, so none may be
// running.
std::string RunFrameBench(const Options& options);
