#include "engine/scene/Scene.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> Names(const Scene& scene) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scene.objectCount(); ++i)
        names.push_back(scene.objectAt(i)->name());
    return names;
}

// Objects leave a scene in O(1) each; what stays keeps its order, and later arrivals go last.
TEST(Scene, RemovalsKeepTheOrderOfWhatStays) {
    Harness h;
    Scene& scene = SceneManager::GetActiveScene();
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e"})
        made.push_back(GameObject::Create(name));
    made[4]->transform().SetParent(&made[3]->transform());
    Object::DestroyImmediate(made[1]);
    Object::DestroyImmediate(made[3]); // with its child "e"
    GameObject::Create("f");
    Object::DontDestroyOnLoad(made[0]);
    // From a, b, c, d, e the edits remove b, then d with e, then a, which leaves c ahead of the
    // newcomer f.
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"c", "f"}));
    EXPECT_EQ(scene.GetRootGameObjects().size(), 2u);
    EXPECT_EQ(Names(SceneManager::PersistentScene()), std::vector<std::string>{"a"});
    EXPECT_EQ(GameObject::Find("f")->transform().GetSiblingIndex(), 1);
    Object::DestroyImmediate(GameObject::Find("c"));
    EXPECT_EQ(Names(scene), std::vector<std::string>{"f"});
}

} // namespace

// A scene asked for by name is found in the build list by name or path; a path outside the list is
// read as a file, and a bare name outside it is refused with the names the list has.
TEST(Scene, AtOnceLoadsByNameFindTheBuildListOrSayWhatItHolds) {
    Harness h;
    AssetDatabase::AddVirtualFile("scenes/build.json",
                                  R"({"scenes": ["scenes/race.json", "demos/hop.json"]})");
    for (const char* file : {"scenes/race.json", "demos/hop.json", "scenes/extra.json"})
        AssetDatabase::AddVirtualFile(file, R"({"objects": []})");
    SceneManager::LoadBuildList();
    struct Case {
        const char* asked;
        const char* loaded;
        int buildIndex;
    };
    const Case found[] = {
        {"hop", "hop", 1},
        {"scenes/race.json", "race", 0},
        {"scenes/extra.json", "extra", -1},
    };
    for (const Case& c : found) {
        SCOPED_TRACE(c.asked);
        SceneManager::LoadSceneNow(std::string(c.asked));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.loaded);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.buildIndex);
    }
    try {
        SceneManager::LoadSceneNow(std::string("coins"));
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "scene \"coins\" is not in the build list (scenes/build.json: race, "
                  "hop); add it there, or give the path of its file under the asset folder");
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "extra");
}
