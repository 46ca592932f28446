/*
 * Follows a character's pose from a state name to the placed body parts. PoseKindFromStateName
 * maps the name to a kind, EvaluateCharacterPose turns kind, time, speed and cycle into joint
 * angles, and PrimitiveCharacter applies them to its parts. The state comes from an
 * ICharacterPoseSource if there is one and otherwise from the character's own fields. The tests
 * without the fixture check the pure functions; the others build objects and either run frames or
 * snap the pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimatorPoseSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveCharacter.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Characters : public RuntimeTest {};

// Stands in for the animator.
class FakeAnimator : public Component, public ICharacterPoseSource {
public:
    // Tests write this directly; it holds the state name, the time in the state and the speed, and
    // starts out idle.
    CharacterAnimState state{"Idle", 0, 0};
    CharacterAnimState GetCharacterAnimState() const override { return state; }
};

// One NaN or infinite angle would spoil the transform of a part and of everything below it.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(CharacterPoses, StateNamesPickTheirPose) {
    using K = CharacterPoseKind;
    // Several names contain two known words, and the order of matching decides: "JumpFall" is a
    // fall, "DeadRecover" a recovery and "HoldRun" a hold. The empty name counts as running.
    struct Case {
        const char* name;
        K kind;
    } cases[] = {
        {"Idle", K::Idle},           {"Run", K::Run},
        {"Locomotion", K::Run},      {"", K::Run},
        {"Jump", K::Jump},           {"JumpFall", K::Fall},
        {"Fall", K::Fall},           {"InAir", K::Fall},
        {"Climb", K::Climb},         {"ClimbExitTop", K::Climb},
        {"ZipLine", K::ZiplineHang}, {"Victory", K::Victory},
        {"Dead", K::Dead},           {"Die", K::Dead},
        {"Recover", K::Recover},     {"DeadRecover", K::Recover},
        {"Attack", K::Attack},       {"Swing", K::Attack},
        {"Hold", K::Hold},           {"HoldRun", K::Hold},
    };
    for (const Case& c : cases) EXPECT_EQ(PoseKindFromStateName(c.name), c.kind) << c.name;
}

TEST(CharacterPoses, TheStrideWidensWithSpeedAndKnockDownsLieDown) {
    auto legSwing = [](float speed) {
        // A quarter cycle in: the legs are at their widest.
        CharacterPose p = EvaluateCharacterPose({CharacterPoseKind::Run, 0, speed, 0, 0.25f});
        // The legs swing against each other, so the gap between their pitch angles measures the
        // stride.
        return std::fabs(p.legLeftEuler.x - p.legRightEuler.x);
    };
    EXPECT_NEAR(legSwing(0), 0, 1e-4f) << "standing still, the legs stay together";
    EXPECT_GT(legSwing(2), 1.0f);
    EXPECT_GT(legSwing(7), legSwing(2));
    // Speeds 7 and 20 must give the same stride, so full speed is reached at 7 or below.
    EXPECT_NEAR(legSwing(7), legSwing(20), 1e-3f) << "the stride stops growing at full speed";

    // Roll about z is what lays the figure down: 0 degrees when the knock-down starts, 90 at time
    // 1, and back to 0 at time 1 of the recovery.
    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Dead, 0, 0, 0, 0}).rootEuler.z, 0, 1e-4f);
    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Dead, 1, 0, 0, 0}).rootEuler.z, 90, 1e-3f);
    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Recover, 1, 0, 0, 0}).rootEuler.z, 0, 1e-3f);
    // Arms go up for the airborne and hanging states, stay down for idle.
    EXPECT_LT(EvaluateCharacterPose({CharacterPoseKind::ZiplineHang, 0, 0, 0, 0}).armLeftEuler.x, -150);
    EXPECT_LT(EvaluateCharacterPose({CharacterPoseKind::Hold, 0, 5, 1, 0.3f}).armRightEuler.x, -150);
    EXPECT_GT(EvaluateCharacterPose({CharacterPoseKind::Idle, 0, 0, 0, 0}).armLeftEuler.x, -20);
    // Walks the enum by number up to Hold; a kind added after Hold would not be covered until this
    // bound moves.
    for (int k = 0; k <= static_cast<int>(CharacterPoseKind::Hold); ++k) {
        // 7.3 goes well past the one-second fall, so poses must stay finite when a state lasts
        // long.
        for (float t : {0.0f, 0.5f, 1.0f, 7.3f}) {
            CharacterPose p = EvaluateCharacterPose({static_cast<CharacterPoseKind>(k), t, 3, t, t});
            EXPECT_TRUE(Finite(p.rootOffset) && Finite(p.armLeftEuler) && Finite(p.legRightEuler) &&
                        Finite(p.torsoEuler))
                << k;
        }
    }
}

TEST_F(Characters, TheFigureIsBuiltFromColouredPrimitives) {
    GameObject* go = GameObject::Create("Player");
    auto* c = go->AddComponent<PrimitiveCharacter>();
    for (const char* part : {"Model", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR", "Body", "Face", "EyeL",
                             "EyeR", "HandL", "HandR", "FootL", "FootR"}) {
        EXPECT_NE(c->Part(part), nullptr) << part;
    }
    EXPECT_GE(go->GetComponentsInChildren<MeshRenderer>().size(), 12u);
    c->bodyColor = Color(0, 0, 1, 1);
    // The parts already exist when the field changes, so the new colour has to be pushed to their
    // renderers.
    c->ApplyColors();
    auto* body = c->Part("Body")->GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(body->Surface().color, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(body->Surface().scaleTile, 0) << "no floor tiles on clothes";
    // The head sits on top: the figure stands on its origin and is well over a metre tall.
    Vector3 head = c->Part("Face")->Position();
    EXPECT_GT(head.y, 1.3f);
    EXPECT_LT(c->Part("FootL")->Position().y, 0.2f);
}

TEST_F(Characters, ThePoseFollowsTheSourceAndFallsBackToTheFields) {
    GameObject* go = GameObject::Create("Runner");
    auto* animator = go->AddComponent<FakeAnimator>();
    auto* c = go->AddComponent<PrimitiveCharacter>();
    Frames(2);
    EXPECT_EQ(c->CurrentKind(), CharacterPoseKind::Idle);
    animator->state = {"ZipLine", 0.2f, 0};
    Frames(30);
    EXPECT_EQ(c->CurrentKind(), CharacterPoseKind::ZiplineHang);
    // Arms up: the hands are above the shoulders.
    EXPECT_GT(c->Part("HandL")->Position().y, c->Part("ArmL")->Position().y + 0.3f);

    c->SetState("Dead", 0, 0);  // fields are ignored while a source exists
    Frames(1);
    EXPECT_EQ(c->CurrentKind(), CharacterPoseKind::ZiplineHang);
    // Removing the source at once makes the next frame fall back to the "Dead" state stored in the
    // fields above.
    DestroyImmediate(animator);
    Frames(90);  // the fields' time runs on by itself: fully down after a second
    EXPECT_EQ(c->CurrentKind(), CharacterPoseKind::Dead);
    // Compare the standing figure, whose face is above 1.3.
    EXPECT_LT(c->Part("Face")->Position().y, 0.8f) << "lying on the ground";
}

TEST_F(Characters, AnAnimatorPosesTheCharacterThroughItsStateAndSpeed) {
    GameObject* go = GameObject::Create("Runner");
    auto* animator = go->AddComponent<Animator>();
    animator->controllerPath = "animators/Character.json";
    go->AddComponent<AnimatorPoseSource>();
    // The character sits on a child of the animated object, so it has to find its pose source
    // higher up the hierarchy.
    auto* look = GameObject::Create("Look", &go->GetTransform())->AddComponent<PrimitiveCharacter>();
    Frames(5);
    EXPECT_EQ(look->CurrentKind(), CharacterPoseKind::Idle);
    animator->SetBool("Grounded", true);
    animator->SetFloat("MoveSpeed", 5.0f);
    // Leaves the controller time to pass from its idle state to "Run" before the state is read.
    Frames(40);
    EXPECT_EQ(animator->CurrentStateName(0), "Run");
    EXPECT_EQ(look->CurrentKind(), CharacterPoseKind::Run);
}

TEST_F(Characters, HandsKeepOffTheFaceGripTheZiplineAndAKnockedOutFigureRestsOnItsSide) {
    GameObject* go = GameObject::Create("P");
    auto* c = go->AddComponent<PrimitiveCharacter>();
    Frames(1);
    const float FACE_RADIUS = 0.27f, HAND_RADIUS = 0.085f;  // the parts' spheres
    // No pose source exists here, so the fields decide. SnapPose puts the parts in place at once,
    // without running frames, so each sample stands alone and does not depend on the pose before
    // it.
    auto pose = [&](const char* state, float t) {
        c->SetState(state, t, 0);
        c->SnapPose();
    };
    // Gap between the two sphere surfaces: centre distance minus both radii. Zero means touching,
    // so the 0.02 demanded below needs centres more than 0.27 + 0.085 + 0.02 = 0.375 apart.
    auto clearance = [&](const char* hand) {
        return (c->Part(hand)->Position() - c->Part("Face")->Position()).Magnitude() - FACE_RADIUS -
               HAND_RADIUS;
    };
    for (const char* state : {"Climbing", "ClimbExitTop", "ZipLine", "Victory", "Jump", "Hold"}) {
        // 0.125 is exact in binary, so the loop takes nine samples and does reach t = 1.
        for (float t = 0; t <= 1.0f; t += 0.125f) {
            pose(state, t);
            EXPECT_GT(clearance("HandL"), 0.02f) << state << " t=" << t;
            EXPECT_GT(clearance("HandR"), 0.02f) << state << " t=" << t;
        }
    }
    // On the zipline both hands close round the grip above the feet, within its length.
    pose("ZipLine", 0.3f);
    for (const char* hand : {"HandL", "HandR"}) {
        Vector3 at = c->Part(hand)->Position();
        // The figure stands at the world origin, so world y is the height above its feet.
        EXPECT_NEAR(at.y, ZIPLINE_GRIP_HEIGHT, 0.05f) << hand;
        EXPECT_LT(std::fabs(at.x), 0.35f) << hand;
        EXPECT_NEAR(at.z, 0, 0.08f) << hand;
    }
    // Climbing, the hands reach ahead to the ladder rather than over the head.
    pose("Climbing", 0.75f);
    EXPECT_GT(c->Part("HandL")->Position().z, 0.2f);
    EXPECT_LT(c->Part("HandL")->Position().y, c->Part("Face")->Position().y + 0.2f);

    // Knocked out: lying on its side on the ground, head down, nothing sunk into the floor.
    pose("Dead", 1);
    Vector3 face = c->Part("Face")->Position();
    EXPECT_LT(face.y, 0.4f);
    // Together with the check above this keeps the face centre between 0.24 and 0.4: resting on
    // the floor, give or take 3 cm.
    EXPECT_GT(face.y - FACE_RADIUS, -0.03f);
    for (const char* part : {"Body", "HandL", "HandR", "FootL", "FootR"})
        EXPECT_GT(c->Part(part)->Position().y, 0.05f) << part;
    // The torso's own up axis in world space, a unit vector. With |y| and |z| both under 0.45, |x|
    // must be above 0.77, so the body points sideways.
    Vector3 up = c->Part("Torso")->Rotation() * Vector3(0, 1, 0);
    EXPECT_LT(std::fabs(up.y), 0.45f) << "the body lies along the ground";
    EXPECT_LT(std::fabs(up.z), 0.45f) << "on its side, neither face down nor on its back";
}
