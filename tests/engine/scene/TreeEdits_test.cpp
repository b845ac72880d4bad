// Lifecycle methods that change the tree they are called from: re-parenting, destroying, adding and
// switching off objects during an activation walk, and destroying or replacing the scene from
// every lifecycle step.
#include "engine/core/ObjectTable.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

using namespace Engine;

namespace {

// Finds a recorder by label, those on inactive objects included. Null means that it no longer
// exists, which the tests below use as proof of destruction.
LifecycleRecorder* Recorder(const std::string& label) {
    for (auto* r : Object::FindObjectsOfType<LifecycleRecorder>(true)) {
        if (r->label() == label) return r;
    }
    return nullptr;
}

// The labelled recorder must exist: the expectation only reports a missing one by its label, and
// the pointer is dereferenced either way.
GameObject& ObjectOf(const std::string& label) {
    LifecycleRecorder* r = Recorder(label);
    EXPECT_NE(r, nullptr) << label;
    return r->gameObject();
}

// Counts how often the labelled recorder got this method since the journal was last cleared.
// Recorders that share a label are counted together, so exact counts need labels that are unique.
int Calls(const std::string& label, const std::string& method) {
    const auto who = LifecycleRecorder::Who(method);
    return static_cast<int>(std::count(who.begin(), who.end(), label));
}

// Every recorder that ever ran, or still exists, got its calls exactly once: the live ones are
// awake, enabled once more than disabled, started and updated; the others are not enabled; the
// destroyed ones were destroyed once.
void ExpectEachCalledOnce(const std::set<std::string>& expected) {
    // The caller names recorders that must be checked even if they never ran. Labels found in the
    // journal are added, so objects made inside a callback, such as "n", are checked without being
    // listed.
    std::set<std::string> labels = expected;
    for (const std::string& entry : LifecycleRecorder::Journal())
        labels.insert(entry.substr(0, entry.find(':')));
    // Journal entries read "label:Method", so the part before the colon is the label.
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        const int awake = Calls(label, "Awake");
        // A net count, because an edit may switch an object off and on again. If c1 moves to the
        // root during its OnDisable, it ends with two OnEnable and one OnDisable, net 1.
        const int enabled = Calls(label, "OnEnable") - Calls(label, "OnDisable");
        // Zero is allowed: an object destroyed or switched off before the walk reached it never
        // wakes.
        EXPECT_LE(awake, 1);
        if (LifecycleRecorder* r = Recorder(label)) {
            const bool live = r->gameObject().activeInHierarchy() && r->enabled();
            EXPECT_EQ(enabled, live ? 1 : 0);
            EXPECT_EQ(Calls(label, "OnDestroy"), 0);
            if (live) {
                EXPECT_EQ(awake, 1);
                EXPECT_EQ(Calls(label, "Start"), 1);
                EXPECT_GE(r->updates(), 1);
            }
        } else {
            EXPECT_EQ(enabled, 0);
            // OnDestroy pairs with Awake: a recorder that woke gets it once, and one that never
            // woke gets none.
            EXPECT_EQ(Calls(label, "OnDestroy"), awake);
        }
    }
}

// --- Tree edits during the activation walk ---

// p holds c1, c2 (with its child g2) and c3; c1's callback edits the tree while p is being walked.
const char* kFamily = R"({ "objects": [
  { "id": "p", "name": "p", "active": %ACTIVE%, "components": [ { "type": "LifecycleRecorder", "_label": "p" } ] },
  { "id": "c1", "name": "c1", "parent": "p", "components": [ { "type": "LifecycleRecorder", "_label": "c1" } ] },
  { "id": "c2", "name": "c2", "parent": "p", "components": [ { "type": "LifecycleRecorder", "_label": "c2" } ] },
  { "id": "g2", "name": "g2", "parent": "c2", "components": [ { "type": "LifecycleRecorder", "_label": "g2" } ] },
  { "id": "c3", "name": "c3", "parent": "p", "components": [ { "type": "LifecycleRecorder", "_label": "c3" } ] }
] })";

struct Edit {
    const char* name;
    std::function<void()> apply;
};

