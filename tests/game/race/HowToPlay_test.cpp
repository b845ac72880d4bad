/*
 * Tests the how-to-play window of the race scene: when it opens, that its steps sit close
 * together, and that its moving finger passes over the letters of a small wheel. A test sets
 * HowToPlay::ShowOnStart before it loads the scene, then steps frames through a Harness and
 * measures the rectangles of objects found by name. The flag is static and outlives a scene, so
 * the tests that open the window through HelpShown set it back to false at their end.
 */
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/race/HowToPlay.h"
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

GameObject* Named(const std::string& name) {
    // Inactive objects are searched too, so a closed window can be found; the first match wins,
    // and names such as "Letter" are shared by several objects.
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return &rect->gameObject();
    return nullptr;
}

void Click(Harness& h, const char* name) {
    GameObject* target = Named(name);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(target, nullptr) << name;
    ASSERT_TRUE(target->activeInHierarchy()) << name;
    h.Click(Harness::ScreenCenter(*target->GetComponent<RectTransform>()));
    h.Step();
}

TEST(HowToPlay, OpensOnTheFirstRunOnlyTracesAWordAndComesBackFromTheButton) {
    Harness h;
    RegisterGameTypes();
    HowToPlay::ShowOnStart = true;
    h.LoadBuildIndex(0);
    h.Step();
    auto* help = Object::FindObjectOfType<HowToPlay>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsOpen());
    // The finger goes round the letters, over each of them.
    std::vector<Vector2> letters;
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == "Letter" &&
            rect->transform().parent() == Named("Help Window")->transform().Find("Panel/Wheel"))
            letters.push_back(rect->anchoredPosition());
    ASSERT_EQ(letters.size(), 4u);
    // Starts far beyond any real distance, so the first frame's measurement always replaces it.
    std::vector<float> closest(letters.size(), 1e9f);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 120; ++i) {
        h.Step();
        const Vector2 at = Named("Finger")->GetComponent<RectTransform>()->anchoredPosition();
        // Sorts the finger's positions into cells of 50 units. Rounding down matters around zero:
        // -10 falls in cell -1 and 10 in cell 0, where a plain cast would put both in 0.
        seen.insert({static_cast<int>(std::floor(at.x / 50.0f)), static_cast<int>(std::floor(at.y / 50.0f))});
        for (std::size_t k = 0; k < letters.size(); ++k)
            closest[k] = std::min(closest[k], (at - letters[k]).magnitude());
    }
    // At least 7 cells show that the finger really travels, apart from how near it comes to the
    // letters.
    EXPECT_GT(seen.size(), 6u);
    for (std::size_t k = 0; k < letters.size(); ++k)
        EXPECT_LT(closest[k], 12.0f) << "letter " << k;
    Click(h, "Got It");
    EXPECT_FALSE(help->IsOpen());
    // Closing the window is what saves that it was seen; the next start below takes its flag from
    // these saved settings.
    EXPECT_TRUE(GameSettings::Load().howToPlaySeen);

    // The next start: closed, until the "?" button.
    HowToPlay::ShowOnStart = !GameSettings::Load().howToPlaySeen;
    h.LoadBuildIndex(0);
    h.Step();
    // Loading made a new scene with a new window, so the earlier pointer must not be used again.
    help = Object::FindObjectOfType<HowToPlay>();
    EXPECT_FALSE(help->IsOpen());
    Click(h, "Help Button");
    EXPECT_TRUE(help->IsOpen());
}

// The race scene at a screen size, with how to play opened as on a first visit.
struct HelpShown {
    // The screen size goes in when the Harness is built, before the scene is loaded and laid out
    // for it. Each HelpShown has its own Harness, so one size leaves no scene to the next.
    HelpShown(int width, int height) : h{Harness::Options{.screenWidth = width, .screenHeight = height}} {
        RegisterGameTypes();
        HowToPlay::ShowOnStart = true;
        h.LoadBuildIndex(0);
        h.Step(2);
    }
    Harness h;
};

} // namespace

