// Simulated bodies: falling and resting, forces, constraints, kinematic bodies and colliders
// that push them, and the hinge of a seesaw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using hopscape_test::Mover;

namespace {

// Drops, pushes and hinges simulated bodies, runs a number of frames and compares the resulting
// pose and speed with simple mechanics. Sixty frames make one second, which the expected numbers
// rely on. Tests write tuning fields such as mass or isKinematic directly and let the following
// frames pick them up, then read the outcome from the object's transform, where the simulation
// writes the pose. Tolerances leave room for contact margins, stepwise integration and slightly
// soft joints.
class RigidbodyTest : public hopscape_test::PhysicsTest {
protected:
    // Adds the body to a box that already has its collider. The position is the centre, so a crate
    // at rest on the floor has its y at half its size.
    static Rigidbody* Crate(const Vector3& position, float size = 1) {
        auto* box = Box("Crate", position, {size, size, size});
        return box->GetGameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, ABodyFallsLandsAndWritesItsPoseBack) {
    Floor();
    auto* rb = Crate({0, 5, 0});
    Frames(30);
    EXPECT_LT(rb->GetTransform().Position().y, 5.0f - 1.0f) << "about 1.2 m after half a second";
    EXPECT_LT(rb->Velocity().y, -3.0f);
    // The remaining fall takes well under a second (4.5 m in all, about 0.96 s), and the rest of
    // the 2.5 s lets it settle.
    Frames(150);
    EXPECT_NEAR(rb->GetTransform().Position().y, 0.5f, 0.02f) << "resting on the floor";
    EXPECT_NEAR(rb->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, TuningAndForces) {
    struct Case {
        const char* name;
        // Runs on a new crate before its first frame; check then sees the same body one second
        // later.
        std::function<void(Rigidbody*)> setup;
        std::function<void(Rigidbody*)> check;
    };
    const Case cases[] = {
        {"without gravity it floats", [](Rigidbody* rb) { rb->useGravity = false; },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->GetTransform().Position().y, 10.0f, 1e-3f); }},
        {"a velocity change sets off at that speed",
         [](Rigidbody* rb) {
             rb->useGravity = false;
             // A velocity change leaves the mass out of the sum, so the speed is 2 m/s whatever
             // the body weighs.
             rb->AddForce({2, 0, 0}, ForceMode::VelocityChange);
         },
         [](Rigidbody* rb) {
             EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f);
             EXPECT_NEAR(rb->GetTransform().Position().x, 2.0f, 0.05f) << "one second at 2 m/s";
         }},
        {"an impulse divides by the mass",
         [](Rigidbody* rb) {
             rb->useGravity = false;
             rb->mass = 4;
             // 8 / 4 = 2 m/s, the same speed as the case above but this time by way of the mass.
             rb->AddForce({8, 0, 0}, ForceMode::Impulse);
         },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f); }},
        {"a force off the centre also turns the body",
         [](Rigidbody* rb) {
             rb->useGravity = false;
             // Pushing along z at a point 1 m out on x gives a torque about y. The check takes the
             // absolute value, so the direction of the turn does not matter.
             rb->AddForceAtPosition({0, 0, 50}, rb->GetTransform().Position() + Vector3(1, 0, 0),
                                    ForceMode::Impulse);
         },
         [](Rigidbody* rb) {
             EXPECT_GT(rb->Velocity().z, 1.0f);
             EXPECT_GT(std::fabs(rb->AngularVelocity().y), 1.0f);
         }},
        {"frozen position stays, frozen rotation does not turn",
         [](Rigidbody* rb) {
             // Gravity stays on, so y would drop without the freeze. The push is the one that
             // turned the body in the case before, and movement along z is left free to show that
             // it still arrives.
             rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
             rb->AddForceAtPosition({0, 0, 50}, rb->GetTransform().Position() + Vector3(1, 0, 0),
                                    ForceMode::Impulse);
         },
         [](Rigidbody* rb) {
             EXPECT_NEAR(rb->GetTransform().Position().y, 10.0f, 1e-3f);
             EXPECT_NEAR(Quaternion::Angle(rb->GetTransform().Rotation(), Quaternion::Identity()), 0.0f,
                         0.01f);
             EXPECT_GT(rb->GetTransform().Position().z, 1.0f);
         }},
        {"kinematic bodies ignore gravity and forces",
         [](Rigidbody* rb) {
             rb->isKinematic = true;
             rb->AddForce({0, 100, 0}, ForceMode::Impulse);
         },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->GetTransform().Position().y, 10.0f, 1e-4f); }},
        {"drag slows a body down",
         [](Rigidbody* rb) {
             rb->useGravity = false;
             rb->drag = 2;
             // Drag of 2 for one second leaves about 4 * e^-2 = 0.54 m/s, between the two bounds:
             // slowed, but not stopped.
             rb->SetVelocity({4, 0, 0});
         },
         [](Rigidbody* rb) {
             EXPECT_LT(rb->Velocity().x, 1.0f);
             EXPECT_GT(rb->Velocity().x, 0.2f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh scene, so a crate from the case before cannot get in the way at
        // the same spot.
        Runtime::I().Reset();
        auto* rb = Crate({0, 10, 0});
        c.setup(rb);
        Frames(60);
        c.check(rb);
    }
}

TEST_F(RigidbodyTest, SwitchingKinematicAndMovingByHand) {
    Floor();
    auto* rb = Crate({0, 3, 0});
    rb->isKinematic = true;
    Frames(30);
    EXPECT_NEAR(rb->GetTransform().Position().y, 3.0f, 1e-4f);
    rb->isKinematic = false;  // the falling rock let go
    // The 2.5 m down to rest take about 0.7 s, so one second covers the fall and the landing.
    Frames(60);
    EXPECT_NEAR(rb->GetTransform().Position().y, 0.5f, 0.05f);
    // Put back by hand with no speed, as the rock's reset does.
    rb->GetTransform().SetPosition({0, 3, 0});
    // Three frames of falling from rest lose less than 2 cm. A body that kept its simulated pose
    // would still be near the floor, and the negative speed shows it is falling again.
    rb->SetVelocity(Vector3::Zero());
    Frames(3);
    EXPECT_GT(rb->GetTransform().Position().y, 2.9f);
    EXPECT_LT(rb->Velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, MovingCollidersPushBodies) {
    Floor();
    // Has no Rigidbody: the wall is a plain collider moved by its Mover, and must push bodies all
    // the same.
    auto* pusher = Box("Pusher", {-2, 0.5f, 0}, {0.5f, 1, 3});
    pusher->GetGameObject().AddComponent<Mover>()->velocity = {2, 0, 0};
    auto* rb = Crate({0, 0.5f, 0}, 0.8f);
    Frames(90);
    EXPECT_GT(rb->GetTransform().Position().x, 0.8f) << "shoved along by the moving wall";
    // In 1.5 s the wall goes from x = -2 to 1. With half widths of 0.25 and 0.4 the crate's centre
    // belongs at 1.65 or beyond, less 5 cm of allowed overlap.
    EXPECT_GT(rb->GetTransform().Position().x, pusher->GetTransform().Position().x + 0.25f + 0.4f - 0.05f)
        << "and kept outside it";
}

TEST_F(RigidbodyTest, ABodyAddedOrRemovedTakesOrReturnsItsColliders) {
    Floor();
    auto* box = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Frames(10);
    EXPECT_NEAR(box->GetTransform().Position().y, 3.0f, 1e-4f) << "a collider alone is static";
    auto* rb = box->GetGameObject().AddComponent<Rigidbody>();
    // The link is there as soon as the component is added, before any frame has run.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    Frames(90);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.05f);
    // Without its body the collider is static again, so lifted to y = 3 it has to stay there and
    // not fall.
    DestroyImmediate(rb);
    box->GetTransform().SetPosition({0, 3, 0});
    Frames(10);
    EXPECT_NEAR(box->GetTransform().Position().y, 3.0f, 1e-4f);
    EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.1f)) << "still solid";
}

