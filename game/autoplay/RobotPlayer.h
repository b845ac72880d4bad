#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
}

class DemoManager;
class Dictionary;
class RadialKeyboard;
class Staircase;
class WordChecker;

// A robot that plays the race like a person with one finger: it clicks the start button, waits
// until the wheel shows its letters (at "Go!", and again after the count that follows a pause),
// reads them, picks a word it can form and drags the pointer over the letters'
// screen positions frame by frame (press, moves, release) through the engine's input, exactly
// as a finger would. It never touches the game's objects directly.
//
// Call BeforeFrame before every frame. Its own random source is separate from the game's, so
// the robot's choices do not change the bots' draws.
class RobotPlayer {
public:
    struct Settings {
        // Seconds of thinking before each word, drawn uniformly; the default models an average
        // new player (a word every 3 to 4 seconds with the drag).
        float thinkSecondsMin = 2.2f;
        float thinkSecondsMax = 3.2f;
        // Finger speed over the wheel, in screen heights per second.
        float dragScreensPerSecond = 1.0f;
        // Chance that a try is a mistake: a non-word of three letters, or a cancelled two-letter drag.
        float mistakeRate = 0.2f;
        // Click the restart control once the race is decided (soak runs).
        bool restartWhenDecided = false;
        std::uint32_t seed = 1;
    };

    // What the robot saw happen, for printing.
    struct Report {
        std::function<void(const std::string&)> line;
    };

    explicit RobotPlayer(Settings settings, Report report = {});
    ~RobotPlayer();
    RobotPlayer(const RobotPlayer&) = delete;
    RobotPlayer& operator=(const RobotPlayer&) = delete;

    // Looks at the running scene and queues this frame's input.
    void BeforeFrame(float frameSeconds);

    int wordsTried() const { return _wordsTried; }
    int wordsAccepted() const { return _wordsAccepted; }
    bool startClicked() const { return _startClicked; }

private:
    enum class Phase { WaitForScene, ClickStart, Think, Drag, Done };

    bool Bind();
    void PlanWord();
    void FindCandidates(const Dictionary& dictionary);
    void IndexWords(const Dictionary& dictionary);
    void IndexWordsOnceRead();
    void DragStep(float frameSeconds);
    Engine::Vector2 LetterPoint(int button) const;
    bool LettersInSight() const;
    float NextUnit();
    bool ClickButtonCalling(const char* method);
    void Say(std::string_view text) const;
    void OnVerdict(bool accepted);

    Settings _settings;
    Report _report;
    std::uint32_t _random;

    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _checker;
    std::uint64_t _verdictSubscription = 0;
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<Staircase> _playerStairs;
    std::vector<Engine::Ref<Engine::Button>> _buttons;

    Phase _phase = Phase::WaitForScene;
    float _timer = 0.0f;
    // The drag being made: button indices in order, where the finger is along it.
    std::vector<int> _path;
    std::vector<int> _scratch;
    std::size_t _leg = 0;
    float _legProgress = 0.0f;
    bool _pressed = false;
    bool _cancelAfterTwo = false;
    std::vector<std::string_view> _candidates;
    // The checking list's words of 3 to INDEXED_LENGTH letters sorted by spelling, each with its
    // place in the list read length by length, so that a short wheel's candidates are found by
    // looking its arrangements up instead of reading thousands of words in one frame, and still
    // come in list order. Made when the robot binds to a scene (again if the list changes).
    struct IndexedWord {
        std::string_view word;
        std::uint32_t order = 0;
    };
    static constexpr int INDEXED_LENGTH = 6;
    std::vector<IndexedWord> _index;
    std::vector<IndexedWord> _found;
    std::vector<char> _wheelLetters;
    const Dictionary* _indexed = nullptr;
    std::size_t _indexedWords = 0;
    std::vector<std::string_view> _triedForLetters; // views into the dictionary's own words
    std::string _lettersSeen;
    float _holdSeconds = 0.0f;

    int _wordsTried = 0;
    int _wordsAccepted = 0;
    int _stairsBefore = 0;
    bool _startClicked = false;
    bool _decidedReported = false;
};
