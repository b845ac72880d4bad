#include "game/keyboard/WheelShuffle.h"

#include "game/keyboard/RadialKeyboard.h"
#include "game/keyboard/WordArrangements.h"
#include "game/words/Dictionary.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Counted by exact byte: the wheel types its letters as they are and the dictionary is
// case-sensitive, so "Stop" is not a word of the letters s, t, o, p.
using LetterCounts = std::array<int, 256>;

bool CanSpell(std::string_view word, LetterCounts available) {
    for (char c : word)
        if (--available[static_cast<unsigned char>(c)] < 0) return false;
    return true;
}

} // namespace

void WheelShuffle::Reflect(Engine::Fields<WheelShuffle>& fields) {
    fields.Name("WheelShuffle");
    fields.Field("_keyboard", &WheelShuffle::_keyboard);
    fields.Field("_wordChecker", &WheelShuffle::_wordChecker);
    fields.Field("_countText", &WheelShuffle::_countText);
    fields.Field("_commonWords", &WheelShuffle::_commonWords);
    fields.Method("Shuffle", &WheelShuffle::Shuffle);
}

int WheelShuffle::CountFormableWords(const Dictionary& dictionary, const std::vector<char>& letters,
                                     std::vector<std::string_view>& scratch) {
    const int longest = static_cast<int>(letters.size());
    std::size_t listed = 0;
    for (int size = RadialKeyboard::MIN_WORD_LENGTH; size <= longest; ++size)
        listed += dictionary.WordsOfSize(size).size();
    // Four letters make only 48 words of three or four letters, where the lists hold thousands:
    // looking each one up is far cheaper than reading the lists, and it is what keeps a new set
    // of letters from costing a frame. Long wheels, whose arrangements outnumber the words, read
    // the lists instead.
    if (WordArrangements::Count(longest, RadialKeyboard::MIN_WORD_LENGTH) <= listed) {
        int count = 0;
        WordArrangements::ForEach(letters, RadialKeyboard::MIN_WORD_LENGTH,
                                  [&](std::string_view word) { count += dictionary.Contains(word); });
        return count;
    }
    LetterCounts available{};
    for (char c : letters)
        ++available[static_cast<unsigned char>(c)];
    scratch.clear();
    for (int size = RadialKeyboard::MIN_WORD_LENGTH; size <= longest; ++size) {
        for (std::string_view word : dictionary.WordsOfSize(size))
            if (CanSpell(word, available)) scratch.push_back(word);
    }
    std::sort(scratch.begin(), scratch.end());
    return static_cast<int>(std::unique(scratch.begin(), scratch.end()) - scratch.begin());
}

void WheelShuffle::Awake() {
    RadialKeyboard* keyboard = _keyboard.Get();
    if (!keyboard) {
        Engine::Debug::LogWarning("WheelShuffle on \"" + name() + "\" has no _keyboard: it does nothing");
        return;
    }
    if (!_wordChecker)
        Engine::Debug::LogWarning("WheelShuffle on \"" + name() +
                                  "\" has no _wordChecker: it counts no words");
    keyboard->OnNewLettersSet.Subscribe(this, &WheelShuffle::RefreshCount);
}

void WheelShuffle::Start() {
    RefreshCount();
}

void WheelShuffle::Shuffle() {
    RadialKeyboard* keyboard = _keyboard.Get();
    if (!keyboard) return;
    const std::vector<char>& letters = keyboard->CurrentLetters();
    if (letters.size() < 2) return;
    _order.assign(letters.begin(), letters.end());
    // A press that leaves the wheel as it was looks broken, so draw again until the order
    // changes; letters that are all alike have no other order.
    const bool canChange =
        std::adjacent_find(letters.begin(), letters.end(), std::not_equal_to<>()) != letters.end();
    do {
        for (std::size_t i = _order.size() - 1; i > 0; --i) {
            const auto j = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(i) + 1));
            std::swap(_order[i], _order[j]);
        }
    } while (canChange && _order == letters);
    keyboard->Initialize(std::string_view(_order.data(), _order.size()), false);
}

void WheelShuffle::RefreshCount() {
    const RadialKeyboard* keyboard = _keyboard.Get();
    const WordChecker* checker = _wordChecker.Get();
    const Dictionary* dictionary = _commonWords ? _commonWords.Get()
                                   : checker    ? checker->CheckingDictionary()
                                                : nullptr;
    _wordCount =
        (keyboard && dictionary) ? CountFormableWords(*dictionary, keyboard->CurrentLetters(), _matches) : 0;
    if (Engine::Text* text = _countText.Get()) {
        _label = std::to_string(_wordCount);
        _label += _wordCount == 1 ? " word" : " words";
        text->SetText(_label);
    }
}
