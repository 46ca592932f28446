// The capsule controller on small scenes built in code, driven frame by frame by a motor that
// owns gravity, as the game's motor does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using hopscape_test::HitLog;
using hopscape_test::Mover;
using hopscape_test::TestMotor;

namespace {

// The scene helpers it inherits are static, which lets the scene lambdas below call them without
// capturing anything.
class CharacterControllerTest : public hopscape_test::PhysicsTest {};

// What a scene case checks after its frames have run.
struct Outcome {
    CharacterController* cc;
    Vector3 start;
    // These latch: once a frame sets one it stays true, so a check can ask about something that
    // had passed by the last frame.
    bool everSides = false, everBelow = false, everAirborne = false;
    // Starts far below any scene, so the first frame's height replaces it.
    float highest = -1e9f;
};

// Building is put off until the case runs, because the runtime is reset just before; objects made
// while the table is filled in would not belong to the case's own scene.
struct SceneCase {
    std::string name;
    std::function<CharacterController*()> build;  // the scene and its character
    int frames;
    std::function<void(const Outcome&)> check;
};

// Each case builds a fresh scene, runs its frames while gathering an Outcome, and is checked once
// at the end. Checks on the controller see its last state, while the Outcome's flags and height
// cover the whole run.
TEST_F(CharacterControllerTest, CourseScenes) {
    const SceneCase cases[] = {
        {"walking diagonally into a wall slides along it and touches with the side",
         [] {
             Floor();
             // Box takes a centre and full sizes, so the near face is at 3.5 - 0.5 = 3.0.
             Box("Wall", {3.5f, 1.5f, 0}, {1, 3, 20});
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {5, 0, 3};
             return cc;
         },
         60,
         [](const Outcome& o) {
             Vector3 p = Feet(o.cc);
             // The face at 3.0 less the capsule's radius of 0.5 leaves 2.5 as the furthest the
             // feet may get.
             EXPECT_LE(p.x, 3.0f - 0.5f) << "stays out of the wall";
             EXPECT_GT(p.x, 2.3f) << "pressed against it";
             EXPECT_GT(p.z, 2.5f) << "kept sliding along it";
             EXPECT_TRUE(o.everSides);
             EXPECT_TRUE(HasFlag(o.cc->GetCollisionFlags(), CollisionFlags::Sides | CollisionFlags::Below));
             EXPECT_TRUE(o.cc->IsGrounded());
         }},
        {"walking off a ledge leaves the ground",
         [] {
             Box("Ledge", {-5, -0.5f, 0}, {14, 1, 10});  // ends at x = 2
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {4, 0, 0};
             return cc;
         },
         50,
         [](const Outcome& o) {
             EXPECT_TRUE(o.everBelow) << "stood on the ledge first";
             EXPECT_FALSE(o.cc->IsGrounded());
             EXPECT_LT(Feet(o.cc).y, -0.2f) << "falling";
             // The edge at 2 plus the radius of 0.5: no part of the capsule is over the ledge any
             // more.
             EXPECT_GT(Feet(o.cc).x, 2.5f);
         }},
        {"a fall at 15 m/s lands on the floor and reports Below",
         [] {
             Floor();
             auto* cc = Character({0, 10, 0});
             // This is also the motor's cap on falling speed, so gravity adds nothing and the
             // whole fall is at 15 m/s.
             MotorOf(cc).velocityY = -15;
             return cc;
         },
         60,
         [](const Outcome& o) {
             EXPECT_TRUE(o.cc->IsGrounded());
             EXPECT_TRUE(HasFlag(o.cc->GetCollisionFlags(), CollisionFlags::Below));
             EXPECT_GE(Feet(o.cc).y, 0.0f) << "did not sink into the floor";
             EXPECT_LT(Feet(o.cc).y, 0.1f) << "rests a skin above it";
         }},
        {"walking at a 0.25 m step climbs it",
         [] {
             Floor();
             Box("Step", {5.5f, 0.125f, 0}, {9, 0.25f, 10});  // top at 0.25, from x = 1
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {3, 0, 0};
             return cc;
         },
         60,
         [](const Outcome& o) {
             EXPECT_GT(Feet(o.cc).x, 2.0f);
             // The feet rest on the step's top, held off it by the skin.
             EXPECT_NEAR(Feet(o.cc).y, 0.25f + o.cc->skinWidth, 0.03f);
             EXPECT_TRUE(o.cc->IsGrounded());
         }},
        {"a 0.45 m ledge is above the step offset and blocks",
         [] {
             Floor();
             // The face is at x = 5.5 - 4.5 = 1 and the top at 0.225 + 0.225 = 0.45.
             Box("Ledge", {5.5f, 0.225f, 0}, {9, 0.45f, 10});
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {3, 0, 0};
             return cc;
         },
         60,
         [](const Outcome& o) {
             EXPECT_LT(Feet(o.cc).x, 1.0f);
             // Far under the ledge's 0.45 m, so a climb that began and slid back would be caught
             // too.
             EXPECT_LT(o.highest, 0.15f);
         }},
        {"a 70-degree slope stops the character",
         [] {
             Floor();
             Ramp(2, 70);
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {4, 0, 0};
             return cc;
         },
         120,
         [](const Outcome& o) {
             // The highest point of the run is tested, as the character could have climbed for a
             // while and come down by the last frame.
             EXPECT_LT(o.highest, 0.15f) << "never climbed";
             EXPECT_LT(Feet(o.cc).x, 2.0f);
         }},
        {"a 30-degree slope is walked up",
         [] {
             Floor();
             Ramp(2, 30);
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {4, 0, 0};
             return cc;
         },
         120,
         [](const Outcome& o) {
             // At 30 degrees the ramp gains about 0.58 m per metre, so this height means roughly
             // 2.6 m of ground covered past its foot at x = 2.
             EXPECT_GT(Feet(o.cc).y, 1.5f);
             EXPECT_TRUE(o.cc->IsGrounded());
         }},
        {"at 30 m/s a 5 cm wall still stops the character",
         [] {
             Floor();
             // At 30 m/s the character crosses 5 cm in under 2 ms, so a move tested only at its
             // end could start in front of the wall and finish behind it.
             Box("Thin", {3, 1.5f, 0}, {0.05f, 3, 10});
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).walk = {30, 0, 0};
             return cc;
         },
         40, [](const Outcome& o) { EXPECT_LT(Feet(o.cc).x, 3.0f - 0.5f); }},
        {"a character started inside the floor comes out on top",
         [] {
             Floor();
             // The capsule then spans y = -0.6 to 1.4 and the centre of its lower sphere, at -0.1,
             // is already below the floor's surface. With no walk set, getting out is up to the
             // controller.
             auto* cc = Character({0, -0.6f, 0});
             return cc;
         },
         10,
         [](const Outcome& o) {
             EXPECT_GE(Feet(o.cc).y, 0.0f);
             EXPECT_LT(Feet(o.cc).y, 0.15f);
             EXPECT_TRUE(o.cc->IsGrounded());
         }},
        {"the crease between two slopes too steep to walk does not lift the character",
         [] {
             Floor();
             // A corner of two 40-degree walls: their crease rises at about 31 degrees.
             auto slope = [](Vector3 edge, Vector3 dir) {
                 // The yaw that turns +x toward `dir`: 0 degrees for Right, and atan2(-1, 0) = -90
                 // degrees for Forward.
                 float yaw = std::atan2(-dir.z, dir.x) * Mathf::Rad2Deg;
                 // The right-hand factor acts first: the slab is tilted about z, then the tilted
                 // slab is turned to face `dir`. Swapped, the second slope would not rise along
                 // its own direction.
                 Quaternion q = Quaternion::AngleAxis(yaw, Vector3::Up()) *
                                Quaternion::AngleAxis(40, Vector3::Forward());
                 // (-3, 0.25, 0) is the middle of the slab's lower top edge in its own space.
                 // Subtracting its rotated offset puts that edge on `edge`, level with the floor.
                 Box("Slope", edge - q * Vector3(-3, 0.25f, 0), {6, 0.5f, 8}, q);
             };
             slope({1.2f, 0, 0}, Vector3::Right());
             slope({0, 0, 1.2f}, Vector3::Forward());
             auto* cc = Character({0, 0, 0});
             // Between the two angles: each wall, at 40 degrees, is too steep, but the crease at
             // 31 would pass if its own rise were taken for a slope.
             cc->slopeLimit = 35;
             // Equal speeds along x and z head straight into the corner, pressing on both walls at
             // once.
             MotorOf(cc).walk = {3, 0, 3};
             return cc;
         },
         120, [](const Outcome& o) { EXPECT_LT(o.highest, 0.45f) << "no higher than a step"; }},
        {"a jump under a low ceiling bumps it and never counts as grounded in the air",
         [] {
             Floor();
             Box("Ceiling", {0, 3.1f, 0}, {10, 1, 10});  // underside at 2.6 m
             auto* cc = Character({0, 0, 0});
             // Unhindered, 8 m/s against 30 m/s² rises 64 / 60 = 1.07 m, more than the 0.6 m
             // between the 2 m capsule and the ceiling.
             MotorOf(cc).velocityY = 8;
             return cc;
         },
         8,
         [](const Outcome& o) {
             // The motor does not drop its upward speed on a bump, so while that speed is positive
             // each further move presses on the ceiling and reports Above again.
             EXPECT_TRUE(HasFlag(o.cc->GetCollisionFlags(), CollisionFlags::Above));
             EXPECT_FALSE(o.cc->IsGrounded());
             // The feet plus the capsule's height of 2 m give the top of its head.
             EXPECT_LT(Feet(o.cc).y + 2.0f, 2.6f) << "stopped under the ceiling";
             EXPECT_GT(Feet(o.cc).y, 0.4f);
         }},
        {"a jump leaves the ground and lands again",
         [] {
             Floor();
             auto* cc = Character({0, 0, 0});
             MotorOf(cc).velocityY = 8;
             return cc;
         },
         70,
         [](const Outcome& o) {
             EXPECT_TRUE(o.everAirborne);
             // The ideal peak is 1.07 m, but the motor lowers the speed before each move, so
             // stepping by frames peaks a little lower.
             EXPECT_GT(o.highest, 0.9f);
             EXPECT_TRUE(o.cc->IsGrounded());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, floors and characters of earlier cases would still stand in the scene.
        Runtime::I().Reset();
        Outcome o;
        o.cc = c.build();
        o.start = Feet(o.cc);
        for (int i = 0; i < c.frames; ++i) {
            // One frame at a time, so that brief contacts and the peak of a jump are sampled and
            // not only the final state.
            Frames(1);
            // The flags of the motor's walking and falling move, the last one it makes in a frame.
            CollisionFlags f = MotorOf(o.cc).lastFlags;
            o.everSides |= HasFlag(f, CollisionFlags::Sides);
            o.everBelow |= HasFlag(f, CollisionFlags::Below);
            o.everAirborne |= !o.cc->IsGrounded();
            o.highest = std::max(o.highest, Feet(o.cc).y);
        }
        c.check(o);
    }
}

TEST_F(CharacterControllerTest, HitsReportColliderPointNormalAndDirectionOncePerMove) {
    auto* floor = Floor();
    // Its near face is at x = 2.5 - 0.5 = 2, where the reported points must lie.
    auto* wall = Box("Wall", {2.5f, 1.5f, 0}, {1, 3, 10});
    auto* cc = Character({0, 0, 0});
    MotorOf(cc).walk = {4, 0, 0};
    Frames(40);

    const HitLog& log = HitsOf(cc);
    // Asserted before the loop, which would pass without checking anything on an empty log.
    ASSERT_GT(log.CountFor(wall), 0);
    ASSERT_GT(log.CountFor(floor), 0);
    for (const auto& e : log.entries) {
        if (e.collider == wall) {
            EXPECT_NEAR(e.normal.y, 0.0f, 0.05f) << "a wall's normal is horizontal";
            EXPECT_NEAR(e.normal.x, -1.0f, 0.05f) << "and faces the character";
            EXPECT_NEAR(e.point.x, 2.0f, 0.01f) << "the point is on the wall's face";
        } else if (e.collider == floor) {
            EXPECT_GT(e.normal.y, 0.99f) << "a floor's normal points up";
            EXPECT_NEAR(e.point.y, 0.0f, 0.01f);
        }
        EXPECT_NEAR(e.moveDirection.Magnitude(), 1.0f, 1e-4f);
        // The motor puts walk and fall into a single Move, so even a wall is reported with a
        // downward direction.
        EXPECT_LT(e.moveDirection.y, 0.0f) << "the move held the character down";
    }
    // One report per collider per Move: the motor moves once per frame.
    for (size_t i = 0; i < log.entries.size(); ++i) {
        // Compares every pair of entries: two from the same frame must name different colliders.
        // This holds only while the motor has no platform, since a carry would be a second Move in
        // that frame.
        for (size_t k = i + 1; k < log.entries.size(); ++k) {
            if (log.entries[i].frame == log.entries[k].frame) {
                EXPECT_NE(log.entries[i].collider, log.entries[k].collider);
            }
        }
    }
}

TEST_F(CharacterControllerTest, PlatformsCarryTheirRiders) {
    struct Case {
        const char* name;
        Vector3 velocity;
        float spin;
        bool carry;  // the motor moves the character with the platform, as the game's does
    };
    const Case cases[] = {
        {"horizontal platform", {2, 0, 0}, 0, true},
        {"rising platform", {0, 1.5f, 0}, 0, true},
        {"sinking platform", {0, -1.5f, 0}, 0, true},
        {"rising platform without a carry pushes the character up", {0, 1.0f, 0}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::I().Reset();
        // The top is at 4 + 0.25 = 4.25, where the character's feet are placed.
        auto* platform = Box("Platform", {0, 4, 0}, {4, 0.5f, 4});
        // Mover acts in LateUpdate and the motor in Update, so a rider is carried by the
        // platform's displacement of the frame before.
        platform->GetGameObject().AddComponent<Mover>()->velocity = c.velocity;
        auto* cc = Character({0, 4.25f, 0});
        if (c.carry) MotorOf(cc).platform = &platform->GetTransform();
        Frames(10);
        // Measured after ten frames, so the offset already holds the skin and that one-frame lag;
        // at a steady speed both stay constant.
        Vector3 offset = Feet(cc) - platform->GetTransform().Position();
        Frames(120);
        Vector3 drift = Feet(cc) - platform->GetTransform().Position() - offset;
        if (c.carry) {
            EXPECT_LT(drift.Magnitude(), 0.01f) << "offset from the platform kept";
        } else {
            // The platform's top is 0.25 above its centre; 0.01 is tolerance.
            EXPECT_GT(Feet(cc).y, platform->GetTransform().Position().y + 0.25f - 0.01f)
                << "never sank into it";
        }
        EXPECT_TRUE(cc->IsGrounded());
    }
}

// The same door is opened in two ways: for this pair of colliders alone, or for all of layers 9
// and 10.
TEST_F(CharacterControllerTest, IgnoredWallsAndLayersAreWalkedThrough) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "IgnoreCollision" : "layer matrix");
        Runtime::I().Reset();
        Floor();
        auto* wall = Box("Door", {2.5f, 1.5f, 0}, {1, 3, 10});
        auto* cc = Character({0, 0, 0});
        MotorOf(cc).walk = {4, 0, 0};
        if (variant == 0) {
            Physics::IgnoreCollision(wall, cc);
        } else {
            wall->GetGameObject().SetLayer(9);
            cc->GetGameObject().SetLayer(10);
            Physics::IgnoreLayerCollision(9, 10);
        }
        Frames(60);
        // The far face at 3.0 plus the radius of 0.5: the whole capsule is through, not merely
        // inside the wall.
        EXPECT_GT(Feet(cc).x, 3.5f);
        EXPECT_EQ(HitsOf(cc).CountFor(wall), 0);
        // Clears the layer rule so it cannot reach later scenes; after the first variant, which
        // never set it, this changes nothing.
        Physics::IgnoreLayerCollision(9, 10, false);
    }
}

