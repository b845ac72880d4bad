/*
 * Sends rays through screen pixels from a camera that looks straight down and checks where they
 * meet a plane, or that they are refused.
 */
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/extensions/CameraExtensions.h"

#include <gtest/gtest.h>

using namespace Engine;
using Brindle::Extensions::CameraExtensions;

namespace {

TEST(CameraExtensions, ProjectsAScreenPointOnAPlaneAndRefusesParallelOrBehind) {
    Harness h;
    h.LoadSceneText(
        R"({"objects": [ {"id": "cam", "name": "Cam", "position": [1, 10, 2], "rotation": [90, 0, 0],
        "components": [ {"type": "Camera"} ]} ]})");
    const Camera& camera = *GameObject::Find("Cam")->GetComponent<Camera>();
    const Vector3 centre(540, 960, 0);
    struct Case {
        const char* name;
        Plane plane;
        bool hits;
        Vector3 point;
    };
    // A plane holds the points where dot(normal, p) + distance is 0, so with an upward normal a
    // distance of 2 means y = -2, and -12 means y = 12, above the camera at y = 10.
    const Case cases[] = {
        {"the ground under the camera", Plane(Vector3::up(), 0.0f), true, {1, 0, 2}},
        {"a plane with distance 2 lies at y = -2", Plane(Vector3::up(), 2.0f), true, {1, -2, 2}},
        {"a plane above the camera is behind it", Plane(Vector3::up(), -12.0f), false, {0, 0, 0}},
        {"a vertical plane runs parallel to the ray", Plane(Vector3::right(), 0.0f), false, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        // The start value differs from the expected points, so a miss that left the output
        // untouched would show: a refusal must set it to zero.
        Vector3 point(7, 7, 7);
        EXPECT_EQ(CameraExtensions::ScreenToPlanePoint(camera, centre, k.plane, point), k.hits) << k.name;
        EXPECT_NEAR((point - k.point).magnitude(), 0.0f, 1e-4f) << k.name;
    }
    // Off centre the hit moves across the plane, and stays on it.
    Vector3 right;
    ASSERT_TRUE(
        CameraExtensions::ScreenToPlanePoint(camera, {900, 960, 0}, Plane(Vector3::up(), 0.0f), right));
    EXPECT_GT(right.x, 1.5f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);
}

} // namespace
