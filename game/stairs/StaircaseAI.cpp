/*
 * Update() adds up frame time until the drawn wait is over, then asks GetStairsCount() for an
 * award, passes it to the staircase and draws the next wait. The streak counters carry over
 * between guesses, so GetStairsCount() must be called once per guess.
 */
#include "game/stairs/StaircaseAI.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "game/stairs/Staircase.h"

namespace {
constexpr float FIRST_GUESS_MIN_SECONDS = 0.5f;
constexpr float FIRST_GUESS_MAX_SECONDS = 1.0f;
constexpr int WORD_LENGTH = 4;
} // namespace

void StaircaseAI::Reflect(Engine::Fields<StaircaseAI>& fields) {
    fields.Name("StaircaseAI");
    fields.Field("_minWordGuessTime", &StaircaseAI::_minWordGuessTime);
    fields.Field("_maxWordGuessTime", &StaircaseAI::_maxWordGuessTime);
    fields.Field("_maxCorrectStreak", &StaircaseAI::_maxCorrectStreak);
}

void StaircaseAI::Awake() {
    _staircase = GetComponent<Staircase>();
    if (!_staircase)
        Engine::Debug::LogError("StaircaseAI \"" + name() + "\" needs a Staircase on its own object");
    _guessSeconds = Engine::Random::Range(FIRST_GUESS_MIN_SECONDS, FIRST_GUESS_MAX_SECONDS);
    _currentMaxWordsStreak = Engine::Random::Range(1, _maxCorrectStreak);
}

void StaircaseAI::Update() {
    if (!_adding) return;
    _secondsPassed += Engine::Time::deltaTime();
    if (_secondsPassed < _guessSeconds) return;
    const int count = GetStairsCount();
    if (Staircase* staircase = _staircase.Get()) staircase->AddStairs(count, true);
    _secondsPassed = 0.0f;
    // The scale applies to the drawn wait: a draw of 2 seconds at scale 0.5 waits 1 second.
    _guessSeconds = Engine::Random::Range(_minWordGuessTime, _maxWordGuessTime) * _guessTimeScale;
}

int StaircaseAI::GetStairsCount() {
    ++_currentWordsStreak;
    int multiplier = _currentBonusMultiplier;
    // With streaks of 3 guesses the awards run 4, 8, 4 and then 8, 12, 4: the closing guess pays
    // the single rate but leaves the multiplier at 2 for the next streak.
    if (_currentWordsStreak >= _currentMaxWordsStreak) {
        _currentWordsStreak = 0;
        _currentMaxWordsStreak = Engine::Random::Range(1, _maxCorrectStreak);
        multiplier = 1;
    }
    _currentBonusMultiplier = multiplier + 1;
    return WORD_LENGTH * multiplier;
}
