/*
 * Copies a two-object prefab and a scene object with Object::Instantiate and inspects the results.
 * The prefab is served from a virtual file, and LifecycleRecorder components play two parts: their
 * target reference shows where references lead after copying, and their journal shows which
 * objects woke. References inside the copied tree must move to the copy, while those leading out
 * of it must stay as they were.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A template whose root refers to its own child, and whose child refers to an object outside.
const char* kPrefab = R"({ "objects": [
  { "id": "root", "name": "Crate", "position": [1, 2, 3],
    "components": [ { "type": "LifecycleRecorder", "_label": "root", "_target": { "ref": "lid" } } ] },
  { "id": "lid", "name": "Lid", "parent": "root", "position": [0, 1, 0], "active": false,
    "components": [ { "type": "LifecycleRecorder", "_label": "lid", "enabled": false } ] }
] })";

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is static rather than part of the fixture, so entries left by an earlier
        // test would spoil the exact comparisons below.
        LifecycleRecorder::Journal().clear();
        AssetDatabase::AddVirtualFile("prefabs/crate.json", kPrefab);
    }
    Harness h;
};

TEST_F(InstantiateTest, ReferencesIntoTheCopyPointAtTheCopy) {
    GameObject* prefab = AssetDatabase::LoadPrefab("prefabs/crate.json");
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(LifecycleRecorder::Journal().empty()); // prefab objects never wake
    GameObject* copy = Object::Instantiate(*prefab);
    GameObject* copyLid = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy->GetComponent<LifecycleRecorder>()->target().Get(), copyLid);
    // The template still refers to its own child.
    EXPECT_EQ(prefab->GetComponent<LifecycleRecorder>()->target().Get(),
              &prefab->transform().GetChild(0)->gameObject());
}

TEST_F(InstantiateTest, CopyKeepsPlacementActiveStateAndWakesAtOnce) {
    GameObject* prefab = AssetDatabase::LoadPrefab("prefabs/crate.json");
    GameObject* copy = Object::Instantiate(*prefab);
    EXPECT_EQ(copy->name(), "Crate (Clone)");
    EXPECT_EQ(copy->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    Transform* lid = copy->transform().GetChild(0);
    EXPECT_EQ(lid->gameObject().name(), "Lid");
    // The lid's local (0, 1, 0) is added to the root's (1, 2, 3), so the copy kept both its place
    // and its parent.
    EXPECT_EQ(lid->position(), Vector3(1, 3, 3));
    EXPECT_FALSE(lid->gameObject().activeSelf());
    EXPECT_FALSE(lid->gameObject().GetComponent<LifecycleRecorder>()->enabled());
    // The active root woke before Instantiate returned; the inactive child did not.
    EXPECT_EQ(LifecycleRecorder::Journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable"}));

    Transform* parent = &GameObject::Create("Shelf")->transform();
    parent->SetPosition(Vector3(10, 0, 0));
    // The position given is in world space even with a parent: under a shelf at x = 10, world x =
    // 0 becomes local x = -10.
    GameObject* placed = Object::Instantiate(*prefab, Vector3(0, 5, 0), Quaternion::identity(), parent);
    EXPECT_EQ(placed->transform().parent(), parent);
    EXPECT_EQ(placed->transform().position(), Vector3(0, 5, 0));
    EXPECT_EQ(placed->transform().localPosition(), Vector3(-10, 5, 0));
}

TEST_F(InstantiateTest, OutsideReferencesAreKeptAndComponentCopiesMatch) {
    // A scene object refers to another scene object; copying the first keeps the reference.
    h.LoadSceneText(R"({ "objects": [
      { "id": "anchor" },
      { "id": "pointer", "components": [ { "type": "LifecycleRecorder", "_target": { "ref": "anchor" } } ] } ] })");
    auto* original = GameObject::Find("pointer")->GetComponent<LifecycleRecorder>();
    // Given a component, Instantiate copies the whole object that holds it and returns the
    // matching component on the copy.
    LifecycleRecorder* copy = Object::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->gameObject().name(), "pointer (Clone)");
    // The anchor is not part of the copied object, so there is no counterpart to point at and the
    // reference stays on the original.
    EXPECT_EQ(copy->target().Get(), GameObject::Find("anchor"));
}

} // namespace
