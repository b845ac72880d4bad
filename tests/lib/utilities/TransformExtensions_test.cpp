/*
 * Checks the position and scale setters on a child under a moved and rotated parent, in local and
 * in world space. The fixture builds the pair anew for each test, and the tests then change the
 * parent's rotation, scale or active state to suit. Besides the values, they check that a setter
 * returns the transform it was given and leaves the hierarchy as it was.
 */
#include "lib/utilities/TransformExtensions.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

using namespace Brindle::Extensions;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {

using Setter = Transform& (*)(Transform&, float, bool);

class TransformExtensionsTest : public ::testing::Test {
protected:
    // The quarter turn about y lays the child's local x along the world z axis. Local and world
    // results therefore differ, and a setter that mixed up the two spaces would fail.
    void SetUp() override {
        parent = &GameObject::Create("parent")->transform();
        parent->SetPosition(Vector3(10, 0, 0));
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        child = &GameObject::Create("child")->transform();
        child->SetParent(parent, false);
        child->SetLocalPosition(Vector3(1, 2, 3));
    }

    Engine::Harness h;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformExtensionsTest, SetPositionReplacesOneComponentInTheChosenSpace) {
    // Ordered x, y, z so that one index picks both the setter and the component expected to
    // change.
    const Setter setters[] = {SetPositionX, SetPositionY, SetPositionZ};
    for (int axis = 0; axis < 3; ++axis) {
        for (const bool local : {true, false}) {
            SCOPED_TRACE(testing::Message() << "component " << axis << (local ? ", local" : ", world"));
            // Undoes the 9 written by the previous round, so each combination starts from the same
            // place.
            child->SetLocalPosition(Vector3(1, 2, 3));
            const Vector3 before = local ? child->localPosition() : child->position();
            EXPECT_EQ(&setters[axis](*child, 9.0f, local), child);
            Vector3 expected = before;
            expected[axis] = 9.0f;
            const Vector3 after = local ? child->localPosition() : child->position();
            // All three components are compared, since the other two must keep their values. The
            // tolerance absorbs rounding from the trip through the parent's rotation.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(after[i], expected[i], 1e-5f) << "component " << i;
            EXPECT_EQ(child->parent(), parent);
        }
    }
}

TEST_F(TransformExtensionsTest, SetScaleInTheWorldDividesByTheParentsScale) {
    // Without rotation the world scale is a plain product on each axis, which makes the numbers
    // below exact.
    parent->SetRotation(Quaternion::identity());
    parent->SetLocalScale(Vector3(2, 4, 0));
    child->SetLocalScale(Vector3(1, 1, 3));

    // World 6 under a parent scale of 2 gives a local x of 6 / 2 = 3, and 3 * 2 = 6 comes back as
    // the lossy scale.
    SetScaleX(*child, 6.0f, false);
    EXPECT_EQ(child->localScale(), Vector3(3, 1, 3));
    EXPECT_NEAR(child->lossyScale().x, 6.0f, 1e-6f);
    SetScaleZ(*child, 5.0f, false); // the parent is flat on z: the local value is taken as is
    EXPECT_EQ(child->localScale(), Vector3(3, 1, 5));
    // In local space the parent's y scale of 4 plays no part: 8 is stored as given, not 8 / 4 = 2.
    EXPECT_EQ(&SetScaleY(*child, 8.0f, true), child);
    EXPECT_EQ(child->localScale(), Vector3(3, 8, 5));

    SetScaleX(*parent, 7.0f, false); // a root: world and local are one
    EXPECT_EQ(parent->localScale(), Vector3(7, 4, 0));
}

TEST_F(TransformExtensionsTest, SetScaleInTheWorldKeepsSiblingOrderAndWakesNothing) {
    // Attached after the child, so the child has index 0. Detaching and reattaching the child to
    // set its scale would put it behind this sibling.
    auto* sibling = GameObject::Create("sibling");
    sibling->transform().SetParent(parent, false);
    Engine::LifecycleRecorder::Journal().clear();
    // Switched off before the recorder is added, so the recorder has not woken yet. If the setter
    // took the child out from under its inactive parent even briefly, the journal would gain
    // entries.
    parent->gameObject().SetActive(false);
    child->gameObject().AddComponent<Engine::LifecycleRecorder>();

    SetScaleY(*child, 2.0f, false);
    EXPECT_EQ(child->GetSiblingIndex(), 0);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(Engine::LifecycleRecorder::Journal().empty());
}

} // namespace
