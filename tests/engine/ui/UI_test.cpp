/*
 * Exercises the UI layer through a test harness that stands in for the screen, the pointer and the
 * frame loop. The fixture tests share one scene, loaded from JSON text: they change an input or a
 * rectangle, advance a frame where the result depends on one, then read back positions, hits or
 * counts. The remaining tests need no shared scene and cover refused callback lists, the image
 * fill range and the text size scale. Expected numbers are worked out by hand from the anchors and
 * sizes in the JSON, so the two must change together.
 */
#include "engine/assets/AssetError.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <cmath>

using namespace Engine;

namespace {

// Target for the button's click list. The two methods add different amounts, so the final count
// shows which entries ran and how often.
class Counter : public Behaviour {
public:
    // The strings given here are the ones "_onClick" entries use, and a refusal lists them in this
    // order, which the first bad-callback case expects word for word.
    static void Reflect(Fields<Counter>& f) {
        f.Name("Counter");
        f.Method("Add", &Counter::Add);
        f.Method("AddAmount", &Counter::AddAmount);
    }
    void Add() { ++count; }
    void AddAmount(int amount) { count += amount; }
    int count = 0;
};

// A portrait canvas made for 1080 x 1920, a wheel at the bottom centre, a full-screen backdrop
// that does not catch the pointer, and a button with a click list.
const char* kUi = R"({ "objects": [
  { "id": "canvas", "components": [
      { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasScaler", "_referenceResolution": [1080, 1920] } ] },
  { "id": "backdrop", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image", "_raycastTarget": false } ] },
  { "id": "wheel", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 400], "sizeDelta": [500, 500] },
      { "type": "Image" } ] },
  { "id": "letter", "parent": "wheel", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, 175], "sizeDelta": [150, 150] } ] },
  { "id": "counter", "components": [ { "type": "Counter" } ] },
  { "id": "menu" },
  { "id": "start", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -200], "sizeDelta": [400, 120] },
      { "type": "Image" },
      { "type": "Button", "_onClick": [
          { "target": { "ref": "counter", "component": "Counter" }, "method": "Add" },
          { "target": { "ref": "counter", "component": "Counter" }, "method": "AddAmount", "argument": 10 },
          { "target": { "ref": "menu" }, "method": "SetActive", "argument": false } ] } ] },
  { "id": "events", "components": [ { "type": "EventSystem" } ] }
] })";

class UITest : public ::testing::Test {
protected:
    // Registration comes first because the scene text refers to the type "Counter". The step runs
    // one frame before a test body reads anything.
    void SetUp() override {
        TypeRegistry::Register<Counter>();
        h.LoadSceneText(kUi);
        h.Step();
    }
    // Only for objects whose transform is a RectTransform: for "counter" or "menu" the cast would
    // give null, and it is dereferenced unchecked.
    RectTransform& Rect(const char* name) {
        return *dynamic_cast<RectTransform*>(&GameObject::Find(name)->transform());
    }
    Harness h; // 1080 x 1920
};

TEST_F(UITest, PositionsFollowAnchorsAndTheScreenInPixels) {
    // Half of 1080 is 540, and the anchor on the bottom edge leaves 400 as the height. The letter
    // sits 175 above the wheel's centre, at 575.
    EXPECT_EQ(Rect("wheel").position(), Vector3(540, 400, 0));
    EXPECT_EQ(Rect("letter").position(), Vector3(540, 575, 0));
    // Inside the fixture plain Rect means the helper method, so the type needs its namespace.
    const Engine::Rect full = Rect("backdrop").worldRect();
    EXPECT_FLOAT_EQ(full.width, 1080);
    EXPECT_FLOAT_EQ(full.height, 1920);

    h.SetScreenSize(540, 960); // half the reference: everything scales by 0.5
    h.Step();
    EXPECT_EQ(Rect("wheel").position(), Vector3(270, 200, 0));
    EXPECT_EQ(Rect("letter").position(), Vector3(270, 287.5f, 0));
    EXPECT_FLOAT_EQ(Rect("wheel").worldRect().width, 250);

    // Anchored positions are in reference units: 500 becomes 250 pixels at scale 0.5, and the
    // letter's 175 adds 87.5, giving 337.5. No step comes between, so a delayed update would fail
    // here.
    Rect("wheel").SetAnchoredPosition(Vector2(0, 500)); // children follow at once
    EXPECT_EQ(Rect("letter").position(), Vector3(270, 337.5f, 0));
}