// Each edit runs inside a callback of c1, p's first child. Several shift the child list under the
// walk: when c1 leaves, c2 takes its index, so a walk that simply counted on would skip c2.
const Edit kEdits[] = {
    {"re-parent itself to the root", [] { ObjectOf("c1").transform().SetParent(nullptr); }},
    {"move a later sibling under itself",
     [] { ObjectOf("c3").transform().SetParent(&ObjectOf("c1").transform()); }},
    {"destroy the next sibling at once", [] { Object::DestroyImmediate(&ObjectOf("c2")); }},
    {"destroy the next sibling", [] { Object::Destroy(&ObjectOf("c2")); }},
    {"destroy itself at once", [] { Object::DestroyImmediate(&ObjectOf("c1")); }},
    {"add a child in front",
     [] {
         // The recorder wakes as soon as it is added, while "n" is still a root object; the walk
         // over p must not wake it again. Putting it first moves c1 from index 0 to 1, where a
         // walk by index would meet c1 twice.
         GameObject* added = GameObject::Create("n");
         added->AddComponent<LifecycleRecorder>();
         added->transform().SetParent(&ObjectOf("p").transform());
         added->transform().SetAsFirstSibling();
     }},
    {"switch off the next sibling", [] { ObjectOf("c2").SetActive(false); }},
    {"switch itself off", [] { ObjectOf("c1").SetActive(false); }},
};

// The edit pointer refers to an element of kEdits, which lasts for the whole program, so cases can
// be copied freely.
struct WalkCase {
    const char* callback;
    const Edit* edit;
};

// GoogleTest prints the parameter with this operator, so a failure names the callback and the
// edit.
std::ostream& operator<<(std::ostream& out, const WalkCase& c) {
    return out << c.callback << ": " << c.edit->name;
}

// Crosses three callbacks with the eight edits, giving 24 cases.
std::vector<WalkCase> WalkCases() {
    std::vector<WalkCase> cases;
    for (const char* callback : {"Awake", "OnEnable", "OnDisable"}) {
        for (const Edit& edit : kEdits)
            cases.push_back({callback, &edit});
    }
    return cases;
}

class TreeEditDuringWalk : public ::testing::TestWithParam<WalkCase> {
protected:
    // The journal is shared by all recorders and outlives a Harness, whose teardown still writes
    // OnApplicationQuit entries. Clearing it here keeps an earlier test's calls out of the counts.
    void SetUp() override { LifecycleRecorder::Journal().clear(); }
    Harness h;
};

TEST_P(TreeEditDuringWalk, EveryObjectGetsItsCallsOnce) {
    const WalkCase& c = GetParam();
    const bool deactivating = std::string(c.callback) == "OnDisable";
    std::string scene = kFamily;
    // The placeholder is 8 characters long. OnDisable needs p to start active so that it can be
    // switched off; Awake and OnEnable need it asleep so that SetActive(true) sets them off.
    scene.replace(scene.find("%ACTIVE%"), 8, deactivating ? "true" : "false");
    h.LoadSceneText(scene);
    if (deactivating) h.Step();

    // The hook fires once, at the next such call, so it must be in place before SetActive starts
    // the walk.
    Recorder("c1")->OnNext(c.callback, c.edit->apply);
    ObjectOf("p").SetActive(!deactivating);
    // The first frame gives new and moved objects their Start and Update and carries out queued
    // destroys; the second would show a Start or OnDestroy that came twice.
    h.Step(2);
    ExpectEachCalledOnce({"p", "c1", "c2", "g2", "c3"});
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, TreeEditDuringWalk, ::testing::ValuesIn(WalkCases()));

// --- Destroying and replacing from every lifecycle step ---

const char* kStage = R"({ "objects": [
  { "id": "o", "name": "o", "active": %ACTIVE%, "components": [
      { "type": "LifecycleRecorder", "_label": "o" }, { "type": "LifecycleRecorder", "_label": "o2" } ] },
  { "id": "next", "name": "next", "components": [ { "type": "LifecycleRecorder", "_label": "next" } ] }
] })";

