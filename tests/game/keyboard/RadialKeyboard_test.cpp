/*
 * Exercises the keyboard and its letter buttons without the rest of the race. A small scene is
 * built from text, the wheel is given its letters, and simulated pointer input is stepped frame by
 * frame. The fixture writes the keyboard's events into one list, so a test can compare the words
 * and their outcome in the order they were raised. Other cases cover repeated, too few and no
 * letters, and the exact edge of a button's circle.
 */
#include "KeyboardScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace keyboard_test;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    // The game's types are registered before the scene that uses them is loaded. The handlers are
    // attached before Initialize, so an event raised by setting the letters would appear in the
    // list and break the exact comparisons in the tests.
    void SetUp() override {
        RegisterGameTypes();
        h.LoadSceneText("{\"objects\": [" + WheelObjects() + "]}");
        keyboard = Object::FindObjectOfType<RadialKeyboard>();
        // Word updates are stored as the word itself and endings as a marker, so a traced "abc"
        // reads "a", "ab", "abc", "confirmed".
        keyboard->OnWordUpdate.Subscribe([this] { words.push_back(keyboard->GetTypedWord(false)); });
        keyboard->OnWordConfirmed.Subscribe([this] { words.push_back("confirmed"); });
        keyboard->OnWordCancelled.Subscribe([this] { words.push_back("cancelled"); });
        keyboard->Initialize("abcd", false);
        h.Step();
        for (int i = 0; i < 4; ++i)
            b[i] = keyboard->ActiveLetterButtons()[static_cast<std::size_t>(i)];
    }
    Harness h;
    RadialKeyboard* keyboard = nullptr;
    LetterButton* b[4] = {};
    std::vector<std::string> words;
};

TEST_F(KeyboardTest, LettersGoOnTheButtonsInTheOrderGivenAndTheBackgroundIsSized) {
    EXPECT_EQ(std::string({b[0]->Letter(), b[1]->Letter(), b[2]->Letter(), b[3]->Letter()}), "abcd");
    EXPECT_EQ(Centre(b[0]), Vector2(540, 1135));
    auto* wheel = dynamic_cast<RectTransform*>(&GameObject::Find("wheel")->transform());
    EXPECT_EQ(wheel->sizeDelta(), Vector2(500, 500));
    EXPECT_EQ(keyboard->GetEntryLetter(2), 'c');
    // An index past the last letter gives the null character instead of reading outside the word.
    EXPECT_EQ(keyboard->GetEntryLetter(9), '\0');
}

TEST_F(KeyboardTest, HoldingOneLetterThenLiftingCancels) {
    h.PointerDown(Centre(b[0]));
    // Several frames on the same letter must still give a single "a" in the list: resting there
    // neither repeats nor removes it.
    h.Step(4);
    h.PointerUp(Centre(b[0]));
    h.Step();
    EXPECT_EQ(words, (std::vector<std::string>{"a", "cancelled"}));
    EXPECT_TRUE(keyboard->SelectedLetterButtons().empty());
}

TEST_F(KeyboardTest, ThreeLettersConfirmAndTheWordStaysUntilTheNextPress) {
    Trace(h, {b[0], b[1], b[2]});
    EXPECT_EQ(words, (std::vector<std::string>{"a", "ab", "abc", "confirmed"}));
    EXPECT_EQ(keyboard->GetTypedWord(false), "abc");
    EXPECT_EQ(keyboard->GetTypedWord(true), "ABC");
    // The confirmed word is still readable after the lift; this press replaces it, leaving "d" and
    // not "abcd".
    h.PointerDown(Centre(b[3]));
    h.Step(3);
    EXPECT_EQ(keyboard->GetTypedWord(false), "d");
}

TEST_F(KeyboardTest, SlidingBackRemovesTheLastLetterAndReentryIsIgnored) {
    // The path holds button indexes in the order the finger visits them, and the expected list
    // holds the resulting events.
    struct Case {
        std::vector<int> path;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Back onto the second-to-last letter unwinds, letter by letter; the first stays.
        {{0, 1, 2, 1, 0}, {"a", "ab", "abc", "ab", "a", "cancelled"}},
        // Onto a letter already used that is not the second-to-last: nothing changes.
        {{0, 1, 2, 0}, {"a", "ab", "abc", "confirmed"}},
        // Two letters, even a word of two: cancelled.
        {{2, 3}, {"c", "cd", "cancelled"}},
    };
    for (const Case& c : cases) {
        // The cases share one keyboard, so the events of the previous case are dropped first. The
        // word left over from a confirmed case must not leak into the next one either.
        words.clear();
        std::vector<LetterButton*> path;
        for (int i : c.path)
            path.push_back(b[i]);
        Trace(h, path);
        EXPECT_EQ(words, c.expected);
    }
}

