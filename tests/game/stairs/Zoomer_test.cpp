/*
 * Checks the camera components Zoomer and ZoomerV2 by stepping frames and reading where the camera
 * stands or looks. CameraScene builds the scene they share, and each test passes in the camera's
 * component as text. For Zoomer the climber's height above the empty staircase is the gap, and the
 * zoom it leads to scales the camera's starting offset. ZoomerV2 is driven by key presses or by a
 * look-at target instead.
 */
#include "tests/game/stairs/StairsTestKit.h"

#include "game/stairs/Climber.h"
#include "game/stairs/Zoomer.h"
#include "game/stairs/ZoomerV2.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// An empty staircase at the origin (its top is the origin), a climber held still at `climberAt`
// and a camera 4 up and 6 back carrying `cameraComponent`.
std::string CameraScene(const std::string& climberAt, const std::string& cameraComponent) {
    // Both arguments go in as raw JSON: climberAt must be a bracketed triple and cameraComponent a
    // complete object.
    return StairsTestKit::Scene(StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", "[0, 0.25, 0.5]") +
                                R"(, {"id": "climber", "name": "Climber", "position": )" + climberAt +
                                R"(, "components": [
             {"type": "Climber", "enabled": false, "_staircase": {"ref": "stairs", "component": "Staircase"}}]},
           {"id": "target", "name": "Target", "position": [4, 0, 0]},
           {"id": "camera", "name": "Camera", "position": [0, 4, -6], "components": [)" +
                                cameraComponent + "]}");
}

const char* ZOOMER = R"({"type": "Zoomer", "_staircase": {"ref": "stairs", "component": "Staircase"},
                         "_climber": {"ref": "climber", "component": "Climber"}})";

// One row: with the climber `gap` above the stair top, the zoom expected after `seconds`.
struct ZoomCase {
    float gap;
    float seconds;
    float zoom;
};

class ZoomerTable : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomerTable, PullsBackTowardsTheGapAtItsRateWithinOneAndTheCap) {
    const ZoomCase c = GetParam();
    Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(CameraScene("[0, " + std::to_string(c.gap) + ", 0]", ZOOMER));
    auto* zoomer = Object::FindObjectOfType<Zoomer>();
    const Vector3 start = zoomer->StartLocalPos();
    ASSERT_EQ(start, Vector3(0, 4, -6));
    // Adding 0.5 before the cast rounds to the nearest frame, so 10 s give 100 frames even if the
    // product falls just short.
    h.StepWith(0.1f, static_cast<int>(c.seconds * 10.0f + 0.5f));
    EXPECT_NEAR(zoomer->CurrentZoom(), c.zoom, 1e-4f);
    const Vector3 p = zoomer->transform().localPosition();
    // The zoom scales the whole offset: at 3 the camera goes from (0, 4, -6) to (0, 12, -18).
    EXPECT_NEAR(p.y, start.y * c.zoom, 1e-3f);
    EXPECT_NEAR(p.z, start.z * c.zoom, 1e-3f);
    EXPECT_EQ(p.x, 0.0f);
}

// The zoom starts at 1 and gains 0.2 a second, so 5 s give 2 and 10 s give 3. Over 80 s it would
// reach 17 without the cap.
INSTANTIATE_TEST_SUITE_P(Gaps, ZoomerTable,
                         ::testing::Values(ZoomCase{3.0f, 10.0f, 3.0f},      // reaches the aim in 10 s
                                           ZoomCase{3.0f, 5.0f, 2.0f},       // 0.2 a second
                                           ZoomCase{0.5f, 10.0f, 1.0f},      // rests at the start offset
                                           ZoomCase{100.0f, 10.0f, 3.0f},    // a big gap changes no rate
                                           ZoomCase{100.0f, 80.0f, 15.0f})); // capped at 15

TEST(Zoomer, AGapThatOpensAfterARestPullsBackAtOnce) {
    Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(CameraScene("[0, 0.5, 0]", ZOOMER));
    auto* zoomer = Object::FindObjectOfType<Zoomer>();
    h.StepWith(0.1f, 100);
    GameObject::Find("Climber")->transform().SetPosition(Vector3(0, 3, 0));
    // One second at 0.2 from a zoom of 1 gives 1.2. The ten seconds at rest must not be saved up,
    // or the camera would jump here.
    h.StepWith(0.1f, 10);
    EXPECT_NEAR(zoomer->CurrentZoom(), 1.2f, 1e-4f);
    EXPECT_NEAR(zoomer->transform().localPosition().z, -6.0f * 1.2f, 1e-3f);
}

TEST(ZoomerV2, SevenPressesOfHAimAtTheCapAndTheCameraClimbsAtItsRate) {
    Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(CameraScene("[0, 0, 0]", R"({"type": "ZoomerV2"})"));
    auto* zoomer = Object::FindObjectOfType<ZoomerV2>();
    for (int i = 0; i < 7; ++i) {
        // A press needs one frame with the key down and one with it up, or the seven would merge.
        // Frames of zero length leave the camera where it is.
        h.KeyDown(KeyCode::H);
        h.StepWith(0.0f);
        h.KeyUp(KeyCode::H);
        h.StepWith(0.0f);
    }
    EXPECT_EQ(zoomer->target, 15.0f);
    h.StepWith(0.1f, 50);
    // 50 frames of 0.1 s at 0.2 a second make 1, which is added to the starting height of 4; z
    // stays, as this camera climbs without pulling back.
    EXPECT_NEAR(zoomer->CurrentHeight(), 1.0f, 1e-4f);
    const Vector3 p = zoomer->transform().localPosition();
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_EQ(p.z, -6.0f);
}

// One frame of turning at the default rate of 5: a fraction of 0.5 halves the angle to the target,
// one above 1 looks straight at it.
struct TurnCase {
    float frameSeconds;
    float angleLeft; // of the starting angle
};

class ZoomerV2Turn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ZoomerV2Turn, TurnsByItsRateTimesTheFrame) {
    Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(
        CameraScene("[0, 0, 0]",
                    R"({"type": "ZoomerV2", "_lookAtTarget": {"ref": "target", "component": "Transform"}})"));
    auto* zoomer = Object::FindObjectOfType<ZoomerV2>();
    // The direction (4, -4, 6) is taken once and used again after the frame, so the check relies
    // on the camera turning without moving.
    const Vector3 towards = Vector3(4, 0, 0) - zoomer->transform().position();
    const float before = Vector3::Angle(zoomer->transform().forward(), towards);
    h.StepWith(GetParam().frameSeconds);
    EXPECT_NEAR(Vector3::Angle(zoomer->transform().forward(), towards), before * GetParam().angleLeft, 0.05f);
}

// At a rate of 5, 0.1 s gives the fraction 0.5, and 0.25 s gives 1.25, which leaves no angle
// instead of turning past the target.
INSTANTIATE_TEST_SUITE_P(Frames, ZoomerV2Turn,
                         ::testing::Values(TurnCase{0.1f, 0.5f}, TurnCase{0.25f, 0.0f}));

} // namespace
