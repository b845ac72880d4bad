/*
 * Plays a set number of races with the robot and decides when the run may end. The constructor
 * sets up the robot and the narrator from the options; after that BeforeFrame drives the robot and
 * AfterFrame lets the narrator look, one on each side of a frame. Summarise reads the counts both
 * have kept.
 */
#include "apps/wordrace/Autoplay.h"

#include "engine/core/Time.h"

#include <cstdio>

Autoplay::Autoplay(const Options& options, Print print, Print perRace)
    : _races(options.races), _print(std::move(print)) {
    RobotPlayer::Settings settings;
    // At speed 2 the thinking times halve and the drag speed doubles. Options::Parse refuses 0,
    // which would be a division by zero here.
    settings.thinkSecondsMin /= options.robotSpeed;
    settings.thinkSecondsMax /= options.robotSpeed;
    settings.dragScreensPerSecond *= options.robotSpeed;
    settings.mistakeRate = options.robotMistakes;
    settings.restartWhenDecided = options.races > 1;
    settings.seed = options.seed;
    const bool many = options.races > 1;
    _robot =
        std::make_unique<RobotPlayer>(settings, many ? RobotPlayer::Report{} : RobotPlayer::Report{_print});
    _narrator = many ? std::make_unique<RaceNarrator>(perRace ? perRace : _print, 0.0f)
                     : std::make_unique<RaceNarrator>(_print);
}

void Autoplay::BeforeFrame(float seconds) {
    _robot->BeforeFrame(seconds);
}

bool Autoplay::AfterFrame() {
    _narrator->AfterFrame();
    if (_narrator->racesDecided() < _races) return false;
    // Set once, on the first frame that finds the last race decided; a negative value means not
    // yet, so later frames do not restart the one-second wait.
    if (_decidedAt < 0.0f) _decidedAt = Engine::Time::time();
    return Engine::Time::time() - _decidedAt >= 1.0f;
}

bool Autoplay::Summarise(const Print& print, bool interrupted) const {
    char line[160];
    std::snprintf(line, sizeof line, "wordrace: %d of %d races decided; robot tried %d words, %d accepted",
                  _narrator->racesDecided(), _races, _robot->wordsTried(), _robot->wordsAccepted());
    print(line);
    if (_narrator->racesDecided() >= _races) return true;
    if (interrupted) return false;
    print("wordrace: no window opened: the race was not decided in time");
    return false;
}