// Its one label does not occur in kStage, so finding "fresh" proves that the scene was replaced.
const char* kFresh = R"({ "objects": [
  { "id": "fresh", "name": "fresh", "components": [ { "type": "LifecycleRecorder", "_label": "fresh" } ] }
] })";

// The values index the names array in the operator<< below, so both must keep the same order.
enum class Call { DestroyObject, DestroyComponent, LoadScene };

struct StepCase {
    const char* step;
    Call call;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    const char* names[] = {"DestroyImmediate(its object)", "DestroyImmediate(itself)", "LoadSceneFromText"};
    return out << c.step << ": " << names[static_cast<int>(c.call)];
}

// Crosses eight lifecycle steps with three calls, giving 24 cases.
std::vector<StepCase> StepCases() {
    std::vector<StepCase> cases;
    for (const char* step :
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate", "OnDisable", "OnDestroy"}) {
        for (Call call : {Call::DestroyObject, Call::DestroyComponent, Call::LoadScene})
            cases.push_back({step, call});
    }
    return cases;
}

class EngineCallFromStep : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override { LifecycleRecorder::Journal().clear(); }
    Harness h;
};

TEST_P(EngineCallFromStep, IsSafeAndTakesEffectByTheEndOfTheFrame) {
    const StepCase& c = GetParam();
    const std::string step = c.step;
    // These two steps come only on activation, so o must load inactive and be switched on after
    // the hook is set.
    const bool waking = step == "Awake" || step == "OnEnable";
    std::string scene = kStage;
    scene.replace(scene.find("%ACTIVE%"), 8, waking ? "false" : "true");
    h.LoadSceneText(scene);
    // A frame first brings o to its running state. For Start it is left out, since Start runs once
    // and would be used up before the hook is set.
    if (!waking && step != "Start") h.Step();

    LifecycleRecorder* o = Recorder("o");
    // The hook runs inside one of o's own methods, so the pointer is valid when the call is made,
    // even though that call may destroy o.
    o->OnNext(c.step, [o, call = c.call] {
        switch (call) {
        case Call::DestroyObject:
            Object::DestroyImmediate(&o->gameObject());
            break;
        case Call::DestroyComponent:
            Object::DestroyImmediate(o);
            break;
        case Call::LoadScene:
            SceneManager::LoadSceneFromText(kFresh, "<fresh>");
            break;
        }
    });
    if (waking) {
        ObjectOf("o").SetActive(true);
        h.Step();
    } else if (step == "FixedUpdate") {
        // With the 1/60 s already stepped this makes about 0.0667 s, so fixed steps of 0.02 s fall
        // at 0.02, 0.04 and 0.06. The first one runs the hook, and the later ones must cope with
        // its result.
        h.StepWith(0.05f);
    } else if (step == "OnDisable") {
        ObjectOf("o").SetActive(false);
        h.Step();
    } else if (step == "OnDestroy") {
        // Destroy only queues the object; OnDestroy, and with it the hook, comes at the end of the
        // frame stepped next.
        Object::Destroy(&ObjectOf("o"));
        h.Step();
    } else {
        h.Step();
    }
    // A scene loaded during the last frame needs a further one for its Start and Update.
    h.Step();

    // Not exactly one: Update and LateUpdate also ran in the frame before the hook was set.
    EXPECT_GE(Calls("o", c.step), 1);
    EXPECT_EQ(Recorder("o"), nullptr);
    switch (c.call) {
    case Call::DestroyObject:
        EXPECT_EQ(Recorder("o2"), nullptr);
        // An object beside o must come through untouched and keep updating.
        ASSERT_NE(Recorder("next"), nullptr);
        EXPECT_GE(Recorder("next")->updates(), 1);
        ExpectEachCalledOnce({"o2", "next"});
        break;
    case Call::DestroyComponent:
        // The component goes; the rest of its object stays unless the object itself was going.
        EXPECT_EQ(Recorder("o2") == nullptr, step == "OnDestroy");
        ExpectEachCalledOnce({"o2", "next"});
        break;
    case Call::LoadScene:
        EXPECT_EQ(Recorder("next"), nullptr);
        ASSERT_NE(Recorder("fresh"), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "<fresh>");
        // The old recorders must have been disabled and destroyed properly, not just dropped,
        // while "fresh" must have started and updated.
        ExpectEachCalledOnce({"o2", "next", "fresh"});
        break;
    }
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, EngineCallFromStep, ::testing::ValuesIn(StepCases()));

