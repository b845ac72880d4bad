/*
 * Runs the pop-up text manager in a generated canvas scene and checks where its texts appear, how
 * they scale, fade and drift, and when they go back to the pool. Load must come first in a test:
 * it replaces the harness, registers the types, loads the scene, runs one frame and finds the
 * manager. PopUp then lends a text, which stays in Animating until its time has run out and is
 * handed back looking like the template. Finished texts are reused, so a pointer kept from one
 * pop-up may later show another. Where timing matters, the expected values follow from the frame
 * length and the number of steps.
 */
#include "lib/ui/FloatingTextManagerUI.h"
#include "lib/ui/UITypes.h"

#include "engine/core/Time.h"
#include "engine/platform/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using Brindle::UI::FloatingTextManagerUI;
using namespace Engine;

namespace {

// Where the scene file lists the main camera: objects wake in file order, so one listed last
// wakes after the manager.
enum class CameraAt { First, Last, Nowhere };

// A canvas holding the manager over its whole rectangle, an inactive text template and a main
// camera looking down +z from (0, 0, -10).
std::string Scene(const std::string& managerSettings, CameraAt at = CameraAt::First) {
    const std::string camera = R"({ "id": "camera", "name": "Main Camera", "tag": "MainCamera",
          "position": [0, 0, -10], "components": [ { "type": "Camera", "_fieldOfView": 60 } ] })";
    // The camera text brings its own comma, after it when listed first and before it when listed
    // last, because JSON allows no stray one. For the same reason managerSettings must be empty or
    // start with a comma, as it is pasted straight after the prefab reference.
    return R"({ "objects": [ )" + (at == CameraAt::First ? camera + "," : "") + R"(
        { "id": "canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
            { "type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_screenMatchMode": "Expand" } ] },
        { "id": "template", "name": "Pop-up", "parent": "canvas", "active": false, "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 100] },
            { "type": "Text", "_text": "", "_color": "#FFCC00" } ] },
        { "id": "popUps", "parent": "canvas", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "FloatingTextManagerUI", "_floatingTextPrefab": { "ref": "template", "component": "Text" })" +
           managerSettings + R"( } ] } )" + (at == CameraAt::Last ? "," + camera : "") + R"( ] })";
}

class FloatingTextTest : public ::testing::Test {
protected:
    void Load(const std::string& settings, Harness::Options options = {}, CameraAt camera = CameraAt::First) {
        // Assigning a new harness directly would construct it while the old one still existed, so
        // the old one is destroyed first.
        h.reset(); // one harness at a time
        h = std::make_unique<Harness>(options);
        RegisterEngineTypes();
        Brindle::UI::RegisterUITypes();
        h->LoadSceneText(Scene(settings, camera));
        h->Step();
        manager = Object::FindObjectOfType<FloatingTextManagerUI>();
        // A fatal assertion in a helper only leaves the helper. The calling test would carry on
        // with a null manager.
        ASSERT_NE(manager, nullptr);
    }
    // The x and y of a text's world position are read as screen pixels, because the canvas lays
    // its elements out in pixel units.
    static Vector2 ScreenOf(const Text* text) {
        const Vector3 p = text->transform().position();
        return Vector2(p.x, p.y);
    }
    std::size_t PoolSize() const {
        // Lent and waiting texts together, which is how many copies the pool currently keeps. The
        // manager must have a pool for this call.
        return manager->Pool()->Pooled().size() + manager->Pool()->Returned().size();
    }

    // Held by pointer so that Load can swap the harness in the middle of a test, as the camera
    // test does on each pass.
    std::unique_ptr<Harness> h;
    // Belongs to the scene of the current harness. It dangles as soon as that harness is reset,
    // until Load looks it up again.
    FloatingTextManagerUI* manager = nullptr;
};

TEST_F(FloatingTextTest, TwoPopUpsLendTwoTextsUnderTheManagerAnchoredLowerLeft) {
    Load(R"(, "_animationSeconds": 1)");
    Text* a = manager->PopUp("+4", Vector2(100, 200));
    Text* b = manager->PopUp("+12", Vector2(300, 400));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (Text* t : {a, b}) {
        EXPECT_EQ(t->transform().parent(), &manager->transform());
        const auto* rect = dynamic_cast<const RectTransform*>(&t->transform());
        ASSERT_NE(rect, nullptr);
        // The template is anchored at the canvas centre. The manager has to move both anchors to
        // the lower left corner, from which screen points are measured.
        EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), Vector2(0, 0));
        EXPECT_TRUE(t->gameObject().activeSelf());
        EXPECT_TRUE(manager->Animating().Contains(t));
    }
    EXPECT_EQ(a->text(), "+4");
    EXPECT_EQ(b->text(), "+12");
    EXPECT_EQ(ScreenOf(a), Vector2(100, 200));
    // The template's #FFCC00 as fractions: 0xCC / 0xFF = 204 / 255 = 0.8.
    EXPECT_EQ(a->color(), Color(1.0f, 0.8f, 0.0f, 1.0f));
}

