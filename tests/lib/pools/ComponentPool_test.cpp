/*
 * Checks the pool that lends out copies of a template component, and the asset type that wraps
 * such a pool with settings read from a file. Get lends a waiting copy if there is one and
 * otherwise clones the template; Return and ReturnAllPooled make lent items available again, and
 * handlers are told of both. Pooled lists what is lent and Returned what is waiting. Since copies
 * are scene objects, the engine can destroy them while the pool still lists them, and several
 * tests cover that. The base fixture builds a template in the scene, and the asset fixture adds
 * one stored in a virtual file.
 */
#include "lib/pools/AComponentPoolSO.h"
#include "lib/pools/ComponentPool.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Brindle::Pools;
using Engine::GameObject;
using Engine::LogLevel;
using Engine::Quaternion;
using Engine::Ref;
using Engine::Vector3;

// A pooled component with one setting, to see the template's settings copied.
class PoolProbe : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<PoolProbe>& fields);
    // The default differs from the 7 of the scene template and the 3 of the file template, so a
    // copy that lost its setting is noticed.
    int _size = 1;
};

// The names given here are the ones the asset text uses: "type": "PoolProbe" with "_size": 3.
void PoolProbe::Reflect(Engine::Fields<PoolProbe>& fields) {
    fields.Name("PoolProbe");
    fields.Field("_size", &PoolProbe::_size);
}

// A concrete pool asset for the probe. SetPrefab changes the inherited template after loading,
// which lets a test try to swap it once the pool exists.
class ProbePoolSO final : public AComponentPoolSO<PoolProbe> {
public:
    static void Reflect(Engine::Fields<ProbePoolSO>& fields);
    void SetPrefab(PoolProbe* prefab) { _prefab = prefab; }
};

void ProbePoolSO::Reflect(Engine::Fields<ProbePoolSO>& fields) {
    fields.Name("ProbePoolSO");
    // Brings in the base class's fields, so that keys such as _prefab and _displayWarnings can be
    // set from the asset file.
    fields.Inherit<AComponentPoolSO<PoolProbe>>();
}

namespace {

class ComponentPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::TypeRegistry::Register<PoolProbe>();
        Engine::TypeRegistry::Register<ProbePoolSO>();
        // The template sits under a moved, turned parent: copies go to the root at its world placement.
        auto* shelf = GameObject::Create("Shelf");
        shelf->transform().SetPosition(Vector3(10, 0, 0));
        shelf->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        auto* go = GameObject::Create("Stair");
        go->transform().SetParent(&shelf->transform(), false);
        // The shelf's quarter turn takes local +z to world +x, so the template stands at (10 + 2,
        // 1, 0) = (12, 1, 0) in the world. That differs from its local (0, 1, 2), so mixing up the
        // two placements cannot pass.
        go->transform().SetLocalPosition(Vector3(0, 1, 2));
        prefab = go->AddComponent<PoolProbe>();
        prefab->_size = 7;
    }

    // Outlives the pools that are local to a test body, since fixture members are destroyed after
    // it. The scene with the template is therefore still there when those pools go.
    Engine::Harness h;
    // Not owned here: the component belongs to the "Stair" object in the scene and dangles once a
    // test destroys that object.
    PoolProbe* prefab = nullptr;
};

TEST_F(ComponentPoolTest, GetLendsAFreshCopyOfTheTemplateAtItsWorldPlacement) {
    ComponentPool<PoolProbe> pool(prefab, true, true, false);
    PoolProbe* item = pool.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, prefab);
    EXPECT_EQ(item->_size, 7);
    EXPECT_EQ(item->transform().parent(), nullptr);
    EXPECT_EQ(item->transform().position(), prefab->transform().position());
    EXPECT_EQ(item->transform().rotation(), prefab->transform().rotation());
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(pool.Pooled().size(), 1u);
    EXPECT_NE(pool.Get(), item);
    EXPECT_EQ(pool.Pooled().size(), 2u);
    EXPECT_EQ(prefab->transform().parent()->childCount(), 1); // the template was not touched
}

