#include "engine/render/CharacterPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// The speed at which the stride is at its widest (the motor's full run).
constexpr float FULL_RUN_SPEED = 7.0f;
// The hand's centre above the feet with both arms straight up (hip, shoulder and hand joints).
constexpr float ARMS_UP_HAND_HEIGHT = 0.74f + 0.5f + 0.54f;

bool Contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

float Smooth01(float t) {
    return Mathf::SmoothStep(0, 1, t);
}

// Legs, arms, lean and bounce of walking and running; also the lower body of the upper-body
// states (holding, attacking).
CharacterPose Locomotion(const CharacterPoseInput& in) {
    CharacterPose p;
    float amp = Mathf::Clamp01(in.speed / FULL_RUN_SPEED);
    float breathe = std::sin(in.time * 2.0f * Mathf::PI * 0.4f);
    float idle = 1.0f - Mathf::Clamp01(amp * 4.0f);  // breathing fades out as the legs take over
    float s = std::sin(in.runPhase * 2.0f * Mathf::PI);
    float c = std::cos(in.runPhase * 2.0f * Mathf::PI);
    float stride = 18.0f + 34.0f * amp;  // degrees: a walk swings less than a sprint
    float walking = amp > 0.02f ? 1.0f : 0.0f;

    p.legLeftEuler = {-stride * s * walking, 0, 0};
    p.legRightEuler = {stride * s * walking, 0, 0};
    p.armLeftEuler = {stride * 1.1f * s * walking, 0, -6.0f - 3.0f * breathe * idle};
    p.armRightEuler = {-stride * 1.1f * s * walking, 0, 6.0f + 3.0f * breathe * idle};
    p.torsoEuler = {3.0f + 14.0f * amp + breathe * idle, 10.0f * amp * s, 0};
    p.headEuler = {-8.0f * amp + 2.0f * breathe * idle, -6.0f * amp * s, 0};
    p.rootOffset = {0, 0.07f * amp * std::fabs(c) * walking, 0};
    return p;
}

CharacterPose Jump(const CharacterPoseInput& in) {
    CharacterPose p;
    float t = Smooth01(Mathf::Clamp01(in.normalizedTime * 3.0f));  // tucks fast, then holds
    p.legLeftEuler = {-45.0f * t, 0, 0};
    p.legRightEuler = {25.0f * t, 0, 0};
    p.armLeftEuler = {-140.0f * t, 0, -25.0f * t};
    p.armRightEuler = {-140.0f * t, 0, 25.0f * t};
    p.torsoEuler = {-6.0f * t, 0, 0};
    p.headEuler = {-10.0f * t, 0, 0};
    return p;
}

CharacterPose Fall(const CharacterPoseInput& in) {
    CharacterPose p;
    float flail = std::sin(in.time * 13.0f), kick = std::sin(in.time * 9.0f);
    p.armLeftEuler = {-25.0f, 0, -115.0f - 18.0f * flail};
    p.armRightEuler = {-25.0f, 0, 115.0f + 18.0f * flail};
    p.legLeftEuler = {-20.0f + 18.0f * kick, 0, -12.0f};
    p.legRightEuler = {-20.0f - 18.0f * kick, 0, 12.0f};
    p.torsoEuler = {-8.0f, 0, 0};
    p.headEuler = {-12.0f, 0, 0};
    return p;
}

CharacterPose Climb(const CharacterPoseInput& in) {
    CharacterPose p;
    float s = std::sin(in.normalizedTime * 2.0f * Mathf::PI);
    // Hands reach ahead to the rungs at shoulder width and a little wider, one over the other,
    // never over the head: from behind they frame the head instead of crossing it.
    p.armLeftEuler = {-132.0f + 24.0f * s, 0, -16.0f};
    p.armRightEuler = {-132.0f - 24.0f * s, 0, 16.0f};
    p.legLeftEuler = {-40.0f - 30.0f * s, 0, -6.0f};
    p.legRightEuler = {-40.0f + 30.0f * s, 0, 6.0f};
    p.torsoEuler = {4.0f, 0, 0};
    p.headEuler = {-20.0f, 0, 0};
    return p;
}

// The cable's grip hangs ZIPLINE_GRIP_HEIGHT above the rider's feet: the body hangs from the
// hands, lifted so that both hands close round the grip, arms straight up at shoulder width.
CharacterPose ZiplineHang(const CharacterPoseInput& in) {
    CharacterPose p;
    float sway = std::sin(in.time * 2.2f);
    p.rootOffset = {0, ZIPLINE_GRIP_HEIGHT - ARMS_UP_HAND_HEIGHT, 0};
    p.armLeftEuler = {-180.0f, 0, 0};
    p.armRightEuler = {-180.0f, 0, 0};
    p.legLeftEuler = {-28.0f + 6.0f * sway, 0, -4.0f};
    p.legRightEuler = {-22.0f - 6.0f * sway, 0, 4.0f};
    p.torsoEuler = {0, 0, 0};    // upright, so the hands stay over the shoulders
    p.headEuler = {6.0f, 0, 0};  // chin down: the face keeps clear of the arms
    return p;
}

CharacterPose Victory(const CharacterPoseInput& in) {
    CharacterPose p;
    float hop = std::fabs(std::sin(in.time * 2.0f * Mathf::PI * 1.1f));
    float wave = std::sin(in.time * 9.0f);
    p.rootOffset = {0, 0.28f * hop, 0};
    p.armLeftEuler = {-165.0f, 0, -28.0f - 16.0f * wave};
    p.armRightEuler = {-165.0f, 0, 28.0f + 16.0f * wave};
    p.legLeftEuler = {-18.0f * hop, 0, -5.0f};
    p.legRightEuler = {10.0f * hop, 0, 5.0f};
    p.torsoEuler = {-6.0f, 0, 4.0f * wave};
    p.headEuler = {-14.0f, 0, 0};
    return p;
}

