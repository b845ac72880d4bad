// The immediate-mode labels and the debug shapes as the offscreen renderer draws them.
#include "engine/core/Color32.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GUIBehaviour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// A white "FPS: 60" 40 px high in the top left corner, through OnGUI.
class CornerLabel : public GUIBehaviour {
public:
    static void Reflect(Fields<CornerLabel>& fields) { fields.Name("DebugDrawingCornerLabel"); }

protected:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 40;
        style.textColor = Color(1, 1, 1, 1);
        ImmediateGUI::Label(Rect(0, 0, kWidth, 12), "FPS: 60", style);
    }
};

class DebugDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Register<CornerLabel>();
        gl = std::make_unique<OffscreenBackend>(OffscreenBackend::Settings{kWidth, kHeight});
        if (!gl->Open()) GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
        h.LoadSceneText(R"({"objects": [
            {"id": "camera", "tag": "MainCamera", "position": [0, 0, -5],
             "components": [{"type": "Camera", "_clearFlags": "SolidColor", "_backgroundColor": [0, 0, 1, 1]}]},
            {"id": "label", "components": [{"type": "DebugDrawingCornerLabel"}]}]})");
    }
    // The frame's updates and OnGUI, then the shapes `draw` adds, then the pixels.
    template <typename F>
    void Frame(F draw) {
        h.Step();
        draw();
        gl->Render();
        gl->EndFrame();
        gl->ReadPixels(pixels);
        Gizmos::EndFrame();
    }
    Color32 At(int x, int y) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        return Color32(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    int CountNear(int x0, int y0, int x1, int y1, Color32 c) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color32 p = At(x, y);
                n += std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40;
            }
        return n;
    }

    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    std::unique_ptr<OffscreenBackend> gl;
    std::vector<std::uint8_t> pixels;
};

TEST_F(DebugDrawingTest, LabelsAreDrawnFromTheTopLeftAndShapesOnlyWhileSwitchedOn) {
    Frame([] {
        Gizmos::SetColor(Color(1, 1, 0, 1));
        Gizmos::DrawLine(Vector3(-1, 0, 0), Vector3(1, 0, 0)); // switched off: not drawn
    });
    const Color32 white(255, 255, 255, 255), yellow(255, 255, 0, 255);
    // Ink in the top 50 rows, the left half; none below.
    EXPECT_GT(CountNear(0, kHeight - 50, kWidth / 2, kHeight, white), 150);
    EXPECT_EQ(CountNear(0, 0, kWidth, kHeight - 60, white), 0);
    EXPECT_EQ(CountNear(0, 0, kWidth, kHeight, yellow), 0);

    Gizmos::SetEnabled(true);
    Frame([] {
        Gizmos::SetColor(Color(1, 1, 0, 1));
        Gizmos::DrawLine(Vector3(-1, 0, 0), Vector3(1, 0, 0));
        Gizmos::SetColor(Color(0, 1, 0, 1));
        Gizmos::DrawCube(Vector3(0, -1.5f, 0), Vector3(0.5f, 0.5f, 0.5f));
    });
    // A horizontal line through the centre, and a lit green cube below it.
    EXPECT_GT(CountNear(100, kHeight / 2 - 3, 260, kHeight / 2 + 3, yellow), 300);
    // 1.5 units below the axis at 5 units with a 60 degree view: 166 px below the centre.
    const Color32 cube = At(kWidth / 2, kHeight / 2 - 166);
    EXPECT_GT(cube.g, 120);
    EXPECT_LT(cube.r, 40);
    EXPECT_LT(cube.b, 40);
}

} // namespace
