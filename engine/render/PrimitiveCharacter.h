#pragma once
// A character made of primitives: a body, a head with eyes, arms with hands and legs with
// feet, each a child object with its own MeshRenderer and colour. Its pose is procedural: each
// frame (after the animators ran) it reads its animation state from an ICharacterPoseSource
// (by default the first one on its object or a parent) or, without one, from its own fields,
// and turns its joints toward the pose of that state.
//
// The feet stand at the object's origin; the figure is about 1.85 m tall (unscaled) and faces +z.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/ICharacterPoseSource.h"

namespace engine {

class Transform;

class PrimitiveCharacter : public Component {
public:
    Color bodyColor = {0.95f, 0.38f, 0.22f};  // shirt
    Color skinColor = {1.0f, 0.80f, 0.64f};   // head and hands
    Color legColor = {0.22f, 0.32f, 0.62f};   // trousers
    Color shoeColor = {0.16f, 0.16f, 0.20f};
    Color eyeColor = {0.08f, 0.08f, 0.12f};
    Color hairColor = {0.30f, 0.18f, 0.10f};
    float poseBlendTime = 0.15f;  // seconds to blend into a new state's pose

    // Used when no pose source is found or set: the state to show, driven by hand.
    std::string stateName = "Idle";
    float normalizedTime = 0;  // advances by itself at 1 per second of game time
    float speed = 0;           // m/s

    // A source to read instead of the fields; null goes back to searching (then the fields).
    // The source must outlive this component or be a component (then it is held weakly).
    void SetPoseSource(ICharacterPoseSource* source);
    void SetState(std::string_view name, float normalizedTime = 0, float speed = 0);
    // The state it shows this frame (from the source or the fields).
    CharacterAnimState CurrentState() const;
    CharacterPoseKind CurrentKind() const { return kind_; }

    // Pushes the colour fields to the parts (after changing them, e.g. on a skin change).
    void ApplyColors();
    // A part by name: "Model", "Torso", "Body", "Head", "Face", "Hair", "EyeL", "EyeR", "ArmL", "ArmR",
    // "HandL", "HandR", "LegL", "LegR", "FootL", "FootR"; null before the parts exist.
    Transform* Part(std::string_view name) const;
    // Jumps straight to the current state's pose without blending (after a teleport or spawn).
    void SnapPose();
    // Forgets the poses it went through (a kept figure put to use again) and snaps to the
    // current state's, as a new figure starts.
    void ResetPose();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void BuildParts();
    void FindSource();
    void CaptureTransitionStart();
    // `weight` 0 keeps the pose the last state change started from, 1 is `pose` exactly.
    void ApplyPose(const CharacterPose& pose, float weight);

    static const std::array<const char*, 7> JOINT_NAMES;

    ICharacterPoseSource* source_ = nullptr;
    Ref<Component> sourceComponent_;
    bool sourceIsComponent_ = false;
    bool sourceSearched_ = false;
    bool built_ = false;
    CharacterPoseKind kind_ = CharacterPoseKind::Idle;
    std::string lastStateName_;
    float runPhase_ = 0;
    float transition_ = 1;  // 0..1 through the blend into the current state
    std::array<Quaternion, 7> fromRotation_{};
    Vector3 fromOffset_;
};

}  // namespace engine
