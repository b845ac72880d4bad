/*
 * Checks the debug label, the frame rate display and the gizmo helpers by what they draw. A test
 * loads a small scene or calls a drawing helper, steps the harness where frames matter, and reads
 * back the texts, lines and solids that ImmediateGUI and Gizmos recorded. Those records are
 * reached through static calls and not through the fixture, so a test that draws in several rounds
 * ends the gizmo frame between them to start from empty lists.
 */
#include "lib/ui/DebugLabel.h"
#include "lib/ui/FpsDisplay.h"
#include "lib/ui/MoreGizmos.h"
#include "lib/ui/UITypes.h"

#include "engine/core/Time.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ImmediateGUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brindle::DebugUtilities::DebugLabel;
using Brindle::DebugUtilities::FpsDisplay;
using Brindle::DebugUtilities::MoreGizmos;
using Engine::GameObject;
using Engine::Gizmos;
using Engine::ImmediateGUI;
using Engine::Vector3;

namespace {

// The labels the last frame's OnGUI step drew.
std::vector<std::string> Labels() {
    // Copied into a vector so that one comparison covers the number of labels and their order as
    // well as their texts.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < ImmediateGUI::labelCount(); ++i)
        texts.push_back(ImmediateGUI::labels()[i].text);
    return texts;
}

class DebugOverlaysTest : public ::testing::Test {
protected:
    // The scenes name their components by strings such as "DebugLabel", so the types are
    // registered before a test loads one.
    void SetUp() override { Brindle::UI::RegisterUITypes(); }
    Engine::Harness h;
};

TEST_F(DebugOverlaysTest, TheLabelSpansTheTopOfTheScreenWithAFontScaledToItsHeight) {
    h.LoadSceneText(R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "DebugLabel"}]},
        {"id": "b", "name": "B", "components": [{"type": "DebugLabel", "_fontSize": 0.05, "_textAnchor": "MiddleRight",
                                                  "_textColor": "#FF0000"}]}]})");
    // The checks below rely on scene order: index 0 is "A" with its default settings, index 1 is
    // "B" with its own.
    const auto labels = GameObject::FindObjectsOfType<DebugLabel>();
    EXPECT_EQ(labels[0]->rect(), Engine::Rect(0, 0, 1080, 38));
    EXPECT_EQ(labels[0]->style().fontSize, 67); // 0.035 x 1920, truncated
    EXPECT_EQ(labels[0]->style().alignment, Engine::TextAnchor::UpperLeft);
    EXPECT_EQ(labels[0]->style().textColor, Engine::Color(0, 0, 0, 1));
    // 0.05 x 1920 = 96.
    EXPECT_EQ(labels[1]->style().fontSize, 96);
    EXPECT_EQ(labels[1]->style().alignment, Engine::TextAnchor::MiddleRight);
    EXPECT_EQ(labels[1]->style().textColor, Engine::Color(1, 0, 0, 1));
    // The last one to wake is the instance.
    EXPECT_EQ(DebugLabel::Instance(), labels[1]);
}

TEST_F(DebugOverlaysTest, PrintShowsTheMessageAndClearEmptiesIt) {
    h.LoadSceneText(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "DebugLabel"}]}]})");
    DebugLabel* label = DebugLabel::Instance();
    ASSERT_NE(label, nullptr);
    label->Print("speed 4.2");
    h.Step();
    EXPECT_EQ(Labels(), std::vector<std::string>{"speed 4.2"});
    label->Clear();
    h.Step();
    // Asks the label for its message and not for what was drawn, so the test leaves open whether
    // an empty message still counts as a label.
    EXPECT_EQ(label->OnPrintMessage(), "");
    // A disabled label draws nothing; destroyed, the instance reads empty.
    label->SetEnabled(false);
    h.Step();
    EXPECT_EQ(ImmediateGUI::labelCount(), 0u);
    // The instance is read after a further step, so nothing is claimed about its value between
    // Destroy and the end of that frame.
    Engine::Object::Destroy(&label->gameObject());
    h.Step();
    EXPECT_EQ(DebugLabel::Instance(), nullptr);
}

TEST_F(DebugOverlaysTest, FpsConvergesToTheSteadyRateWhateverTheTimeScale) {
    h.LoadSceneText(R"({"objects": [{"id": "f", "name": "F", "components": [{"type": "FpsDisplay"}]}]})");
    // A 1/60 s frame advances scaled time by 1/240 s here. A display that measured scaled time
    // would settle at 240 and fail the check for 60 below.
    Engine::Time::SetTimeScale(0.25f);
    h.Step(3);
    EXPECT_NE(Labels(), std::vector<std::string>{"FPS: 60"}) << "still converging from 0";
    h.Step(120);
    EXPECT_EQ(Labels(), std::vector<std::string>{"FPS: 60"});
    // The reading now has to come down from 60, so convergence is tested in both directions.
    h.SetFrameSeconds(1.0f / 30.0f);
    h.Step(120);
    EXPECT_EQ(Labels(), std::vector<std::string>{"FPS: 30"});
    // 59.5 becomes 60, so the rate is rounded and not cut off.
    EXPECT_EQ(FpsDisplay::Format(59.5f), "FPS: 60");
    // The division gives infinity, the rate of a frame that took no time, and dashes stand in for
    // a number.
    EXPECT_EQ(FpsDisplay::Format(1.0f / 0.0f), "FPS: --");
}

