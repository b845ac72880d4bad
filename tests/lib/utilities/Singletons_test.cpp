/*
 * Drives the library's components and helpers through a running engine harness, using small scenes
 * written as JSON text. Each test creates its harness first, then calls RegisterAll, then loads a
 * scene whose "type" entries use the registered names, and finally checks objects, log lines or
 * recorded calls. Two records are static and outlast a test: the LifecycleRecorder journal and
 * Counter::order(). The tests that compare them therefore clear them before the action they
 * measure.
 */
#include "lib/utilities/ASingleton.h"
#include "lib/utilities/AutoDisable.h"
#include "lib/utilities/ComponentUtility.h"
#include "lib/utilities/IInitializable.h"
#include "lib/utilities/Initializater.h"
#include "lib/utilities/PrototypeManager.h"
#include "lib/utilities/SceneObjectExtensions.h"
#include "lib/utilities/UtilitiesTypes.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brindle::Miscellaneous::ASingleton;
using Brindle::Miscellaneous::AutoDisable;
using Engine::GameObject;
using Engine::LogLevel;

// A named namespace, so that the singleton warning's full type name is predictable. Each test
// uses types of its own: the shutdown flag lasts for the whole run by design, and every harness
// ends with the application quitting.
namespace singleton_test {

// Every expansion derives from its own ASingleton<T> specialization, so static state in the base
// is separate for each type. The stringized name is the one that scene text uses, as in {"type":
// "Scoreboard"}.
#define SINGLETON_TYPE(T)                                                                                    \
    class T : public ASingleton<T> {                                                                         \
    public:                                                                                                  \
        static void Reflect(Engine::Fields<T>& fields) { fields.Name(#T); }                                  \
    };
SINGLETON_TYPE(Jukebox)
SINGLETON_TYPE(Scoreboard)
SINGLETON_TYPE(Narrator)
SINGLETON_TYPE(Compass)
SINGLETON_TYPE(Almanac)
#undef SINGLETON_TYPE

// Counts Initialize calls; `order` records who ran, across objects.
class Counter : public Engine::Behaviour, public Brindle::Miscellaneous::IInitializable {
public:
    static void Reflect(Engine::Fields<Counter>& fields) { fields.Name("Counter"); }
    // The per-object count shows how often one component ran, while the shared list shows the
    // sequence between objects, identified by object name.
    void Initialize() override {
        ++calls;
        order().push_back(name());
    }
    // A function-local static, built on first use and shared by all Counters. It is returned by
    // reference so that a test can clear it between phases.
    static std::vector<std::string>& order() {
        static std::vector<std::string> o;
        return o;
    }
    int calls = 0;
};

// Has no behaviour of its own; its presence on an object is what the conversion and get-or-add
// tests look for.
class Marker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Marker>& fields) { fields.Name("Marker"); }
};

} // namespace singleton_test

using namespace singleton_test;

namespace {

// Must run before LoadSceneText in every test, because the scenes name these types as strings.
void RegisterAll() {
    Brindle::Utilities::RegisterUtilitiesTypes();
    Engine::TypeRegistry::Register<Jukebox>();
    Engine::TypeRegistry::Register<Scoreboard>();
    Engine::TypeRegistry::Register<Narrator>();
    Engine::TypeRegistry::Register<Compass>();
    Engine::TypeRegistry::Register<Almanac>();
    Engine::TypeRegistry::Register<Counter>();
    Engine::TypeRegistry::Register<Marker>();
}

} // namespace

TEST(ASingleton, WithNoObjectCreatesOneNamedAfterTheTypeThatSurvivesLoads) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": [{"id": "a", "name": "A"}]})");
    Jukebox* first = Jukebox::Instance();
    ASSERT_NE(first, nullptr);
    // The expected name carries the namespace although the reflected name is plain "Jukebox", so
    // the singleton takes it from the C++ type and not from Reflect.
    EXPECT_EQ(first->gameObject().name(), "singleton_test::Jukebox (Singleton)");
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(GameObject::FindObjectsOfType<Jukebox>().size(), 1u);
    // Loading a second scene replaces the first; getting the same pointer back afterwards shows
    // that the created object was not torn down with scene A.
    h.LoadSceneText(R"({"objects": [{"id": "b", "name": "B"}]})");
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}

TEST(ASingleton, ReturnsTheActiveObjectOfTheSceneAndCreatesNothing) {
    Engine::Harness h;
    RegisterAll();
    // The inactive object is listed first on purpose: a search that took the first Scoreboard
    // regardless of its state would return "Off".
    h.LoadSceneText(R"({"objects": [
        {"id": "off", "name": "Off", "active": false, "components": [{"type": "Scoreboard"}]},
        {"id": "on", "name": "On", "components": [{"type": "Scoreboard"}]}]})");
    Scoreboard* found = Scoreboard::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name(), "On");
    EXPECT_EQ(GameObject::Find("singleton_test::Scoreboard (Singleton)"), nullptr);
}

