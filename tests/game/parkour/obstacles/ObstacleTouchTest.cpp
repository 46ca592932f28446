// Touch obstacles met by a character: a breakable plank falls into pieces along its length and
// comes back, a spring pad launches only from above, a switch flips once per press, a floating
// platform sinks under a standing character and rises when it leaves, and a seesaw tilts toward
// the side the character stands on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/parkour/obstacles/Obj_Breakable.h"
#include "game/parkour/obstacles/Obj_Floating.h"
#include "game/parkour/obstacles/Obj_Seesaw.h"
#include "game/parkour/obstacles/Obj_SpringPad.h"
#include "game/parkour/obstacles/Obj_Switch.h"
#include "tests/game/parkour/motor/MotorFixture.h"
#include "tests/support/TempDir.h"

using engine::Vector3;

namespace {

using hopscape_test::MotorTest;

// ---- breakable plank ----------------------------------------------------------------------

TEST(ObstacleBreakablePieces, CountIsLengthOverWidthRoundedHalfToEven) {
    // The count is z / x, with ties going to the even number: 2.5 gives 2 but 3.5 gives 4. Zero
    // width gives no pieces instead of dividing by zero, and a huge ratio stops at 256.
    struct Case {
        float x, z;
        int pieces;
    } cases[] = {{1, 4, 4}, {1, 2.5f, 2}, {1, 3.5f, 4}, {2, 5, 2},
                 {1, 1, 1}, {1, 0.4f, 0}, {0, 3, 0},    {1, 1e9f, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(Obj_Breakable::PieceCount(c.x, c.z), c.pieces) << "x " << c.x << " z " << c.z;
}

// Supplies its own small content folder, so the tests can load break pieces by name without the
// game's content.
class ObstacleBreakableTest : public MotorTest {
protected:
    hopscape_test::TempDir content{"obstacles"};
    void SetUp() override {
        MotorTest::SetUp();
        // The template below names its component by type, so the types are registered before
        // anything is loaded.
        engine::RegisterEngineTypes();
        // An ofstream does not create missing folders. Each stream here is a temporary, so its
        // file is closed and complete by the end of the statement.
        std::filesystem::create_directories(content.File("templates"));
        std::ofstream(content.File("templates/Piece.json"))
            << R"({"name": "Piece", "components": [{"type": "MeshRenderer"}]})";
        engine::ContentLibrary::SetDefault(std::make_shared<engine::ContentLibrary>(content.Path()));
    }
    void TearDown() override {
        // The default library is shared beyond this fixture and points into its temporary folder,
        // so it must not stay set after the test.
        engine::ContentLibrary::SetDefault(nullptr);
        MotorTest::TearDown();
    }
};

TEST_F(ObstacleBreakableTest, BreaksIntoPiecesAlongItsLengthAndRecovers) {
    engine::BoxCollider* plank = Box("Plank", {0, 1, 0}, {1, 1, 1}, "Interactable");
    // Four times as long as wide, so 4 / 1 gives four pieces.
    plank->GetTransform().SetLocalScale({1, 0.2f, 4});
    auto* breakable = plank->GetGameObject().AddComponent<Obj_Breakable>();
    breakable->breakPiece = engine::TemplateRef::Load("Piece");
    ASSERT_TRUE(breakable->breakPiece);
    auto* motorObject = engine::GameObject::Create("Touching");
    auto* motor = motorObject->AddComponent<CharacterMotor>();

    // No frame has run since the component was added, so this covers a plank that is hit before it
    // has started.
    breakable->OnHit(*motor, engine::ControllerHit{});
    breakable->OnHit(*motor, engine::ControllerHit{});  // broken already: no second set

    ASSERT_EQ(breakable->Pieces().size(), 4u);
    // Just the collider is switched off. The object stays active, since the pieces are its
    // children.
    EXPECT_FALSE(plank->Enabled());
    // In local space the plank runs from -0.5 to 0.5 and each piece takes 0.25 of it, so the first
    // centre is -0.5 + 0.125 = -0.375.
    const float zs[] = {-0.375f, -0.125f, 0.125f, 0.375f};
    for (int i = 0; i < 4; ++i) {
        engine::Transform& piece = breakable->Pieces()[i]->GetTransform();
        EXPECT_EQ(piece.Parent(), &plank->GetTransform());
        EXPECT_NEAR(piece.LocalPosition().z, zs[i], 1e-5f);
        EXPECT_NEAR(piece.LocalScale().z, 0.25f, 1e-5f);
        // Each piece is as long as the plank is wide.
        EXPECT_NEAR(piece.LossyScale().z, 1.0f, 1e-5f);
    }

    // The five extra frames keep the check clear of the exact moment of recovery.
    Frames(60 * 5 + 5);  // recoveryTime 5 s
    EXPECT_TRUE(plank->Enabled());
    EXPECT_FALSE(breakable->IsBroken());
    EXPECT_EQ(plank->GetTransform().ChildCount(), 0);
}

TEST_F(ObstacleBreakableTest, AStartedPlankBreaksIntoTheSamePiecesEachTimeEachPlayingItsShrinkAfresh) {
    // The tween shrinks a piece to nothing in 0.5 s. Its progress shows whether a reused piece
    // starts over or carries on from where the last break left it.
    std::ofstream(content.File("templates/Shrinking.json")) << R"({"name": "Shrinking", "components": [
        {"type": "MeshRenderer"},
        {"type": "TweenAnimation", "fields": {"animationType": "Scale", "endValue": [0, 0, 0], "duration": 0.5}}]})";
    engine::BoxCollider* plank = Box("Plank", {0, 1, 0}, {1, 1, 1}, "Interactable");
    // A length of 2 over a width of 1 gives two pieces, each with a local z scale of 0.5.
    plank->GetTransform().SetLocalScale({1, 0.2f, 2});
    auto* breakable = plank->GetGameObject().AddComponent<Obj_Breakable>();
    breakable->breakPiece = engine::TemplateRef::Load("Shrinking");
    breakable->recoveryTime = 1;
    auto* motor = engine::GameObject::Create("Touching")->AddComponent<CharacterMotor>();
    Frames(1);
    engine::Transform& whole = plank->GetTransform();
    ASSERT_EQ(whole.ChildCount(), 2) << "the pieces are made when the plank starts";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(whole.GetChild(i)->GetGameObject().ActiveSelf());
    Frames(30);  // longer than the shrink: waiting hidden, a piece does not play it
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(whole.GetChild(i)->LocalScale().z, 0.5f, 1e-5f);
    // Remembers the objects themselves, so both breaks can be checked to use these same pieces and
    // not equal-looking copies.
    std::vector<engine::GameObject*> made{&whole.GetChild(0)->GetGameObject(),
                                          &whole.GetChild(1)->GetGameObject()};

