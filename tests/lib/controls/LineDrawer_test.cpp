/*
 * Draws lines with simulated touches and checks both the points the drawer records and the
 * positions it gives its line renderer. Load builds a scene from JSON, subscribes counters to the
 * drawer's events and steps one frame. Down, Move and Up then turn ground coordinates into pixels
 * through the camera, send one pointer event and step a frame, so the result can be read right
 * after each call. While a line is drawn, the renderer holds one position more than the points:
 * the free end under the finger.
 */
#include "engine/platform/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/controls/LineDrawer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using Brindle::Miscellaneous::LineDrawer;

namespace {

// A camera 10 units above the origin looking straight down, a touch manager, and a drawer with
// its line renderer whose settings each test gives.
class LineDrawerTest : public ::testing::Test {
protected:
    // The scene text names components by type, so the types are registered before a test calls
    // Load.
    void SetUp() override {
        RegisterEngineTypes();
        Brindle::Controls::RegisterControlsTypes();
    }

    // The settings are pasted directly behind the drawer's type entry, so a non-empty string must
    // begin with a comma.
    void Load(const std::string& drawerSettings = "") {
        h.LoadSceneText(R"({"objects": [
            {"id": "cam", "name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
             "components": [{"type": "Camera"}]},
            {"id": "events", "components": [{"type": "EventSystem"}]},
            {"id": "pen", "name": "Pen", "components": [
                {"type": "TouchManager"}, {"type": "LineRenderer"},
                {"type": "LineDrawer")" +
                        drawerSettings + R"(}]}]})");
        drawer = GameObject::Find("Pen")->GetComponent<LineDrawer>();
        line = GameObject::Find("Pen")->GetComponent<LineRenderer>();
        // The handlers capture this and count into the fixture; they are subscribed before the
        // first step so that no event of a test is missed.
        drawer->OnBeginLine.Subscribe([this] { ++begun; });
        drawer->OnLineGenerated.Subscribe([this] { ++generated; });
        h.Step();
    }
    // The pixel over a point of the ground y = 0.
    Vector2 Pixel(float x, float z) const {
        const Vector3 p = GameObject::Find("Cam")->GetComponent<Camera>()->WorldToScreenPoint({x, 0, z});
        return {p.x, p.y};
    }
    void Down(float x, float z) {
        h.PointerDown(Pixel(x, z));
        h.Step();
    }
    void Move(float x, float z) {
        h.PointerMove(Pixel(x, z));
        h.Step();
    }
    void Up(float x, float z) {
        h.PointerUp(Pixel(x, z));
        h.Step();
    }
    // Compares the length of the difference with a tolerance, since the points went through a
    // projection to pixels and back.
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
        EXPECT_NEAR((actual - expected).magnitude(), 0.0f, 1e-3f)
            << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }

    Harness h;
    LineDrawer* drawer = nullptr;
    LineRenderer* line = nullptr;
    int begun = 0, generated = 0;
};

TEST_F(LineDrawerTest, PointsLieOnTheInputPlaneUnderTheFinger) {
    struct Case {
        const char* settings;
        float planeY;
    };
    // The plane y = 0 by default; distance 2 with the default normal is the plane y = -2. The
    // finger's pixel is that of a ground point, so on y = -2 the hit lies farther out on its ray.
    for (const Case& k : {Case{"", 0.0f}, Case{R"(, "_inputPlaneDistance": 2)", -2.0f}}) {
        // The fixture is shared by both cases, so the counts of the first must not run on into the
        // second.
        begun = generated = 0;
        Load(k.settings);
        Down(1.0f, 2.0f);
        ASSERT_EQ(drawer->Points().size(), 1u) << k.settings;
        // The camera is at height 10, so the ray through (1, 0, 2) travels 12 units down instead
        // of 10 to reach y = -2. The factor 1.2 puts the hit at (1.2, -2, 2.4).
        const float stretch = (10.0f - k.planeY) / 10.0f;
        ExpectNear(drawer->Points()[0], {1.0f * stretch, k.planeY, 2.0f * stretch}, k.settings);
        EXPECT_EQ(begun, 1);
        ASSERT_EQ(line->positionCount(), 2) << "the first point and the free end";
        ExpectNear(line->GetPosition(1), drawer->Points()[0], "free end");
        Up(1.0f, 2.0f);
        EXPECT_EQ(generated, 1);
    }
}

TEST_F(LineDrawerTest, ShortMovesOnlyMoveTheFreeEndUntilTheSpacingIsReached) {
    // Zero tolerance keeps the simplification at touch up from removing points, so the count after
    // Up is that of the recording.
    Load(R"(, "_simplifyTollerance": 0)");
    Down(0.0f, 0.0f);
    Move(0.1f, 0.0f);
    EXPECT_EQ(drawer->Points().size(), 1u);
    ASSERT_EQ(line->positionCount(), 2);
    ExpectNear(line->GetPosition(1), {0.1f, 0, 0}, "free end after 0.1");
    // A distance of 0.1 was too short to record; 0.25 from the first point is enough. The renderer
    // gains a position because the free end stays behind the new point.
    Move(0.25f, 0.0f);
    ASSERT_EQ(drawer->Points().size(), 2u);
    ExpectNear(drawer->Points()[1], {0.25f, 0, 0}, "recorded 0.25 from the first");
    ASSERT_EQ(line->positionCount(), 3);
    ExpectNear(line->GetPosition(2), {0.25f, 0, 0}, "the renderer's new last position");
    Up(0.25f, 0.0f);
    EXPECT_EQ(drawer->Points().size(), 2u);
}

// Steps of 0.4 give lengths 0.4, 0.8 and 1.2. The third passes the cap of 1 but is still recorded,
// making four points with the start. The move to 1.6 only ends the line, so the last point stays
// at 1.2.
TEST_F(LineDrawerTest, TheLengthCapEndsTheLineOnTheMoveAfterItIsPassed) {
    Load(R"(, "_maxLineLength": 1, "_simplifyTollerance": 0)");
    Down(0.0f, 0.0f);
    for (int i = 1; i <= 3; ++i)
        Move(0.4f * static_cast<float>(i), 0.0f);
    EXPECT_EQ(drawer->Points().size(), 4u) << "recorded up to a length of 1.2";
    EXPECT_EQ(generated, 0);
    Move(1.6f, 0.0f);
    EXPECT_EQ(generated, 1) << "the move after the cap ends the line";
    EXPECT_EQ(drawer->Points().size(), 4u);
    Move(2.0f, 0.0f);
    Up(2.0f, 0.0f);
    EXPECT_EQ(generated, 1) << "an ended line is not ended again";
    EXPECT_EQ(drawer->Points().size(), 4u);
    ExpectNear(drawer->Points().back(), {1.2f, 0, 0}, "last point");
}

TEST_F(LineDrawerTest, MaxLineLengthStoresNoNegativeLength) {
    Load();
    // A negative length becomes 0, while 0 and 3.5 are stored unchanged, which allows an exact
    // comparison.
    for (auto [given, stored] : {std::pair{-5.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{3.5f, 3.5f}}) {
        drawer->SetMaxLineLength(given);
        EXPECT_EQ(drawer->MaxLineLength(), stored) << given;
    }
}

TEST_F(LineDrawerTest, TouchUpSimplifiesThePointsButTheRendererKeepsTheLineAsDrawn) {
    Load(R"(, "_simplifyTollerance": 0.05)");
    Down(0.0f, 0.0f);
    // Along x with a bump of 0.01 (under the tolerance), then a corner up z.
    const float path[][2] = {{0.3f, 0.0f}, {0.6f, 0.01f}, {0.9f, 0.0f}, {0.9f, 0.3f}, {0.9f, 0.6f}};
    for (const auto& p : path)
        Move(p[0], p[1]);
    EXPECT_EQ(drawer->Points().size(), 6u);
    Up(0.9f, 0.6f);
    // The points at 0.3 and 0.6 lie within 0.01 of the straight line to the corner, and the one at
    // z = 0.3 lies on the line up from it, so those three go.
    ASSERT_EQ(drawer->Points().size(), 3u) << "start, corner, end";
    ExpectNear(drawer->Points()[1], {0.9f, 0, 0}, "the corner");
    EXPECT_EQ(line->positionCount(), 7) << "six points and the free end, as drawn";
}

TEST_F(LineDrawerTest, HiddenLinesShowOnlyWhileDrawing) {
    Load(R"(, "_hideLineOnTouchUp": true)");
    EXPECT_FALSE(line->enabled()) << "off until drawing starts";
    Down(0.0f, 0.0f);
    EXPECT_TRUE(line->enabled());
    Move(0.5f, 0.0f);
    Up(0.5f, 0.0f);
    // Touch up empties the renderer but not the drawer's points.
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(drawer->Points().size(), 2u) << "the points stay until the next touch";
}

// The camera looks straight down from x = 0 and the plane is x = 0, so the centre ray has no
// component along the normal and yields no hit.
TEST_F(LineDrawerTest, AFailedTouchDownWarnsAndBeginsNoLine) {
    // A vertical input plane through the camera's axis runs parallel to the ray at the centre.
    Load(R"(, "_inputPlaneNormal": [1, 0, 0])");
    h.PointerDown(Pixel(0.0f, 0.0f));
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_NE(h.log().Dump().find("Invalid line input data."), std::string::npos);
    EXPECT_EQ(begun, 0);
    EXPECT_TRUE(drawer->Points().empty());
}

TEST_F(LineDrawerTest, AddingPointsAllocatesNothingOnceALineHasBeenAsLong) {
    Load(R"(, "_simplifyTollerance": 0.05)");
    // Each move advances z by 0.22 while x cycles through 0.05, 0.1 and 0, giving a long zigzag
    // that is the same on each call.
    auto draw = [this] {
        Down(0.0f, -4.0f);
        for (int i = 1; i <= 36; ++i)
            Move(0.05f * static_cast<float>(i % 3), -4.0f + 0.22f * static_cast<float>(i));
        Up(0.0f, 4.0f);
    };
    // Lets the buffers grow to the line's size before anything is counted.
    draw();
    {
        // The frames and the manager allocate nothing on their own, so what is counted below is the drawer's.
        drawer->SetEnabled(false);
        AllocationCounter::Scope frames;
        draw();
        EXPECT_EQ(frames.Allocations(), 0u);
        // The drawer must be back on before the counted run, which would otherwise measure only
        // the frames again.
        drawer->SetEnabled(true);
    }
    AllocationCounter::Scope scope;
    draw();
    EXPECT_EQ(scope.Allocations(), 0u);
    // Shows that the counted run really drew a long line, so the zero is not that of an idle
    // drawer.
    EXPECT_GT(line->positionCount(), 30);
}

} // namespace