TEST_F(ComponentPoolTest, ItemsAreSwitchedBeforeTheUsersHandlersSeeThem) {
    struct Case {
        bool disableReturned, enablePooled;
        bool activeWhenLent, activeWhenReturned;
    };
    // Each flag governs one hand-over: an item is active when lent exactly if enablePooled is set,
    // and active when returned exactly if disableReturned is not. The four rows cover every
    // combination.
    const Case cases[] = {
        {true, true, true, false},
        {true, false, false, false},
        {false, true, true, true},
        {false, false, false, true},
    };
    for (const Case& c : cases)
        for (const bool named : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "disableReturnedObjects " << c.disableReturned << ", enablePooledObjects "
                         << c.enablePooled << (named ? ", named options" : ", positional"));
            const ComponentPoolOptions options{.disableReturnedObjects = c.disableReturned,
                                               .enablePooledObjects = c.enablePooled};
            // Both arms are temporaries of the pool's own type, so the chosen one is constructed
            // directly in the variable, without copying or moving a pool.
            ComponentPool<PoolProbe> pool =
                named ? ComponentPool<PoolProbe>(prefab, options)
                      : ComponentPool<PoolProbe>(prefab, c.disableReturned, c.enablePooled, false);
            std::vector<bool> seenLent, seenReturned;
            pool.OnPooled().Subscribe(
                [&](PoolProbe* p) { seenLent.push_back(p->gameObject().activeSelf()); });
            pool.OnReturned().Subscribe(
                [&](PoolProbe* p) { seenReturned.push_back(p->gameObject().activeSelf()); });

            PoolProbe* item = pool.Get();
            // Whatever state it was handed back in, it is switched again when lent.
            item->gameObject().SetActive(!c.activeWhenReturned);
            pool.Return(item);
            item->gameObject().SetActive(!c.activeWhenLent);
            EXPECT_EQ(pool.Get(), item);
            // Two lends and one return. The states were recorded inside the handlers, which proves
            // that the switch came before the call and not just before Get or Return ended.
            EXPECT_EQ(seenLent, (std::vector<bool>{c.activeWhenLent, c.activeWhenLent}));
            EXPECT_EQ(seenReturned, (std::vector<bool>{c.activeWhenReturned}));
        }
}

TEST_F(ComponentPoolTest, WarningsFollowTheSetting) {
    ComponentPool<PoolProbe> quiet(prefab, true, true, false);
    quiet.Return(nullptr);
    // The template was never lent by this pool, yet it is accepted; the setting decides only
    // whether that is reported.
    quiet.Return(prefab);
    EXPECT_EQ(h.log().Entries().size(), 0u) << h.log().Dump();

    ComponentPool<PoolProbe> loud(prefab, true, true, true);
    loud.Return(nullptr);
    loud.Return(prefab); // adopted, and switched off like any handed-back item
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "Returning a null object."), 1);
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "Returned item wasn't generated by this pool."), 1);
    EXPECT_FALSE(prefab->gameObject().activeSelf());
    // The adopted item is now the one waiting, so the pool lends the template itself instead of a
    // copy of it.
    EXPECT_EQ(loud.Get(), prefab);

    ComponentPool<PoolProbe> quietByDefault(prefab);
    quietByDefault.Return(nullptr);
    ComponentPool<PoolProbe> loudByName(prefab, {.displayWarnings = true});
    loudByName.Return(nullptr);
    // One warning came from loud and one from loudByName. The pool built with default options
    // added none.
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "Returning a null object."), 2);
}

TEST_F(ComponentPoolTest, DestroyedCopiesAreNeverLentOrHandedToHandlers) {
    ComponentPool<PoolProbe> pool(prefab, true, true, false);
    PoolProbe* waiting = pool.Get();
    PoolProbe* lent = pool.Get();
    // Leaves one copy waiting and one lent, so that the destruction below hits both of the pool's
    // sets.
    pool.Return(waiting);
    // The references turn false when their objects die, which lets the test check for destruction
    // without touching the raw pointers.
    Ref<PoolProbe> waitingRef(waiting), lentRef(lent);
    GameObject::Destroy(&waiting->gameObject());
    GameObject::Destroy(&lent->gameObject());
    h.Step(); // destruction happens at the end of the frame
    ASSERT_FALSE(waitingRef);
    ASSERT_FALSE(lentRef);

    int returned = 0;
    // Subscribed after the Return above, so the counter sees only what ReturnAllPooled hands over.
    pool.OnReturned().Subscribe([&](PoolProbe*) { ++returned; });
    pool.ReturnAllPooled();
    EXPECT_EQ(returned, 0);
    EXPECT_TRUE(pool.Pooled().empty());
    EXPECT_TRUE(pool.Returned().empty());

    PoolProbe* fresh = pool.Get();
    EXPECT_TRUE(Ref<PoolProbe>(fresh));
    EXPECT_EQ(fresh->_size, 7);
    EXPECT_EQ(pool.Pooled().size(), 1u);
}

TEST_F(ComponentPoolTest, MissingOrDestroyedTemplateIsAnError) {
    EXPECT_THROW(ComponentPool<PoolProbe>(nullptr, true, true, false), std::invalid_argument);

    ComponentPool<PoolProbe> pool(prefab, true, true, false);
    PoolProbe* item = pool.Get();
    pool.Return(item);
    // Takes effect at once rather than at the end of the frame, so the very next Get already faces
    // a missing template.
    GameObject::DestroyImmediate(&prefab->gameObject());
    EXPECT_EQ(pool.Get(), item); // a waiting copy needs no template
    EXPECT_THROW(pool.Get(), std::runtime_error);
    // The failed Get must leave the sets as they were: only the item lent before it is listed.
    EXPECT_EQ(pool.Pooled().size(), 1u);
}

