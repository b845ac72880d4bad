/*
 * Checks that cameras are found and ordered properly, and that their conversions between world,
 * viewport and screen agree with each other. Two cameras loaded from scene text serve both camera
 * tests: one covers the whole screen, the other only its right half. A last test covers when a UI
 * line asks to be rebuilt.
 */
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UILineRenderer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The camera with the higher depth is listed first, so sorting by depth gives a different order
// from loading.
const char* kCameras = R"({"objects": [
  {"id": "side", "components": [{"type": "Camera", "_depth": 5, "_rect": [0.5, 0, 0.5, 1]}]},
  {"id": "main", "tag": "MainCamera", "position": [0, 2, -10], "rotation": [0, 0, 0],
   "components": [{"type": "Camera", "_fieldOfView": 60, "_depth": -1}]}]})";

TEST(Camera, MainCameraByTagAndDrawingOrderByDepth) {
    Harness h;
    h.LoadSceneText(kCameras);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "main");
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras()[0], main);
    // A disabled camera drops out of both the tag lookup and the list, though its object still
    // exists.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Camera, ScreenViewportAndWorldConversionsAgree) {
    Harness h; // 1080 x 1920
    h.LoadSceneText(kCameras);
    const Camera& cam = *Camera::main();
    // Straight ahead lands in the middle of the screen, at its distance.
    EXPECT_EQ(cam.WorldToScreenPoint(Vector3(0, 2, 0)), Vector3(540, 960, 10));
    // The top edge of the view at distance 10 is tan(30 degrees) * 10 above the axis.
    const Vector3 top = cam.ViewportToWorldPoint(Vector3(0.5f, 1.0f, 10.0f));
    // The field of view of 60 degrees is vertical, so half of it gives tan(30 degrees) * 10 =
    // 5.7735 above the camera's own height of 2.
    EXPECT_NEAR(top.y, 2.0f + 5.7735f, 1e-3);
    // A projection taken once gives exactly what the camera gives point by point.
    const Camera::Projection projection = cam.CurrentProjection();
    for (const Vector3 p : {Vector3(1, 3, 4), Vector3(-3, 0, 20), Vector3(0.2f, 2.5f, -9)}) {
        const Vector3 screen = cam.WorldToScreenPoint(p);
        // The z of a screen point carries the distance from the camera, which is what makes the
        // way back possible.
        const Vector3 back = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR((back - p).magnitude(), 0.0f, 1e-3) << p.x << " " << p.y << " " << p.z;
        const Vector3 projected = projection.WorldToScreenPoint(p), viewport = cam.WorldToViewportPoint(p);
        // Compared without tolerance: both ways must give the same floats, not merely close ones.
        EXPECT_TRUE(projected.x == screen.x && projected.y == screen.y && projected.z == screen.z);
        const Vector3 once = projection.WorldToViewportPoint(p);
        EXPECT_TRUE(once.x == viewport.x && once.y == viewport.y && once.z == viewport.z);
    }
    const Ray ray = cam.ScreenPointToRay(Vector3(540, 960, 0));
    EXPECT_EQ(ray.direction(), Vector3(0, 0, 1));
    // The ray starts 0.3 in front of the camera, not at its position.
    EXPECT_NEAR(ray.origin().z, -10 + 0.3f, 1e-5);
    // A camera on the right half of the screen maps its viewport there.
    const Camera& side = *GameObject::Find("side")->GetComponent<Camera>();
    EXPECT_EQ(side.ViewportToScreenPoint(Vector3(0, 0, 1)), Vector3(540, 0, 1));
    // The right half spans x from 540 to 1080, so 810 gives (810 - 540) / 540 = 0.5.
    EXPECT_EQ(side.ScreenToViewportPoint(Vector3(810, 960, 0)), Vector3(0.5f, 0.5f, 0));
}

TEST(UILineRenderer, RebuildsWhenPointsChangeAndWhenSwitchedOnAgain) {
    Harness h;
    auto* line = GameObject::Create("line")->AddComponent<UILineRenderer>();
    // Creating the component may already have asked for rebuilds, so the count is compared with
    // this start.
    const int start = line->rebuildRequests();
    line->ClearVerticesDirty();
    line->SetPoints({Vector2(0, 0), Vector2(10, 0)});
    EXPECT_TRUE(line->verticesDirty());
    // Cleared so that the next check can only be met by switching the line on again. Setting the
    // points and switching off and on add one request each, two in all.
    line->ClearVerticesDirty();
    line->SetEnabled(false);
    line->SetEnabled(true);
    EXPECT_TRUE(line->verticesDirty());
    EXPECT_EQ(line->rebuildRequests(), start + 2);
    EXPECT_EQ(line->points().size(), 2u);
}

} // namespace
