/*
 * Checks how transforms place, parent and order themselves, using objects that each test makes
 * from scratch. The tests build small hierarchies through the fixture, change them with local or
 * world setters, and read the result back, often in the other space. A refused parenting shows in
 * two ways: the parent stays as it was, and the harness log gains an error. That log adds up over
 * a test, so the expected error counts depend on the order of the steps.
 */
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class TransformTest : public ::testing::Test {
protected:
    Transform& Make(const char* name) { return GameObject::Create(name)->transform(); }
    Harness h;
};

TEST_F(TransformTest, WorldAndLocalPlacementThroughAParentChain) {
    Transform& parent = Make("parent");
    parent.SetPosition(Vector3(10, 0, 0));
    parent.SetRotation(Quaternion::Euler(0, 90, 0)); // local +z points along world +x
    parent.SetLocalScale(Vector3(2, 2, 2));
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    child.SetLocalPosition(Vector3(0, 0, 1));
    // From the inside out: (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by
    // the parent's (10, 0, 0).
    EXPECT_EQ(child.position(), Vector3(12, 0, 0));
    EXPECT_EQ(child.forward(), Vector3(1, 0, 0));
    EXPECT_EQ(child.lossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(parent.InverseTransformPoint(child.position()), Vector3(0, 0, 1));
    EXPECT_EQ(child.localToWorldMatrix().MultiplyPoint3x4(Vector3(0, 0, 0)), Vector3(12, 0, 0));

    child.SetPosition(Vector3(10, 4, 0)); // world setter goes through the parent's inverse
    // The offset from the parent is (0, 4, 0); the turn about y leaves it alone and the scale of 2
    // halves it.
    EXPECT_EQ(child.localPosition(), Vector3(0, 2, 0));
}

// Three levels, each moved, turned and scaled unevenly: a point or a direction carried up the
// chain must land where the composed matrix puts it, which an ancestor skipped, applied twice or
// applied in the wrong order would miss.
TEST_F(TransformTest, PointsAndDirectionsGoUpAChainAsTheComposedMatrixSays) {
    Transform& root = Make("root");
    root.SetLocalPosition(Vector3(3, -1, 2));
    root.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    root.SetLocalScale(Vector3(2, 1, 1));
    Transform& mid = Make("mid");
    mid.SetParent(&root, false);
    mid.SetLocalPosition(Vector3(0, 4, 1));
    mid.SetLocalRotation(Quaternion::Euler(90, 0, 0));
    mid.SetLocalScale(Vector3(1, 3, 1));
    Transform& leaf = Make("leaf");
    leaf.SetParent(&mid, false);
    leaf.SetLocalPosition(Vector3(1, 0, 0));
    leaf.SetLocalRotation(Quaternion::Euler(0, 0, 45));
    leaf.SetLocalScale(Vector3(1, 1, 0.5f));

    // Uneven scale under a turned child shears, so no single position, rotation and scale can
    // stand for the whole chain. The leaf's origin shows the path: (1, 0, 0) becomes (1, 4, 1) in
    // root's space and (4, 3, 0) in the world.
    for (const Transform* t : {&root, &mid, &leaf}) {
        const Matrix4x4 m = t->localToWorldMatrix();
        for (const Vector3 v : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-4, 0.5f, 2)}) {
            EXPECT_EQ(t->TransformPoint(v), m.MultiplyPoint3x4(v)) << t->gameObject().name();
            EXPECT_EQ(t->TransformVector(v), m.MultiplyVector(v)) << t->gameObject().name();
        }
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Transform& parent = Make("parent");
    parent.SetPosition(Vector3(0, 5, 0));
    Transform& a = Make("a");
    a.SetPosition(Vector3(1, 1, 1));
    a.SetParent(&parent); // world placement stays
    EXPECT_EQ(a.position(), Vector3(1, 1, 1));
    // The parent sits at y = 5, so staying at world y = 1 takes a local y of 1 - 5 = -4.
    EXPECT_EQ(a.localPosition(), Vector3(1, -4, 1));
    Transform& b = Make("b");
    b.SetLocalPosition(Vector3(1, 1, 1));
    b.SetParent(&parent, false); // local values stay, so it moves with the parent
    EXPECT_EQ(b.position(), Vector3(1, 6, 1));
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    EXPECT_EQ(parent.Find("a"), &a);
    // With two children the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(parent.GetChild(2), std::out_of_range);
}

