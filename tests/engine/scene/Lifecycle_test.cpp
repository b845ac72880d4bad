#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

const char* kScene = R"({ "objects": [
  { "id": "a", "components": [ { "type": "LifecycleRecorder", "_label": "a" } ] },
  { "id": "b", "components": [ { "type": "LifecycleRecorder", "_label": "b" } ] },
  { "id": "sleeper", "active": false,
    "components": [ { "type": "LifecycleRecorder", "_label": "c" } ] },
  { "id": "off", "components": [ { "type": "LifecycleRecorder", "_label": "d", "enabled": false } ] }
] })";

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { LifecycleRecorder::Journal().clear(); }
    // The journal since the last call, without FixedUpdate entries (the accumulator test pins those).
    Journal TakeJournal() {
        Journal j;
        for (const auto& e : LifecycleRecorder::Journal()) {
            if (e.find(":FixedUpdate") == std::string::npos) j.push_back(e);
        }
        LifecycleRecorder::Journal().clear();
        return j;
    }
    LifecycleRecorder* Recorder(const std::string& objectName) {
        for (auto* r : Object::FindObjectsOfType<LifecycleRecorder>(true)) {
            if (r->name() == objectName) return r;
        }
        return nullptr;
    }
    Harness h;
};

TEST_F(LifecycleTest, EveryComponentWakesInFileOrderBeforeAnyStarts) {
    h.LoadSceneText(kScene);
    // Loading wakes: Awake then OnEnable per component, in file order; inactive objects sleep,
    // disabled behaviours wake without OnEnable.
    EXPECT_EQ(TakeJournal(), (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "d:Awake"}));
    h.Step();
    EXPECT_EQ(TakeJournal(),
              (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    h.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateFollowsTheFixedStepAccumulator) {
    h.LoadSceneText(R"({"objects": [{"components": [{"type": "LifecycleRecorder", "_label": "a"}]}]})");
    h.Step(); // 1/60 s: not yet a whole fixed step of 0.02 s
    EXPECT_EQ(LifecycleRecorder::Who("FixedUpdate").size(), 0u);
    LifecycleRecorder::Journal().clear();
    h.StepWith(0.05f); // 0.0667 s in all: steps at 0.02, 0.04 and 0.06, the rest carries over
    EXPECT_EQ(LifecycleRecorder::Who("FixedUpdate").size(), 3u);
    LifecycleRecorder::Journal().clear();
    h.StepWith(0.015f); // 0.0817 s: the step at 0.08
    EXPECT_EQ(LifecycleRecorder::Who("FixedUpdate").size(), 1u);
    LifecycleRecorder::Journal().clear();
    Time::SetTimeScale(0.5f); // scaled time drives the steps: 0.05 s of frame is 0.025 s of game
    h.StepWith(0.05f);
    EXPECT_EQ(LifecycleRecorder::Who("FixedUpdate").size(), 1u);
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsUpdatesUntilReactivated) {
    h.LoadSceneText(kScene);
    h.Step();
    TakeJournal();
    GameObject* a = GameObject::Find("a");
    a->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Journal{"a:OnDisable"}));
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Update"), (Journal{"b"}));
    TakeJournal();
    a->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Journal{"a:OnEnable"}));
    h.Step();
    // Start runs only once in a component's life.
    EXPECT_EQ(LifecycleRecorder::Who("Start"), Journal{});
    EXPECT_EQ(LifecycleRecorder::Who("Update"), (Journal{"a", "b"}));
}

TEST_F(LifecycleTest, LateActivationAndEnablingWakeThenStartBeforeTheFirstUpdate) {
    h.LoadSceneText(kScene);
    h.Step();
    TakeJournal();
    LifecycleRecorder* c = Recorder("sleeper");
    LifecycleRecorder* d = Recorder("off");
    ASSERT_TRUE(c && d);
    c->gameObject().SetActive(true);
    d->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Journal{"c:Awake", "c:OnEnable", "d:OnEnable"}));
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Start"), (Journal{"c", "d"}));
    const Journal all = TakeJournal();
    EXPECT_EQ(all.front(), "c:Start");
    EXPECT_LT(std::find(all.begin(), all.end(), "c:Start"), std::find(all.begin(), all.end(), "c:Update"));
}

