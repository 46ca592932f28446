// The steal mode's smaller motor: the same core movement, its virtual tuning and its locks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Errors.h"
#include "game/parkour/motor/BaseMotor.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using namespace engine;

namespace {

// A steal-mode style motor that runs at its own speed.
class FastMotor : public BaseMotor {
public:
    // The movement must ask this function for its speed: the test below expects 10 m/s here and 7
    // from a plain BaseMotor.
    float MoveSpeed() const override { return 10; }
};

class BaseMotorTest : public hopscape_test::MotorTest {
protected:
    // The capsule's centre is 1 m above the object, which puts the feet at the given position.
    // Init comes after the capsule and ground layers are in place.
    template <class M = BaseMotor>
    static M* Walker(const Vector3& feet) {
        auto* go = GameObject::Create("Walker");
        go->SetLayer(CHARACTER_LAYER);
        go->GetTransform().SetPosition(feet);
        go->AddComponent<CharacterController>()->center = Vector3(0, 1, 0);
        auto* motor = go->AddComponent<M>();
        motor->groundLayers = 1 << GROUND_LAYER;
        auto* model = GameObject::Create("Model", &go->GetTransform());
        motor->Init(model);
        return motor;
    }
    // Speed is measured from the distance really covered. Each call runs a frame, so it moves
    // every other walker on as well.
    static Vector3 StepVelocity(Component* c) {
        Vector3 before = c->GetTransform().Position();
        Frames(1);
        return (c->GetTransform().Position() - before) / DT;
    }
};

TEST_F(BaseMotorTest, WalksAtTheVirtualSpeedAndFallsWithTheSameCap) {
    Floor();
    auto* normal = Walker({0, 0, 0});
    auto* fast = Walker<FastMotor>({0, 0, 5});
    normal->SetMovement({1, 0});
    fast->SetMovement({1, 0});
    Frames(20);
    EXPECT_NEAR(StepVelocity(normal).x, 7, 0.05f);
    EXPECT_NEAR(StepVelocity(fast).x, 10, 0.05f);

    // It starts 300 m up and far to the side, so after two seconds it is still falling, at the
    // capped speed.
    auto* faller = Walker({100, 300, 0});
    Frames(120);
    EXPECT_NEAR(StepVelocity(faller).y, -15, 1e-2f);
}

TEST_F(BaseMotorTest, JumpsOnlyFromTheGroundAndNotWhileLocked) {
    Floor();
    auto* motor = Walker({0, 2, 0});
    motor->DoJump();
    Frames(1);
    EXPECT_LT(StepVelocity(motor).y, 0) << "no jump in the air";
    Frames(60);
    ASSERT_TRUE(motor->IsGrounded());

    motor->lockUpdate.push_back("Busy");
    motor->DoJump();
    // The lock is lifted before any frame runs, so a jump that was merely put off would show up
    // now.
    motor->lockUpdate.clear();
    Frames(2);
    EXPECT_LT(motor->GetTransform().Position().y, 0.2f);

    motor->DoJump();
    // The launch speed is sqrt(2 * g * h): with g 30 and h 2 about 10.95 m/s.
    EXPECT_NEAR(StepVelocity(motor).y, std::sqrt(2 * 2 * 30.0f), 0.05f);
}

TEST_F(BaseMotorTest, LocksStopInputAndMovement) {
    Floor();
    auto* motor = Walker({0, 0, 0});
    Frames(5);
    motor->lockInput.push_back("Carry");
    motor->SetMovement({1, 0});
    Frames(10);
    EXPECT_NEAR(motor->GetTransform().Position().x, 0, 1e-4f);
    motor->lockInput.clear();
    // This movement is set before the update lock and survives it: the motor walks once the lock
    // is gone, without a second SetMovement.
    motor->SetMovement({1, 0});
    motor->lockUpdate.push_back("Attack");
    Frames(10);
    EXPECT_NEAR(motor->GetTransform().Position().x, 0, 1e-4f);
    motor->lockUpdate.clear();
    Frames(10);
    EXPECT_GT(motor->GetTransform().Position().x, 0.5f);
}

TEST_F(BaseMotorTest, LooksAtATargetOnTheGroundPlane) {
    Floor();
    auto* motor = Walker({0, 0, 0});
    // The target's height is ignored, so the motor turns to face +x and does not tilt upwards.
    motor->LookAt({5, 10, 0});
    EXPECT_NEAR(Vector3::Angle(motor->GetTransform().Forward(), Vector3::Right()), 0, 0.01f);
    EXPECT_THROW(motor->Init(nullptr), ArgumentNullException);
}

}  // namespace
