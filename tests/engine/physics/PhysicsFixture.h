#pragma once
// Scenes built in code for the physics tests: boxes, ramps, zones, and characters driven the
// way the motor drives them (gravity, ground hold, walking speed) from Update.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/Physics.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

// Moves its character like the parkour motor: falls under gravity (capped at 15 m/s), holds
// the capsule onto the ground with -3.5 m/s while grounded, walks at `walk` m/s, and is
// carried by `platform` (by the platform's displacement since the last frame) when set.
class TestMotor : public engine::Component {
public:
    engine::Vector3 walk;     // horizontal velocity, m/s
    float velocityY = -2.0f;  // m/s
    float gravity = -30.0f;   // m/s²
    bool useGravity = true;
    engine::Transform* platform = nullptr;
    engine::CollisionFlags lastFlags = engine::CollisionFlags::None;

    void Update() override {
        auto* cc = GetComponent<engine::CharacterController>();
        float dt = engine::Time::DeltaTime();
        if (platform) {
            engine::Vector3 now = platform->Position();
            if (hasPlatformPos_) cc->Move(now - platformPos_);
            platformPos_ = now;
            hasPlatformPos_ = true;
        }
        if (useGravity) {
            if (cc->IsGrounded() && velocityY < 0) {
                velocityY = -3.5f;
            } else {
                velocityY = std::max(-15.0f, velocityY + gravity * dt);
            }
        }
        lastFlags = cc->Move(engine::Vector3(walk.x * dt, velocityY * dt, walk.z * dt));
    }

private:
    engine::Vector3 platformPos_;
    bool hasPlatformPos_ = false;
};

// Moves its object by `velocity` every frame after Update, as a tween would.
class Mover : public engine::Component {
public:
    engine::Vector3 velocity;  // m/s
    float spin = 0;            // degrees/s about y
    void LateUpdate() override {
        float dt = engine::Time::DeltaTime();
        GetTransform().SetPosition(GetTransform().Position() + velocity * dt);
        if (spin != 0) GetTransform().Rotate(engine::Vector3(0, spin * dt, 0), engine::Space::World);
    }
};

// Keeps every controller hit it is told about.
class HitLog : public engine::Component {
public:
    struct Entry {
        int frame;
        engine::Collider* collider;
        engine::Vector3 point, normal, moveDirection;
    };
    std::vector<Entry> entries;
    void OnControllerColliderHit(const engine::ControllerHit& hit) override {
        entries.push_back(
            {engine::Time::FrameCount(), hit.collider, hit.point, hit.normal, hit.moveDirection});
    }
    int CountFor(const engine::Collider* c) const {
        int n = 0;
        for (const auto& e : entries) n += e.collider == c;
        return n;
    }
};

// Counts trigger events by the other collider's object name.
class TriggerLog : public engine::Component {
public:
    int enters = 0, stays = 0, exits = 0;
    std::vector<std::string> order;
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        order.push_back("enter " + other.GetGameObject().Name());
    }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnTriggerExit(engine::Collider& other) override {
        ++exits;
        order.push_back("exit " + other.GetGameObject().Name());
    }
};

class PhysicsTest : public RuntimeTest {
protected:
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position,
                                    const engine::Vector3& size,
                                    const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPositionAndRotation(position, rotation);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::Physics::SyncTransforms();
        return box;
    }
    // A 40 x 1 x 40 floor whose top is at y = 0.
    static engine::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // A ramp rising along +x from the floor at `x0`, `degrees` steep, 10 m long.
    static engine::BoxCollider* Ramp(float x0, float degrees) {
        float len = 10, thick = 1;
        // Rotate a slab about z so its top face tilts up toward +x, then put its lower top edge at x0.
        engine::Quaternion q = engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward());
        engine::Vector3 topEdgeLocal(-len / 2, thick / 2, 0);
        engine::Vector3 centre = engine::Vector3(x0, 0, 0) - q * topEdgeLocal;
        return Box("Ramp", centre, {len, thick, 4}, q);
    }

    // A character (radius 0.5, height 2, feet at the origin) with a test motor and a hit log.
    static engine::CharacterController* Character(const engine::Vector3& feet,
                                                  const std::string& name = "Runner") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = engine::Vector3(0, 1, 0);
        go->AddComponent<TestMotor>();
        go->AddComponent<HitLog>();
        return cc;
    }
    static TestMotor& MotorOf(engine::CharacterController* cc) { return *cc->GetComponent<TestMotor>(); }
    static HitLog& HitsOf(engine::CharacterController* cc) { return *cc->GetComponent<HitLog>(); }
    static engine::Vector3 Feet(engine::CharacterController* cc) { return cc->GetTransform().Position(); }
};

}  // namespace hopscape_test
