#pragma once
// Plays one authored tween on its own object: a platform that slides, a blade that spins, a
// sign that pulses. The level driver switches whole sections of these on (Rebuild) and off
// (Kill); switches Play and Pause them.
//
// The tween is built when the component starts, unless someone steered it first (a Kill or a
// Rebuild before Start wins). Every Rebuild starts from the pose, scale or colour the object had
// when the animation was first built, so switching a section off and on many times never lets
// an obstacle creep away from where it was placed.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {

class IColorTarget;

enum class TweenAnimationType { Move, LocalMove, Rotate, LocalRotate, Scale, Fade, Color };

std::string_view TweenAnimationTypeName(TweenAnimationType type);
std::optional<TweenAnimationType> ParseTweenAnimationType(std::string_view name);
// Names as authored in content ("LocalMove", "Yoyo", "FastBeyond360"), and back.
std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);
std::string_view RotateModeName(RotateMode mode);
std::optional<RotateMode> ParseRotateMode(std::string_view name);

class TweenAnimation : public Component {
public:
    // --- tuning ---
    TweenAnimationType animationType = TweenAnimationType::Move;
    Vector3 endValue;                 // Move/LocalMove: metres; Rotate/LocalRotate: degrees; Scale: factors
    float endAlpha = 0;               // Fade: 0 transparent .. 1 opaque
    Color endColor = Color::White();  // Color
    float duration = 1;               // seconds per cycle
    float delay = 0;                  // seconds before the first cycle
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // cycles; -1 forever
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;       // endValue is an offset from the starting value
    bool autoPlay = true;          // plays as soon as it is built
    bool autoKill = true;          // false: stays at its end, so Restart can replay it
    bool ignoreTimeScale = false;  // true: runs in real time
    // true: advances in the simulation's fixed steps, for an object that carries a body the
    // characters stand on or bump into; it is then drawn between its steps.
    bool fixedStep = false;
    RotateMode rotateMode = RotateMode::Fast;

    // --- operations ---
    // Plays the tween (building it first when none was ever built or killed).
    void Play();
    void Pause();
    void Restart();
    // Back to the first-built start, a fresh tween; it plays when `autoPlay` is set.
    void Rebuild();
    // Ends the tween where it stands (or at its end with `complete`).
    void Kill(bool complete = false);
    // Sets `fixedStep`, for the tween running now as well.
    void SetFixedStep(bool on);

    // The tween last built (it may have ended since), or null when none is built or it was killed.
    const TweenPtr& Tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void CaptureRest();
    void RestoreRest();
    IColorTarget* FindColorTarget() const;
    void DrawBetweenSteps();

    TweenPtr tween_;
    bool steered_ = false;  // an operation ran before Start
    bool settled_ = false;  // built once, or killed: from then on only Rebuild makes a new tween
    bool restCaptured_ = false;
    Vector3 restPosition_, restScale_;
    Quaternion restRotation_;
    Color restColor_;
};

}  // namespace engine
