// Components that listen to the keyboard's, the checker's and the staircase's events, destroyed
// alone while the objects they listen to keep running: the race goes on, and nothing calls them.
#include "tests/game/keyboard/KeyboardTestKit.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace KeyboardTestKit;

namespace {

class DestroyedListener : public ::testing::TestWithParam<const char*> {};

Component* ByTypeName(Rig& rig, const std::string& type) {
    for (Component* c : std::vector<Component*>{rig.appearance, rig.checker, rig.entry, rig.preview}) {
        if (c && c->type() && c->type()->name == type) return c;
    }
    return nullptr;
}

TEST_P(DestroyedListener, TheRaceGoesOnWithoutIt) {
    SceneOptions options;
    options.finishStairs = 4; // one accepted word completes the staircase and raises its events
    Rig rig(options);
    Component* listener = ByTypeName(rig, GetParam());
    ASSERT_NE(listener, nullptr);
    Object::Destroy(listener);
    rig.h.Step();

    rig.Type("tps"); // refused, when a checker is left to judge it
    rig.Type("stop");
    rig.h.Step(10);
    if (std::string(GetParam()) != "WordChecker") {
        EXPECT_TRUE(rig.stairs->Completed());
    }
    EXPECT_EQ(rig.h.log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Listeners, DestroyedListener,
                         ::testing::Values("RadialKeyboardAppearance", "WordChecker", "RadialKeyboardEntry",
                                           "PreviewStaircase"));

} // namespace