TEST_F(RigidbodyTest, AHingedSeesawTiltsUnderALoadWithinItsLimits) {
    Floor();
    auto* board = Box("Seesaw", {0, 2, 0}, {6, 0.2f, 1});
    auto* hinge = board->GetGameObject().AddComponent<HingeJoint>();
    auto* rb = board->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr) << "a hinge brings its body";
    // Turning about z tips the board's long side, which lies along x, up and down.
    hinge->axis = Vector3::Forward();
    hinge->useLimits = true;
    // In degrees. At 20 the end of the 3 m half dips about 1 m from y = 2, so the limit stops the
    // board before the floor can.
    hinge->limits = {-20, 20};
    Frames(20);
    EXPECT_NEAR(rb->GetTransform().Position().y, 2.0f, 0.01f) << "held at its pivot";
    EXPECT_NEAR(hinge->Angle(), 0.0f, 0.5f);

    for (int i = 0; i < 60; ++i) {
        // Applied anew before each frame, at the place where that point of the board is now, so
        // the load follows the end as it sinks.
        rb->AddForceAtPosition({0, -200, 0}, board->GetTransform().TransformPoint({2.5f, 0, 0}));
        Frames(1);
    }
    // This angle has no sign, which is why the hinge's own angle is compared by absolute value
    // below.
    float tilt = Quaternion::Angle(rb->GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_GT(tilt, 15.0f) << "the loaded end went down";
    EXPECT_LT(tilt, 21.5f) << "as far as the limit";
    EXPECT_LT(board->GetTransform().TransformPoint({2.5f, 0, 0}).y, 2.0f);
    EXPECT_NEAR(rb->GetTransform().Position().y, 2.0f, 0.02f);
    EXPECT_NEAR(std::fabs(hinge->Angle()), tilt, 1.0f);
}

TEST_F(RigidbodyTest, AHingeToAnotherBodyKeepsThemTogether) {
    auto* anchorBox = Box("Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    auto* anchor = anchorBox->GetGameObject().AddComponent<Rigidbody>();
    // Kinematic, so the anchor hangs in the air and does not fall along with the arm.
    anchor->isKinematic = true;
    auto* arm = Box("Arm", {1, 5, 0}, {2, 0.2f, 0.2f});
    auto* hinge = arm->GetGameObject().AddComponent<HingeJoint>();
    hinge->connectedBody = anchor;
    // In the arm's own space: its centre is at x = 1, so -1 is its near end, exactly at the
    // anchor's centre (0, 5, 0).
    hinge->anchor = {-1, 0, 0};
    hinge->axis = Vector3::Forward();
    Frames(120);
    // The arm swings down around the anchor: its far end stays 2 m from it.
    Vector3 tip = arm->GetTransform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(Vector3::Distance(tip, {0, 5, 0}), 2.0f, 0.05f);
    // The tip starts level with the anchor at y = 5, so below 4 it has really swung down and is
    // not just held at the right distance.
    EXPECT_LT(tip.y, 4.0f);
}

}  // namespace
