/*
 * Drives a text field through simulated taps and key presses in a small scene and checks its
 * focus, text, shown caret, placeholder and events. The fixture loads the scene and subscribes two
 * static callbacks, which append what they hear to lists that the tests compare whole. Input is
 * handed to the harness first and takes effect in the Step that follows, so the helpers pair the
 * two.
 */
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A field in the top half of a 1080 x 1920 canvas, with its text and placeholder, and a button-
// less image in the bottom half.
const char* kScene = R"({ "objects": [
  { "id": "canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
  { "id": "events", "components": [{ "type": "EventSystem" }] },
  { "id": "field", "name": "Field", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.75], "anchorMax": [0.5, 0.75], "sizeDelta": [800, 160] },
      { "type": "Image" },
      { "type": "InputField", "_characterLimit": 6, "_caretBlinkRate": 0,
        "_textComponent": { "ref": "fieldText", "component": "Text" },
        "_placeholder": { "ref": "hint", "component": "Text" } } ] },
  { "id": "fieldText", "name": "Field Text", "parent": "field", "components": [
      { "type": "RectTransform" }, { "type": "Text", "_raycastTarget": false } ] },
  { "id": "hint", "name": "Hint", "parent": "field", "components": [
      { "type": "RectTransform" }, { "type": "Text", "_text": "Name...", "_raycastTarget": false } ] },
  { "id": "floor", "name": "Floor", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.25], "anchorMax": [0.5, 0.25], "sizeDelta": [800, 160] },
      { "type": "Image" } ] }
] })";

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadSceneText(kScene);
        field = GameObject::Find("Field")->GetComponent<InputField>();
        field->OnValueChanged.Subscribe(&Changed);
        field->OnEndEdit.Subscribe(&Ended);
        // The lists are static and outlive a test, so entries from the test before, or from
        // loading, are dropped here.
        changes().clear();
        ends().clear();
        h.Step();
    }
    // Static because Changed and Ended are static too and have no fixture object to store into;
    // the function-local list is made on first use.
    static std::vector<std::string>& changes() {
        static std::vector<std::string> v;
        return v;
    }
    static std::vector<std::string>& ends() {
        static std::vector<std::string> v;
        return v;
    }
    static void Changed(const std::string& s) { changes().push_back(s); }
    static void Ended(const std::string& s) { ends().push_back(s); }

    void Tap(const char* object) {
        h.Click(Harness::ScreenCenter(*GameObject::Find(object)->GetComponent<RectTransform>()));
        h.Step();
    }
    // Steps with the key down, so that each key gets a frame of its own. Only the keys passed in
    // are released, which lets a caller hold a modifier around the call. The last release is seen
    // in the next Step.
    void Type(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) {
            h.KeyDown(k);
            h.Step();
            h.KeyUp(k);
        }
    }
    std::string Shown() { return GameObject::Find("Field Text")->GetComponent<Text>()->text(); }

    Harness h;
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, ATapSelectsAndFocusesAndATapElsewhereEndsTheEdit) {
    EventSystem* events = EventSystem::current();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(GameObject::Find("Hint")->GetComponent<Text>()->enabled());
    Type({KeyCode::A}); // unfocused: ignored
    EXPECT_EQ(field->text(), "");

    Tap("Field");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
    // An empty text with just the caret. The scene sets the blink rate to 0, so the caret stays
    // visible and can be compared in any frame.
    EXPECT_EQ(Shown(), "|");
    EXPECT_FALSE(GameObject::Find("Hint")->GetComponent<Text>()->enabled());

    Tap("Floor");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    // Ending an edit is reported once even though nothing was typed.
    EXPECT_EQ(ends(), std::vector<std::string>{""});
}

TEST_F(InputFieldTest, TypedKeysEditTheTextUpToItsLimit) {
    Tap("Field");
    Type({KeyCode::H, KeyCode::I, KeyCode::Space, KeyCode::Alpha7});
    // Held across Type, so Q arrives as a capital while the letters before it are lower case.
    h.KeyDown(KeyCode::LeftShift);
    Type({KeyCode::Q});
    h.KeyUp(KeyCode::LeftShift);
    EXPECT_EQ(field->text(), "hi 7Q");
    EXPECT_EQ(Shown(), "hi 7Q|");
    // Backspace leaves "hi 7", X and Y bring it to the limit of 6, and Z is dropped.
    Type({KeyCode::Backspace, KeyCode::X, KeyCode::Y, KeyCode::Z});
    EXPECT_EQ(field->text(), "hi 7xy") << "six characters at most";
    // Eight entries for nine text keys: the refused Z changes nothing and so raises no event,
    // while Backspace does.
    EXPECT_EQ(changes(),
              (std::vector<std::string>{"h", "hi", "hi ", "hi 7", "hi 7Q", "hi 7", "hi 7x", "hi 7xy"}));
    Type({KeyCode::Return});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Shown(), "hi 7xy");
    EXPECT_EQ(ends(), std::vector<std::string>{"hi 7xy"});
}

} // namespace
