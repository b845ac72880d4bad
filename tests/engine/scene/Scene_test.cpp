/*
 * Builds five named objects in the active scene, takes some away by immediate destruction and by
 * moving one to the persistent scene, then checks which names are left and in what order. Names
 * reads the scene by index, so the comparison covers order as well as membership.
 */
#include "engine/scene/Scene.h"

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