TEST(ASingleton, AfterQuitAnswersNullWithTheWarningEveryTime) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": []})");
    // The instance has to exist before the quit, so that the null answers below follow a singleton
    // that was really there.
    ASSERT_NE(Narrator::Instance(), nullptr);
    Engine::Lifecycle::RunApplicationQuit();
    const std::string warning =
        "[Singleton] Instance 'singleton_test::Narrator' already destroyed. Returning null.";
    EXPECT_EQ(Narrator::Instance(), nullptr);
    EXPECT_EQ(Narrator::Instance(), nullptr);
    // Two calls must give two warnings; a message logged only the first time would count 1.
    EXPECT_EQ(h.log().Count(LogLevel::Warning, warning), 2) << h.log().Dump();
    // Other singleton types are not shut down by this one.
    EXPECT_NE(Almanac::Instance(), nullptr);
}

TEST(ASingleton, DestroyingTheInstanceShutsTheTypeDownAlsoAfterASceneChange) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": [{"id": "c", "name": "C", "components": [{"type": "Compass"}]}]})");
    Compass* inScene = Compass::Instance();
    ASSERT_NE(inScene, nullptr);
    ASSERT_EQ(inScene->gameObject().name(), "C");
    h.LoadSceneText(R"({"objects": []})"); // destroys C with its Compass
    // The scene is empty now, a state in which a fresh type would get a new object, as Narrator
    // does above. Null here shows that losing the instance to a scene change counts as shutdown
    // too.
    EXPECT_EQ(Compass::Instance(), nullptr);
    EXPECT_TRUE(h.log().Contains("'singleton_test::Compass' already destroyed"));
}

// Which lifecycle calls reach a recorder that sits after AutoDisable on the same object, and
// whether the object is still active after the first frame.
TEST(AutoDisable, DeactivatesAtTheChosenMomentOnly) {
    struct Case {
        const char* when;
        std::vector<std::string> journal;
        // Read directly after loading, before any Step, so it separates the two moments that act
        // during the load from the two that need a frame.
        bool activeAfterWaking;
    };
    // The last two rows differ only in "r:Start": BeforeFirstFrame switches the object off after
    // OnEnable but before the recorder starts, FirstUpdate lets Start through first. The Awake and
    // OnEnable rows expect an empty journal.
    const std::vector<Case> cases = {
        // Deactivated inside its own Awake: the recorder after it never wakes.
        {"Wake", {}, false},
        // Deactivated in OnEnable: the recorder is never woken either (the object went inactive
        // before the walk reached it).
        {"Enabled", {}, false},
        {"BeforeFirstFrame", {"r:Awake", "r:OnEnable", "r:OnDisable"}, true},
        {"FirstUpdate", {"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Harness h;
        RegisterAll();
        Engine::LifecycleRecorder::Journal().clear();
        // AutoDisable must stay ahead of the recorder in the component list, since the empty
        // journals of the first two cases depend on it being reached first.
        h.LoadSceneText(std::string(R"({"objects": [{"id": "o", "name": "O", "components": [
            {"type": "AutoDisable", "_when": ")") +
                        c.when + R"("}, {"type": "LifecycleRecorder", "_label": "r"}]}]})");
        GameObject* o = GameObject::Find("O");
        // The null test comes first so that the case holds as "not active" if Find gives nothing
        // for an inactive object.
        EXPECT_EQ(o != nullptr && o->activeSelf(), c.activeAfterWaking);
        h.Step(3);
        // The true argument includes inactive objects, which is needed because by now the object
        // has been switched off in every case.
        auto* obj = GameObject::FindObjectOfType<AutoDisable>(true);
        ASSERT_NE(obj, nullptr);
        EXPECT_FALSE(obj->gameObject().activeSelf());
        // auto makes a copy, so the filtering below leaves the shared journal untouched.
        auto journal = Engine::LifecycleRecorder::Journal();
        // Per-frame entries depend on how many updates ran before the switch-off; dropping them
        // leaves just the transitions to compare.
        std::erase_if(journal, [](const std::string& e) {
            return e == "r:Update" || e == "r:LateUpdate" || e == "r:FixedUpdate";
        });
        EXPECT_EQ(journal, c.journal);
    }
}

TEST(AutoDisable, FirstUpdateActsOnceAndTheObjectCanBeSwitchedOnAgain) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": [{"id": "o", "name": "O", "components": [
        {"type": "AutoDisable", "_when": "FirstUpdate"}]}]})");
    // Fetched while the object is active and kept for the whole test; the pointer stays valid
    // because the object is only deactivated, not destroyed.
    GameObject* o = GameObject::Find("O");
    h.Step();
    ASSERT_FALSE(o->activeSelf());
    o->SetActive(true);
    h.Step(3);
    // Started already: its per-frame check runs again and switches it off in the next update.
    EXPECT_FALSE(o->activeSelf());
}

