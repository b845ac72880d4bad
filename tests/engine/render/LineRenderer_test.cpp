/*
 * Feeds a LineRenderer bad indices, points and widths and checks that each is refused with a
 * warning while the line stays as it was. It then follows the list of enabled renderers as the
 * component is disabled and its object deactivated.
 */
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace Engine;

namespace {

TEST(LineRenderer, RefusesBadIndicesCountsPositionsAndWidthsKeepingTheLine) {
    Harness h;
    auto* line = GameObject::Create("Pen")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    line->SetPosition(2, {5, 5, 5});
    line->SetPosition(-1, {5, 5, 5});
    line->SetPosition(1, {nan, 0, 0});
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {0, nan, 0}, {2, 0, 0}});
    line->SetWidth(-1.0f);
    line->SetWidth(nan);
    EXPECT_EQ(line->GetPosition(7), Vector3::zero());
    // Six refused setter calls plus the out-of-range GetPosition(7) make seven, so that read has
    // to stay above this count.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 7) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("LineRenderer on \"Pen\""));
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(line->width(), 0.1f);

    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero()) << "new positions start at the origin";
}

TEST(LineRenderer, ListsItselfForDrawingOnlyWhileEnabled) {
    Harness h;
    auto* line = GameObject::Create("Pen")->AddComponent<LineRenderer>();
    auto listed = [&] {
        const auto& all = LineRenderer::allEnabled();
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    EXPECT_TRUE(listed());
    line->SetEnabled(false);
    EXPECT_FALSE(listed());
    // Enabled again first, so that the inactive object alone explains why the line is missing from
    // the list below.
    line->SetEnabled(true);
    line->gameObject().SetActive(false);
    EXPECT_FALSE(listed());
}

} // namespace
