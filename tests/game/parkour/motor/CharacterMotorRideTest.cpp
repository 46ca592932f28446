// Being carried: ziplines, teleports, and moving or turning platforms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tweens.h"
#include "game/parkour/motor/AnimatorRootMotion.h"
#include "game/parkour/motor/IMotorCamera.h"
#include "game/parkour/motor/IZipline.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using namespace engine;

namespace {

// A zipline along +z of `length` m at `speed` m/s: the handle slides along it and the rider
// keeps its offset from the handle.
class StandInZipline : public Component, public IZipline {
public:
    // With the default length and speed a ride lasts one second, the 60 frames that the tests
    // count on.
    float length = 10;
    float speed = 10;
    int rides = 0;
    Sequence DOMove(Transform& handle, CharacterMotor& motor) override {
        ++rides;
        // Taken once at the start and added to each handle position, so rounding in the rider's
        // own position does not build up.
        Vector3 offset = motor.GetTransform().Position() - handle.Position();
        Vector3 end = handle.Position() + Vector3(0, 0, length);
        // An exact comparison ends the loop because MoveTowards returns the target itself once it
        // is within one step.
        while (handle.Position() != end) {
            // Waiting comes before moving, so each step uses the time of the frame it is made in.
            co_await NextFrame();
            handle.SetPosition(Vector3::MoveTowards(handle.Position(), end, speed * Time::DeltaTime()));
            motor.GetTransform().SetPosition(handle.Position() + offset);
        }
    }
};

// Takes its handles back after a ride instead of letting them go.
class KeepingZipline : public StandInZipline {
public:
    // Kept as a list, so a test can tell a handle returned twice from one returned once.
    std::vector<GameObject*> returned;
    void ReleaseHandle(GameObject& handle) override { returned.push_back(&handle); }
};

// Moves by its transform alone, so a character riding along must take the motion from the
// platform's change of pose, not from a physics velocity.
class Mover : public Component {
public:
    Vector3 velocity;   // m/s
    float yawRate = 0;  // degrees/s
    void Update() override {
        float dt = Time::DeltaTime();
        GetTransform().SetPosition(GetTransform().Position() + velocity * dt);
        // The turn is applied on the left, so it is about the world's up axis however the object
        // is already rotated.
        GetTransform().SetRotation(Quaternion::Euler(0, yawRate * dt, 0) * GetTransform().Rotation());
    }
};

// Counts the turns it is asked for; a turn takes `duration` of game time.
class CountingCamera : public Component, public IMotorCamera {
public:
    int resets = 0;
    // Lies before any game time, so the camera is idle until its first turn.
    float busyUntil = -1;
    void SetLock(bool) override {}
    void DoReset(float duration) override {
        ++resets;
        busyUntil = Time::GetTime() + duration;
    }
    bool IsResetting() const override { return Time::GetTime() < busyUntil; }
};

class CharacterMotorRideTest : public hopscape_test::MotorTest {};

TEST_F(CharacterMotorRideTest, AZiplineRideHangsRidesLetsGoAndUsesUpTheHandle) {
    auto* zipline = GameObject::Create("Zipline")->AddComponent<StandInZipline>();
    auto* handle = GameObject::Create("Handle");
    handle->GetTransform().SetPosition({0, 8, 2});
    handle->GetTransform().SetRotation(Quaternion::Euler(0, 0, 0));
    auto* motor = Character({0, 5, 0});
    // Taken while the handle exists, since it can be asked later whether the object is still
    // there, which a raw pointer cannot.
    Ref<GameObject> handleRef = handle;
    motor->DoZipline(*zipline, *handle);
    EXPECT_TRUE(motor->LockUpdate());
    // The approach takes 0.1 s, or 6 frames, and one more allows for the start.
    Frames(7);
    EXPECT_NEAR((Feet(motor) - Vector3(0, 8, 2)).Magnitude(), 0, 0.05f) << "moved onto the handle in 0.1 s";
    EXPECT_TRUE(motor->Anim()->GetBool("ZipLine"));
    Frames(45);  // the grab
    // The ride is not started until the grab has finished, so the count is checked after both
    // phases.
    EXPECT_EQ(zipline->rides, 1);
    Frames(61);  // 10 m at 10 m/s
    // The handle starts at z 2 and travels 10 m, so the rider ends at z 12.
    EXPECT_NEAR(Feet(motor).z, 12, 0.3f) << "carried to the end at the handle's offset";
    EXPECT_FALSE(motor->Anim()->GetBool("ZipLine"));
    EXPECT_TRUE(motor->LockUpdate()) << "letting go";
    EXPECT_TRUE(handleRef);
    Frames(90);
    EXPECT_FALSE(motor->LockUpdate());
    EXPECT_FALSE(handleRef) << "the ridden handle is gone";
    // Root motion belongs to the ride's animations and must be off afterwards, or it would keep
    // moving the character.
    EXPECT_FALSE(motor->RootMotion()->IsApplying());
}

TEST_F(CharacterMotorRideTest, AZiplineThatKeepsItsHandlesGetsTheRiddenOneBackOnceTheRiderLetsGo) {
    auto* zipline = GameObject::Create("Zipline")->AddComponent<KeepingZipline>();
    auto* handle = GameObject::Create("Handle");
    handle->GetTransform().SetPosition({0, 8, 2});
    auto* motor = Character({0, 5, 0});
    Ref<GameObject> handleRef = handle;
    motor->DoZipline(*zipline, *handle);
    Frames(7 + 45 + 61);  // onto the handle, the grab, the ride
    // The line has ended but the character still holds on, so handing back the handle now would be
    // too early.
    EXPECT_TRUE(zipline->returned.empty()) << "still letting go";
    Frames(90);
    EXPECT_FALSE(motor->LockUpdate());
    ASSERT_EQ(zipline->returned.size(), 1u);
    EXPECT_EQ(zipline->returned[0], handle);
    // One more frame lets a pending destruction take effect before the handle is checked.
    Frames(1);
    EXPECT_TRUE(handleRef) << "the zipline's to keep, not destroyed";
}

TEST_F(CharacterMotorRideTest, ARideCutShortStillHandsTheHandleBack) {
    // The rider goes while on the line: destroyed, or switched off (a runner taken out of play).
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        // The runtime is not reset between the passes, so each has its own zipline, handle and
        // rider, and the counts start from zero.
        auto* zipline = GameObject::Create("Zipline")->AddComponent<KeepingZipline>();
        auto* handle = GameObject::Create("Handle");
        handle->GetTransform().SetPosition({0, 8, 2});
        auto* motor = Character({0, 5, 0});
        motor->DoZipline(*zipline, *handle);
        // The ride takes 60 frames, so 30 of them leave the rider in the middle of the line.
        Frames(7 + 45 + 30);  // halfway along the line
        ASSERT_EQ(zipline->rides, 1);
        if (destroyed) {
            // Destroying or switching off the rider stops the ride before its normal end, so the
            // handle must come back by another way than finishing the sequence.
            Destroy(&motor->GetGameObject());
        } else {
            motor->GetGameObject().SetActive(false);
        }
        Frames(1);
        ASSERT_EQ(zipline->returned.size(), 1u) << "not left hanging where the ride stopped";
        EXPECT_EQ(zipline->returned[0], handle);
    }
}

