#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

class DemoManager;
class RadialKeyboard;
class Staircase;
class WordChecker;

namespace Engine {
class Button;
}

// Tells a race played by hand, one line per happening, for whoever reads the program's output
// (the browser's console, the page's tests): where the start button is once the scene is up
// ("start: X,Y"), the how-to-play overlay's and the pause panel's buttons each time they come
// into view ("help: X,Y", "resume: X,Y"), the end screen's Share button once it shows ("share: X,Y"), that
// the race started, with its seed ("race: started (seed 7)"), the wheel's letters with where each lies
// whenever they change or come back into sight and the wheel can be played ("wheel: T@180,470 E@260,550
// ..."), that they went out of sight under a pause ("letters: hidden"), every verdict with the stairs it
// earned, and the placement once the race is decided. `toPage` turns a screen point into the coordinates
// given (the page's CSS pixels). Call AfterFrame after every frame; it binds again by itself after a
// scene reload.
class RaceConsole {
public:
    using Print = std::function<void(const std::string&)>;
    using ToPage = std::function<Engine::Vector2(Engine::Vector2)>;

    // `buttonsOnly`: only the buttons' places (a race the robot plays tells the rest itself).
    RaceConsole(Print print, ToPage toPage, bool buttonsOnly = false);
    ~RaceConsole();
    RaceConsole(const RaceConsole&) = delete;
    RaceConsole& operator=(const RaceConsole&) = delete;

    void AfterFrame();

private:
    bool Bind();
    void Unbind();
    void TellStartButton();
    void TellWheel();
    void TellShareButton(const Engine::Button& button);
    void TellPanelButtons();
    void OnVerdict(bool accepted);

    Print _print;
    ToPage _toPage;
    bool _buttonsOnly;
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Staircase> _playerStairs;
    std::uint64_t _verdictSubscription = 0;
    bool _startTold = false;
    bool _started = false;
    bool _decided = false;
    std::string _wheelTold;
    bool _helpTold = false;
    bool _resumeTold = false;
    bool _shareTold = false;
    int _stairsBefore = 0;
};
