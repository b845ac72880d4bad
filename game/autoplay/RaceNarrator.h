#pragma once

#include "engine/scene/Ref.h"

#include <functional>
#include <string>

class DemoManager;

// Tells a headless race as it goes: every `_everySeconds` of game time the stairs of each
// racer, then once the race is decided the placement text of the window that opened. Call
// AfterFrame after every frame; it rebinds by itself after a scene reload.
class RaceNarrator {
public:
    // With everySeconds 0 only the outcome line of each race is told.
    explicit RaceNarrator(std::function<void(const std::string&)> line, float everySeconds = 10.0f);

    void AfterFrame();

    // The race was decided and its window opened.
    bool decided() const { return _decided; }
    // The placement text as the window shows it, line breaks as spaces.
    const std::string& outcome() const { return _outcome; }
    // Game seconds from the start button to the decision (0 until then).
    float raceSeconds() const { return _raceSeconds; }
    bool won() const { return _won; }
    // Races decided so far (soak runs reload the scene between races).
    int racesDecided() const { return _racesDecided; }

private:
    void Bind();
    void Progress();

    std::function<void(const std::string&)> _line;
    float _everySeconds;
    float _nextReport = 0.0f;
    float _startTime = -1.0f;
    float _overTime = -1.0f;
    Engine::Ref<DemoManager> _manager;
    bool _decided = false;
    bool _reportedThisRace = false;
    bool _won = false;
    float _raceSeconds = 0.0f;
    std::string _outcome;
    int _racesDecided = 0;
};