TEST_F(TransformTest, CyclesAreRefusedAndActivityFollowsTheParent) {
    Transform& root = Make("root");
    Transform& mid = Make("mid");
    Transform& leaf = Make("leaf");
    mid.SetParent(&root);
    leaf.SetParent(&mid);
    // Root is already an ancestor of leaf, so this would close a loop. It is refused with a logged
    // error, not an exception, and root stays without a parent.
    root.SetParent(&leaf);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    root.gameObject().SetActive(false);
    EXPECT_FALSE(leaf.gameObject().activeInHierarchy());
    // Switching off an ancestor changes only activity in the hierarchy; leaf's own flag stays on,
    // which is why detaching it below makes it active again.
    EXPECT_TRUE(leaf.gameObject().activeSelf());
    leaf.SetParent(nullptr);
    EXPECT_TRUE(leaf.gameObject().activeInHierarchy());
}

TEST_F(TransformTest, TranslateAndRotateRelativeToSelfOrWorld) {
    Transform& t = Make("t");
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate(Vector3(0, 0, 2)); // own forward is world +x
    EXPECT_EQ(t.position(), Vector3(2, 0, 0));
    t.Translate(Vector3(0, 0, 2), Space::World);
    EXPECT_EQ(t.position(), Vector3(2, 0, 2));
    t.Rotate(Vector3(0, 90, 0));
    // The second quarter turn adds to the first: 180 degrees about y turns forward from +z to -z.
    EXPECT_EQ(t.forward(), Vector3(0, 0, -1));
    // From (2, 0, 2) the target is straight up, the edge case where the new forward is parallel to
    // the world's y axis.
    t.LookAt(Vector3(2, 5, 2));
    EXPECT_EQ(t.forward(), Vector3(0, 1, 0));
}

TEST_F(TransformTest, NoParentingGoesPastTheDepthLimit) {
    // Builds a line of exactly `levels` transforms, the top one included, and returns its two
    // ends.
    const auto chain = [this](const char* name, int levels) {
        Transform* top = &Make(name);
        Transform* at = top;
        for (int i = 1; i < levels; ++i) {
            Transform& next = Make(name);
            next.SetParent(at, false);
            at = &next;
        }
        return std::make_pair(top, at);
    };
    const int half = Transform::MAX_HIERARCHY_DEPTH / 2;
    auto [top, bottom] = chain("a", half);
    auto [otherTop, otherBottom] = chain("b", half);
    // Joining two halves makes a chain of the full limit, 500 + 500 = 1000 levels, which is still
    // allowed; one more level is not.
    otherTop->SetParent(bottom, false);
    ASSERT_EQ(otherTop->parent(), bottom) << "exactly at the limit";
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);

    Transform& extra = Make("extra");
    extra.SetParent(otherBottom, false);
    EXPECT_EQ(extra.parent(), nullptr);
    EXPECT_TRUE(h.log().Contains("deeper than 1000 levels"));
    // Instantiating under a parent that is too deep still yields a copy, but one without a parent,
    // and logs the second error.
    GameObject* copy = Object::Instantiate(extra.gameObject(), otherBottom);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 2);
    // With the halves apart again, otherBottom is at level 500, so the same parenting that was
    // refused now succeeds at level 501.
    otherTop->SetParent(nullptr, false);
    extra.SetParent(otherBottom, false);
    EXPECT_EQ(extra.parent(), otherBottom);
}

} // namespace