// --- Objects added to, or taken from, a hierarchy while it is being destroyed ---

// p is destroyed; its callbacks (or c1's) add a child somewhere in the tree or move c2 out.
const char* kDoomed = R"({ "objects": [
  { "id": "p", "name": "p", "components": [ { "type": "LifecycleRecorder", "_label": "p" } ] },
  { "id": "c1", "name": "c1", "parent": "p", "components": [ { "type": "LifecycleRecorder", "_label": "c1" } ] },
  { "id": "c2", "name": "c2", "parent": "p", "components": [ { "type": "LifecycleRecorder", "_label": "c2" } ] },
  { "id": "g2", "name": "g2", "parent": "c2", "components": [ { "type": "LifecycleRecorder", "_label": "g2" } ] },
  { "id": "outside", "name": "outside", "components": [ { "type": "LifecycleRecorder", "_label": "outside" } ] },
  { "id": "tmpl", "name": "tmpl", "components": [ { "type": "LifecycleRecorder" } ] }
] })";

// `caller` is the label of the recorder whose callback runs the edit; `edit` only describes it in
// the test output.
struct DoomedCase {
    const char* callback;
    const char* caller;
    const char* edit;
    std::function<void()> apply;
};

std::ostream& operator<<(std::ostream& out, const DoomedCase& c) {
    return out << c.caller << " " << c.callback << ": " << c.edit;
}

// The child is made at the root and wakes there before it joins the tree, so when destroyed it is
// owed its own OnDisable and OnDestroy.
void AddChildTo(const char* label) {
    GameObject* added = GameObject::Create("n");
    added->AddComponent<LifecycleRecorder>();
    added->transform().SetParent(&ObjectOf(label).transform());
}

std::vector<DoomedCase> DoomedCases() {
    std::vector<DoomedCase> cases;
    for (const char* callback : {"OnDisable", "OnDestroy"}) {
        // The top and the deepest object of the doomed tree each make the edits, so an edit may
        // hit an object above or below its caller. Two callbacks, two callers and four edits give
        // 16 cases.
        for (const char* caller : {"p", "g2"}) {
            cases.push_back({callback, caller, "a new child of p", [] { AddChildTo("p"); }});
            // Relies on the recorders of a doomed tree still being found while its callbacks run,
            // even from p's OnDestroy.
            cases.push_back({callback, caller, "a new child of g2", [] { AddChildTo("g2"); }});
            cases.push_back({callback, caller, "a copy under c1",
                             [] { Object::Instantiate(ObjectOf("tmpl"), &ObjectOf("c1").transform()); }});
            cases.push_back({callback, caller, "c2 moved out",
                             [] { ObjectOf("c2").transform().SetParent(&ObjectOf("outside").transform()); }});
        }
    }
    return cases;
}

class EditWhileDestroying : public ::testing::TestWithParam<DoomedCase> {
protected:
    void SetUp() override { LifecycleRecorder::Journal().clear(); }
    Harness h;
};

TEST_P(EditWhileDestroying, EverythingThatWasInTheTreeGoesWithIt) {
    const DoomedCase& c = GetParam();
    h.LoadSceneText(kDoomed);
    h.Step();
    // Only one recorder gets the hook, so the edit happens once, in the middle of p's destruction.
    Recorder(c.caller)->OnNext(c.callback, c.apply);
    Object::Destroy(&ObjectOf("p"));
    h.Step(2);

    // The template's recorder is labelled by its name, and so is the copy ("tmpl (Clone)").
    for (const char* gone : {"p", "c1", "c2", "g2", "n", "tmpl (Clone)"})
        EXPECT_EQ(Recorder(gone), nullptr) << gone;
    // Moving c2 out does not save it: it was in the tree when the destroy began, so it goes too
    // and leaves "outside" without children.
    EXPECT_EQ(ObjectOf("outside").transform().childCount(), 0);
    // "outside" and "tmpl" are still live, so they must show one Start and no OnDestroy. The added
    // child or the copy is checked through its journal entries.
    ExpectEachCalledOnce({"p", "c1", "c2", "g2", "outside", "tmpl"});
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditWhileDestroying, ::testing::ValuesIn(DoomedCases()));

