/*
 * Turns a finger's slide or key presses into a word made from the wheel's letter buttons. Both
 * ways of typing edit one ordered list of selected buttons, from which the text is rebuilt after a
 * change, and listeners then hear of it through events. Letters must be set first, since only
 * buttons given a letter can be selected. The open-word flag marks the span between the start of a
 * word and its confirmation or cancellation.
 */
#include "game/keyboard/RadialKeyboard.h"

#include "game/keyboard/LetterButton.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/RectTransform.h"
#include "lib/utilities/CollectionExtensions.h"

#include <algorithm>
#include <cctype>

void RadialKeyboard::Reflect(Engine::Fields<RadialKeyboard>& fields) {
    fields.Inherit<Brindle::Controls::TouchHandler>();
    fields.Name("RadialKeyboard");
    fields.Field("_keyboardRadius", &RadialKeyboard::_keyboardRadius);
    fields.Field("_letterButtonRadius", &RadialKeyboard::_letterButtonRadius);
    fields.Field("_background", &RadialKeyboard::_background);
    fields.Field("_main4LetterButtons", &RadialKeyboard::_main4LetterButtons);
}

void RadialKeyboard::Awake() {
    TouchHandler::Awake();
    if (Engine::RectTransform* bg = _background.Get())
        bg->SetSizeDelta(Engine::Vector2(2.0f * _keyboardRadius, 2.0f * _keyboardRadius));
    // Room for every button up front: forming words never allocates.
    _activeButtons.reserve(_main4LetterButtons.size());
    _selectedButtons.reserve(_main4LetterButtons.size());
    _stringBuilder.reserve(16);
    _typedWord.reserve(16);
    _typedWordToUpper.reserve(16);
}

void RadialKeyboard::Initialize(std::string_view chars, bool shuffleLetters) {
    _currentLetters.assign(chars.begin(), chars.end());
    if (shuffleLetters) ShuffleLetters();
    // Button i takes _currentLetters[i], so this has to follow the shuffle. The event comes last
    // so that its listeners find the new buttons in place.
    ArrangeButtons();
    OnNewLettersSet.Invoke();
}

char RadialKeyboard::GetEntryLetter(int index) const {
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(_currentLetters.size())) return '\0';
    return _currentLetters[static_cast<std::size_t>(index)];
}

void RadialKeyboard::ShuffleLetters() {
    Brindle::Extensions::Shuffle(_currentLetters);
}

void RadialKeyboard::ArrangeButtons() {
    _activeButtons.clear();
    // With 5 letters and 7 buttons, count is 5 and buttons 5 and 6 are blanked below.
    const std::size_t count = std::min(_currentLetters.size(), _main4LetterButtons.size());
    for (std::size_t i = 0; i < count; ++i) {
        LetterButton* button = _main4LetterButtons[i].Get();
        if (!button) continue;
        button->Initialize(_currentLetters[i], _letterButtonRadius);
        _activeButtons.push_back(button);
    }
    // The spare buttons of a shorter word must not show the letters of the last one.
    for (std::size_t i = count; i < _main4LetterButtons.size(); ++i) {
        if (LetterButton* button = _main4LetterButtons[i].Get())
            button->Initialize('\0', _letterButtonRadius);
    }
}

// No event is raised yet; listeners first hear of the word when a button is taken.
void RadialKeyboard::OnTouchDownCallback() {
    _stringBuilder.clear();
    _selectedButtons.clear();
    _wordOpen = true;
}

void RadialKeyboard::OnTouchCallback() {
    TakeButtonUnderFinger();
}

// Runs on every touch report, so a finger resting on the last button must change nothing. With A,
// B, C selected, going back to B finds it second from the end and drops C. Jumping from C to A
// does nothing, as A is already used and is not the previous letter. Stepping back needs two
// letters, so a finger never empties a word.
void RadialKeyboard::TakeButtonUnderFinger() {
    LetterButton* under = nullptr;
    for (LetterButton* b : _activeButtons) {
        if (b->State() == LetterButtonState::Selected) {
            under = b;
            break;
        }
    }
    if (!under) return;
    const std::size_t n = _selectedButtons.size();
    if (n >= 2 && _selectedButtons[n - 2] == under) {
        _selectedButtons.pop_back();
        UpdateCurrentWord();
        return;
    }
    if (std::find(_selectedButtons.begin(), _selectedButtons.end(), under) != _selectedButtons.end()) return;
    _selectedButtons.push_back(under);
    UpdateCurrentWord();
}