TEST_F(FloatingTextTest, ScreenPointsLandWhereAskedOnAScaledCanvasAndSizeStaysTheTemplates) {
    // The screen is half the 1080 x 1920 reference in both directions, so the canvas scale is 0.5.
    // The point (270, 100) thus lies at (540, 200) in canvas units, and passing pixels through
    // unconverted would put the text in the wrong place.
    Load(R"(, "_animationSeconds": 1)", Harness::Options{.screenWidth = 540, .screenHeight = 960});
    Text* t = manager->PopUp("Too short", Vector2(270, 100));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ScreenOf(t), Vector2(270, 100));
    // The shrinking comes from the canvas alone. The text's own scale has to stay at one, or the
    // size would be reduced twice.
    EXPECT_EQ(t->transform().localScale(), Vector3::one());
    const Rect r = dynamic_cast<const RectTransform*>(&t->transform())->worldRect();
    EXPECT_NEAR(r.width, 150.0f, 0.01f); // 300 canvas units at half scale
}

TEST_F(FloatingTextTest, WorldPopUpUsesTheScenesMainCameraWhenNoneIsSet) {
    for (CameraAt at : {CameraAt::First, CameraAt::Last}) {
        SCOPED_TRACE(at == CameraAt::First ? "camera listed first" : "camera listed after the manager");
        Load(R"(, "_animationSeconds": 1)", {}, at);
        Camera* main = Camera::main();
        ASSERT_NE(main, nullptr);
        const Vector3 world(1.0f, 2.0f, 5.0f);
        Text* t = manager->PopUp("+8", world);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(manager->MainCamera(), main);
        const Vector3 expected = main->WorldToScreenPoint(world);
        EXPECT_NEAR(ScreenOf(t).x, expected.x, 0.01f);
        EXPECT_NEAR(ScreenOf(t).y, expected.y, 0.01f);
        // A camera that wakes after the manager must not lead to a warning along the way, even
        // though the pop-up itself works.
        EXPECT_EQ(h->log().Count(LogLevel::Warning), 0) << h->log().Dump();
    }
}

TEST_F(FloatingTextTest, WithNoCameraAtAllAWorldPopUpIsRefusedWithAWarning) {
    Load(R"(, "_animationSeconds": 1)", {}, CameraAt::Nowhere);
    EXPECT_EQ(manager->PopUp("+8", Vector3(0, 0, 0)), nullptr);
    EXPECT_EQ(h->log().Count(LogLevel::Warning), 1);
    EXPECT_NE(manager->PopUp("+8", Vector2(10, 10)), nullptr); // screen points need no camera
}

// Intro by scale over the first quarter, outro by fade over the last, drifting up 100 units/s.
TEST_F(FloatingTextTest, IntroOutroAndDriftFollowTheSlices) {
    Load(R"(, "_animationSeconds": 1, "_animationSlices": [0.25, 0.75], "_introAnimation": "Scale",
             "_outroAnimation": "Fade", "_translationDirection": [0, 2], "_translationSpeed": 100)");
    // An eighth of a second is exact in binary, so the frame times add up without rounding and the
    // slice borders at 0.25 and 0.75 are hit exactly.
    h->SetFrameSeconds(0.125f);
    Text* t = manager->PopUp("+20", Vector2(500, 500), Color(0, 1, 0, 1));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform().localScale().x, 0.0f); // drawn first at the very start of its intro
    struct Row {
        float scale, alpha, y;
    };
    // The drift direction is normalized, so its length of 2 does not matter: each frame adds 100 *
    // 0.125 = 12.5 to y. In the first row the scale is 0.125 / 0.25 = 0.5; in the last, the outro
    // has run 0.125 of its 0.25 s, which leaves an alpha of 0.5.
    const Row rows[] = {
        {0.5f, 1.0f, 512.5f},                                             // 0.125 s: half-way into the intro
        {1.0f, 1.0f, 525.0f},                                             // 0.25: intro done
        {1.0f, 1.0f, 537.5f},                                             // held as it is
        {1.0f, 1.0f, 550.0f}, {1.0f, 1.0f, 562.5f}, {1.0f, 1.0f, 575.0f}, // 0.75: outro starts
        {1.0f, 0.5f, 587.5f},                                             // 0.875: half faded
    };
    h->Step(); // the frame it was shown in adds no time
    for (const Row& row : rows) {
        h->Step();
        SCOPED_TRACE(Time::time());
        EXPECT_NEAR(t->transform().localScale().x, row.scale, 1e-4f);
        EXPECT_NEAR(t->color().a, row.alpha, 1e-4f);
        EXPECT_NEAR(t->color().g, 1.0f, 1e-4f);
        EXPECT_NEAR(ScreenOf(t).y, row.y, 1e-3f);
        EXPECT_TRUE(manager->Animating().Contains(t));
    }
    // The eighth counted frame reaches 1 s, the full length, and in that same frame the text is
    // taken down.
    h->Step();
    EXPECT_FALSE(manager->Animating().Contains(t));
    EXPECT_FALSE(t->gameObject().activeSelf());           // handed back, switched off
    EXPECT_EQ(t->color(), Color(1.0f, 0.8f, 0.0f, 1.0f)); // as the template left it
    EXPECT_EQ(t->transform().localScale(), Vector3::one());
    // The next pop-up reuses it.
    EXPECT_EQ(manager->PopUp("+4", Vector2(0, 0)), t);
}

