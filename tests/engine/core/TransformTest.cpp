/*
 * Checks the engine's 3D maths and scene hierarchy against values worked out by hand. The rotation
 * test uses quaternions alone and needs no runtime; the others build small trees of GameObjects in
 * the active scene, change a transform and read the result back from the same object or a
 * relative. Later steps in a test start from the state earlier ones left, so their order matters.
 * Vectors are compared within a tolerance, while parents, indices and counts must match exactly.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

// Checks each component by itself, so a failure shows which axis is off. The tolerance is
// absolute: 1e-4 suits the small coordinates used here and would be too strict for large ones.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public RuntimeTest {};

}  // namespace

TEST(Rotation, EulerAnglesRoundTripAndFollowTheAxisConvention) {
    // A yaw of 90 turns forward (+z) into right (+x); a pitch of 90 turns forward into down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // The angles reach past 180 to see how they are normalised. A pitch of 350 read back as -10 is
    // the same rotation and passes the Angle check, but fails the check that x is not negative.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 0, 0), Vector3(45, 270, 5), Vector3(0, 180, 0),
                      Vector3(80, 135, 200)}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Compare as rotations: some angle triples have twins.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f)
            << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // The direction has length 1.414, so LookRotation has to cope with input that is not
    // normalised.
    ExpectNear(Quaternion::LookRotation(Vector3(1, 0, 1)) * Vector3::Forward(),
               Vector3(1, 0, 1).Normalized());
    EXPECT_NEAR(Quaternion::Euler(0, 90, 0).EulerAngles().y, 90, 1e-3f);
}

TEST_F(Transforms, WorldAndLocalValuesFollowTheParent) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // The parent's scale applies first, then its rotation, then its position: (0,0,1) doubles to
    // (0,0,2), the yaw of 90 turns that into (2,0,0), and adding (10,0,0) gives (12,0,0).
    ExpectNear(child->GetTransform().Position(), {12, 0, 0});
    ExpectNear(child->GetTransform().Forward(), Vector3::Right());
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});

    child->GetTransform().SetPosition({10, 4, 0});
    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), the yaw leaves y
    // alone, and halving for the scale gives (0,2,0).
    ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint(parent->GetTransform().TransformPoint({1, 2, 3})),
               {1, 2, 3});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({1, 2, 3});
    b->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(b->GetTransform().Position(), {1, 2, 3});
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
    // A child is not counted as a root, so only A is left.
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);

    b->GetTransform().SetParent(nullptr, false);
    // For a root the local position is the world position.
    ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition());
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 2);

    // A goes under B first, so the next call would make B a child of its own child.
    a->GetTransform().SetParent(&b->GetTransform());
    b->GetTransform().SetParent(&a->GetTransform());  // would make a loop: refused
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
}

TEST_F(Transforms, SiblingOrderAndPathLookUp) {
    GameObject* root = GameObject::Create("Root");
    GameObject* x = GameObject::Create("X", &root->GetTransform());
    GameObject* y = GameObject::Create("Y", &root->GetTransform());
    GameObject::Create("Z", &y->GetTransform());
    EXPECT_EQ(x->GetTransform().GetSiblingIndex(), 0);
    // Moving Y to the front pushes X from index 0 to 1.
    y->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &y->GetTransform());
    EXPECT_EQ(x->GetTransform().GetSiblingIndex(), 1);
    EXPECT_NE(root->GetTransform().Find("Y/Z"), nullptr);
    // Each part of a path names a child of the part before it. Z hangs under Y, so the same name
    // under X finds nothing.
    EXPECT_EQ(root->GetTransform().Find("X/Z"), nullptr);
}

TEST_F(Transforms, TheHierarchyStampGrowsOnEveryChangeAboveOrAtAnObjectAndOnlyThen) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child", &a->GetTransform());
    Transform& t = child->GetTransform();
    uint64_t last = t.HierarchyStamp();
    // Stores the stamp it has just read, so each call answers for the changes since the previous
    // call. Leaving a call out would let an earlier change count for a later check.
    auto grew = [&] {
        uint64_t now = t.HierarchyStamp();
        bool g = now > last;
        last = now;
        return g;
    };
    b->GetTransform().SetPosition({1, 0, 0});
    EXPECT_FALSE(grew()) << "an unrelated object moved";
    a->GetTransform().SetPosition({0, 2, 0});
    EXPECT_TRUE(grew()) << "the parent moved";
    a->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(grew()) << "the parent scaled";
    t.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_TRUE(grew());
    EXPECT_FALSE(grew()) << "nothing changed since";
    // A new parent that has not moved for a long time still makes the stamp grow.
    t.SetParent(&b->GetTransform());
    EXPECT_TRUE(grew());
    a->GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(grew()) << "the old parent no longer matters";
}
