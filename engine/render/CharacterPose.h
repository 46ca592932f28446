#pragma once
// Procedural poses of a primitive character: joint angles computed from the animation state,
// its normalised time and the speed, so every state reads at a glance without any clips.
//
// Angles are Euler degrees in the engine's convention. For a limb hanging straight down, a
// negative pitch (x) swings it forward and up (-90 points it ahead, -180 straight up), and a
// positive roll (z) swings it toward +x.
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

enum class CharacterPoseKind {
    Idle,
    Run,
    Jump,
    Fall,
    Climb,
    ZiplineHang,
    Victory,
    Dead,
    Recover,
    Attack,
    Hold
};

// The pose for an animator state name, by the words it contains ("Run", "RunFast", "Jump_Start",
// "ClimbExitTop", "ZipLine", "Victory", "Dead", ...). Unknown names move by speed like "Run".
CharacterPoseKind PoseKindFromStateName(std::string_view stateName);

struct CharacterPoseInput {
    CharacterPoseKind kind = CharacterPoseKind::Idle;
    float normalizedTime = 0;  // progress through the state; one-shot states use 0..1
    float speed = 0;           // m/s, for the legs and the lean
    float time = 0;            // seconds, for idle breathing and flailing
    float runPhase = 0;        // stride cycles run so far (1 = two steps)
};

struct CharacterPose {
    Vector3 rootOffset;  // metres: the whole model, relative to the character's feet
    Vector3 rootEuler;   // the whole model (lying down when dead), about the feet
    Vector3 torsoEuler;  // lean and twist at the hips
    Vector3 headEuler;
    Vector3 armLeftEuler, armRightEuler;  // at the shoulders
    Vector3 legLeftEuler, legRightEuler;  // at the hips
};

// Where a zipline's grip hangs above its rider's feet, m: the hanging pose puts the hands there.
inline constexpr float ZIPLINE_GRIP_HEIGHT = 2.0f;

// Stride cycles per second at a speed in m/s: feet hit the ground faster as the character runs.
float StrideRate(float speed);

CharacterPose EvaluateCharacterPose(const CharacterPoseInput& input);

}  // namespace engine
