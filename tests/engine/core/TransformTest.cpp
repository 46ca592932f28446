#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public RuntimeTest {};

}  // namespace

TEST(Rotation, EulerAnglesRoundTripAndFollowTheAxisConvention) {
    // A yaw of 90 turns forward (+z) into right (+x); a pitch of 90 turns forward into down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 0, 0), Vector3(45, 270, 5), Vector3(0, 180, 0),
                      Vector3(80, 135, 200)}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Compare as rotations: some angle triples have twins.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f)
            << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    ExpectNear(Quaternion::LookRotation(Vector3(1, 0, 1)) * Vector3::forward(), Vector3(1, 0, 1).normalized());
    EXPECT_NEAR(Quaternion::Euler(0, 90, 0).eulerAngles().y, 90, 1e-3f);
}

TEST_F(Transforms, WorldAndLocalValuesFollowTheParent) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), Vector3::right());
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({5, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({1, 2, 3});
    b->transform().SetParent(&a->transform());
    ExpectNear(b->transform().position(), {1, 2, 3});
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);

    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), b->transform().localPosition());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);

    a->transform().SetParent(&b->transform());
    b->transform().SetParent(&a->transform());  // would make a loop: refused
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(Transforms, SiblingOrderAndPathLookUp) {
    GameObject* root = GameObject::Create("Root");
    GameObject* x = GameObject::Create("X", &root->transform());
    GameObject* y = GameObject::Create("Y", &root->transform());
    GameObject::Create("Z", &y->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 0);
    y->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    EXPECT_NE(root->transform().Find("Y/Z"), nullptr);
    EXPECT_EQ(root->transform().Find("X/Z"), nullptr);
}

TEST_F(Transforms, TheHierarchyStampGrowsOnEveryChangeAboveOrAtAnObjectAndOnlyThen) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child", &a->transform());
    Transform& t = child->transform();
    uint64_t last = t.HierarchyStamp();
    auto grew = [&] {
        uint64_t now = t.HierarchyStamp();
        bool g = now > last;
        last = now;
        return g;
    };
    b->transform().SetPosition({1, 0, 0});
    EXPECT_FALSE(grew()) << "an unrelated object moved";
    a->transform().SetPosition({0, 2, 0});
    EXPECT_TRUE(grew()) << "the parent moved";
    a->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(grew()) << "the parent scaled";
    t.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_TRUE(grew());
    EXPECT_FALSE(grew()) << "nothing changed since";
    // A new parent that has not moved for a long time still makes the stamp grow.
    t.SetParent(&b->transform());
    EXPECT_TRUE(grew());
    a->transform().SetPosition({5, 0, 0});
    EXPECT_FALSE(grew()) << "the old parent no longer matters";
}
