/*
 * Drives the word wheel by keyboard and by pointer through simulated frames and checks that both
 * give the same typed words, verdicts and cancellations. The fixture loads the race scene and
 * hooks three events, whose handlers append strings to one shared log that the tests compare in
 * order. Input reaches the wheel only after the countdown, so each test starts the race before the
 * typing it expects to count. Every simulated key or pointer change is followed by a frame step,
 * which lets the game react before the next one.
 */
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/PauseMenu.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"
#include "tests/game/race/RaceTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

using RaceTestKit::KeyFor;

class WheelKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceTestKit::LoadRaceScene(h);
        keyboard = Object::FindObjectOfType<RadialKeyboard>();
        ASSERT_NE(keyboard, nullptr);
        checker = keyboard->GetComponent<WordChecker>();
        checker->OnWordSubmitted.Subscribe(
            [this](bool ok) { events.push_back(ok ? "accepted" : "refused"); });
        // The word is read inside the handler, so the letters must still be selected when the
        // confirmation fires.
        keyboard->OnWordConfirmed.Subscribe(
            [this] { events.push_back("confirmed:" + keyboard->GetTypedWord(false)); });
        keyboard->OnWordCancelled.Subscribe([this] { events.push_back("cancelled"); });
    }
    void StartRace() {
        h.Click(Harness::ScreenCenter(*GameObject::Find("Start Button")->GetComponent<RectTransform>()));
        auto* manager = Object::FindObjectOfType<DemoManager>();
        // Allows up to 300 frames, five seconds at 60 a second, for the countdown and leaves as
        // soon as the race has started.
        for (int i = 0; i < 60 * 5 && !manager->RaceStarted(); ++i)
            h.Step();
        ASSERT_TRUE(manager->RaceStarted());
        h.Step();
    }
    // Down and up each get a frame of their own, so a letter typed twice running arrives as two
    // separate presses.
    void Press(KeyCode key) {
        h.KeyDown(key);
        h.Step();
        h.KeyUp(key);
        h.Step();
    }
    void Type(const std::string& word) {
        for (char c : word)
            Press(KeyFor(c));
    }
    // The same word traced with the pointer, button to button.
    void Trace(const std::string& word) {
        std::vector<Vector2> points;
        // Marks buttons already taken, so a repeated letter needs a second button: "noon" uses two
        // different n buttons and two different o buttons.
        std::vector<bool> used(keyboard->ActiveLetterButtons().size(), false);
        for (char c : word)
            for (std::size_t i = 0; i < used.size(); ++i)
                if (!used[i] && keyboard->ActiveLetterButtons()[i]->Letter() == c) {
                    used[i] = true;
                    points.push_back(
                        Harness::ScreenCenter(*keyboard->ActiveLetterButtons()[i]->RectTransform()));
                    break;
                }
        // A letter with no free button leaves the path short; stopping here also keeps an empty
        // path from being indexed below.
        ASSERT_EQ(points.size(), word.size());
        h.PointerDown(points[0]);
        h.Step();
        // Each leg takes six frames, at 1/6 to 6/6 of the way, so the last move lands on the next
        // button's centre. A four-letter word makes 3 legs, or 18 moves.
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= 6; ++k) {
                h.PointerMove(Vector2::Lerp(points[i - 1], points[i], k / 6.0f));
                h.Step();
            }
        h.PointerUp(points.back());
        h.Step();
    }

    Harness h;
    RadialKeyboard* keyboard = nullptr;
    WordChecker* checker = nullptr;
    std::vector<std::string> events;
};

TEST_F(WheelKeysTest, KeysMakeTheSameWordAndVerdictAsTheFinger) {
    Type(checker->WordToFind());
    EXPECT_TRUE(events.empty()) << "keys wait for the race like the wheel";
    StartRace();
    Staircase* stairs = checker->TargetStaircase();

    const std::string first = checker->WordToFind();
    Type(first);
    EXPECT_EQ(keyboard->GetTypedWord(false), first);
    Press(KeyCode::Return);
    const std::vector<std::string> byKeys = events;
    const int stairsByKeys = stairs->StairsCount();

    events.clear();
    // The target is read afresh for each word, since an accepted word can bring a new one.
    const std::string second = checker->WordToFind();
    Trace(second);
    const std::vector<std::string> byFinger = events;
    events.clear();
    const std::string third = checker->WordToFind();
    Type(third);
    Press(KeyCode::KeypadEnter);
    EXPECT_EQ(events, (std::vector<std::string>{"accepted", "confirmed:" + third}))
        << "a second word by keys";
    // The checker hears the confirmation first (it subscribed when the scene woke).
    EXPECT_EQ(byKeys, (std::vector<std::string>{"accepted", "confirmed:" + first}));
    EXPECT_EQ(byFinger, (std::vector<std::string>{"accepted", "confirmed:" + second}));
    EXPECT_EQ(stairsByKeys, 4);
    // Only the first word's stair count is checked exactly; the two later words together just have
    // to raise it.
    EXPECT_GT(stairs->StairsCount(), stairsByKeys);
}

TEST_F(WheelKeysTest, BackspaceEnterAndEscapeEditTheWordBeforeThePauseTakesEscape) {
    StartRace();
    const std::string word = checker->WordToFind();
    // A word starting with z would make Z a valid letter, so Q is pressed instead; any other word
    // gets Z.
    Press(KeyCode::Z == KeyFor(word[0]) ? KeyCode::Q : KeyCode::Z); // most likely not on the wheel
    Type(word.substr(0, 3));
    Press(KeyFor(word[0])); // already used: the same button is never taken twice
    EXPECT_EQ(keyboard->GetTypedWord(false), word.substr(0, 3));
    Press(KeyCode::Backspace);
    EXPECT_EQ(keyboard->GetTypedWord(false), word.substr(0, 2));
    Press(KeyCode::Return); // two letters: cancelled, no verdict
    EXPECT_EQ(events, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(keyboard->SelectedLetterButtons().empty());

    auto* menu = Object::FindObjectOfType<PauseMenu>();
    // Puts a word in progress again, because Escape reaches the pause menu only when no letters
    // are selected.
    Type(word.substr(0, 2));
    Press(KeyCode::Escape);
    EXPECT_FALSE(menu->Paused()) << "the first Escape drops the word";
    EXPECT_TRUE(keyboard->SelectedLetterButtons().empty());
    Press(KeyCode::Escape);
    EXPECT_TRUE(menu->Paused());
    Type(word);
    EXPECT_TRUE(keyboard->SelectedLetterButtons().empty()) << "no typing while paused";
}

} // namespace
