#pragma once
// The engine demo's runner: steers a capsule with the stick (keyboard, controller or the
// on-screen joystick) relative to the camera, jumps with the Jump button, falls with gravity and
// poses its primitive character to match. The parkour game has its own motor; this one only
// shows that the engine's pieces fit together.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class CharacterController;
class Joystick;
class PrimitiveCharacter;

class DemoRunner : public Component {
public:
    float moveSpeed = 6.0f;    // m/s at full stick
    float jumpSpeed = 8.5f;    // m/s upwards at take-off
    float gravity = -22.0f;    // m/s²
    float turnSpeed = 720.0f;  // degrees/s towards the direction of travel
    float fallLimit = -15.0f;  // below this height the runner goes back to its start, m
    Ref<Joystick> joystick;    // the HUD's joystick, if any

    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const ControllerHit& hit) override;

private:
    Vector2 StickValue() const;

    Ref<CharacterController> controller_;
    Ref<PrimitiveCharacter> look_;
    Vector3 start_;
    float verticalSpeed_ = 0;
    // What the runner stands on, and where it was: a moving platform carries its rider.
    Ref<GameObject> ground_;
    Vector3 groundLastPosition_;
};

}  // namespace engine
