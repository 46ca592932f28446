#pragma once
// Tiny parkour scenes built in code: a floor on the ground layer, zones as tagged triggers,
// checkpoints, and a character (capsule radius 0.5, height 2, feet at the root) with a
// CharacterMotor, a MovingPlatformSupport for the platform layer, a model child running the
// character's animator, and a controller that records what the motor tells it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/ICheckpoint.h"
#include "game/parkour/motor/IMotorController.h"
#include "game/parkour/motor/MovingPlatformSupport.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

class RecordingController : public IMotorController {
public:
    bool player = true;
    std::vector<std::string> sounds;
    int goals = 0;
    bool IsPlayerController() const override { return player; }
    void PlaySound(const std::string& clip) override { sounds.push_back(clip); }
    void OnReachGoal() override { ++goals; }

    std::vector<bool> checkpoints;  // isNew of each checkpoint reached
    std::vector<std::string> deaths;
    std::vector<bool> canRevive;
    int recoveries = 0;
    void OnReachCheckpoint(bool isNew) override { checkpoints.push_back(isNew); }
    void OnDie(const std::string& why, bool revive) override {
        deaths.push_back(why);
        canRevive.push_back(revive);
    }
    void OnRecoverComplete() override { ++recoveries; }
};

// The smallest checkpoint: an index, and the spot at the foot of its zone.
class StandInCheckpoint : public engine::Component, public ICheckpoint {
public:
    int index = 0;
    engine::Vector3 spawn;
    int Index() const override { return index; }
    void GetPosAndRot(engine::Vector3& position, engine::Quaternion& rotation) const override {
        position = spawn;
        rotation = GetTransform().Rotation();
    }
};

class MotorTest : public RuntimeTest {
protected:
    static constexpr int GROUND_LAYER = 0;
    static constexpr int CHARACTER_LAYER = 8;
    static constexpr int PLATFORM_LAYER = 9;
    static constexpr float DT = 1.0f / 60.0f;

    RecordingController recorder;

    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& centre,
                                    const engine::Vector3& size, const std::string& tag = "Untagged") {
        auto* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(GROUND_LAYER);
        go->GetTransform().SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::Physics::SyncTransforms();
        return box;
    }
    // A 60 x 1 x 60 floor whose top is at y = 0.
    static engine::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }
    static engine::BoxCollider* Zone(const std::string& tag, const engine::Vector3& centre,
                                     const engine::Vector3& size,
                                     const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        auto* box = Box(tag, centre, size, tag);
        box->GetTransform().SetRotation(rotation);
        box->isTrigger = true;
        engine::Physics::SyncTransforms();
        return box;
    }

    // A checkpoint zone 2 x 2 x 2 standing on `feet`, facing `yaw` degrees.
    static StandInCheckpoint* Checkpoint(int index, const engine::Vector3& feet, float yaw = 0) {
        auto* zone = Zone("Checkpoint", feet + engine::Vector3(0, 1, 0), {2, 2, 2});
        zone->GetGameObject().SetName("Checkpoint" + std::to_string(index));
        auto* cp = zone->GetGameObject().AddComponent<StandInCheckpoint>();
        cp->index = index;
        cp->spawn = feet;
        zone->GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        engine::Physics::SyncTransforms();
        return cp;
    }

    CharacterMotor* Character(const engine::Vector3& feet, bool player = true) {
        recorder.player = player;
        auto* go = engine::GameObject::Create("Runner");
        go->SetTag("Player");
        go->SetLayer(CHARACTER_LAYER);
        go->GetTransform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = engine::Vector3(0, 1, 0);
        go->AddComponent<MovingPlatformSupport>()->platformMask = 1 << PLATFORM_LAYER;
        auto* motor = go->AddComponent<CharacterMotor>();
        motor->groundLayers = (1 << GROUND_LAYER) | (1 << PLATFORM_LAYER);
        auto* model = engine::GameObject::Create("Model", &go->GetTransform());
        model->SetLayer(CHARACTER_LAYER);
        auto* anim = model->AddComponent<engine::Animator>();
        std::string error;
        anim->SetController(engine::AnimatorController::LoadContent("animators/Character.json", &error));
        EXPECT_TRUE(error.empty()) << error;
        motor->Init(model, &recorder);
        return motor;
    }

    static engine::Vector3 Feet(const CharacterMotor* motor) { return motor->GetTransform().Position(); }
    // Displacement over one more frame, in m/s.
    static engine::Vector3 VelocityOverFrame(CharacterMotor* motor) {
        engine::Vector3 before = Feet(motor);
        Frames(1);
        return (Feet(motor) - before) / DT;
    }
    // Frames until the character stands on the ground (at most `limit`); -1 if it never does.
    static int FramesUntilGrounded(CharacterMotor* motor, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (motor->IsGrounded()) return i;
        }
        return -1;
    }
};

}  // namespace hopscape_test