TEST(KeyboardLetters, RepeatedAndMissingLettersNeverReadOutOfRange) {
    Harness h;
    RegisterGameTypes();
    h.LoadSceneText("{\"objects\": [" + WheelObjects() + "]}");
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    keyboard->Initialize("aabc", false);
    ASSERT_EQ(keyboard->ActiveLetterButtons().size(), 4u);
    Trace(h, Spell(*keyboard, "aab"));
    EXPECT_EQ(keyboard->GetTypedWord(false), "aab"); // each 'a' button used once

    // Set again without reloading the scene, so the four buttons still carry "aabc" until this
    // call.
    keyboard->Initialize("ab", false); // fewer letters than buttons
    EXPECT_EQ(keyboard->ActiveLetterButtons().size(), 2u);
    // The two spare buttons keep neither the letters nor the text of "aabc".
    int spare = 0;
    // Searches the whole scene because the active list now holds just the two buttons in use. A
    // spare one is recognised by its null letter.
    for (LetterButton* button : Object::FindObjectsOfType<LetterButton>()) {
        if (button->Letter() != '\0') continue;
        ++spare;
        EXPECT_EQ(button->GetComponentInChildren<Text>()->text(), "");
    }
    EXPECT_EQ(spare, 2);
    // A finger on a spare button does not select it.
    for (LetterButton* button : Object::FindObjectsOfType<LetterButton>()) {
        if (button->Letter() != '\0') continue;
        h.PointerDown(Centre(button));
        h.Step(3);
        EXPECT_EQ(button->State(), LetterButtonState::Deselected);
        h.PointerUp(Centre(button));
        h.Step();
    }
    keyboard->Initialize("", true); // an empty target word
    EXPECT_TRUE(keyboard->ActiveLetterButtons().empty());
    // With letters on the wheel this point is the centre of the first button, so the press would
    // select something if a button were still active there.
    h.PointerDown(Vector2(540, 1135));
    h.Step(3);
    EXPECT_TRUE(keyboard->SelectedLetterButtons().empty()); // a press on an empty wheel selects nothing
    h.PointerUp(Vector2(540, 1135));
    h.Step();
}

TEST_F(KeyboardTest, LetterButtonSelectsWithinItsRadiusIncludingTheCircleItself) {
    // The letter is stored in lower case but drawn in upper case, and the radius of 75 gives a
    // disc 150 across.
    b[1]->Initialize('E', 75);
    EXPECT_EQ(b[1]->Letter(), 'e');
    EXPECT_EQ(GameObject::Find("b1text")->GetComponent<Text>()->text(), "E");
    EXPECT_EQ(dynamic_cast<RectTransform*>(&GameObject::Find("b1disc")->transform())->sizeDelta(),
              Vector2(150, 150));
    EXPECT_EQ(GameObject::Find("b1disc")->GetComponent<Image>()->color(), Color(1, 1, 1, 1));
    struct Case {
        float dx;
        LetterButtonState state;
    };
    const Vector2 centre = Centre(b[1]);
    // The edge belongs to the button: a distance of exactly 75 selects and 75.01 does not.
    for (const Case& c : {Case{0, LetterButtonState::Selected}, Case{75.0f, LetterButtonState::Selected},
                          Case{75.01f, LetterButtonState::Deselected}}) {
        h.PointerDown(Vector2(centre.x + c.dx, centre.y));
        h.Step();
        EXPECT_EQ(b[1]->State(), c.state) << c.dx;
        h.PointerUp(Vector2(centre.x + c.dx, centre.y));
        h.Step();
        EXPECT_EQ(b[1]->State(), LetterButtonState::Deselected);
    }
    // On a half-size screen the canvas halves everything: the circle is the drawn disc, 37.5 px.
    h.SetScreenSize(540, 960);
    h.Step();
    const Vector2 small = Centre(b[1]);
    for (const Case& c :
         {Case{37.5f, LetterButtonState::Selected}, Case{37.6f, LetterButtonState::Deselected}}) {
        // The offset goes upwards or downwards here, not sideways as before, so the limit is also
        // tried on the other axis: 75 * 0.5 = 37.5 pixels.
        h.PointerDown(Vector2(small.x, small.y + c.dx));
        h.Step();
        EXPECT_EQ(b[1]->State(), c.state) << c.dx;
        h.PointerUp(Vector2(small.x, small.y + c.dx));
        h.Step();
    }
    // Back to full size, so the centre measured before the change is valid again for the slides
    // below.
    h.SetScreenSize(1080, 1920);
    h.Step();
    // Entering raises OnSelected once; resting inside raises nothing more; lifting deselects once.
    int selected = 0, deselected = 0;
    // Subscribed only now, so the selections made by the radius cases above are not counted.
    b[1]->OnSelected.Subscribe([&] { ++selected; });
    b[1]->OnDeselected.Subscribe([&] { ++deselected; });
    // The press starts 200 pixels away, well outside the radius of 75, so the selection comes from
    // sliding in and not from the press itself.
    h.PointerDown(Vector2(centre.x + 200, centre.y));
    h.Step();
    SlideTo(h, Vector2(centre.x + 200, centre.y), centre);
    h.PointerMove(Vector2(centre.x + 10, centre.y));
    h.Step(3);
    h.PointerUp(centre);
    h.Step();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(deselected, 1);
    // The look changes only through SetAppearance; Initialize resets it without events.
    b[1]->SetAppearance(LetterButtonState::Hinted);
    // The look and the state are separate: the disc turns yellow while the button still counts as
    // deselected.
    EXPECT_EQ(b[1]->State(), LetterButtonState::Deselected);
    EXPECT_EQ(GameObject::Find("b1disc")->GetComponent<Image>()->color(), Color(1, 1, 0, 1));
    b[1]->Initialize('e', 75);
    EXPECT_EQ(GameObject::Find("b1disc")->GetComponent<Image>()->color(), Color(1, 1, 1, 1));
    // Still one, so resetting the look through Initialize raised no second event.
    EXPECT_EQ(deselected, 1);
}

} // namespace