TEST(Initializater, CollectsOwnObjectFirstThenActiveDescendantsAndRunsOnDemand) {
    // The same tree is run with and without the automatic call on Awake, each time in a new
    // harness.
    for (bool onAwake : {false, true}) {
        SCOPED_TRACE(onAwake);
        Engine::Harness h;
        RegisterAll();
        Counter::order().clear();
        h.LoadSceneText(std::string(R"({"objects": [
            {"id": "root", "name": "root", "components": [{"type": "Initializater", "_initializeOnAwake": )") +
                        (onAwake ? "true" : "false") + R"(}, {"type": "Counter"}]},
            {"id": "a", "name": "a", "parent": "root", "components": [{"type": "Counter"}, {"type": "Marker"}]},
            {"id": "a1", "name": "a1", "parent": "a", "components": [{"type": "Counter"}]},
            {"id": "off", "name": "off", "parent": "root", "active": false, "components": [{"type": "Counter"}]},
            {"id": "b", "name": "b", "parent": "root", "components": [{"type": "Counter"}]}]})");
        auto* init = GameObject::FindObjectOfType<Brindle::Miscellaneous::Initializater>();
        // Depth first, parent before child: a1 comes straight after a and ahead of b. A
        // breadth-first walk would give root, a, b, a1.
        const std::vector<std::string> once = {"root", "a", "a1", "b"};
        EXPECT_EQ(Counter::order(), onAwake ? once : std::vector<std::string>{});
        Counter::order().clear();
        init->Initialize();
        EXPECT_EQ(Counter::order(), once);
        // With onAwake the count is 2, one call during the load and one from the explicit
        // Initialize; without it only the explicit call counts.
        EXPECT_EQ(GameObject::Find("a")->GetComponent<Counter>()->calls, onAwake ? 2 : 1);
        // Inactive objects are included here, otherwise the loop would never meet "off" and the
        // check inside would not run.
        for (Counter* c : GameObject::FindObjectsOfType<Counter>(true)) {
            if (c->name() == "off") {
                EXPECT_EQ(c->calls, 0) << "an inactive descendant is not collected";
            }
        }
        // A collected component destroyed since is skipped, not called through a dangling pointer.
        Engine::Object::DestroyImmediate(GameObject::Find("a1"));
        Counter::order().clear();
        init->Initialize();
        // b still runs after the gap left by a1, so a destroyed entry does not end the pass.
        EXPECT_EQ(Counter::order(), (std::vector<std::string>{"root", "a", "b"}));
    }
}

TEST(ComponentUtility, ConvertKeepsOrderAndSkipsItemsWithoutTheComponent) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": [
        {"id": "x", "name": "x", "components": [{"type": "Counter"}, {"type": "Marker"}]},
        {"id": "y", "name": "y", "components": [{"type": "Counter"}]},
        {"id": "z", "name": "z", "components": [{"type": "Counter"}, {"type": "Marker"}]}]})");
    using Brindle::Utilities::ComponentUtility;
    std::vector<Counter*> counters = GameObject::FindObjectsOfType<Counter>();
    // The input now has four items, x, y, z and a null; y lacks a Marker and the null has no
    // object, so two results remain.
    counters.push_back(nullptr);
    std::vector<Marker*> markers = ComponentUtility::Convert<Counter, Marker>(counters);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->gameObject().name(), "x");
    EXPECT_EQ(markers[1]->gameObject().name(), "z");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((ComponentUtility::Convert<Counter, Marker>({}).empty()));
}

TEST(SceneObjectExtensions, GetOrAddComponentAddsOnlyWhenMissing) {
    Engine::Harness h;
    RegisterAll();
    h.LoadSceneText(R"({"objects": [{"id": "x", "name": "x", "components": [{"type": "Marker"}]}]})");
    GameObject& x = *GameObject::Find("x");
    Marker* existing = x.GetComponent<Marker>();
    EXPECT_EQ(Brindle::Extensions::GetOrAddComponent<Marker>(x), existing);
    Counter* added = Brindle::Extensions::GetOrAddComponent<Counter>(x);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Brindle::Extensions::GetOrAddComponent<Counter>(x), added);
    // Three calls in total add one component: the Marker call and the second Counter call both
    // return what is already there.
    EXPECT_EQ(x.components().size(), 3u); // Transform, Marker, Counter
}

TEST(PrototypeManager, ReloadsTheActiveSceneByItsBuildIndex) {
    Engine::Harness h;
    RegisterAll();
    // The build list holds one path, but the scene in use comes from text and is not that entry.
    Engine::SceneManager::SetBuildList({"scenes/never_loaded.json"});
    h.LoadSceneText(
        R"({"objects": [{"id": "p", "name": "P", "components": [{"type": "PrototypeManager"}]}]})");
    // A scene loaded from text has no build index: the reload is refused with one error.
    GameObject::FindObjectOfType<Brindle::Experimental::PrototypeManager>()->ReloadCurrentScene();
    // Runs a frame before checking, so that a load put off until the next frame would show up as
    // well.
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    // P still being there shows that the refused reload left the current scene in place.
    EXPECT_NE(GameObject::Find("P"), nullptr);
}