TEST_F(FloatingTextTest, SlicesOutOfOrderAreHeldInRange) {
    Load(R"(, "_animationSeconds": 1, "_animationSlices": [0.9, 0.2], "_introAnimation": "Fade")");
    h->SetFrameSeconds(0.225f);
    Text* t = manager->PopUp("+4", Vector2(0, 0));
    // The first of the three frames adds no time, so the animation stands at 2 * 0.225 = 0.45 s,
    // half of the 0.9 s intro.
    h->Step(3);
    EXPECT_NEAR(t->color().a, 0.5f, 1e-4f); // intro over [0, 0.9], no outro
}

TEST_F(FloatingTextTest, AZeroLengthPopUpIsDrawnForOneFrameThenHandedBack) {
    // Nothing is set, so this test relies on the manager's default duration being zero.
    Load("");
    Text* t = manager->PopUp("+4", Vector2(10, 10));
    ASSERT_NE(t, nullptr);
    h->Step(); // the frame it appeared in: still up
    EXPECT_TRUE(t->gameObject().activeSelf());
    h->Step();
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_TRUE(manager->Animating().empty());
}

TEST_F(FloatingTextTest, ThePoolStaysBoundedOverAHundredWords) {
    Load(R"(, "_animationSeconds": 1.2, "_animationSlices": [0.1, 0.7], "_introAnimation": "Scale",
             "_translationDirection": [0, 1], "_translationSpeed": 80)");
    // A word every 0.5 s, each with its "+N", and now and then a "Too short" on top.
    for (int word = 0; word < 100; ++word) {
        manager->PopUp("+" + std::to_string(4 * (word % 5 + 1)), Vector2(300, 900));
        // Every seventh word, so these extra texts come 3.5 s apart and never overlap one another.
        if (word % 7 == 0) manager->PopUp("Too short", Vector2(540, 800));
        h->StepSeconds(0.5f);
        // A text lives 1.2 s and a word comes every 0.5 s, so at most three "+N" texts are up
        // together, aged 0, 0.5 and 1 s. One "Too short" makes four. A higher count would mean
        // that finished texts were not being reused.
        ASSERT_LE(PoolSize(), 4u) << "word " << word;
    }
    // Longer than the 1.2 s a text lives, so even the last ones have been handed back.
    h->StepSeconds(1.5f);
    EXPECT_TRUE(manager->Animating().empty());
    EXPECT_EQ(manager->Pool()->Pooled().size(), 0u);
}

TEST_F(FloatingTextTest, WithoutATemplateItSaysSoOnceAndShowsNothing) {
    // Set up by hand because the scene used by Load always contains a template.
    h = std::make_unique<Harness>();
    RegisterEngineTypes();
    Brindle::UI::RegisterUITypes();
    h->LoadSceneText(R"({ "objects": [ { "id": "m", "components": [ { "type": "RectTransform" },
        { "type": "FloatingTextManagerUI" } ] } ] })");
    h->Step();
    auto* m = Object::FindObjectOfType<FloatingTextManagerUI>();
    EXPECT_EQ(h->log().Count(LogLevel::Error), 1) << h->log().Dump();
    // A missing template makes PopUp return null instead of throwing, and since no pool exists
    // either, callers must check both results.
    EXPECT_EQ(m->PopUp("+4", Vector2(0, 0)), nullptr);
    EXPECT_EQ(m->Pool(), nullptr);
}

} // namespace
