#pragma once

#include "apps/wordrace/Options.h"

#include "game/autoplay/RaceNarrator.h"
#include "game/autoplay/RobotPlayer.h"

#include <functional>
#include <memory>
#include <string>

// An autoplay run as the command line sets it: the robot plays, the narrator tells the race
// (in full for one race, one line per race for a run of races), and the run is over a second
// after the last race was decided, so its window is seen open.
class Autoplay {
public:
    using Print = std::function<void(const std::string&)>;

    // `perRace` tells each race of a run of races in one line; null: `print` does.
    Autoplay(const Options& options, Print print, Print perRace = {});

    // Before every frame, with the seconds it covers.
    void BeforeFrame(float seconds);
    // After every frame; true once the run is over.
    bool AfterFrame();
    // The closing lines; returns false when a race was not decided. A run `interrupted` (by a
    // signal) says so itself, so the summary does not blame the time budget.
    bool Summarise(const Print& print, bool interrupted = false) const;

    const RaceNarrator& narrator() const { return *_narrator; }
    const RobotPlayer& robot() const { return *_robot; }

private:
    int _races;
    Print _print;
    std::unique_ptr<RobotPlayer> _robot;
    std::unique_ptr<RaceNarrator> _narrator;
    float _decidedAt = -1.0f;
};