    // Set in the first round and compared in the second. Comparing the rounds with each other
    // avoids assuming the tween's easing curve.
    float firstHalfway = -1;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "break " << round);
        breakable->OnHit(*motor, engine::ControllerHit{});
        ASSERT_EQ(breakable->Pieces().size(), 2u);
        EXPECT_EQ(whole.ChildCount(), 2) << "no new pieces";
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& piece = *breakable->Pieces()[i];
            EXPECT_EQ(&piece, made[i]);
            EXPECT_TRUE(piece.ActiveSelf());
            EXPECT_NEAR(piece.GetTransform().LocalPosition().z, i == 0 ? -0.25f : 0.25f, 1e-5f);
            // After the first break the piece had shrunk, so in the second round this proves that
            // its scale was put back before it was shown.
            EXPECT_NEAR(piece.GetTransform().LocalScale().z, 0.5f, 1e-5f) << "whole again before it shrinks";
        }
        Frames(15);  // half the shrink
        const float halfway = made[0]->GetTransform().LocalScale().z;
        EXPECT_GT(halfway, 0.0f);
        EXPECT_LT(halfway, 0.5f);
        if (round == 1) firstHalfway = halfway;
        EXPECT_FLOAT_EQ(halfway, firstHalfway) << "the same shrink every break";
        // Together with the 15 frames above this makes 1.25 s since the hit, safely past the
        // recovery time.
        Frames(60);  // recoveryTime 1 s
        EXPECT_FALSE(breakable->IsBroken());
        EXPECT_TRUE(plank->Enabled());
        EXPECT_TRUE(breakable->Pieces().empty());
        for (engine::GameObject* piece : made) EXPECT_FALSE(piece->ActiveSelf()) << "hidden, kept";
    }
}

TEST_F(ObstacleBreakableTest, CharacterLandingOnPlankFallsThrough) {
    engine::ContentLibrary::SetDefault(nullptr);  // the character's animator comes from the game's content
    Floor();
    // The scaled plank is 0.2 high, so its top is at y = 3 and the character drops 1 m onto it. No
    // break piece is assigned, and it must break all the same.
    engine::BoxCollider* plank = Box("Plank", {0, 2.9f, 0}, {1, 1, 1}, "Interactable");
    plank->GetTransform().SetLocalScale({2, 0.2f, 2});
    // Box synced the physics before the scale was changed, so it has to be done again for the
    // collider to have its new size.
    engine::Physics::SyncTransforms();
    auto* breakable = plank->GetGameObject().AddComponent<Obj_Breakable>();
    CharacterMotor* motor = Character({0, 4, 0});

    // One second is enough to fall to the floor but too short for the plank to recover.
    Frames(60);
    EXPECT_TRUE(breakable->IsBroken());
    EXPECT_LT(Feet(motor).y, 0.1f);  // on the floor, not on the plank
}