// `down` 0 standing .. 1 knocked out: on its side, curled up, head down on the ground. A figure
// lying so reads as out cold from any side (flat on its back with limbs spread read as a fall
// face down from behind the character).
CharacterPose KnockedDown(float down) {
    CharacterPose p;
    p.rootEuler = {0, 0, 90.0f * down};
    // About the feet: lift it so the lower shoulder and hip rest on the ground instead of sinking.
    p.rootOffset = {0, 0.42f * down, 0};
    p.torsoEuler = {18.0f * down, 0, 0};
    p.headEuler = {22.0f * down, 0, 30.0f * down};      // resting on the ground
    p.armLeftEuler = {-80.0f * down, 0, 15.0f * down};  // the lower arm, off the ground
    p.armRightEuler = {-55.0f * down, 0, 20.0f * down};
    p.legLeftEuler = {-55.0f * down, 0, 0};
    p.legRightEuler = {-30.0f * down, 0, 0};
    return p;
}

// The swing of the right arm; the rest of the body keeps moving by speed.
void AttackUpperBody(CharacterPose& p, float t) {
    float raise = Smooth01(Mathf::Clamp01(t / 0.35f));
    float strike = Smooth01(Mathf::Clamp01((t - 0.35f) / 0.2f));
    float settle = Smooth01(Mathf::Clamp01((t - 0.7f) / 0.3f));
    float pitch = Mathf::LerpUnclamped(Mathf::LerpUnclamped(0.0f, -165.0f, raise), -35.0f, strike);
    pitch = Mathf::LerpUnclamped(pitch, 0.0f, settle);
    float twist = Mathf::LerpUnclamped(Mathf::LerpUnclamped(0.0f, -22.0f, raise), 28.0f, strike);
    twist = Mathf::LerpUnclamped(twist, 0.0f, settle);
    p.armRightEuler = {pitch, 0, 12.0f};
    p.armLeftEuler = {-35.0f * (1.0f - settle), 0, -14.0f};
    p.torsoEuler.y = twist;
    p.torsoEuler.x += 8.0f * strike * (1.0f - settle);
}

void HoldUpperBody(CharacterPose& p) {
    // Both arms up, carrying something over the head; a little apart, so the hands pass
    // beside the head rather than into it.
    p.armLeftEuler = {-176.0f, 0, -5.0f};
    p.armRightEuler = {-176.0f, 0, 5.0f};
    p.torsoEuler.y = 0;
    p.torsoEuler.x = std::min(p.torsoEuler.x, 6.0f);
}

}  // namespace

CharacterPoseKind PoseKindFromStateName(std::string_view stateName) {
    std::string n(stateName);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Most specific words first: "ClimbExitTop" is a climb, "JumpFall" a fall, "DeadRecover" a recovery.
    if (Contains(n, "recover") || Contains(n, "getup") || Contains(n, "get_up"))
        return CharacterPoseKind::Recover;
    if (Contains(n, "dead") || Contains(n, "die") || Contains(n, "death") || Contains(n, "knock"))
        return CharacterPoseKind::Dead;
    if (Contains(n, "victory") || Contains(n, "celebrat") || Contains(n, "cheer") || Contains(n, "dance"))
        return CharacterPoseKind::Victory;
    if (Contains(n, "zip")) return CharacterPoseKind::ZiplineHang;
    if (Contains(n, "climb") || Contains(n, "ladder")) return CharacterPoseKind::Climb;
    if (Contains(n, "attack") || Contains(n, "swing") || Contains(n, "punch"))
        return CharacterPoseKind::Attack;
    if (Contains(n, "hold") || Contains(n, "carry")) return CharacterPoseKind::Hold;
    if (Contains(n, "fall") || Contains(n, "air")) return CharacterPoseKind::Fall;
    if (Contains(n, "jump")) return CharacterPoseKind::Jump;
    if (Contains(n, "idle")) return CharacterPoseKind::Idle;
    return CharacterPoseKind::Run;
}

float StrideRate(float speed) {
    return 0.9f + 0.2f * std::max(0.0f, speed);
}

CharacterPose EvaluateCharacterPose(const CharacterPoseInput& in) {
    switch (in.kind) {
        case CharacterPoseKind::Idle:
        case CharacterPoseKind::Run:
            return Locomotion(in);
        case CharacterPoseKind::Jump:
            return Jump(in);
        case CharacterPoseKind::Fall:
            return Fall(in);
        case CharacterPoseKind::Climb:
            return Climb(in);
        case CharacterPoseKind::ZiplineHang:
            return ZiplineHang(in);
        case CharacterPoseKind::Victory:
            return Victory(in);
        case CharacterPoseKind::Dead:
            return KnockedDown(Smooth01(Mathf::Clamp01(in.normalizedTime)));
        case CharacterPoseKind::Recover:
            return KnockedDown(1.0f - Smooth01(Mathf::Clamp01(in.normalizedTime)));
        case CharacterPoseKind::Attack: {
            CharacterPose p = Locomotion(in);
            AttackUpperBody(p, Mathf::Clamp01(in.normalizedTime));
            return p;
        }
        case CharacterPoseKind::Hold: {
            CharacterPose p = Locomotion(in);
            HoldUpperBody(p);
            return p;
        }
    }
    return Locomotion(in);
}

}  // namespace engine
