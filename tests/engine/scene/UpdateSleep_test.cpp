#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Ref.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

const char* kScene = R"({ "objects": [
  { "id": "a", "name": "a", "components": [ { "type": "LifecycleRecorder" } ] },
  { "id": "b", "name": "b", "components": [ { "type": "LifecycleRecorder" } ] },
  { "id": "c", "name": "c", "components": [ { "type": "LifecycleRecorder" } ] },
  { "id": "d", "name": "d", "components": [ { "type": "LifecycleRecorder" } ] }
] })";

class UpdateSleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        LifecycleRecorder::Journal().clear();
        h.LoadSceneText(kScene);
        h.Step();
        LifecycleRecorder::Journal().clear();
    }
    LifecycleRecorder& R(const char* name) {
        return *GameObject::Find(name)->GetComponent<LifecycleRecorder>();
    }
    Journal UpdatesOfOneFrame() {
        LifecycleRecorder::Journal().clear();
        h.Step();
        return LifecycleRecorder::Who("Update");
    }
    Harness h;
};

TEST_F(UpdateSleepTest, ASleeperLeavesOnlyTheUpdateListAndRejoinsAtItsPlace) {
    R("b").SleepUpdate();
    R("c").SleepUpdate();
    EXPECT_EQ(Lifecycle::UpdateListSize(), 2u);
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "d"}));
    EXPECT_EQ(LifecycleRecorder::Who("LateUpdate"), (Journal{"a", "b", "c", "d"})) << "only Update sleeps";

    // Woken in the opposite order, before the frame: both back in wake order, that same frame.
    R("c").WakeUpdate();
    R("b").WakeUpdate();
    R("b").WakeUpdate();
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"}));
    EXPECT_EQ(Lifecycle::UpdateListSize(), 4u);
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"})) << "nothing listed twice";

    // A sleep from its own Update, and a wake from an earlier one's Update: back the next frame.
    R("c").OnNext("Update", [this] { R("c").SleepUpdate(); });
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"}));
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "d"}));
    R("a").OnNext("Update", [this] { R("c").WakeUpdate(); });
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "d"}));
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"}));
}

TEST_F(UpdateSleepTest, EnablingAgainWakesAndASleepAfterAWakeWins) {
    LifecycleRecorder& b = R("b");
    b.SleepUpdate();
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    EXPECT_FALSE(b.updateAsleep());
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"}));

    b.SleepUpdate();
    b.WakeUpdate();
    b.SleepUpdate();
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "c", "d"}));
}

TEST_F(UpdateSleepTest, DestroyingAWokenComponentBeforeItRejoinsLeavesNoTrace) {
    R("b").SleepUpdate();
    R("c").SleepUpdate();
    h.Step();
    R("b").WakeUpdate();
    R("c").WakeUpdate();
    // Destroyed at the end of a frame whose Update ran before it: the wake list still holds b.
    R("a").OnNext("Update", [this] {
        R("d").WakeUpdate();
        Object::Destroy(&R("b").gameObject());
    });
    // a's Update merged b and c back first, so both run; b goes at the end of the frame.
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "b", "c", "d"}));
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "c", "d"}));

    R("c").SleepUpdate();
    R("c").WakeUpdate();
    Object::DestroyImmediate(&R("c").gameObject());
    EXPECT_EQ(UpdatesOfOneFrame(), (Journal{"a", "d"}));
    EXPECT_EQ(Lifecycle::UpdateListSize(), 2u);
}

} // namespace