TEST_F(CharacterMotorRideTest, ATeleportMovesAtOnceAndHoldsTheStickUntilTheCameraHasTurned) {
    Floor();
    auto* destination = GameObject::Create("Destination");
    destination->GetTransform().SetPosition({10, 0, 10});
    // A yaw of -90 degrees faces along -x, so the check of Forward shows that the rotation is
    // taken over and not just the position.
    destination->GetTransform().SetRotation(Quaternion::Euler(0, -90, 0));
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->Teleport(destination->GetTransform());
    // No frame has run since the call, so the new pose and the input lock must be in place at
    // once.
    EXPECT_NEAR(Feet(motor).x, 10, 1e-4f);
    EXPECT_NEAR(Feet(motor).z, 10, 1e-4f);
    EXPECT_NEAR(motor->GetTransform().Forward().x, -1, 1e-3f);
    EXPECT_TRUE(motor->LockInput());
    motor->input.moveHoriz = {1, 0};
    Frames(20);
    EXPECT_NEAR(Feet(motor).x, 10, 0.01f) << "the stick does nothing yet";
    // 35 frames in total, by which the hold must have ended.
    Frames(15);
    EXPECT_FALSE(motor->LockInput());
    Frames(10);
    EXPECT_GT(Feet(motor).x, 10.5f);
}

