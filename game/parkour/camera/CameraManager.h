#pragma once
// The parkour level's follow camera, on the main camera. It orbits behind the character at a yaw
// and pitch the player changes by dragging, keeps walls from coming between camera and
// character, and can be reset behind the character with a short tween. It follows in
// LateUpdate, after the motors and controllers have moved for the frame.
//
// Sections: tuning | state | operations | dragging | engine hooks | internals.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "game/lib/core/Singleton.h"
#include "game/parkour/camera/IDraggableCamera.h"
#include "game/parkour/motor/IMotorCamera.h"

class CharacterMotor;
namespace engine {
class MeshRenderer;
}

class CameraManager : public Bramble::Singleton<CameraManager>, public IDraggableCamera, public IMotorCamera {
public:
    // --- tuning (scaled by the character's Scale where noted) ---
    float yOffset = 1.6f;          // orbit pivot above the character's feet, m (scaled)
    float zOffset = -6;            // camera along the orbit's forward axis, m; negative is behind (scaled)
    float sensitivity = 0.2f;      // degrees of yaw or pitch per pixel of drag
    float verticalClamp = 60;      // pitch limit either way, degrees
    float followSpeed = 50;        // speed of the glide back out once a wall lets go, m/s (scaled)
    float collisionRadius = 0.2f;  // the lens's room: radius of the wall cast, m (scaled); 0 casts a ray
    // Nearer than this to the orbit pivot the character starts to fade, so a wall behind it
    // never fills the screen with the back of its head (scaled).
    float minDistance = 2.2f;
    float fadeOutDistance = 0.9f;  // at or nearer than this the character is almost gone (scaled)

    static constexpr float START_PITCH = 20;           // degrees
    static constexpr float RESET_HINT_MIN_PITCH = -5;  // below this the reset button shows, degrees
    static constexpr float RESET_HINT_MAX_PITCH = 45;  // above this it shows, degrees
    static constexpr float RESET_HINT_YAW = 30;        // turned by drags this far, it shows, degrees
    static constexpr float FADED_CHARACTER = 0.15f;    // the character's fade with the camera at its head
    static constexpr float CELEBRATE_TIME = 1.0f;      // s the finish swing takes (before the end popup)
    static constexpr float CELEBRATE_PITCH = 10;       // degrees: a little above the face
    static constexpr float CELEBRATE_DISTANCE = 0.7f;  // of the usual orbit distance

    // Told when the HUD's camera-reset button should appear or go.
    std::function<void(bool shown)> onResetButtonShown;

    // --- state ---
    CharacterMotor* Target() const { return target.get(); }
    bool IsDragging() const { return isDragging; }
    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    bool IsResetting() const override { return isResetting; }
    bool Lock() const { return lock; }
    // While locked the camera does not move (the ladder's top exit).
    void SetLock(bool value) override { lock = value; }
    // Whether the camera-reset button is wanted now: the pitch is far from the usual view, or
    // drags turned the view more than RESET_HINT_YAW since the last reset.
    bool ResetButtonShown() const { return resetButtonShown; }
    // The fade the camera gives the character now (1 fully shown).
    float CharacterFade() const { return characterFade; }
    bool IsCelebrating() const { return celebrating; }

    // --- operations ---
    // Follows `target` from now on: the camera jumps behind it and takes its heading as Yaw.
    void SetTarget(CharacterMotor* target);
    // Turns the camera back behind the target over `duration` seconds (pitch back to 20°).
    void DoReset(float duration) override;
    // The finish: swings round to face the character over CELEBRATE_TIME and stays there, a
    // little lower and nearer. Drags and the reset button are ignored from then on.
    void Celebrate();
    // The yaw that looks along the character's forward axis, degrees.
    static float HeadingOf(const engine::Transform& transform);

    // --- dragging ---
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    // --- engine hooks ---
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Quaternion Orbit() const;
    // Where the orbit puts the camera for the target's current pose and scale.
    engine::Vector3 OrbitPosition(const engine::Quaternion& orbit, engine::Vector3* pivotOut = nullptr) const;
    void ShowResetButton(bool shown);
    void StepCelebration();
    // Fades the character's renderers as the camera comes nearer than minDistance.
    void FadeTarget(float cameraDistance, float scale);
    void ApplyFade(float fade);
    void ReserveFade();
    void KillResetTweens();

    engine::Ref<CharacterMotor> target;
    bool isDragging = false;
    float yaw = 0;
    float pitch = START_PITCH;
    bool isResetting = false;
    bool lock = false;
    bool lastHit = false;
    bool needSmoothMove = false;
    bool resetButtonShown = false;
    float draggedYaw = 0;  // yaw turned by drags since the last reset, degrees
    float characterFade = 1;
    float orbitDistanceFactor = 1;
    bool celebrating = false;
    float celebrateStart = 0;
    float celebrateFromYaw = 0, celebrateToYaw = 0, celebrateFromPitch = 0;
    engine::TweenPtr resetMove;
    engine::TweenPtr resetRotate;
    std::vector<engine::MeshRenderer*> fadeRenderers;  // ApplyFade's working list
};