// ---- spring pad ---------------------------------------------------------------------------

class ObstacleSpringPadTest : public MotorTest {
protected:
    // Builds a pad as an interactable box, so the motor finds it by touch just as it finds other
    // obstacles.
    Obj_SpringPad* Pad(const Vector3& centre, const Vector3& size) {
        engine::BoxCollider* box = Box("Pad", centre, size, "Interactable");
        return box->GetGameObject().AddComponent<Obj_SpringPad>();
    }
};

TEST_F(ObstacleSpringPadTest, LandingLaunchesAlongThePadsUp) {
    Floor();
    Pad({0, 0.1f, 0}, {3, 0.2f, 3});
    CharacterMotor* motor = Character({0, 1.5f, 0});
    // The peak is tracked frame by frame because the character may be on its way down again when
    // the loop ends.
    float highest = Feet(motor).y;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        highest = std::max(highest, Feet(motor).y);
    }
    EXPECT_GT(highest, 10.0f);
}

TEST_F(ObstacleSpringPadTest, TiltedPadLaunchesAlongItsUp) {
    Floor();
    Obj_SpringPad* pad = Pad({0, 0.1f, 0}, {3, 0.2f, 3});
    // Turning by -30 degrees about z takes up from (0, 1, 0) to (0.5, 0.87, 0), so the launch has
    // to gain distance along x as well as height.
    pad->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, -30));  // up leans toward +x
    engine::Physics::SyncTransforms();
    CharacterMotor* motor = Character({0, 1.5f, 0});
    Frames(60);
    EXPECT_GT(Feet(motor).x, 5.0f);
    EXPECT_GT(Feet(motor).y, 5.0f);
}

// Walking on the ground into the pad's side (the motor's move leans downward all the time).
TEST_F(ObstacleSpringPadTest, TouchFromTheSideDoesNothing) {
    Floor();
    // A tall pad as a wall: the character walks into its side.
    Pad({3, 1.5f, 0}, {1, 3, 3});
    // The pad's near face is at x = 2.5, so the capsule stops near x = 2. Passing 1.5 shows that
    // it got there, which keeps the height check from passing merely because nothing was touched.
    CharacterMotor* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {1, 0};
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, Feet(motor).y);
    }
    EXPECT_LT(highest, 0.5f);
    EXPECT_GT(Feet(motor).x, 1.5f);  // it did reach the pad
}

// ---- switch -------------------------------------------------------------------------------

class ObstacleSwitchTest : public hopscape_test::RuntimeTest {
protected:
    // The switch is driven by direct calls, without colliders, so the frames run between calls are
    // the only thing that sets the time between touches.
    Obj_Switch* sw = nullptr;
    CharacterMotor* motor = nullptr;
    engine::GameObject* onStage = nullptr;
    engine::GameObject* offStage = nullptr;
    int ons = 0, offs = 0;
    void SetUp() override {
        RuntimeTest::SetUp();
        auto* go = engine::GameObject::Create("Switch");
        sw = go->AddComponent<Obj_Switch>();
        sw->customVisual = true;
        sw->customAction = true;
        onStage = engine::GameObject::Create("On");
        offStage = engine::GameObject::Create("Off");
        sw->onStage = onStage;
        sw->offStage = offStage;
        // The listeners count calls, so a test can catch an action fired twice even when the
        // switch ends in the right state.
        sw->onAction.AddListener([this] { ++ons; });
        sw->offAction.AddListener([this] { ++offs; });
        motor = engine::GameObject::Create("Runner")->AddComponent<CharacterMotor>();
    }
    // The hit is left empty because these tests depend on when a touch comes, not on where.
    void Touch() { sw->OnHit(*motor, engine::ControllerHit{}); }
};

TEST_F(ObstacleSwitchTest, HeldPressFlipsOnceAndAPauseAllowsTheNext) {
    // If each of the 60 touches flipped the switch, it would end up off again after an even number
    // of flips.
    for (int i = 0; i < 60; ++i) {  // pressed against it for a second
        Touch();
        Frames(1);
    }
    EXPECT_TRUE(sw->isOn);
    EXPECT_TRUE(onStage->ActiveSelf());
    EXPECT_FALSE(offStage->ActiveSelf());
    EXPECT_EQ(ons, 1);

    Frames(20);  // a third of a second: too short a pause
    Touch();
    EXPECT_TRUE(sw->isOn);

    // Two thirds of a second since the last touch is a long enough pause, so this touch counts as
    // a new press and turns the switch off.
    Frames(40);
    Touch();
    EXPECT_FALSE(sw->isOn);
    EXPECT_FALSE(onStage->ActiveSelf());
    EXPECT_TRUE(offStage->ActiveSelf());
    EXPECT_EQ(offs, 1);
}

