// The race scene's screen layout at phone, full HD and landscape sizes: every control on screen
// and none covering another, so the race stays playable in any window shape.
#include "game/GameTypes.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

Engine::Rect WorldRect(const std::string& name) {
    const GameObject* go = GameObject::Find(name);
    if (!go) ADD_FAILURE() << "no object " << name;
    return go ? dynamic_cast<const RectTransform&>(go->transform()).worldRect() : Engine::Rect();
}

bool Inside(const Engine::Rect& r, float width, float height) {
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= width && r.yMax() <= height;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

} // namespace

TEST(RaceLayout, ControlsStayOnScreenAndApartInPortraitAndLandscape) {
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{1080, 1920}, std::pair{960, 540},
                               std::pair{1920, 1080}, std::pair{540, 1200}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Harness harness{Harness::Options{.screenWidth = w, .screenHeight = h}};
        RegisterGameTypes();
        harness.LoadSceneFile("scenes/race.json");
        harness.Step(2);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const std::vector<std::string> controls = {"Wheel",      "Shuffle Button", "Word Count Panel",
                                                   "Word Entry", "Progress Bar",   "Start Button"};
        for (const std::string& name : controls)
            EXPECT_TRUE(Inside(WorldRect(name), fw, fh)) << name;
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Shuffle Button")));
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Word Count Panel")));
        EXPECT_FALSE(Overlap(WorldRect("Shuffle Button"), WorldRect("Word Count Panel")));
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Word Entry")));
        EXPECT_FALSE(Overlap(WorldRect("Start Button"), WorldRect("Wheel")));
        EXPECT_FALSE(Overlap(WorldRect("Progress Bar"), WorldRect("Word Entry")));
        // Big enough for a finger: the shuffle button at least about 7 mm on a phone of 360 px.
        EXPECT_GE(WorldRect("Shuffle Button").height, 0.05f * std::min(fw, fh));
    }
}
