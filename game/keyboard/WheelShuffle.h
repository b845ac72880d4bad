#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>
#include <vector>

class Dictionary;
class RadialKeyboard;
class WordChecker;

namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The shuffle control beside the wheel: "Shuffle" (for a button's callback list) lays the wheel's
// letters out again in another order, and `_countText` shows how many words the letters allow,
// refreshed on every new letter set. A word counts when the checker's dictionary holds it, it has
// at least RadialKeyboard::MIN_WORD_LENGTH letters, and the wheel can spell it using each letter
// at most once; a word listed twice counts once.
//
// Settings: _keyboard, _wordChecker (its checking dictionary is the one counted), _countText
// (optional: without it only the shuffle works), _commonWords (optional: when set, the words
// counted are the ones of this list instead, the words a player is likely to know; the checker
// still accepts its whole list).
class WheelShuffle : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<WheelShuffle>& fields);

    void Shuffle();
    int WordCount() const { return _wordCount; }

    // The distinct words of `dictionary` the letters can spell. A short wheel's arrangements are
    // looked up, which never allocates; a wheel with more arrangements than the lists have words
    // reads the lists, and `scratch` then holds the matches while they are deduplicated, so a
    // caller that keeps it spares the allocation.
    static int CountFormableWords(const Dictionary& dictionary, const std::vector<char>& letters,
                                  std::vector<std::string_view>& scratch);

protected:
    void Awake() override;
    void Start() override;

private:
    void RefreshCount();

    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _wordChecker;
    Engine::Ref<Engine::Text> _countText;
    Engine::Ref<Dictionary> _commonWords;

    int _wordCount = 0;
    std::vector<char> _order;
    std::vector<std::string_view> _matches;
    std::string _label;
};
