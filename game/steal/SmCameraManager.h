#pragma once
// The steal mode's follow camera: orbits behind the player at a yaw and pitch the player drags,
// keeps walls from standing between camera and character, and turns by itself toward the
// direction the character walks.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/lib/core/Singleton.h"

class SmCharacterMotor;

class SmCameraManager : public Bramble::Singleton<SmCameraManager> {
public:
    float yOffset = 1.6f;
    float zOffset = -6;
    float sensitivity = 0.2f;     // degrees per pixel
    float verticalClamp = 60;     // degrees
    float followAngleSpeed = 30;  // degrees per second
    int groundLayers = 1;

    bool Lock = false;

    void SetTarget(SmCharacterMotor* target);
    void OnBeginDrag() { isDragging = true; }
    void OnDrag(engine::Vector2 delta);
    void OnEndDrag() { isDragging = false; }

    bool IsDragging() const { return isDragging; }
    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    void SetYawPitch(float y, float p) {
        yaw = y;
        pitch = p;
    }
    bool IsResetting() const { return isResetting; }

    void LateUpdate() override;

private:
    engine::Ref<SmCharacterMotor> target;
    engine::Vector3 lastTargetPos;
    bool isDragging = false;
    float yaw = 0;
    float pitch = 20;
    bool isResetting = false;
};
