// Copies of live objects: registered fields are copied, references into the copied subtree move
// to the copies, references elsewhere stay.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

class Clone : public ContentTest {
protected:
    // Root (Probe) with a child Arm (Probe, Mover); an Outside object apart from them.
    void SetUp() override {
        ContentTest::SetUp();
        outside = GameObject::Create("Outside");
        root = GameObject::Create("Root");
        arm = GameObject::Create("Arm", &root->GetTransform());
        arm->GetTransform().SetLocalPosition(Vector3(0, 2, 0));
        arm->SetTag("Arm");
        arm->SetLayer(4);
        top = root->AddComponent<Probe>();
        armProbe = arm->AddComponent<Probe>();
        armMover = arm->AddComponent<Mover>();
        armMover->speed = 9;
        // Speed 9 and the disabled state both differ from a new Mover's, so the copy can't pass by
        // keeping defaults.
        armMover->SetEnabled(false);
        top->label = "top";
        top->count = 3;
        top->target = arm;
        top->mover = armMover;
        top->partner = armProbe;
        // One list covers the three outcomes: outside keeps its target, root moves to the copy,
        // and null stays null.
        top->others = {outside, root, nullptr};
        top->route = {Waypoint{Vector3(1, 0, 0), 2, arm}, Waypoint{Vector3(2, 0, 0), 0, outside}};
        armProbe->target = outside;
        // Together with top->partner this closes a loop between the two probes, so neither can be
        // copied first with its reference already complete.
        armProbe->partner = top;
    }

    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    Probe* top = nullptr;
    Probe* armProbe = nullptr;
    Mover* armMover = nullptr;
};

}  // namespace

TEST_F(Clone, CopiesFieldsAndMovesInsideReferencesToTheCopy) {
    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Root(Clone)");
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    // Arm is Root's only child, so index 0 is its counterpart in the copy.
    GameObject* copyArm = &copy->GetTransform().GetChild(0)->GetGameObject();
    Probe* copyTop = copy->GetComponent<Probe>();
    Probe* copyArmProbe = copyArm->GetComponent<Probe>();
    Mover* copyMover = copyArm->GetComponent<Mover>();
    ASSERT_TRUE(copyTop && copyArmProbe && copyMover);

    EXPECT_EQ(copyArm->Name(), "Arm");
    EXPECT_EQ(copyArm->Tag(), "Arm");
    EXPECT_EQ(copyArm->Layer(), 4);
    EXPECT_EQ(copyArm->GetTransform().LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(copyTop->label, "top");
    EXPECT_EQ(copyTop->count, 3);
    EXPECT_FLOAT_EQ(copyMover->speed, 9.0f);
    EXPECT_FALSE(copyMover->Enabled());

    EXPECT_EQ(copyTop->target.get(), copyArm);
    EXPECT_EQ(copyTop->mover.get(), copyMover);
    EXPECT_EQ(copyTop->partner.get(), copyArmProbe);
    EXPECT_EQ(copyTop->others[0].get(), outside);  // outside the subtree: unchanged
    EXPECT_EQ(copyTop->others[1].get(), copy);
    EXPECT_FALSE(copyTop->others[2]);
    EXPECT_EQ(copyTop->route[0].marker.get(), copyArm);  // inside a struct in a list
    EXPECT_EQ(copyTop->route[1].marker.get(), outside);
    EXPECT_EQ(copyArmProbe->target.get(), outside);
    EXPECT_EQ(copyArmProbe->partner.get(), copyTop);
    // This flag isn't a registered field, so it can't have been copied from the original. It is
    // true only if the copy's own Awake ran with partner already set.
    EXPECT_TRUE(copyTop->partnerSetAtAwake);

    // The original is untouched.
    EXPECT_EQ(top->target.get(), arm);
    // Guards against redirecting references in the source objects instead of in the copies.
    EXPECT_EQ(armProbe->partner.get(), top);
}

TEST_F(Clone, ComponentOverloadReturnsTheCopysComponentAndPoseIsWorld) {
    // Passing a component copies the whole object that owns it. Arm sits under Root, yet its copy
    // has no parent because none was given.
    Mover* copyMover = Instantiate(*armMover);
    ASSERT_NE(copyMover, nullptr);
    EXPECT_NE(copyMover, armMover);
    EXPECT_EQ(copyMover->GetGameObject().Name(), "Arm(Clone)");
    EXPECT_EQ(copyMover->GetGameObject().GetTransform().Parent(), nullptr);

    GameObject* placed =
        Instantiate(*root, Vector3(3, 0, 0), Quaternion::Euler(0, 90, 0), &outside->GetTransform());
    EXPECT_EQ(&placed->GetTransform().Parent()->GetGameObject(), outside);
    EXPECT_EQ(placed->GetTransform().Position(), Vector3(3, 0, 0));
}

TEST_F(Clone, UnregisteredComponentsAreLeftOutWithAWarning) {
    arm->AddComponent<Unlisted>();
    LogCapture log;
    GameObject* copy = Instantiate(*root);
    // The copy keeps Arm itself; only the unregistered component is missing, and the Mover beside
    // it is still there.
    GameObject* copyArm = &copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(copyArm->GetComponent<Unlisted>(), nullptr);
    EXPECT_NE(copyArm->GetComponent<Mover>(), nullptr);
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, LogLevel::Warning);
    // The warning gives the path in the original tree, 'Root/Arm', not the clone's name.
    EXPECT_NE(log->entries[0].text.find("Unlisted on 'Root/Arm' is not a registered component"),
              std::string::npos);
}

TEST_F(Clone, ACopyPlacedInsideItsOriginalIsNotCopiedAgain) {
    // The copy becomes a child of the very Arm being copied. Its own tree must still be just
    // Root(Clone) with one Arm, and that Arm must have no children; a walk that met the new copy
    // under Arm would add another level.
    GameObject* copy = Instantiate(*root, &arm->GetTransform());
    EXPECT_EQ(&copy->GetTransform().Parent()->GetGameObject(), arm);
    EXPECT_EQ(copy->GetTransform().ChildCount(), 1);
    EXPECT_EQ(copy->GetTransform().GetChild(0)->ChildCount(), 0);
}

TEST_F(Clone, InactiveOriginalGivesAnInactiveCopyThatHasNotWoken) {
    root->SetActive(false);
    // The fixture adds its probes after the counter was reset, so the count needn't be zero here.
    // Comparing with a baseline isolates what Instantiate does.
    int before = Probe::awakeCount;
    GameObject* copy = Instantiate(*root);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(Probe::awakeCount, before);
    // Activation is what wakes the copy, and by then its partner has to be in place, just as for a
    // copy that starts active.
    copy->SetActive(true);
    EXPECT_TRUE(copy->GetComponent<Probe>()->partnerSetAtAwake);
}