// Upright and sideways the three steps follow the title down the panel with their pictures,
// no band between two of them (or under the title) emptier than two lines of a step.
TEST(HowToPlay, TheStepsFollowTheTitleWithoutAGapUprightAndSideways) {
    for (const auto& [w, hgt] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{640, 360},
                                 std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(hgt));
        HelpShown shown(w, hgt);
        ASSERT_TRUE(Object::FindObjectOfType<HowToPlay>()->IsOpen());
        const Transform* panelTransform = Named("Help Window")->transform().Find("Panel");
        ASSERT_NE(panelTransform, nullptr);
        const Transform& panel = *panelTransform;
        // What the panel shows of the steps, top to bottom; the close button stands apart.
        std::vector<std::pair<float, float>> spans; // (top, bottom)
        float lineHeight = 0.0f, stepsBottom = 1e9f;
        for (const RectTransform* rect : Object::FindObjectsOfType<RectTransform>())
            if (rect->transform().parent() == &panel && rect->gameObject().name() != "Got It") {
                // World y grows upward, so yMax is the top edge and yMin the bottom one.
                const Rect r = rect->worldRect();
                spans.emplace_back(r.yMax(), r.yMin());
                if (rect->gameObject().name() == "Step 1") lineHeight = r.height;
                // The check ends at the foot of the third step; what starts below it does not
                // count.
                if (rect->gameObject().name() == "Step 3") stepsBottom = r.yMin();
            }
        ASSERT_GT(lineHeight, 0.0f);
        // Highest top edge first, so the walk goes down the panel.
        std::sort(spans.begin(), spans.end(), std::greater<>());
        float reached = spans.front().second;
        for (const auto& [top, bottom] : spans) {
            if (top < stepsBottom) break;
            // With a "Step 1" 24 high, a band of up to 48 passes: reached 300 and top 260 leave
            // 40. Spans that overlap give a negative difference and pass too.
            EXPECT_LE(reached - top, 2.0f * lineHeight)
                << "an empty band from " << reached << " down to " << top;
            // Keeps the lowest edge so far: when a picture ends at 200 beside a text that ends at
            // 240, the next band is measured from 200.
            reached = std::min(reached, bottom);
        }
    }
    HowToPlay::ShowOnStart = false;
}

// The first step's picture, a finger tracing a word on a small wheel, is how a new player learns
// to trace: held sideways too it shows, inside the panel, clear of every line of text, and the
// finger still passes over each of its letters.
TEST(HowToPlay, TheTracingPictureShowsAndIsTracedAtEverySize) {
    for (const auto& [w, hgt] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{640, 360},
                                 std::pair{844, 390}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(hgt));
        HelpShown shown(w, hgt);
        ASSERT_TRUE(Object::FindObjectOfType<HowToPlay>()->IsOpen());
        const Transform& panelTransform = *Named("Help Window")->transform().Find("Panel");
        const Transform* wheelTransform = panelTransform.Find("Wheel");
        ASSERT_NE(wheelTransform, nullptr);
        GameObject* wheel = &wheelTransform->gameObject();
        const Rect panel = panelTransform.gameObject().GetComponent<RectTransform>()->worldRect();
        // The code below relies on this order: the wheel at index 0, its letters at 1 to 4 and the
        // finger at 5. The size check guards those indexes.
        std::vector<const RectTransform*> picture{wheel->GetComponent<RectTransform>()};
        for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
            if (rect->transform().parent() == &wheel->transform()) picture.push_back(rect);
        ASSERT_EQ(picture.size(), 6u) << "the wheel, four letters and the finger";
        // Texts within the wheel are left out, since the letters lie on it and would count as
        // overlaps.
        std::vector<Rect> texts;
        for (const Text* text : Object::FindObjectsOfType<Text>())
            if (text->gameObject().activeInHierarchy() && text->transform().IsChildOf(panelTransform) &&
                !text->transform().IsChildOf(wheel->transform()))
                texts.push_back(text->GetComponent<RectTransform>()->worldRect());
        for (const RectTransform* part : picture) {
            SCOPED_TRACE(part->gameObject().name());
            EXPECT_TRUE(part->gameObject().activeInHierarchy());
            const Rect r = part->worldRect();
            EXPECT_TRUE(r.xMin() >= panel.xMin() && r.xMax() <= panel.xMax() && r.yMin() >= panel.yMin() &&
                        r.yMax() <= panel.yMax());
            for (const Rect& t : texts)
                EXPECT_FALSE(r.Overlaps(t)) << "over a text at " << t.x << "," << t.y;
        }
        std::vector<float> closest(4, 1e9f);
        for (int i = 0; i < 150; ++i) { // a whole round and its rest
            shown.h.Step();
            // World centers are used here, as the screen size may scale the picture; the limit
            // below is scaled with it, 0.15 of a letter's width, or 6 for a letter 40 wide.
            const Vector2 at = picture[5]->worldRect().center();
            for (std::size_t k = 0; k < 4; ++k)
                closest[k] = std::min(closest[k], (at - picture[k + 1]->worldRect().center()).magnitude());
        }
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_LT(closest[k], 0.15f * picture[k + 1]->worldRect().width) << "letter " << k;
    }
    HowToPlay::ShowOnStart = false;
}
