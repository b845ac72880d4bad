/*
 * Presses a wheel's shuffle button through pointer input and checks its word count against a
 * brute-force one. Each test builds a ShuffleRig, which loads the kit scene with a button and a
 * count text spliced in, steps one frame and finds the keyboard and the shuffle component. One
 * test compares the letters before and after each press, as a multiset and as a sequence. The
 * other compares WordCount and the text on screen with BruteForceCount, then gives the wheel new
 * letters.
 */
#include "game/keyboard/WheelShuffle.h"

#include "tests/game/keyboard/KeyboardTestKit.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace KeyboardTestKit;

namespace {

// The kit scene with a shuffle button at the right of the wheel and the count text under it.
std::string SceneWithShuffle(const SceneOptions& options) {
    std::string scene = Scene(options);
    const std::string extra = R"(,
      {"id": "shuffle", "name": "Shuffle", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [420, 500], "sizeDelta": [140, 140]},
        {"type": "Image"},
        {"type": "Button", "_onClick": [{"target": {"ref": "shuffle", "component": "WheelShuffle"}, "method": "Shuffle"}]},
        {"type": "WheelShuffle", "_keyboard": {"ref": "keyboard", "component": "RadialKeyboard"},
         "_wordChecker": {"ref": "keyboard", "component": "WordChecker"}, "_countText": {"ref": "count", "component": "Text"}}]},
      {"id": "count", "name": "Count", "parent": "shuffle", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -110], "sizeDelta": [240, 60]}, {"type": "Text", "_raycastTarget": false}]}
    ]})";
    // The last ']' of the kit scene has to be the one closing its objects array, since the two
    // extra objects go in just before it. extra starts with a comma for that reason, and its own
    // final "]}" is cut off because scene.substr(end) brings the kit's.
    const std::size_t end = scene.rfind(']');
    return scene.substr(0, end) + extra.substr(0, extra.size() - 2) + scene.substr(end);
}

// A multiset forgets the order but keeps repeats, so "toot" equals "otto" and differs from "tot".
std::multiset<char> Letters(const RadialKeyboard& keyboard) {
    return {keyboard.CurrentLetters().begin(), keyboard.CurrentLetters().end()};
}

// The kit scene's asset files only exist once the harness does, so the text is built after it.
struct ShuffleRig {
    explicit ShuffleRig(const SceneOptions& options) {
        RegisterGameTypes();
        h.LoadSceneText(SceneWithShuffle(options), "<shuffle scene>");
        h.Step();
        keyboard = Engine::Object::FindObjectsOfType<RadialKeyboard>().at(0);
        shuffle = Engine::Object::FindObjectsOfType<WheelShuffle>().at(0);
    }
    Engine::Harness h;
    RadialKeyboard* keyboard = nullptr;
    WheelShuffle* shuffle = nullptr;
};

// Read from the buttons, not from CurrentLetters, so that a test can hold the two against each
// other.
std::string Shown(const RadialKeyboard& keyboard) {
    std::string s;
    for (const LetterButton* b : keyboard.ActiveLetterButtons())
        s += b->Letter();
    return s;
}

// Every arrangement of every subset of the letters, looked up: the slow way the count must agree
// with.
int BruteForceCount(std::string letters, const std::set<std::string>& words) {
    // A set, because different masks can pick the same letters: in "toot", either t with both o's
    // gives "too", which must count once.
    std::set<std::string> found;
    const int n = static_cast<int>(letters.size());
    // With four letters the masks run from 1 to 15, and five of them keep three letters or more.
    for (int mask = 1; mask < (1 << n); ++mask) {
        std::string pick;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i)) pick += letters[static_cast<std::size_t>(i)];
        if (pick.size() < 3) continue;
        // next_permutation stops at the last arrangement in sorted order, so starting unsorted
        // would miss the ones before it.
        std::sort(pick.begin(), pick.end());
        do {
            if (words.count(pick)) found.insert(pick);
        } while (std::next_permutation(pick.begin(), pick.end()));
    }
    return static_cast<int>(found.size());
}

} // namespace

TEST(WheelShuffleTest, ButtonLaysTheSameLettersOutInANewOrder) {
    SceneOptions options;
    options.targets = "stop";
    ShuffleRig rig(options);
    WheelShuffle* shuffle = rig.shuffle;
    const std::multiset<char> before = Letters(*rig.keyboard);
    ASSERT_EQ(before.size(), 4u);
    const int count = shuffle->WordCount();

    Engine::GameObject* button = Engine::GameObject::Find("Shuffle");
    ASSERT_NE(button, nullptr);
    const Engine::Vector3 at = button->transform().position();
    for (int press = 0; press < 6; ++press) {
        const std::string was = Shown(*rig.keyboard);
        rig.h.PointerDown(Engine::Vector2(at.x, at.y));
        // Press and release each get a frame of their own, so the button sees a down and then an
        // up.
        rig.h.Step();
        rig.h.PointerUp(Engine::Vector2(at.x, at.y));
        rig.h.Step();
        EXPECT_EQ(Letters(*rig.keyboard), before);
        // Compared with the order just before this press, so coming back to an older order is
        // allowed.
        EXPECT_NE(Shown(*rig.keyboard), was) << "press " << press;
        EXPECT_EQ(Shown(*rig.keyboard),
                  std::string(rig.keyboard->CurrentLetters().begin(), rig.keyboard->CurrentLetters().end()));
        EXPECT_EQ(shuffle->WordCount(), count);
    }
}

TEST(WheelShuffleTest, CountMatchesEveryArrangementLookedUp) {
    // Repeats, words too short, words needing a letter twice, capitals and words of other letters.
    const std::string words = "stop pots tops spot post top pot opt sop so to tot toot stoop pop "
                              "pots Stop east eat tea ate seat sat teas tool loot lot too oot";
    std::set<std::string> lookup;
    // i is the start of a word and j the space after it, or the end of the text: "stop" is 0 to 4
    // and the next word starts at 5. The second "pots" vanishes in the set, while "Stop" stays
    // apart from "stop".
    for (std::size_t i = 0, j; i < words.size(); i = j + 1) {
        j = words.find(' ', i);
        if (j == std::string::npos) j = words.size();
        if (j > i) lookup.insert(words.substr(i, j - i));
    }
    struct Case {
        const char* target;
    } cases[] = {{"stop"}, {"east"}, {"tool"}, {"toot"}};
    for (const Case& c : cases) {
        SceneOptions options;
        options.targets = c.target;
        options.words = words;
        ShuffleRig rig(options);
        WheelShuffle* shuffle = rig.shuffle;
        const std::string letters(rig.keyboard->CurrentLetters().begin(),
                                  rig.keyboard->CurrentLetters().end());
        // For "toot" this is 4: tot, toot, too and oot. "to" is too short and "top" needs a p.
        const int expected = BruteForceCount(letters, lookup);
        EXPECT_EQ(shuffle->WordCount(), expected) << c.target;
        const Engine::Text* text = Engine::GameObject::Find("Count")->GetComponent<Engine::Text>();
        EXPECT_EQ(text->text(), std::to_string(expected) + (expected == 1 ? " word" : " words")) << c.target;
        // A new letter set, given straight to the wheel, is counted again.
        rig.keyboard->Initialize("zzzq", false);
        // No listed word has a z or a q. No frame is stepped after Initialize, so the count and
        // its text must be up to date by then.
        EXPECT_EQ(shuffle->WordCount(), 0) << c.target;
        EXPECT_EQ(text->text(), "0 words");
    }
}