// d woke with the scene, switched off; c woke later. Switched on from an Update, d waits for its
// Start in the next frame and then runs at its place in the wake order, ahead of c.
TEST_F(LifecycleTest, SwitchedOnDuringUpdateItUpdatesAfterItsStartAtItsWakePlace) {
    h.LoadSceneText(kScene);
    h.Step();
    Recorder("sleeper")->gameObject().SetActive(true);
    h.Step();
    TakeJournal();
    Recorder("a")->OnNext("Update", [this] { Recorder("off")->SetEnabled(true); });
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Update"), (Journal{"a", "b", "c"}));
    EXPECT_EQ(LifecycleRecorder::Who("Start"), Journal{});
    TakeJournal();
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Start"), (Journal{"d"}));
    EXPECT_EQ(LifecycleRecorder::Who("Update"), (Journal{"a", "b", "d", "c"}));
    EXPECT_EQ(Lifecycle::UpdateListSize(), 4u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenReadEmpty) {
    h.LoadSceneText(kScene);
    h.Step();
    LifecycleRecorder* a = Recorder("a");
    Ref<LifecycleRecorder> ref(a);
    Ref<GameObject> object(&a->gameObject());
    // Destroyed from another component's Update: the rest of the frame still sees it.
    bool seenAfterDestroy = false;
    Recorder("b")->OnNext("Update", [&] {
        Object::Destroy(object.Get());
        seenAfterDestroy = static_cast<bool>(ref);
    });
    TakeJournal();
    h.Step();
    EXPECT_TRUE(seenAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(object);
    const Journal j = TakeJournal();
    // a updated before b destroyed it; it still got LateUpdate; then OnDisable, OnDestroy.
    EXPECT_EQ(
        j, (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Update"), (Journal{"b"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    h.LoadSceneText(kScene);
    h.Step();
    LifecycleRecorder* added = nullptr;
    Recorder("a")->OnNext("Update", [&] {
        GameObject* go = GameObject::Create("late");
        added = go->AddComponent<LifecycleRecorder>();
    });
    TakeJournal();
    h.Step();
    // Woke at once, but no Start or Update in the frame it was made.
    EXPECT_EQ(LifecycleRecorder::Who("Awake"), (Journal{"late"}));
    EXPECT_EQ(LifecycleRecorder::Who("Start"), Journal{});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->updates(), 0);
    TakeJournal();
    h.Step();
    EXPECT_EQ(LifecycleRecorder::Who("Start"), (Journal{"late"}));
    EXPECT_EQ(added->updates(), 1);
}

TEST_F(LifecycleTest, ReloadRebuildsEveryComponentAndKeepsClassWideValues) {
    AssetDatabase::AddVirtualFile("scenes/build.json", R"({"scenes": ["scenes/one.json"]})");
    AssetDatabase::AddVirtualFile("scenes/one.json", kScene);
    h.LoadBuildIndex(0);
    h.Step();
    Ref<LifecycleRecorder> oldA(Recorder("a"));
    const int oldId = oldA->GetInstanceID();
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<LifecycleRecorder>();
    Object::DontDestroyOnLoad(keeper);
    const int awakeBefore = LifecycleRecorder::s_awakeCount;
    Ref<GameObject> keeperRef(keeper);
    TakeJournal();

    SceneManager::ReloadActiveScene();
    EXPECT_TRUE(oldA); // loads happen at the end of the frame
    h.Step();
    EXPECT_FALSE(oldA);
    ASSERT_TRUE(keeperRef);
    LifecycleRecorder* newA = Recorder("a");
    ASSERT_NE(newA, nullptr);
    EXPECT_NE(newA->GetInstanceID(), oldId);
    EXPECT_EQ(newA->updates(), 0);
    EXPECT_EQ(LifecycleRecorder::s_awakeCount, awakeBefore + 3); // a, b, d woke again; statics kept
    const Journal j = TakeJournal();
    // The old scene goes (OnDisable/OnDestroy) before the new one wakes.
    const auto lastDestroy = std::find(j.rbegin(), j.rend(), "d:OnDestroy");
    const auto firstAwake = std::find(j.begin(), j.end(), "a:Awake");
    ASSERT_NE(lastDestroy, j.rend());
    EXPECT_LT(lastDestroy.base() - 1, firstAwake);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST(LifecycleQuit, ApplicationQuitReachesLiveComponents) {
    {
        Harness local;
        local.LoadSceneText(kScene);
        local.Step();
        LifecycleRecorder::Journal().clear();
    }
    const Journal quit = LifecycleRecorder::Who("OnApplicationQuit");
    EXPECT_EQ(quit, (Journal{"a", "b"}));
}

} // namespace
