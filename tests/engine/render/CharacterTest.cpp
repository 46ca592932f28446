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
    CharacterAnimState state{"Idle", 0, 0};
    CharacterAnimState GetCharacterAnimState() const override { return state; }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(CharacterPoses, StateNamesPickTheirPose) {
    using K = CharacterPoseKind;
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

TEST(CharacterPoses, TheStrideWidensWithSpeedAndKnockDownsLieFlat) {
    auto legSwing = [](float speed) {
        // A quarter cycle in: the legs are at their widest.
        CharacterPose p = EvaluateCharacterPose({CharacterPoseKind::Run, 0, speed, 0, 0.25f});
        return std::fabs(p.legLeftEuler.x - p.legRightEuler.x);
    };
    EXPECT_NEAR(legSwing(0), 0, 1e-4f) << "standing still, the legs stay together";
    EXPECT_GT(legSwing(2), 1.0f);
    EXPECT_GT(legSwing(7), legSwing(2));
    EXPECT_NEAR(legSwing(7), legSwing(20), 1e-3f) << "the stride stops growing at full speed";

    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Dead, 0, 0, 0, 0}).rootEuler.x, 0, 1e-4f);
    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Dead, 1, 0, 0, 0}).rootEuler.x, -90, 1e-3f);
    EXPECT_NEAR(EvaluateCharacterPose({CharacterPoseKind::Recover, 1, 0, 0, 0}).rootEuler.x, 0, 1e-3f);
    // Arms go up for the airborne and hanging states, stay down for idle.
    EXPECT_LT(EvaluateCharacterPose({CharacterPoseKind::ZiplineHang, 0, 0, 0, 0}).armLeftEuler.x, -150);
    EXPECT_LT(EvaluateCharacterPose({CharacterPoseKind::Hold, 0, 5, 1, 0.3f}).armRightEuler.x, -150);
    EXPECT_GT(EvaluateCharacterPose({CharacterPoseKind::Idle, 0, 0, 0, 0}).armLeftEuler.x, -20);
    for (int k = 0; k <= static_cast<int>(CharacterPoseKind::Hold); ++k) {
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
    DestroyImmediate(animator);
    Frames(90);  // the fields' time runs on by itself: fully down after a second
    EXPECT_EQ(c->CurrentKind(), CharacterPoseKind::Dead);
    EXPECT_LT(c->Part("Face")->Position().y, 0.8f) << "lying on the ground";
}

TEST_F(Characters, AnAnimatorPosesTheCharacterThroughItsStateAndSpeed) {
    GameObject* go = GameObject::Create("Runner");
    auto* animator = go->AddComponent<Animator>();
    animator->controllerPath = "animators/Character.json";
    go->AddComponent<AnimatorPoseSource>();
    auto* look = GameObject::Create("Look", &go->GetTransform())->AddComponent<PrimitiveCharacter>();
    Frames(5);
    EXPECT_EQ(look->CurrentKind(), CharacterPoseKind::Idle);
    animator->SetBool("Grounded", true);
    animator->SetFloat("MoveSpeed", 5.0f);
    Frames(40);
    EXPECT_EQ(animator->CurrentStateName(0), "Run");
    EXPECT_EQ(look->CurrentKind(), CharacterPoseKind::Run);
}
