/*
 * Runs the word rounds as a loop driven by the wheel's confirm event. Awake finds the wheel and
 * subscribes SearchWord, Start deals the first target, and each accepted word then deals the next.
 * The multiplier carries over from one verdict to the next. Without a wheel nothing is subscribed
 * and SetNewWord returns at once, so the component stays idle.
 */
#include "game/words/WordChecker.h"

#include "game/stairs/Staircase.h"
#include "game/words/Dictionary.h"
#include "game/words/LetterWheel.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>

void WordChecker::Reflect(Engine::Fields<WordChecker>& fields) {
    fields.Name("WordChecker");
    fields.Field("_dictionary", &WordChecker::_dictionary);
    fields.Field("_wordsPool", &WordChecker::_wordsPool);
    fields.Field("_staircase", &WordChecker::_staircase);
    fields.Field("_maxMultiplier", &WordChecker::_maxMultiplier).AtMost(MULTIPLIER_LIMIT);
    fields.Field("_bonusStairsMultiplier", &WordChecker::_bonusStairsMultiplier).AtMost(MULTIPLIER_LIMIT);
}

Dictionary* WordChecker::CheckingDictionary() const {
    return _dictionary.Get();
}
Staircase* WordChecker::TargetStaircase() const {
    return _staircase.Get();
}

void WordChecker::Awake() {
    _keyboard = GetComponent<LetterWheel>();
    if (!_keyboard) {
        Engine::Debug::LogError("WordChecker on \"" + name() +
                                "\" needs a RadialKeyboard on the same object");
        return;
    }
    if (!_dictionary)
        Engine::Debug::LogError("WordChecker on \"" + name() +
                                "\" has no _dictionary: every word is refused");
    if (!_wordsPool)
        Engine::Debug::LogError("WordChecker on \"" + name() +
                                "\" has no _wordsPool to draw target words from");
    _checkedWord.reserve(16);
    _keyboard->WordConfirmed().Subscribe(this, &WordChecker::SearchWord);
}

void WordChecker::Start() {
    SetNewWord();
}

void WordChecker::SetNewWord() {
    if (!_keyboard) return;
    const Dictionary* pool = _wordsPool.Get();
    _wordToFind = pool ? pool->GetRandomWord(TARGET_WORD_LENGTH) : std::string();
    // The flag is never cleared, so later draws that come up empty stay silent.
    if (_wordToFind.empty() && !_reportedNoTargets) {
        _reportedNoTargets = true;
        Engine::Debug::LogError("WordChecker on \"" + name() +
                                "\": the target list has no four-letter word, so the wheel stays empty");
    }
    _keyboard->Initialize(_wordToFind, true);
}

void WordChecker::SearchWord() {
    _checkedWord = _keyboard->GetTypedWord(false);
    const Dictionary* dictionary = _dictionary.Get();
    // Any word in the dictionary counts, whether or not it equals _wordToFind.
    if (dictionary && dictionary->Contains(_checkedWord)) {
        // Pays at the multiplier from before this word: with the defaults, four-letter words in a
        // row earn 4, 12, 20, then 20 again.
        if (Staircase* staircase = _staircase.Get())
            staircase->AddStairs(_currentMultiplier * static_cast<int>(_checkedWord.size()), true);
        _currentMultiplier = std::min(_currentMultiplier + _bonusStairsMultiplier, _maxMultiplier);
        // Listeners run before the next draw, so WordToFind() still gives them the old target.
        OnWordSubmitted.Invoke(true);
        SetNewWord();
    } else {
        _currentMultiplier = 1;
        OnWordSubmitted.Invoke(false);
    }
}
