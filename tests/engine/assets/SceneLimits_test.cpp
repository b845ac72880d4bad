// Files shaped to exhaust the game: hierarchies deeper than the limit, prefabs nested in each
// other without end. Each is refused by name, quickly, and the running scene stays.
#include "engine/assets/AssetDatabase.h"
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

constexpr int LIMIT = Transform::MAX_HIERARCHY_DEPTH;

// `count` objects "<prefix>0" ... each the child of the one before; `leafFirst` lists them from
// the deepest up, so that every parent is named before it is defined. `tail` ends the last one.
std::string Chain(int count, bool leafFirst = false, const std::string& prefix = "c",
                  const std::string& leafTail = "") {
    std::string objects;
    for (int k = 0; k < count; ++k) {
        const int i = leafFirst ? count - 1 - k : k;
        if (!objects.empty()) objects += ",\n";
        objects += "{\"id\": \"" + prefix + std::to_string(i) + "\", \"position\": [1, 0, 0]";
        if (i > 0) objects += ", \"parent\": \"" + prefix + std::to_string(i - 1) + "\"";
        if (i == count - 1) objects += leafTail;
        objects += "}";
    }
    return objects;
}

std::string File(const std::string& objects) {
    return "{\"objects\": [" + objects + "]}";
}

class SceneLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
        LifecycleRecorder::Journal().clear();
    }

    // Loads `json` expecting a refusal that names each fragment; the running scene stays.
    void ExpectRefused(const std::string& json, std::initializer_list<const char*> fragments) {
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

TEST_F(SceneLimitsTest, AHierarchyAtTheDepthLimitLoadsAndLivesItsWholeLife) {
    for (bool leafFirst : {false, true}) {
        SCOPED_TRACE(leafFirst ? "listed leaf first" : "listed root first");
        h.LoadSceneText(File(Chain(LIMIT, leafFirst, "c",
                                    ", \"components\": [{\"type\": \"LifecycleRecorder\", \"_label\": \"leaf\"}]")));
        GameObject* leaf = GameObject::Find("c" + std::to_string(LIMIT - 1));
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->transform().position(), Vector3(static_cast<float>(LIMIT), 0, 0));
        GameObject* root = GameObject::Find("c0");
        ASSERT_NE(root, nullptr);
        h.Step();

        // Every walk over the tree reaches the bottom: copy, switch off and on, destroy.
        GameObject* copy = Object::Instantiate(*root);
        EXPECT_EQ(copy->GetComponentsInChildren<LifecycleRecorder>().size(), 1u);
        root->SetActive(false);
        EXPECT_FALSE(leaf->activeInHierarchy());
        root->SetActive(true);
        EXPECT_EQ(LifecycleRecorder::Who("OnDisable"), std::vector<std::string>{"leaf"});
        Object::Destroy(root);
        Object::Destroy(copy);
        h.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0u);
        EXPECT_EQ(LifecycleRecorder::Who("OnDestroy"), (std::vector<std::string>{"leaf", "leaf"}));
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
        LifecycleRecorder::Journal().clear();
        h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
    }
}

TEST_F(SceneLimitsTest, DeeperHierarchiesAreRefusedBeforeAnythingWakes) {
    ExpectRefused(File(Chain(LIMIT + 1)), {"scenes/bad.json", "object \"c1000\"", "1001 levels deep",
                                            "at most 1000"});
    // The hostile file: 50,000 levels, listed both ways; refused without walking the chain per object.
    ExpectRefused(File(Chain(50'000)), {"levels deep"});
    ExpectRefused(File(Chain(50'000, true)), {"levels deep"});
    // A cycle hanging under a long chain is still a cycle.
    ExpectRefused(File(Chain(10) + ", {\"id\": \"x\", \"parent\": \"y\"}, {\"id\": \"y\", \"parent\": \"x\"}"),
                  {"cyclic parents"});
}

TEST_F(SceneLimitsTest, APrefabCopyCountsItsOwnLevels) {
    AssetDatabase::AddVirtualFile("prefabs/tall.json", File(Chain(600, false, "t")));
    h.LoadSceneText(File(Chain(400, false, "c", ", \"components\": []") +
                          ", {\"id\": \"copy\", \"parent\": \"c399\", \"prefab\": \"prefabs/tall.json\"}"));
    EXPECT_NE(GameObject::Find("t599"), nullptr);
    ExpectRefused(File(Chain(401) + ", {\"id\": \"copy\", \"parent\": \"c400\", \"prefab\": \"prefabs/tall.json\"}"),
                  {"object \"copy\"", "1001 levels deep"});
}

TEST_F(SceneLimitsTest, PrefabsNestedPastTheLimitAreRefusedByName) {
    // prefabs/n0.json holds a copy of n1.json, which holds a copy of n2.json, ...
    const auto nest = [](int files) {
        for (int i = 0; i < files; ++i) {
            std::string inner = i + 1 < files ? ", \"prefab\": \"prefabs/n" + std::to_string(i + 1) + ".json\"" : "";
            AssetDatabase::AddVirtualFile("prefabs/n" + std::to_string(i) + ".json",
                                          File("{\"id\": \"r\"}, {\"id\": \"inner\", \"parent\": \"r\"" + inner + "}"));
        }
    };
    nest(AssetDatabase::MAX_NESTED_LOADS);
    h.LoadSceneText(File("{\"id\": \"top\", \"prefab\": \"prefabs/n0.json\"}"));
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), AssetDatabase::MAX_NESTED_LOADS + 1u);
    h.LoadSceneText(File("{\"id\": \"keep\"}"), "scenes/good.json");
    AssetDatabase::UnloadAll();

    nest(5'700);
    ExpectRefused(File("{\"id\": \"top\", \"prefab\": \"prefabs/n0.json\"}"),
                  {"object \"top\", \"prefab\"", "prefabs/n32.json: assets nested more than 32 files deep",
                   "from prefabs/n0.json"});
    // Nothing of the refused chain stays loaded.
    EXPECT_EQ(AssetDatabase::LoadedCount(), 0u);
}

} // namespace