TEST_F(UITest, PointerOverUiOnlyWhereAShownGraphicCatchesIt) {
    auto* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    struct Case {
        Vector2 at;
        bool over;
    };
    // The wheel is 500 high around y = 400, so its top edge is at 650 and the points at 649 and
    // 651 straddle it. The last point lies on the backdrop alone.
    for (const Case& c :
         {Case{{540, 400}, true}, Case{{540, 649}, true}, Case{{540, 651}, false}, Case{{50, 1000}, false}}) {
        EXPECT_EQ(events->Raycast(c.at) != nullptr, c.over) << c.at.x << ", " << c.at.y;
    }
    h.PointerMove(Vector2(540, 400));
    h.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    h.TouchDown(3, Vector2(10, 10)); // the finger drives the pointer too
    h.Step();
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    h.TouchMove(3, Vector2(540, 400));
    h.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(99)); // no such finger
    // The pointer still rests on the wheel, so only the disabled canvas can turn the answer to
    // false, and it must do so without another frame.
    GameObject::Find("canvas")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UITest, ButtonClicksWhenPressedAndReleasedOnIt) {
    auto* counter = GameObject::Find("counter")->GetComponent<Counter>();
    // The button hangs 200 below the top edge: 1920 - 200 = 1720.
    const Vector2 start = Harness::ScreenCenter(Rect("start"));
    EXPECT_EQ(start, Vector2(540, 1720));
    h.Click(start); // down and up in one frame
    h.Step();
    // One click runs the whole list once: Add gives 1 and AddAmount gives 10. A click counted
    // twice would show 22.
    EXPECT_EQ(counter->count, 11);
    // Index 5 is the zero-based place of "menu" in the scene text, so adding an object ahead of it
    // there shifts this number.
    EXPECT_FALSE(GameObject::Find("counter")->scene()->objectAt(5)->activeSelf()); // "menu" switched off

    h.PointerDown(start);
    h.Step();
    h.PointerMove(Vector2(540, 400));
    h.PointerUp(Vector2(540, 400)); // released elsewhere: no click
    h.Step();
    EXPECT_EQ(counter->count, 11);

    GameObject::Find("start")->GetComponent<Button>()->SetInteractable(false);
    h.Click(start);
    h.Step();
    EXPECT_EQ(counter->count, 11);
}

// Every entry is refused while the scene loads, not when the button is clicked.
TEST(UICallbacks, BadCallbackListsAreRefused) {
    Harness h;
    TypeRegistry::Register<Counter>();
    struct Case {
        const char* call;
        const char* fragment;
    };
    for (const Case& c :
         {Case{R"({"target": {"ref": "c", "component": "Counter"}, "method": "Nope"})",
               "Counter has no method \"Nope\" (it has: Add, AddAmount)"},
          Case{R"({"target": {"ref": "c", "component": "Counter"}, "method": "AddAmount"})",
               "needs an \"argument\""},
          Case{R"({"target": {"ref": "c", "component": "Counter"}, "method": "Add", "argument": 1})",
               "takes no argument"},
          Case{R"({"target": {"ref": "c", "component": "Counter"}, "method": "AddAmount", "argument": "x"})",
               "expected a whole number"},
          Case{R"({"target": {"ref": "c"}, "method": "Add"})", "can only be \"SetActive\""},
          Case{R"({"target": {"ref": "ghost", "component": "Counter"}, "method": "Add"})",
               "dangling reference"}}) {
        // The entry under test is the only one in the list, which is why the error must name index
        // 0.
        const std::string scene =
            std::string(R"({"objects": [{"id": "c", "components": [{"type": "Counter"}]},
            {"id": "b", "components": [{"type": "RectTransform"}, {"type": "Button", "_onClick": [)") +
            c.call + "]}]}]}";
        try {
            h.LoadSceneText(scene);
            // Without this a scene that loads would pass unnoticed. It records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << "loaded " << c.call;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("field \"_onClick[0]\""), std::string::npos) << e.what();
        }
    }
}

TEST(UIImage, FillAmountStaysWithinZeroAndOne) {
    Harness h;
    auto* image = GameObject::Create("img")->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // A value strictly between the limits shows that NaN leaves the amount alone, rather than
    // being clamped to 0 or 1.
    image->SetFillAmount(0.25f);
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0.25f);
}

} // namespace

namespace {

TEST_F(UITest, MovingARectangleByWorldPositionKeepsItsAnchoredPositionInStep) {
    RectTransform& letter = Rect("letter");
    // Measured from the wheel's centre, the new place is (600 - 540, 500 - 400) = (60, 100).
    // Raising the wheel by 100 then carries the letter from y = 500 to 600.
    letter.SetPosition(Vector3(600, 500, 0)); // the wheel's centre is at (540, 400)
    EXPECT_EQ(letter.anchoredPosition(), Vector2(60, 100));
    Rect("wheel").SetAnchoredPosition(Vector2(0, 500)); // a layout pass keeps the new place
    EXPECT_EQ(letter.position(), Vector3(600, 600, 0));
}

// The player's text size grows every text by the scale, never past the largest grown size
// unless the text is already bigger; a scale of 1 or a bad one changes nothing.
TEST(TextSizeScale, GrowsSmallTextsAndLeavesLargeHeadingsAlone) {
    // At scale 1.3, size 73 gives 94.9 and is drawn at 95, while 84 would give 109.2 and stops at
    // 96. Size 160 already exceeds the limit and stays as it is.
    struct Case {
        float scale;
        int largest, size, drawn;
    } cases[] = {
        {1.0f, 96, 40, 40}, {1.3f, 96, 40, 52},  {1.3f, 96, 73, 95},
        {1.3f, 96, 84, 96}, {1.3f, 96, 96, 96},  {1.3f, 96, 160, 160},
        {1.3f, 96, 0, 0},   {-2.0f, 96, 40, 40}, {std::numeric_limits<float>::quiet_NaN(), 96, 40, 40}};
    Text text;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.size));
        Text::SetSizeScale(c.scale, c.largest);
        text.SetFontSize(c.size);
        EXPECT_EQ(text.drawnFontSize(), c.drawn);
        EXPECT_EQ(text.fontSize(), c.size) << "the text's own size is kept";
    }
    // The scale is set on the class, not on one text, so it would outlast this test if it were not
    // put back to 1.
    Text::SetSizeScale(1.0f, 0);
}

} // namespace