TEST_F(ObstacleSwitchTest, ZoneIsOnWhileInside) {
    sw->OnEnter(*motor);
    sw->OnStay(*motor);
    EXPECT_TRUE(sw->isOn);
    sw->OnExit(*motor);
    EXPECT_FALSE(sw->isOn);
    // Entering again straight after leaving works with no frame in between, so the pause needed
    // between touches does not hold for zones.
    sw->OnEnter(*motor);
    EXPECT_TRUE(sw->isOn);
}

TEST_F(ObstacleSwitchTest, OneTimeSwitchWorksOnceAndStays) {
    sw->oneTime = true;
    sw->OnEnter(*motor);
    sw->OnExit(*motor);
    EXPECT_TRUE(sw->isOn);
    // Longer than the pause that lets an ordinary switch flip again, so only the one-time rule can
    // stop the next touch.
    Frames(60);
    Touch();
    sw->OnEnter(*motor);
    EXPECT_TRUE(sw->isOn);
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(offs, 0);
}

// ---- floating platform --------------------------------------------------------------------

TEST_F(MotorTest, ObstacleFloatingSinksUnderAStandingCharacterAndRisesAfter) {
    Floor();
    // The top starts at y = 3. With a distance of 1 the centre can sink from 2.5 to 1.5, which
    // brings the top and the character's feet down to 2.
    engine::BoxCollider* platform = Box("Float", {0, 2.5f, 0}, {3, 1, 3}, "Interactable");
    auto* floating = platform->GetGameObject().AddComponent<Obj_Floating>();
    floating->distance = 1;
    floating->speed = 1;
    // Spans x from 3 to 6, leaving a gap of 1.5 m to the platform's edge at 1.5. It is 1 m above
    // the platform's lowest top.
    Box("Ledge", {4.5f, 2.5f, 0}, {3, 1, 3});
    CharacterMotor* motor = Character({0, 3.2f, 0});

    Frames(60 * 3);  // standing still: it keeps sinking to its lowest point
    EXPECT_NEAR(platform->GetTransform().Position().y, 1.5f, 0.05f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(Feet(motor).y, 2.0f, 0.15f);

    // Step off onto the ledge (its top is at 3: a jump and a walk).
    motor->input.jump = true;
    motor->input.moveHoriz = {1, 0};
    Frames(40);
    // Letting go of the stick stops the character on the ledge before it can walk off the far
    // side.
    motor->input.moveHoriz = {0, 0};
    // Rising 1 m at a speed of 1 takes one second, so two leave time for the jump as well.
    Frames(60 * 2);
    EXPECT_GT(Feet(motor).x, 3.0f);
    EXPECT_NEAR(platform->GetTransform().Position().y, 2.5f, 1e-4f);
}

// ---- seesaw -------------------------------------------------------------------------------

TEST_F(MotorTest, ObstacleSeesawTiltsTowardTheSideTheCharacterStandsOn) {
    Floor();
    // The size is set on the collider and the scale stays 1, so local z = 3 is the board's end, in
    // metres.
    engine::BoxCollider* board = Box("Seesaw", {0, 1, 0}, {1, 0.2f, 6}, "Interactable");
    board->GetGameObject().SetLayer(GROUND_LAYER);
    auto* body = board->GetGameObject().AddComponent<engine::Rigidbody>();
    body->mass = 5;
    auto* hinge = board->GetGameObject().AddComponent<engine::HingeJoint>();
    // The hinge turns about x, which lets the long z axis tip up and down.
    hinge->axis = Vector3::Right();
    board->GetGameObject().AddComponent<Obj_Seesaw>();
    // The board's top is at 1.1, so the character drops 0.1 m onto it, well out toward the +z end.
    CharacterMotor* motor = Character({0, 1.2f, 2.2f});

    Frames(60);
    // Tilting down at +z (the character's end) is a positive rotation about x.
    Vector3 tip = board->GetTransform().TransformPoint({0, 0, 3});
    // The tip starts at y = 1. Sinking 0.1 m over a 3 m arm is a tilt of about 2 degrees.
    EXPECT_LT(tip.y, 0.9f);
    // The character must still be on its own side, not back at the middle, for the tilt to be its
    // doing.
    EXPECT_GT(Feet(motor).z, 1.5f);
}

}  // namespace