TEST_F(CharacterControllerTest, ResizingAtRunTimeChangesTheCapsule) {
    Floor();
    Box("Ceiling", {0, 4.5f, 0}, {10, 1, 10});  // underside at 4
    auto* cc = Character({0, 0, 0});
    Frames(5);
    // Grow to a 3 m capsule, feet kept at the origin as the motor's scaling does.
    cc->height = 3;
    cc->radius = 0.75f;
    // Half the new height, which keeps the bottom of the capsule at the object's origin. These are
    // plain field writes, so the controller has to pick them up by itself.
    cc->center = {0, 1.5f, 0};
    Frames(5);
    EXPECT_GE(Feet(cc).y, 0.0f);
    EXPECT_TRUE(cc->IsGrounded());
    // The query below looks at the physics world, which has to take up the new size first.
    Physics::SyncTransforms();
    // At 0.7 from the axis the probe lies outside the old radius of 0.5 but inside the new 0.75.
    EXPECT_FALSE(Physics::OverlapSphere({0.7f, 1.5f, 0}, 0.01f).empty())
        << "the world sees the larger capsule";

    cc->height = 1;
    cc->radius = 0.25f;
    cc->center = {0, 0.5f, 0};
    MotorOf(cc).walk = {2, 0, 0};
    Frames(30);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.02f);
    Physics::SyncTransforms();
    // The probe reaches down to 1.4 above the feet, clear of the 1 m capsule but well inside the
    // earlier 3 m one.
    EXPECT_TRUE(Physics::OverlapSphere(Feet(cc) + Vector3(0, 1.5f, 0), 0.1f).empty())
        << "the small capsule is small";
}