TEST_F(CharacterMotorRideTest, OnlyThePlayersTeleportTurnsTheCameraAndEveryTeleportHoldsTheInputAlike) {
    Floor();
    auto* camera = GameObject::Create("Camera")->AddComponent<CountingCamera>();
    auto* destination = GameObject::Create("Destination");
    destination->GetTransform().SetPosition({10, 0, 10});
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "runner");
        // The camera outlives both passes, so its counter is cleared for each.
        camera->resets = 0;
        auto* motor = Character({0, 0, 0}, player);
        Frames(5);
        motor->Teleport(destination->GetTransform());
        // The two checks, at 25 and 35 frames, bracket the moment of release and are the same for
        // player and runner.
        Frames(25);
        EXPECT_TRUE(motor->LockInput()) << "held for the camera's time either way";
        Frames(10);
        EXPECT_FALSE(motor->LockInput());
        EXPECT_EQ(camera->resets, player ? 1 : 0) << "a runner leaves the player's camera alone";
        Destroy(&motor->GetGameObject());
        // Lets the destruction take effect, so the next pass has no second character at the same
        // spot.
        Frames(1);
    }
}

TEST_F(CharacterMotorRideTest, AMovingPlatformCarriesTheCharacterStandingOnIt) {
    auto* platform = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
    // The layer marks the box as a platform. The Mover itself tells the motor nothing.
    platform->GetGameObject().SetLayer(PLATFORM_LAYER);
    auto* motor = Character({0, 0, 0});
    // The character settles on the box before it starts to move, so the carrying is measured from
    // a firm stand.
    Frames(10);
    platform->GetGameObject().AddComponent<Mover>()->velocity = {2, 0, 0};
    // The platform travels 2 m in this second, so a character left behind would miss the tolerance
    // of 0.1 m by far.
    Frames(60);
    EXPECT_NEAR(Feet(motor).x, platform->GetTransform().Position().x, 0.1f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(motor->PlatformSupport()->CurrentPlatform(), &platform->GetTransform());
}

TEST_F(CharacterMotorRideTest, ATurningPlatformTurnsTheCharacterAndCarriesItRound) {
    auto* platform = Box("Turntable", {0, -0.5f, 0}, {8, 1, 8});
    platform->GetGameObject().SetLayer(PLATFORM_LAYER);
    // Standing 2 m off the centre makes the two effects separable: the position goes round the
    // centre while the body turns on its own axis.
    auto* motor = Character({2, 0, 0});
    Frames(10);
    ASSERT_NEAR(motor->GetTransform().Forward().z, 1, 1e-3f);
    auto* mover = platform->GetGameObject().AddComponent<Mover>();
    mover->yawRate = 90;
    // 90 degrees in one second. A positive yaw takes +x to -z and +z to +x, so the character goes
    // from (2, 0) to (0, -2) in x and z and ends facing +x.
    Frames(60);
    mover->yawRate = 0;
    // Lets the last step of the turn reach the character before it is measured.
    Frames(2);
    EXPECT_NEAR(Feet(motor).x, 0, 0.15f);
    EXPECT_NEAR(Feet(motor).z, -2, 0.15f) << "a quarter turn round the centre";
    EXPECT_NEAR(motor->GetTransform().Forward().x, 1, 0.05f) << "and a quarter turn of its own";
}

TEST_F(CharacterMotorRideTest, APlatformIsLetGoInTheAirAndCaughtAgainOnLanding) {
    auto* platform = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
    platform->GetGameObject().SetLayer(PLATFORM_LAYER);
    auto* motor = Character({0, 0, 0});
    Frames(10);
    ASSERT_NE(motor->PlatformSupport()->CurrentPlatform(), nullptr);
    EXPECT_TRUE(motor->RequestJump());
    Frames(3);
    EXPECT_EQ(motor->PlatformSupport()->CurrentPlatform(), nullptr);
    // The motion starts after the platform has been let go, so any drift along z in the air would
    // come from a link that still holds.
    auto* mover = platform->GetGameObject().AddComponent<Mover>();
    mover->velocity = {0, 0, 3};
    Frames(20);
    EXPECT_LT(Feet(motor).z, 0.01f) << "not carried through the air";
    // The jump lasts about 0.73 s, in which the platform moves some 2 m. Its half depth is 3 m, so
    // it is still underneath for the landing.
    ASSERT_GT(FramesUntilGrounded(motor), 0);
    Frames(1);
    // The character comes down off the centre, so the place where it landed is the reference and
    // not the platform's origin.
    float offset = Feet(motor).z - platform->GetTransform().Position().z;
    // The platform goes another 1.5 m here, so the offset can stay within 0.06 m only if the
    // character is carried again.
    Frames(30);
    EXPECT_NEAR(Feet(motor).z - platform->GetTransform().Position().z, offset, 0.06f)
        << "caught again on landing";
}

}  // namespace
