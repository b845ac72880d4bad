#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "game/words/LetterWheel.h"
#include "lib/controls/TouchHandler.h"

#include <string>
#include <string_view>
#include <vector>

class LetterButton;

namespace Engine {
class RectTransform;
template <typename T>
struct Fields;
} // namespace Engine

// The letter wheel: the target word's letters on the fixed buttons, the word formed by sliding
// over them, and the events its listeners (checker, trace line, typed-word display, preview)
// react to. It reads the buttons' own touch marks; it does not hit-test them itself. The marks
// are read once more at the release, so a letter reached in the frame before the lift counts
// whether the buttons read the touch before or after the keyboard.
class RadialKeyboard : public Brindle::Controls::TouchHandler, public LetterWheel {
public:
    static void Reflect(Engine::Fields<RadialKeyboard>& fields);

    static constexpr int MIN_WORD_LENGTH = 3;

    // Replaces the wheel's letters (shuffled when asked) and raises OnNewLettersSet. Button i
    // shows letter i; buttons beyond the letters given keep no letter and take no part in words,
    // letters beyond the buttons are never shown.
    void Initialize(std::string_view chars, bool shuffleLetters) override;
    const std::string& GetTypedWord(bool toUpper) const override {
        return toUpper ? _typedWordToUpper : _typedWord;
    }
    // The letter at that position of the wheel; '\0' outside the letters.
    char GetEntryLetter(int index) const;
    const std::vector<char>& CurrentLetters() const { return _currentLetters; }

    const std::vector<LetterButton*>& ActiveLetterButtons() const { return _activeButtons; }
    const std::vector<LetterButton*>& SelectedLetterButtons() const { return _selectedButtons; }

    // The same word from keys instead of a finger, raising the same events. AddLetter takes the
    // first button showing that letter (any case) that the word does not use yet; false when none
    // does. RemoveLastLetter takes one back (the word emptied is cancelled). ConfirmWord ends the
    // word as a lifted finger does: confirmed from MIN_WORD_LENGTH letters, else cancelled.
    // CancelWord drops the word being made, and the buttons forget the finger's marks (a touch
    // cut off without a release, by a pause, would otherwise leave one behind for the next
    // word); false when there was no word.
    bool AddLetter(char letter);
    bool RemoveLastLetter();
    void ConfirmWord();
    bool CancelWord();
    // A word is being made: a finger is down on the wheel, or keys began one not yet ended.
    bool WordOpen() const { return _wordOpen; }

    // Blank discs instead of letters on every button (the buttons keep their letters and words).
    void SetLettersHidden(bool hidden);
    bool LettersHidden() const { return _lettersHidden; }

    Engine::Event<> OnNewLettersSet;
    Engine::Event<> OnWordUpdate;
    Engine::Event<> OnWordCancelled;
    Engine::Event<> OnWordConfirmed;
    Engine::Event<>& WordConfirmed() override { return OnWordConfirmed; }
    // A word ended by the player with fewer than MIN_WORD_LENGTH letters (a finger let go, Enter),
    // raised after OnWordCancelled; a word dropped by CancelWord or emptied by keys is not one.
    Engine::Event<> OnWordTooShort;

protected:
    void Awake() override;
    void OnTouchDownCallback() override;
    void OnTouchUpCallback() override;
    void OnTouchCallback() override;

private:
    void ShuffleLetters();
    void ArrangeButtons();
    void TakeButtonUnderFinger();
    void UpdateCurrentWord();
    void EndShortWord();

    float _keyboardRadius = 250.0f;
    float _letterButtonRadius = 75.0f;
    Engine::Ref<Engine::RectTransform> _background;
    std::vector<Engine::Ref<LetterButton>> _main4LetterButtons;

    std::vector<char> _currentLetters;
    std::vector<LetterButton*> _activeButtons;
    std::vector<LetterButton*> _selectedButtons;
    std::string _stringBuilder;
    std::string _typedWord;
    std::string _typedWordToUpper;
    bool _wordOpen = false;
    bool _lettersHidden = false;
};
