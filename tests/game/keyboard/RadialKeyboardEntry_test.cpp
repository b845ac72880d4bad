/*
 * Checks the panel that displays the typed word: when it appears and goes away, which colour a
 * verdict gives it, and the shake or pulse that accompanies a refusal or an acceptance. The tests
 * choose the length of the time steps themselves, so the countdown and the animations are sampled
 * at known moments. Where motion matters, the panel's resting position is noted beforehand,
 * because an animation has to bring it back exactly.
 */
#include "tests/game/keyboard/KeyboardTestKit.h"

#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace KeyboardTestKit;

namespace {

// Holds plain pointers into the rig's scene, so it must not outlive the rig. The word counts as
// shown only while background and text are both enabled.
struct Display {
    explicit Display(const Rig& rig)
        : panel(dynamic_cast<RectTransform*>(rig.entry->transform().Find("Panel"))),
          background(panel->gameObject().GetComponent<Image>()),
          text(rig.entry->transform().Find("Panel/Word")->gameObject().GetComponent<Text>()) {}
    bool Shown() const { return background->enabled() && text->enabled(); }

    RectTransform* panel;
    Image* background;
    Text* text;
};

TEST(TypedWord, AVerdictStaysUntilMoreThanItsSecondsHavePassed) {
    Rig rig;
    const Display display(rig);
    rig.Type("tps", 0.0f); // the verdict's frame adds no time
    ASSERT_TRUE(display.Shown());
    // 0.125 is exact in binary, so four steps add up to 0.5 without rounding and test the limit
    // itself; the fifth step brings 0.625 and must hide the word.
    rig.h.StepWith(0.125f, 4); // exactly 0.5 s
    EXPECT_TRUE(display.Shown());
    rig.h.StepWith(0.125f);
    EXPECT_FALSE(display.Shown());
}

TEST(TypedWord, ANewWordStopsTheCountdownWhileTheShakeStillFinishes) {
    Rig rig;
    const Display display(rig);
    const Vector3 p0 = display.panel->localPosition();
    rig.Type("tps", 0.0f);
    rig.Press(rig.Button('o')); // 2 frames in: the shake is halfway out
    // Makes sure the shake is really under way; otherwise the return to p0 checked at the end
    // would prove nothing.
    ASSERT_NE(display.panel->localPosition().x, p0.x);
    // One second is longer than the half second a verdict stays, so a countdown left running would
    // have hidden the new word by now.
    rig.h.StepSeconds(1.0f);
    EXPECT_TRUE(display.Shown());
    EXPECT_EQ(display.text->text(), "O");
    EXPECT_EQ(display.background->color(), DEFAULT_ENTRY);
    EXPECT_EQ(display.panel->localPosition().x, p0.x);
}

// Each verdict played twice in a row, sampled in small frames: how far the display moved and grew.
struct VerdictCase {
    const char* word;
    float right, left, growth; // extremes of the x offset from P0, and of the scale over S0
};

class VerdictAnimation : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictAnimation, PlaysFromTheStartEachTimeAndEndsExactlyWhereItBegan) {
    const VerdictCase c = GetParam();
    Rig rig;
    const Display display(rig);
    const Vector3 p0 = display.panel->localPosition(), s0 = display.panel->localScale();
    // The second round catches an animation that takes a displaced panel as its starting point or
    // leaves a remainder behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rig.Type(c.word, 0.0f);
        // These start at the resting values, so a panel that never moves or grows reports 0, 0 and
        // 1, as the table expects for the part that stays still.
        float right = 0, left = 0, growth = 1;
        bool onlyX = true;
        for (int i = 0; i < 300; ++i) { // 0.25 s: longer than either animation
            // Steps this short land close enough to the peaks for the narrow tolerances below.
            rig.h.StepWith(1.0f / 1200.0f);
            const Vector3 p = display.panel->localPosition();
            right = std::max(right, p.x - p0.x);
            left = std::min(left, p.x - p0.x);
            growth = std::max(growth, display.panel->localScale().x / s0.x);
            onlyX = onlyX && p.y == p0.y && p.z == p0.z;
        }
        EXPECT_NEAR(right, c.right, 0.05f);
        EXPECT_NEAR(left, c.left, 0.05f);
        EXPECT_NEAR(growth, c.growth, 0.002f);
        // A strict bound beside the tolerant one above, which would let 50.04 pass.
        EXPECT_LE(right, 50.0f); // the ease never overshoots
        EXPECT_TRUE(onlyX);
        const Vector3 p = display.panel->localPosition(), s = display.panel->localScale();
        EXPECT_TRUE(p.x == p0.x && p.y == p0.y && p.z == p0.z);
        EXPECT_TRUE(s.x == s0.x && s.y == s0.y && s.z == s0.z);
    }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, VerdictAnimation,
                         ::testing::Values(VerdictCase{"tps", 50.0f, -50.0f, 1.0f}, // refused: shake
                                           VerdictCase{"stop", 0.0f, 0.0f, 1.3f})); // accepted: pulse

TEST(TypedWord, WithReducedMotionTheVerdictIsItsColourAlone) {
    Rig rig;
    GameSettings settings;
    // Applied once the scene is already up, so the display has to heed the setting at the verdict
    // and not just at load.
    settings.reducedMotion = true;
    GameSettings::Apply(settings);
    const Display display(rig);
    const Vector3 p0 = display.panel->localPosition(), s0 = display.panel->localScale();
    for (const char* word : {"tps", "stop"}) {
        rig.Type(word, 0.0f);
        EXPECT_TRUE(display.Shown()) << word;
        EXPECT_NE(display.background->color(), DEFAULT_ENTRY) << word;
        // 30 frames of 1/120 s cover 0.25 s, the whole length of either animation, and checking
        // each frame keeps a brief twitch from slipping through.
        for (int i = 0; i < 30; ++i) {
            rig.h.StepWith(1.0f / 120.0f);
            EXPECT_EQ(display.panel->localPosition(), p0) << word << " frame " << i;
            EXPECT_EQ(display.panel->localScale(), s0) << word << " frame " << i;
        }
    }
}

TEST(TypedWord, OnlyTheBackgroundChangesColourAndACancelHidesAtOnce) {
    Rig rig;
    const Display display(rig);
    const Color textColor = display.text->color();
    EXPECT_FALSE(display.Shown());

    rig.Trace("st");
    EXPECT_TRUE(display.Shown());
    EXPECT_EQ(display.text->text(), "ST");
    EXPECT_EQ(display.background->color(), DEFAULT_ENTRY);
    rig.Release();
    EXPECT_FALSE(display.Shown());
    EXPECT_EQ(display.background->color(), DEFAULT_ENTRY);

    rig.Type("tps");
    EXPECT_EQ(display.text->text(), "TPS");
    EXPECT_EQ(display.background->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(display.text->color(), textColor);
    rig.Type("stop");
    EXPECT_EQ(display.text->text(), "STOP");
    EXPECT_EQ(display.background->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(display.text->color(), textColor);
}

} // namespace
