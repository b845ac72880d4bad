#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Two kinds of component: one with only Update, one with only LateUpdate, counting their calls.
class OnlyUpdates : public Behaviour {
public:
    static void Reflect(Fields<OnlyUpdates>& fields) { fields.Name("FrameListsOnlyUpdates"); }
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class OnlyLateUpdates : public Behaviour {
public:
    static void Reflect(Fields<OnlyLateUpdates>& fields) { fields.Name("FrameListsOnlyLateUpdates"); }
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

// `count` objects each holding one of each kind, like the copies a pool makes ahead.
std::string PooledLikeScene(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        if (i) objects += ",";
        objects +=
            R"({"id": "o)" + std::to_string(i) + R"(", "name": "o)" + std::to_string(i) +
            R"(", "components": [{"type": "FrameListsOnlyUpdates"}, {"type": "FrameListsOnlyLateUpdates"}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

class FrameListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Register<OnlyUpdates>();
        TypeRegistry::Register<OnlyLateUpdates>();
    }
    Harness h;
};

} // namespace

// Copies switched off before their first frame never run a frame method, yet once one live
// component of a type shows the type lacks LateUpdate or FixedUpdate, every component of that
// type leaves those lists, the idle ones included, and later copies are never listed.
TEST_F(FrameListsTest, ATypeLearntToLackAFrameMethodLeavesThatListWholly) {
    const int count = 40;
    h.LoadSceneText(PooledLikeScene(count));
    GameObject* back = GameObject::Find("o7");
    ASSERT_NE(back, nullptr);
    for (int i = 1; i < count; ++i)
        GameObject::Find("o" + std::to_string(i))->SetActive(false);
    h.Step(3); // a physics step included
    // What is left: the LateUpdate components, live or not, in the LateUpdate list; nothing in the
    // FixedUpdate list (transforms and both kinds lack it).
    EXPECT_EQ(Lifecycle::LateUpdateListSize(), static_cast<std::size_t>(count));
    EXPECT_EQ(Lifecycle::FixedUpdateListSize(), 0u);
    EXPECT_EQ(Lifecycle::UpdateListSize(), 1u);

    // Switched back on, each still gets the methods it has and none it lacks.
    back->SetActive(true);
    h.Step(2);
    EXPECT_EQ(back->GetComponent<OnlyUpdates>()->updates, 2);
    EXPECT_EQ(back->GetComponent<OnlyLateUpdates>()->lateUpdates, 2);
    EXPECT_EQ(GameObject::Find("o0")->GetComponent<OnlyLateUpdates>()->lateUpdates, 5);
    EXPECT_EQ(Lifecycle::UpdateListSize(), 2u);

    // A copy made now is listed only where its types have methods.
    Object::Instantiate(*back->GetComponent<OnlyUpdates>());
    EXPECT_EQ(Lifecycle::LateUpdateListSize(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(Lifecycle::FixedUpdateListSize(), 0u);
    h.Step();
    EXPECT_EQ(Lifecycle::UpdateListSize(), 3u);
}