TEST_F(DebugOverlaysTest, PolylinesDrawASphereAtEachPointAndLinesBetweenThem) {
    Gizmos::SetEnabled(true);
    struct Case {
        std::vector<Vector3> points;
        float radius;
        std::size_t solids, lines;
    };
    // With a radius above zero, n points give n spheres and n - 1 lines: three points make 3 and
    // 2. Radius 0 leaves the spheres out but keeps the lines. The empty list guards the n - 1,
    // which would wrap round to a huge count in unsigned arithmetic.
    const std::vector<Case> cases = {
        {{Vector3(0, 0, 0)}, 0.5f, 1, 0},
        {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)}, 0.0f, 0, 2},
        {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)}, 0.2f, 3, 2},
        {{}, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // Empties the recorded lists, so that the counts below belong to this case alone.
        Gizmos::EndFrame();
        // Set before the call and compared after it: drawing a polyline has to leave the current
        // colour as it was.
        Gizmos::SetColor(Engine::Color(0, 1, 0, 1));
        MoreGizmos::DrawPolyline(&c.points, c.radius, false, true);
        EXPECT_EQ(Gizmos::solids().size(), c.solids);
        EXPECT_EQ(Gizmos::lines().size(), c.lines);
        EXPECT_EQ(Gizmos::color(), Engine::Color(0, 1, 0, 1));
    }
    Gizmos::EndFrame();
    // A null list of points is accepted and draws nothing. The text and disc calls that follow
    // leave no lines or solids either.
    MoreGizmos::DrawPolyline(nullptr, 1.0f, true, false);
    MoreGizmos::DrawText("ignored", Vector3(), 1.0f);
    MoreGizmos::DrawDisc(Vector3(), Vector3(0, 1, 0), 1.0f);
    EXPECT_TRUE(Gizmos::lines().empty());
    EXPECT_TRUE(Gizmos::solids().empty());
}

TEST_F(DebugOverlaysTest, CirclesLieInTheirPlaneWithTheDiameterTwiceTheRadius) {
    Gizmos::SetEnabled(true);
    // The centre is away from the origin, so a circle that ignored its position would fail the
    // distance check.
    MoreGizmos::DrawCircle(Vector3(5, 0, 0), Engine::Quaternion::identity(), 2.0f, true);
    ASSERT_FALSE(Gizmos::lines().empty());
    float maxDistance = 0.0f;
    for (const Gizmos::Line& line : Gizmos::lines()) {
        EXPECT_NEAR(line.from.z, 0.0f, 1e-5f) << "in the x-y plane";
        // The largest distance is kept, so lines that start nearer the centre do no harm. If the
        // radius were taken for the diameter, the result would be 1 and not 2.
        maxDistance = std::max(maxDistance, (line.from - Vector3(5, 0, 0)).magnitude());
    }
    EXPECT_NEAR(maxDistance, 2.0f, 1e-4f);
    Gizmos::EndFrame();
    MoreGizmos::DrawSquare(Vector3(), Engine::Quaternion::identity(), Vector3(2, 4, 1), false);
    MoreGizmos::DrawCube(Vector3(), Engine::Quaternion::identity(), Vector3::one(), false);
    ASSERT_EQ(Gizmos::solids().size(), 2u);
    EXPECT_EQ(Gizmos::solids()[0].mesh, Engine::PrimitiveType::Square);
    // The square's mesh lies in its own x-z plane and the matrix turns it into x-y. With size (2,
    // 4), the corner (0.5, 0, 0.5) lands at x = 0.5 x 2 = 1 and y = 0.5 x 4 = 2 or -2; the sign is
    // left open by the abs below.
    const Vector3 corner = Gizmos::solids()[0].matrix.MultiplyPoint3x4(Vector3(0.5f, 0, 0.5f));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(corner.y), 2.0f, 1e-5f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-5f);
    EXPECT_EQ(MoreGizmos::Load("Meshes/Primitives/Torus"), nullptr);
    // Switched off, nothing is recorded.
    Gizmos::SetEnabled(false);
    MoreGizmos::DrawCube(Vector3(), Engine::Quaternion::identity(), Vector3::one(), true);
    EXPECT_TRUE(Gizmos::lines().empty());
}

} // namespace