TEST_F(CharacterControllerTest, RootMotionMovesWithCollisionAndTurns) {
    Floor();
    Box("Wall", {2.5f, 1.5f, 0}, {1, 3, 10});
    auto* cc = Character({0, 0, 0});
    // With gravity, fall speed and walk all at zero, the motor moves nothing and only root motion
    // acts.
    MotorOf(cc).useGravity = false;
    MotorOf(cc).velocityY = 0;
    Frames(2);
    IRootMotionTarget* target = cc;
    // Asks for 10 x 0.5 = 5 m and 10 x 9 = 90 degrees in all. The wall cuts the distance short at
    // 2.0 - 0.5 = 1.5, but the turn must arrive whole.
    for (int i = 0; i < 10; ++i)
        target->ApplyRootMotion({0.5f, 0, 0}, Quaternion::AngleAxis(9, Vector3::Up()));
    EXPECT_LT(Feet(cc).x, 2.0f - 0.5f + 1e-3f) << "blocked by the wall";
    EXPECT_NEAR(Quaternion::Angle(cc->GetTransform().Rotation(), Quaternion::AngleAxis(90, Vector3::Up())),
                0.0f, 0.1f);
}

TEST_F(CharacterControllerTest, MovesOutsideAFrameAndBadInput) {
    Floor();
    auto* cc = Character({0, 0.5f, 0});
    // Directly, without frames: the first move pushes nothing and falls to the floor.
    CollisionFlags f = cc->Move({0, -1, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
    EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.01f);

    // Has to exist before the bad move, or the warning would go by uncaptured.
    LogCapture log;
    Vector3 before = Feet(cc);
    cc->Move({std::nanf(""), 0, 0});
    // An exact comparison on purpose: not even a small correction is allowed.
    EXPECT_EQ(Feet(cc), before) << "a motion that is not a number moves nothing";
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "CharacterController.Move on Runner got a motion that is not a number"));

    // `before` is still the right place to compare with, as the refused motion left the feet
    // there.
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), before) << "a disabled controller does not move";
}

TEST_F(CharacterControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    Floor();
    auto* cc = Character({0, 0, 0});
    MotorOf(cc).walk = {3, 0, 0};
    Frames(20);
    EXPECT_NEAR(cc->Velocity().x, 3.0f, 0.01f);
    // The motor asks for -3.5 m/s downward while grounded, so a zero here shows that velocity
    // comes from the distance really covered and not from the motion requested.
    EXPECT_NEAR(cc->Velocity().y, 0.0f, 0.01f) << "the floor held it";
}

TEST_F(CharacterControllerTest, OtherCharactersAndBodiesBlock) {
    Floor();
    auto* a = Character({0, 0, 0}, "A");
    auto* b = Character({3, 0, 0}, "B");
    MotorOf(a).walk = {4, 0, 0};
    Frames(60);
    // B's motor has no walk set, so B stays near x = 3 and A must stop 0.5 + 0.5 = 1 m short of
    // it.
    EXPECT_LT(Feet(a).x, 3.0f - 1.0f + 0.01f) << "two radii apart at most";
    // A controller is a collider too, so B can be looked up in A's log like any wall.
    EXPECT_GT(HitsOf(a).CountFor(b), 0);
}

}  // namespace
