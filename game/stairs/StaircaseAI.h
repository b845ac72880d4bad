#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

class Staircase;

// Drives a bot's staircase (on the same object) like a player who never misses: from Begin() on,
// a guess every _minWordGuessTime.._maxWordGuessTime seconds (the first 0.5..1 s after the start)
// adds 4 x the streak multiplier stairs. The multiplier grows by one per guess of a streak; a
// streak ends after a drawn number of guesses in [1, _maxCorrectStreak), its last guess adding 4.
// At most one guess per frame; the rest of a long frame is dropped. Draws use Engine::Random:
// when it wakes (first wait, first streak length), and at each guess (the streak length when one
// ends, then the next wait).
class StaircaseAI : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<StaircaseAI>& fields);

    // Starts the guesses; later calls change nothing.
    void Begin() { _adding = true; }
    // Scales the seconds between guesses from the next wait on (the scene's values times
    // `scale`); a scale that is not above 0 is ignored.
    void SetGuessTimeScale(float scale) {
        if (scale > 0.0f) _guessTimeScale = scale;
    }

    bool Adding() const { return _adding; }

protected:
    void Awake() override;
    void Update() override;

private:
    int GetStairsCount();

    // Settings
    float _minWordGuessTime = 1.25f;
    float _maxWordGuessTime = 3.5f;
    int _maxCorrectStreak = 4;

    // State
    float _guessTimeScale = 1.0f;
    Engine::Ref<Staircase> _staircase;
    bool _adding = false;
    float _secondsPassed = 0.0f;
    float _guessSeconds = 0.0f;
    int _currentBonusMultiplier = 1;
    int _currentWordsStreak = 0;
    int _currentMaxWordsStreak = 0;
};
