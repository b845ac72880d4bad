#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

class Dictionary;
class LetterWheel;
class Staircase;

namespace Engine {
template <typename T>
struct Fields;
}

// The word game's rules: draws a four-letter target word and lays its letters on the keyboard
// beside it; judges each confirmed word against `_dictionary`. An accepted word earns
// multiplier x length stairs on `_staircase`, raises the multiplier by `_bonusStairsMultiplier`
// up to `_maxMultiplier` and brings new letters; a refused one resets the multiplier to 1.
// OnWordSubmitted(accepted) follows every verdict, after the multiplier changed.
//
// A target list without a four-letter word cannot give the wheel letters: the checker then logs
// an error once and the race stays playable for the bots only (the wheel stays empty, nothing
// can be confirmed).
class WordChecker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<WordChecker>& fields);

    static constexpr int TARGET_WORD_LENGTH = 4;
    // The most `_maxMultiplier` and `_bonusStairsMultiplier` a file may give, so the stairs of a
    // word (multiplier x length) and the raised multiplier stay far inside an int.
    static constexpr std::int32_t MULTIPLIER_LIMIT = 1'000;

    const std::string& WordToFind() const { return _wordToFind; }
    const std::string& CheckedWord() const { return _checkedWord; }
    std::int32_t CurrentBonusStairsMultiplier() const { return _currentMultiplier; }
    Dictionary* CheckingDictionary() const;
    Staircase* TargetStaircase() const;

    Engine::Event<bool> OnWordSubmitted;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetNewWord();
    void SearchWord();

    Engine::Ref<Dictionary> _dictionary;
    Engine::Ref<Dictionary> _wordsPool;
    Engine::Ref<Staircase> _staircase;
    std::int32_t _maxMultiplier = 5;
    std::int32_t _bonusStairsMultiplier = 2;

    std::int32_t _currentMultiplier = 1;
    std::string _wordToFind;
    std::string _checkedWord;
    LetterWheel* _keyboard = nullptr;
    bool _reportedNoTargets = false;
};
