// Files shaped to exhaust the game: hierarchies deeper than the limit, prefabs nested in each
// other without end, sizes beyond a setting's limit, templates that copy themselves, a field
// whose reading runs out of memory. Each is refused by name, quickly, and the running scene stays.
#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// The refusal messages expected below spell this limit out as 1000, so changing the constant means
// changing those texts too.
constexpr int LIMIT = Transform::MAX_HIERARCHY_DEPTH;

// `count` objects "<prefix>0" ... each the child of the one before; `leafFirst` lists them from
// the deepest up, so that every parent is named before it is defined. `tail` ends the last one.
std::string Chain(int count, bool leafFirst = false, const std::string& prefix = "c",
                  const std::string& leafTail = "") {
    std::string objects;
    for (int k = 0; k < count; ++k) {
        // For a count of 3, leafFirst gives i = 2, 1, 0 and otherwise 0, 1, 2. The ids and parent
        // links stay the same; the order in the file is what changes.
        const int i = leafFirst ? count - 1 - k : k;
        if (!objects.empty()) objects += ",\n";
        // Each object sits one unit along x from its parent, so object i ends up at world x = i +
        // 1 and a test can read the depth from the position.
        objects += "{\"id\": \"" + prefix + std::to_string(i) + "\", \"position\": [1, 0, 0]";
        if (i > 0) objects += ", \"parent\": \"" + prefix + std::to_string(i - 1) + "\"";
        // The tail is placed inside the last object's braces, after other keys, so it has to begin
        // with a comma. The test is on i and not on k, which keeps it on the deepest object in
        // either order.
        if (i == count - 1) objects += leafTail;
        objects += "}";
    }
    return objects;
}

std::string File(const std::string& objects) {
    return "{\"objects\": [" + objects + "]}";
}

// A setting whose reading fails for want of memory, as a huge list or file would.
struct Hungry {};

} // namespace

// The unnamed namespace is closed for this, since a specialization has to be declared in a
// namespace that encloses the primary template. It also has to come before Copier::Reflect, which
// uses the field type.
template <>
struct Engine::Codec<Hungry> : PlainCopy<Hungry> {
    // Throws whatever the JSON holds, so naming "_hungry" in a file is enough to trigger it. The
    // exception is not an AssetError; the last test expects the loader to turn it into one.
    static void Read(const nlohmann::json&, Hungry&, ReadContext&) { throw std::bad_alloc(); }
};

namespace {

// Copies `_template` at run time; `_count` sizes something.
class Copier : public Behaviour {
public:
    static void Reflect(Fields<Copier>& f) {
        f.Name("Copier");
        // The limit is inclusive: 100 loads and 101 is refused.
        f.Field("_count", &Copier::_count).AtMost(100);
        // Marks the reference as something to be copied, which is what makes a loop through it an
        // error. A plain reference may point at its own object.
        f.Field("_template", &Copier::_template).Template();
        f.Field("_hungry", &Copier::_hungry);
    }
    int _count = 0;
    Ref<GameObject> _template;
    Hungry _hungry;
};

// The limits come along with inherited settings.
class DerivedCopier : public Copier {
public:
    // Declares no field of its own, so a "_count" given to this type is checked against the limit
    // that Copier set.
    static void Reflect(Fields<DerivedCopier>& f) {
        f.Name("DerivedCopier");
        f.Inherit<Copier>();
    }
};

class SceneLimitsTest : public ::testing::Test {
protected:
    // Leaves a small scene running for ExpectRefused to compare against. The journal is static and
    // shared between tests, so it is cleared last, after the scene has loaded.
    void SetUp() override {
        TypeRegistry::Register<Copier>();
        TypeRegistry::Register<DerivedCopier>();
        h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
        LifecycleRecorder::Journal().clear();
    }