// A component that makes a child of its own kind in every OnDestroy cannot hold the destroy open.
TEST(EditWhileDestroyingForever, EndsWithOneErrorAndFreesEveryObject) {
    LifecycleRecorder::Journal().clear();
    Harness h;
    h.LoadSceneText(
        R"({ "objects": [ { "id": "p", "name": "p", "components": [ { "type": "LifecycleRecorder" } ] } ] })");
    h.Step();
    // Taken after a frame, when p is fully set up, as the baseline for the count of leaked objects
    // at the end.
    const std::size_t before = ObjectTable::LiveCount();
    // Arms a recorder so that its OnDestroy makes a child that is armed the same way, an endless
    // chain unless the engine cuts it. The function captures itself by reference, so it must
    // outlive the step that runs the hooks.
    std::function<void(LifecycleRecorder&)> breed = [&](LifecycleRecorder& r) {
        r.OnNext("OnDestroy", [&r, &breed] {
            GameObject* child = GameObject::Create("child");
            auto* next = child->AddComponent<LifecycleRecorder>();
            child->transform().SetParent(&r.gameObject().transform());
            breed(*next);
        });
    };
    breed(*Recorder("p"));
    Object::Destroy(&ObjectOf("p"));
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Object::FindObjectsOfType<LifecycleRecorder>(true).empty());
    // However many children were bred, none may add to the count: each has to be freed along with
    // its transform and recorder.
    EXPECT_EQ(ObjectTable::LiveCount(), before - 3); // p, its transform and its recorder
}

// --- Objects made after an at-once scene load asked for from a lifecycle method ---

class MadeAfterLoad : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { LifecycleRecorder::Journal().clear(); }
    Harness h;
};

TEST_P(MadeAfterLoad, LiveOnInTheNewScene) {
    const std::string step = GetParam();
    const bool waking = step == "Awake" || step == "OnEnable";
    std::string scene = kStage;
    scene.replace(scene.find("%ACTIVE%"), 8, waking ? "false" : "true");
    h.LoadSceneText(scene);
    if (!waking && step != "Start") h.Step();

    // A Ref reads empty once its object is destroyed, so these can be tested after the frames even
    // if the objects had gone with the old scene.
    Ref<GameObject> copy, made;
    Recorder("o")->OnNext(GetParam(), [&] {
        SceneManager::LoadSceneFromText(kFresh, "<fresh>");
        // "next" belongs to the old scene and is still found here, so the load has not yet removed
        // that scene when the call returns.
        copy = Object::Instantiate(ObjectOf("next"));
        made = GameObject::Create("made");
        made->AddComponent<LifecycleRecorder>();
    });
    // Start, Update and LateUpdate need no trigger of their own; the frames stepped below reach
    // them.
    if (waking)
        ObjectOf("o").SetActive(true);
    else if (step == "OnDisable")
        ObjectOf("o").SetActive(false);
    else if (step == "OnDestroy")
        Object::Destroy(&ObjectOf("o"));
    h.Step(2);

    EXPECT_EQ(SceneManager::GetActiveScene().name(), "<fresh>");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(made);
    // The source of the copy was about to go with its scene; the copy must not take over that
    // fate.
    EXPECT_FALSE(copy->IsDestroyQueued());
    EXPECT_EQ(copy->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(made->scene(), &SceneManager::GetActiveScene());
    // They woke with the new scene, once, and run in it.
    EXPECT_GE(copy->GetComponent<LifecycleRecorder>()->updates(), 1);
    // "made" has a label of its own, so these counts come from one component. A second Awake or
    // Start would mean that the scene change woke it again.
    for (const char* method : {"Awake", "OnEnable", "Start"})
        EXPECT_EQ(Calls("made", method), 1) << method;
    EXPECT_EQ(Calls("made", "OnDestroy"), 0);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, MadeAfterLoad,
                         ::testing::Values("Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable",
                                           "OnDestroy"));

} // namespace
