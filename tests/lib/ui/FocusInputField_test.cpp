/*
 * Tests an input field that takes the focus back after losing it. A deselect starts a coroutine
 * that selects the field again one frame later, so the tests look at the focus, the event system's
 * selection and the number of running coroutines frame by frame. Each test begins with the field
 * already focused by a click.
 */
#include "lib/ui/FocusInputField.h"
#include "lib/ui/UITypes.h"

#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

using Brindle::UI::FocusInputField;
using namespace Engine;

namespace {

// The field and the floor sit at three quarters and one quarter of the canvas height, so a click
// on the centre of one doesn't touch the other.
const char* kScene = R"({ "objects": [
  { "id": "canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
  { "id": "events", "components": [{ "type": "EventSystem" }] },
  { "id": "field", "name": "Field", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.75], "anchorMax": [0.5, 0.75], "sizeDelta": [800, 160] },
      { "type": "Image" }, { "type": "FocusInputField" } ] },
  { "id": "floor", "name": "Floor", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.25], "anchorMax": [0.5, 0.25], "sizeDelta": [800, 160] },
      { "type": "Image" } ] }
] })";

class FocusInputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Brindle::UI::RegisterUITypes();
        h.LoadSceneText(kScene);
        field = GameObject::Find("Field")->GetComponent<FocusInputField>();
        h.Step();
        Tap("Field");
        ASSERT_TRUE(field->isFocused());
    }
    void Tap(const char* object) {
        // The step after the click carries out the deselect but not the reselect, which needs one
        // more frame. Tests rely on seeing the state in between.
        h.Click(Harness::ScreenCenter(*GameObject::Find(object)->GetComponent<RectTransform>()));
        h.Step();
    }
    bool Selected() { return EventSystem::current()->currentSelectedGameObject() == &field->gameObject(); }

    Harness h;
    FocusInputField* field = nullptr;
};

TEST_F(FocusInputFieldTest, TakesTheFocusBackOneFrameAfterLosingIt) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tap("Floor"); // the frame of the deselect
        EXPECT_FALSE(field->isFocused());
        EXPECT_FALSE(Selected());
        h.Step();
        EXPECT_TRUE(field->isFocused());
        EXPECT_TRUE(Selected());
        // Typing reaches the field only if it really has the focus again. One "k" per round gives
        // "kkk", which also shows that the earlier text outlives the loss of focus.
        h.KeyDown(KeyCode::K);
        h.Step();
        h.KeyUp(KeyCode::K);
    }
    EXPECT_EQ(field->text(), "kkk");
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
    // Deselected twice within one frame: both routines reselect the next frame, once each.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    // Needed between the two calls: without it the second one would find nothing selected, and no
    // second routine would start.
    field->Select();
    EventSystem::current()->SetSelectedGameObject(nullptr);
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 2u);
    h.Step();
    EXPECT_TRUE(Selected());
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

// The event hands over the field's text, which is not needed here.
void DestroyField(const std::string&) {
    Object::Destroy(GameObject::Find("Field"));
}

TEST_F(FocusInputFieldTest, DestroyedInTheFrameOfTheDeselectItReselectsNothing) {
    field->OnEndEdit.Subscribe(&DestroyField); // runs inside the deselect
    Tap("Floor");
    EXPECT_EQ(GameObject::Find("Field"), nullptr);
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
    // Further frames give a leftover routine the chance to run. It would show up as a selection or
    // as a logged problem.
    h.Step(3);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

} // namespace