TEST_F(ComponentPoolTest, SteadyStateGetAndReturnAllocateNothing) {
    ComponentPool<PoolProbe> pool(prefab, true, true, false);
    std::vector<PoolProbe*> lent;
    for (int i = 0; i < 16; ++i)
        lent.push_back(pool.Get());
    h.Step(); // the copies start
    pool.ReturnAllPooled();

    // Counting begins after 16 copies have been made, lent and returned once, so the storage has
    // already grown to its working size. The loop below only overwrites entries of lent and never
    // enlarges it.
    Engine::AllocationCounter::Scope scope;
    for (int round = 0; round < 20; ++round) {
        for (PoolProbe*& p : lent)
            p = pool.Get();
        // One item goes back by itself and the other 15 together, so both ways of returning are
        // measured in each round.
        pool.Return(lent[3]);
        pool.ReturnAllPooled();
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(pool.Returned().size(), 16u);
}

class ComponentPoolAssetTest : public ComponentPoolTest {
protected:
    void SetUp() override {
        // Must come first: it registers the types named in the asset text and builds the scene
        // template, whose size of 7 tells it apart from the file's 3.
        ComponentPoolTest::SetUp();
        Engine::AssetDatabase::AddVirtualFile("prefabs/probe.json", R"({ "objects": [
          { "id": "probe", "name": "Probe", "components": [ { "type": "PoolProbe", "_size": 3 } ] } ] })");
    }
    // Each call loads a new asset file (assets load once per path).
    ProbePoolSO& LoadAsset(const std::string& settings) {
        const std::string path = "pools/probes" + std::to_string(++_loaded) + ".json";
        // The settings are pasted after a comma, so they must be at least one "key": value pair
        // without the outer braces.
        Engine::AssetDatabase::AddVirtualFile(path, R"({ "type": "ProbePoolSO", )" + settings + "}");
        return *Engine::AssetDatabase::Load<ProbePoolSO>(path);
    }

private:
    int _loaded = 0;
};

TEST_F(ComponentPoolAssetTest, FirstUseMakesThePoolFromTheSettingsOfThatMoment) {
    ProbePoolSO& asset =
        LoadAsset(R"("_prefab": { "asset": "prefabs/probe.json", "component": "PoolProbe" })");
    std::vector<PoolProbe*> lent;
    asset.OnPooled().Subscribe([&](PoolProbe* p) { lent.push_back(p); }); // the first use
    asset.SetPrefab(prefab);                                              // too late for that pool

    PoolProbe* item = asset.Get();
    // 3 is the size in the prefab file; 7 would mean that SetPrefab had still changed the
    // template.
    EXPECT_EQ(item->_size, 3);
    EXPECT_EQ(lent, std::vector<PoolProbe*>{item}); // one pool behind every member
    EXPECT_EQ(asset.Pooled().size(), 1u);
    EXPECT_TRUE(item->gameObject().activeSelf());
    asset.Return(item);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(asset.Returned().size(), 1u);
}

TEST_F(ComponentPoolAssetTest, SettingsComeFromTheAssetFile) {
    ProbePoolSO& asset = LoadAsset(R"("_prefab": { "asset": "prefabs/probe.json", "component": "PoolProbe" },
        "_enablePooledObjects": false, "_disableReturnedObjects": false, "_displayWarnings": true)");
    PoolProbe* item = asset.Get();
    EXPECT_FALSE(item->gameObject().activeSelf());
    asset.Return(item);
    // With disabling turned off, a returned item is switched on, not merely left alone: it was
    // inactive while lent.
    EXPECT_TRUE(item->gameObject().activeSelf());
    asset.Return(item);
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "Object already returned."), 1);

    ProbePoolSO& empty = LoadAsset(R"("_displayWarnings": true)");
    // Loading an asset without a template succeeds. The error appears on first use, when the pool
    // is made, and even a call with nothing to return counts as one.
    EXPECT_THROW(empty.ReturnAllPooled(), std::invalid_argument);
}

TEST_F(ComponentPoolAssetTest, PoolOutlivesTheSceneAndDropsTheCopiesThatWentWithIt) {
    ProbePoolSO& asset =
        LoadAsset(R"("_prefab": { "asset": "prefabs/probe.json", "component": "PoolProbe" })");
    PoolProbe* lent = asset.Get();
    // A second copy is made here, because the first is still lent, and it is put back at once. The
    // scene change then has one lent and one waiting copy to remove.
    asset.Return(asset.Get());
    Ref<PoolProbe> lentRef(lent);

    h.LoadSceneText(R"({ "objects": [ { "id": "fresh" } ] })");
    ASSERT_FALSE(lentRef);
    EXPECT_TRUE(asset.Pooled().empty());
    EXPECT_TRUE(asset.Returned().empty());
    PoolProbe* item = asset.Get();
    EXPECT_TRUE(Ref<PoolProbe>(item));
    // The new copy must belong to the scene active now, not to the one in which the pool was first
    // used.
    EXPECT_EQ(item->gameObject().scene(), &Engine::SceneManager::GetActiveScene());
}

} // namespace
