// Line renderers as the offscreen renderer draws them.
#include "engine/assets/Material.h"
#include "engine/core/Color32.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// Three lines go through the real offscreen renderer, and the resulting pixels are compared with
// world points projected through the same camera, so no screen coordinate of a strip is
// hard-coded.
TEST(LineRenderTest, LinesAreStripsOfTheirWidthFacingTheCameraInTheirColour) {
    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    OffscreenBackend gl(OffscreenBackend::Settings{kWidth, kHeight});
    if (!gl.Open()) GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
    // A camera 5 units behind the origin looking along +z, on blue.
    h.LoadSceneText(R"({"objects": [{"id": "camera", "tag": "MainCamera", "position": [0, 0, -5],
        "components": [{"type": "Camera", "_clearFlags": "SolidColor", "_backgroundColor": [0, 0, 1, 1]}]}]})");
    // The renderers get this one material by its address, so it has to stay alive for every frame
    // below.
    Material yellow;
    yellow.SetColor(Color(1, 1, 0, 1));
    auto line = [&](const char* name, std::vector<Vector3> points, float width) {
        auto* renderer = GameObject::Create(name)->AddComponent<LineRenderer>();
        renderer->SetPositions(points);
        renderer->SetWidth(width);
        renderer->SetSharedMaterial(&yellow);
    };
    // Across the view with a bend; a line of one point and one of no width draw nothing.
    line("bent", {{-1.5f, -2.0f, 0}, {0, -2.0f, 0}, {1.5f, -1.4f, 0}}, 0.2f);
    line("dot", {{0, 2, 0}}, 0.2f);
    line("hair", {{-1, 2, 0}, {1, 2, 0}}, 0.0f);
    // Shared by the lambdas below: each frame() refills it, and at() reads whatever the last frame
    // left there.
    std::vector<std::uint8_t> pixels;
    auto frame = [&] {
        h.Step();
        gl.Render();
        gl.EndFrame();
        gl.ReadPixels(pixels);
    };
    frame();
    EXPECT_EQ(gl.renderer().drawCalls(), 1) << "one draw for every line";
    auto at = [&](int x, int y) {
        // Four bytes a pixel, row after row: (1, 2) starts at byte 4 * (2 * 360 + 1) = 2884.
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        return Color32(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    };
    auto yellowAt = [&](int x, int y) {
        const Color32 c = at(x, y);
        return c.r > 230 && c.g > 230 && c.b < 30;
    };
    // Counts over a half-open box. Anything short of clear blue counts, so a blended edge pixel is
    // included as well.
    auto notBlue = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += !(at(x, y).b > 230 && at(x, y).r < 30);
        return n;
    };
    const Camera& camera = *GameObject::Find("camera")->GetComponent<Camera>();
    // The middle of the first segment, well away from the bend and the open end, where the strip's
    // thickness is plain.
    const Vector3 mid = camera.WorldToScreenPoint({-0.75f, -2.0f, 0});
    const Vector3 above = camera.WorldToScreenPoint({-0.75f, -1.9f, 0});
    const int x = static_cast<int>(mid.x), y = static_cast<int>(mid.y);
    const int halfWidth = static_cast<int>(above.y - mid.y); // 0.1 world units, in pixels
    // A column one pixel wide and six half-widths tall, of which the middle two should be covered.
    // With a half-width of 11 that is 66 rows, with 20 to 24 of them not blue; the slack absorbs
    // the truncation to whole pixels.
    EXPECT_NEAR(notBlue(x, y - 3 * halfWidth, x + 1, y + 3 * halfWidth), 2 * halfWidth, 2)
        << "the strip is as thick as its width";
    EXPECT_TRUE(yellowAt(x, y)) << "unlit, in the material's colour";
    const Vector3 bend = camera.WorldToScreenPoint({0.75f, -1.7f, 0});
    EXPECT_TRUE(yellowAt(static_cast<int>(bend.x), static_cast<int>(bend.y))) << "the second segment";
    const Vector3 top = camera.WorldToScreenPoint({0, 2, 0});
    const int tx = static_cast<int>(top.x), ty = static_cast<int>(top.y);
    // The dot sits at the centre of this 80 x 20 box and the hairline would cross it, so either
    // one would show.
    EXPECT_EQ(notBlue(tx - 40, ty - 10, tx + 40, ty + 10), 0) << "neither the dot nor the hairline";
    frame();
    // Opened only after a second full frame, so that buffers have grown and neither the step nor
    // the pixel read-back is counted.
    AllocationCounter::Scope allocations;
    gl.Render();
    EXPECT_EQ(allocations.Allocations(), 0u);
}

} // namespace
