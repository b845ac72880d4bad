/*
 * Watches the running race from outside and turns it into lines of text for a callback. AfterFrame
 * does the work: it finds the race manager, notes when the first bot starts adding stairs, sends
 * progress at a steady interval and, once the game is over, waits for the placement text to appear
 * before reporting the result. The two time stamps use a negative value for "not yet", and Bind
 * resets them for each new scene.
 */
#include "game/autoplay/RaceNarrator.h"

#include "game/race/DemoManager.h"
#include "game/race/RaceSeed.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <cstdio>

RaceNarrator::RaceNarrator(std::function<void(const std::string&)> line, float everySeconds)
    : _line(std::move(line)), _everySeconds(everySeconds) {}

// Clears what belongs to one race. The last outcome, its time and whether it was won stay readable
// until the next decision, and the count of decided races carries on.
void RaceNarrator::Bind() {
    _manager = Engine::Object::FindObjectOfType<DemoManager>();
    _reportedThisRace = false;
    _decided = false;
    _startTime = -1.0f;
    _overTime = -1.0f;
    _nextReport = Engine::Time::time() + _everySeconds;
}

void RaceNarrator::Progress() {
    std::string text;
    char part[96];
    std::snprintf(part, sizeof part, "%7.2fs  stairs:", static_cast<double>(Engine::Time::time()));
    text = part;
    for (Staircase* stairs : Engine::Object::FindObjectsOfType<Staircase>()) {
        std::snprintf(part, sizeof part, " %s %d/%d%s", stairs->name().c_str(), stairs->StairsCount(),
                      FinishLine::MaxStairsCount, stairs->Completed() ? " (done)" : "");
        text += part;
        text += ',';
    }
    // Each racer adds a trailing comma, so the last one is dropped. With no staircases the text
    // ends in a colon and is left alone.
    if (!text.empty() && text.back() == ',') text.pop_back();
    _line(text);
}

void RaceNarrator::AfterFrame() {
    if (!_manager) Bind();
    DemoManager* manager = _manager.Get();
    if (!manager) return;
    if (_startTime < 0.0f) {
        bool started = false;
        for (const StaircaseAI* bot : Engine::Object::FindObjectsOfType<StaircaseAI>())
            started |= bot->Adding();
        if (started) {
            _startTime = Engine::Time::time();
            _nextReport = _startTime + _everySeconds;
            char line[160];
            std::snprintf(line, sizeof line, "%7.2fs  race %d started (%s)", static_cast<double>(_startTime),
                          _racesDecided + 1, RaceSeed::Describe().c_str());
            _line(line);
        }
    }
    if (_everySeconds > 0.0f && !manager->GameOver() && _startTime >= 0.0f &&
        Engine::Time::time() >= _nextReport) {
        // Adding the interval to the due time, not to the current time, keeps late frames from
        // shifting the rhythm: a race started at 3 s with a 10 s interval is due at 13 and 23,
        // even if the first report came at 13.02.
        _nextReport += _everySeconds;
        Progress();
    }
    // Stamped on the first frame that sees the game over, so the wait for the window does not
    // lengthen the race time.
    if (manager->GameOver() && _overTime < 0.0f) _overTime = Engine::Time::time();
    if (!manager->GameOver() || _reportedThisRace) return;
    // The outcome shows once a window has opened with the placement in it.
    for (Engine::Text* text : Engine::Object::FindObjectsOfType<Engine::Text>()) {
        const std::string& value = text->text();
        if (value.find("You placed") == std::string::npos || !text->IsShown()) continue;
        _outcome = value;
        for (char& c : _outcome) {
            if (c == '\n') c = ' ';
        }
        std::size_t at;
        // Removes one space of a pair until no pair is left, so a blank line in the window ends up
        // as a single space.
        while ((at = _outcome.find("  ")) != std::string::npos)
            _outcome.erase(at, 1);
        _decided = true;
        _reportedThisRace = true;
        // A text with "1st!" is still not a win when it also mentions "All players".
        _won =
            _outcome.find("1st!") != std::string::npos && _outcome.find("All players") == std::string::npos;
        // If the start was never noticed, the time is counted from zero on the game clock.
        _raceSeconds = _overTime - (_startTime >= 0.0f ? _startTime : 0.0f);
        ++_racesDecided;
        if (_everySeconds > 0.0f) Progress();
        char line[200];
        std::snprintf(line, sizeof line, "%7.2fs  race %d decided after %.1f s: %s",
                      static_cast<double>(Engine::Time::time()), _racesDecided,
                      static_cast<double>(_raceSeconds), _outcome.c_str());
        _line(line);
        return;
    }
}