    // Loads `json` expecting a refusal that names each fragment; the running scene stays.
    void ExpectRefused(const std::string& json, std::initializer_list<const char*> fragments) {
        // The scene's address and object count are taken before the load, so a replaced scene and
        // one with objects added or lost both show up. The journal has to be empty on entry,
        // because it is checked afterwards for any lifecycle call the refused file caused.
        const Scene* running = &SceneManager::GetActiveScene();
        const std::size_t objects = running->objectCount();
        try {
            h.LoadSceneText(json, "scenes/bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            for (const char* fragment : fragments)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(&SceneManager::GetActiveScene(), running);
        EXPECT_EQ(running->objectCount(), objects);
        EXPECT_TRUE(LifecycleRecorder::Journal().empty());
    }

    Harness h;
};

// Runs the deepest allowed tree through load, copy, switching and destruction, once for each
// listing order. One recorder on the bottom object shows whether each walk got all the way down.
TEST_F(SceneLimitsTest, AHierarchyAtTheDepthLimitLoadsAndLivesItsWholeLife) {
    for (bool leafFirst : {false, true}) {
        SCOPED_TRACE(leafFirst ? "listed leaf first" : "listed root first");
        h.LoadSceneText(
            File(Chain(LIMIT, leafFirst, "c",
                       ", \"components\": [{\"type\": \"LifecycleRecorder\", \"_label\": \"leaf\"}]")));
        GameObject* leaf = GameObject::Find("c" + std::to_string(LIMIT - 1));
        ASSERT_NE(leaf, nullptr);
        // The sum of LIMIT local steps of one unit each, so every parent link counted exactly
        // once.
        EXPECT_EQ(leaf->transform().position(), Vector3(static_cast<float>(LIMIT), 0, 0));
        GameObject* root = GameObject::Find("c0");
        ASSERT_NE(root, nullptr);
        h.Step();

        // Every walk over the tree reaches the bottom: copy, switch off and on, destroy.
        GameObject* copy = Object::Instantiate(*root);
        // The recorder sits on the last object, so finding it in the copy shows that all the
        // levels were copied.
        EXPECT_EQ(copy->GetComponentsInChildren<LifecycleRecorder>().size(), 1u);
        // The switch is made on the root alone; the leaf goes inactive through its ancestors. The
        // copy is a separate tree and stays on, which is why a single "leaf" is expected in
        // OnDisable.
        root->SetActive(false);
        EXPECT_FALSE(leaf->activeInHierarchy());
        root->SetActive(true);
        EXPECT_EQ(LifecycleRecorder::Who("OnDisable"), std::vector<std::string>{"leaf"});
        Object::Destroy(root);
        Object::Destroy(copy);
        // The objects are counted after this step, once the two requests to destroy have been
        // carried out.
        h.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0u);
        // The copy took over the label, so the original and the copy both report as "leaf".
        EXPECT_EQ(LifecycleRecorder::Who("OnDestroy"), (std::vector<std::string>{"leaf", "leaf"}));
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
        // The second pass compares whole lists again, so entries from the first must not remain.
        LifecycleRecorder::Journal().clear();
        h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
    }
}

// Chain(LIMIT + 1) ends in c1000, the object on level 1001, and the message has to name that
// object and not the root.
TEST_F(SceneLimitsTest, DeeperHierarchiesAreRefusedBeforeAnythingWakes) {
    ExpectRefused(File(Chain(LIMIT + 1)),
                  {"scenes/bad.json", "object \"c1000\"", "1001 levels deep", "at most 1000"});
    // The hostile file: 50,000 levels, listed both ways; refused without walking the chain per object.
    ExpectRefused(File(Chain(50'000)), {"levels deep"});
    // Leaf first means that each parent is still undefined when its child is read, so depth cannot
    // simply be added up in file order.
    ExpectRefused(File(Chain(50'000, true)), {"levels deep"});
    // A cycle hanging under a long chain is still a cycle.
    ExpectRefused(
        File(Chain(10) + ", {\"id\": \"x\", \"parent\": \"y\"}, {\"id\": \"y\", \"parent\": \"x\"}"),
        {"cyclic parents"});
}

// A copy adds its prefab's levels to those above it. Under c399, on level 400, the 600 levels of
// the prefab reach exactly 1000; under c400 they reach 1001. The refusal names the scene's own
// entry, "copy", since the prefab by itself is within the limit.
TEST_F(SceneLimitsTest, APrefabCopyCountsItsOwnLevels) {
    AssetDatabase::AddVirtualFile("prefabs/tall.json", File(Chain(600, false, "t")));
    h.LoadSceneText(File(Chain(400, false, "c", ", \"components\": []") +
                         ", {\"id\": \"copy\", \"parent\": \"c399\", \"prefab\": \"prefabs/tall.json\"}"));
    EXPECT_NE(GameObject::Find("t599"), nullptr);
    ExpectRefused(
        File(Chain(401) + ", {\"id\": \"copy\", \"parent\": \"c400\", \"prefab\": \"prefabs/tall.json\"}"),
        {"object \"copy\"", "1001 levels deep"});
}

TEST_F(SceneLimitsTest, PrefabsNestedPastTheLimitAreRefusedByName) {
    // prefabs/n0.json holds a copy of n1.json, which holds a copy of n2.json, ...
    const auto nest = [](int files) {
        for (int i = 0; i < files; ++i) {
            // The last file's inner object has no prefab and ends the chain; in each other file it
            // is a copy of the next file's root.
            std::string inner =
                i + 1 < files ? ", \"prefab\": \"prefabs/n" + std::to_string(i + 1) + ".json\"" : "";
            AssetDatabase::AddVirtualFile(
                "prefabs/n" + std::to_string(i) + ".json",
                File("{\"id\": \"r\"}, {\"id\": \"inner\", \"parent\": \"r\"" + inner + "}"));
        }
    };
    nest(AssetDatabase::MAX_NESTED_LOADS);
    h.LoadSceneText(File("{\"id\": \"top\", \"prefab\": \"prefabs/n0.json\"}"));
    // Each of the 32 files adds its inner object, which doubles as the next file's root, and "top"
    // stands for the root of n0: 32 + 1 = 33 objects.
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), AssetDatabase::MAX_NESTED_LOADS + 1u);
    h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
    // The same paths are about to be redefined, and n31.json will then lead on to n32.json.
    // Unloading first also lets the count at the end start from zero.
    AssetDatabase::UnloadAll();

    // Far more files than the limit. n0 to n31 are the 32 that are allowed, so the refusal comes
    // at n32.json.
    nest(5'700);
    ExpectRefused(File("{\"id\": \"top\", \"prefab\": \"prefabs/n0.json\"}"),
                  {"object \"top\", \"prefab\"", "prefabs/n32.json: assets nested more than 32 files deep",
                   "from prefabs/n0.json"});
    // Nothing of the refused chain stays loaded.
    EXPECT_EQ(AssetDatabase::LoadedCount(), 0u);
}

TEST_F(SceneLimitsTest, SettingsAboveTheirLimitAreRefused) {
    // The text in fields follows the "type" entry inside the same object, so it has to begin with
    // a comma.
    const auto copier = [](const std::string& type, const std::string& fields) {
        return File("{\"id\": \"a\", \"components\": [{\"type\": \"" + type + "\"" + fields + "}]}");
    };
    h.LoadSceneText(copier("Copier", ", \"_count\": 100"));
    ASSERT_NE(Object::FindObjectOfType<Copier>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Copier>()->_count, 100);

    ExpectRefused(
        copier("Copier", ", \"_count\": 101"),
        {"object \"a\", component \"Copier\", field \"_count\"", "101 is above this setting's limit of 100"});
    // The largest 32-bit int still fits the field, so it is the setting's limit that refuses it
    // and not the number's range.
    ExpectRefused(copier("DerivedCopier", ", \"_count\": 2147483647"), {"field \"_count\"", "limit of 100"});
    ExpectRefused(copier("ParticleSystem", ", \"_maxParticles\": 2147483647"),
                  {"field \"_maxParticles\"", "limit of 10000"});
    // Ties the "limit of 10000" in the expected text to the constant: changing one without the
    // other stops the build.
    static_assert(ParticleSystem::MAX_PARTICLES_LIMIT == 10'000);
}

TEST_F(SceneLimitsTest, ATemplateThatWouldCopyItsOwnCopierIsRefused) {
    // Builds one object whose Copier uses the target as its template. Callers that need a parent
    // insert it before the closing brace.
    const auto uses = [](const std::string& owner, const std::string& target) {
        return "{\"id\": \"" + owner +
               "\", \"components\": [{\"type\": \"Copier\", \"_template\": {\"ref\": \"" + target + "\"}}]}";
    };
    // A template inside the copier, or beside it, is fine.
    h.LoadSceneText(File(uses("a", "child") + ", {\"id\": \"child\", \"parent\": \"a\"}, " + uses("b", "c") +
                         ", {\"id\": \"c\"}"));
    // Neither "child" nor "c" holds a Copier, so copying them starts no further copying, and both
    // components load.
    EXPECT_EQ(Object::FindObjectsOfType<Copier>().size(), 2u);

    struct Case {
        const char* what;
        std::string objects;
        const char* fragment;
    };
    // Each insert at size() - 1 puts the parent key just before the object's last brace. In the
    // parent case the template is two levels above the copier, so looking at the direct parent
    // would miss it. In the last case a copies b, b carries inner as its child, and inner copies a
    // again, so the loop shows only when children are followed as well as templates.
    for (const Case& c : {
             Case{"its own object", uses("a", "a"), "holds this component's own object"},
             Case{"its parent",
                  "{\"id\": \"top\"}, {\"id\": \"mid\", \"parent\": \"top\"}, " +
                      uses("a", "top").insert(uses("a", "top").size() - 1, ", \"parent\": \"mid\""),
                  "holds this component's own object"},
             Case{"a ring of two", uses("a", "b") + ", " + uses("b", "a"),
                  "copies would be made without end"},
             Case{"a ring through a child",
                  uses("a", "b") + ", {\"id\": \"b\"}, " +
                      uses("inner", "a").insert(uses("inner", "a").size() - 1, ", \"parent\": \"b\""),
                  "copies would be made without end"},
         }) {
        SCOPED_TRACE(c.what);
        ExpectRefused(File(c.objects), {"component \"Copier\", field \"_template\"", c.fragment});
    }
}

TEST_F(SceneLimitsTest, RunningOutOfMemoryWhileReadingIsARefusalNamingTheFile) {
    // The value 1 has no meaning here; reading the field is what fails.
    ExpectRefused(File("{\"id\": \"a\", \"components\": [{\"type\": \"Copier\", \"_hungry\": 1}]}"),
                  {"scenes/bad.json: out of memory"});
    AssetDatabase::AddVirtualFile("prefabs/hungry.json",
                                  File("{\"components\": [{\"type\": \"Copier\", \"_hungry\": 1}]}"));
    try {
        // A prefab loaded directly takes the same path as a scene: the caller gets an AssetError
        // naming the file, not a bare bad_alloc.
        AssetDatabase::LoadPrefab("prefabs/hungry.json");
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("prefabs/hungry.json: out of memory"), std::string::npos)
            << e.what();
    }
}

} // namespace