void RadialKeyboard::UpdateCurrentWord() {
    _stringBuilder.clear();
    for (const LetterButton* b : _selectedButtons)
        _stringBuilder.push_back(b->Letter());
    // Both copies are complete before the event, because handlers read them through
    // GetTypedWord().
    _typedWord = _stringBuilder;
    _typedWordToUpper = _stringBuilder;
    for (char& c : _typedWordToUpper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    OnWordUpdate.Invoke();
}

// On a wheel with two E buttons, the first E key takes the earlier one, the second key the other,
// and a third returns false.
bool RadialKeyboard::AddLetter(char letter) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // The first key of a word starts it afresh, as a finger going down does.
    if (!_wordOpen) {
        _stringBuilder.clear();
        _selectedButtons.clear();
    }
    for (LetterButton* b : _activeButtons) {
        if (std::tolower(static_cast<unsigned char>(b->Letter())) != wanted) continue;
        if (std::find(_selectedButtons.begin(), _selectedButtons.end(), b) != _selectedButtons.end())
            continue;
        _selectedButtons.push_back(b);
        // Set only on a match, so a key that fits no button does not open a word.
        _wordOpen = true;
        UpdateCurrentWord();
        return true;
    }
    return false;
}

bool RadialKeyboard::RemoveLastLetter() {
    if (!_wordOpen || _selectedButtons.empty()) return false;
    _selectedButtons.pop_back();
    if (_selectedButtons.empty()) {
        // CancelWord() does nothing on a closed word, so _wordOpen must still be true here.
        CancelWord();
        return true;
    }
    UpdateCurrentWord();
    return true;
}

void RadialKeyboard::ConfirmWord() {
    if (!_wordOpen) return;
    if (static_cast<int>(_selectedButtons.size()) >= MIN_WORD_LENGTH) {
        // Closed before the event, so handlers see WordOpen() as false, while the text and
        // selection stay readable for them.
        _wordOpen = false;
        OnWordConfirmed.Invoke();
        return;
    }
    EndShortWord();
}

bool RadialKeyboard::CancelWord() {
    if (!_wordOpen) return false;
    _wordOpen = false;
    _stringBuilder.clear();
    _typedWord.clear();
    _typedWordToUpper.clear();
    _selectedButtons.clear();
    for (LetterButton* b : _activeButtons)
        b->ClearMark();
    OnWordCancelled.Invoke();
    return true;
}

void RadialKeyboard::EndShortWord() {
    // Read before the selection is cleared. A touch that took no letter is cancelled without being
    // reported as too short.
    const bool hadLetters = !_selectedButtons.empty();
    _wordOpen = false;
    _stringBuilder.clear();
    _selectedButtons.clear();
    OnWordCancelled.Invoke();
    if (hadLetters) OnWordTooShort.Invoke();
}

void RadialKeyboard::SetLettersHidden(bool hidden) {
    _lettersHidden = hidden;
    for (const Engine::Ref<LetterButton>& ref : _main4LetterButtons)
        if (LetterButton* b = ref.Get()) b->SetLetterHidden(hidden);
}

// The late read can raise OnWordUpdate just before the word ends: two letters plus one reached in
// the last frame make three, enough to confirm.
void RadialKeyboard::OnTouchUpCallback() {
    // A keyboard that reads the touch before its buttons saw their last marks after its own
    // report of that frame; they still hold them here, as buttons clear theirs on their release.
    TakeButtonUnderFinger();
    _wordOpen = false;
    if (static_cast<int>(_selectedButtons.size()) >= MIN_WORD_LENGTH) {
        OnWordConfirmed.Invoke();
        return;
    }
    EndShortWord();
}
