/*
 * Turns authored settings into one running tween on the component's own object, and converts the
 * authored enum names to values and back. Start, Play, Pause and Rebuild all reach Build, which
 * makes the tween, applies the settings and keeps the handle in `tween_`. Two flags decide who may
 * build: `steered_` stops Start once an operation has run, and `settled_` stops Play and Pause
 * from building a second time. The rest pose is captured on the first build and put back by
 * Rebuild before it builds again.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/InterpolatedTransform.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/IColorTarget.h"

namespace engine {
namespace {

// The index in the table is the enum value, so each table must list its names in the enum's order.
// The match is exact, case included: "yoyo" gives nullopt, "Yoyo" is index 1 and gives
// LoopType::Yoyo.
template <class E, size_t N>
std::optional<E> ParseName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<size_t>(value);
    // A value outside the table, a negative one included since it wraps to a huge index, gives an
    // empty view.
    return i < N ? names[i] : std::string_view{};
}

constexpr std::array<std::string_view, 7> TYPE_NAMES = {"Move",  "LocalMove", "Rotate", "LocalRotate",
                                                        "Scale", "Fade",      "Color"};
constexpr std::array<std::string_view, 3> LOOP_NAMES = {"Restart", "Yoyo", "Incremental"};
constexpr std::array<std::string_view, 2> ROTATE_NAMES = {"Fast", "FastBeyond360"};

}  // namespace

std::string_view TweenAnimationTypeName(TweenAnimationType type) {
    return NameOf(TYPE_NAMES, type);
}
std::optional<TweenAnimationType> ParseTweenAnimationType(std::string_view name) {
    return ParseName<TweenAnimationType>(TYPE_NAMES, name);
}
std::string_view LoopTypeName(LoopType type) {
    return NameOf(LOOP_NAMES, type);
}
std::optional<LoopType> ParseLoopType(std::string_view name) {
    return ParseName<LoopType>(LOOP_NAMES, name);
}
std::string_view RotateModeName(RotateMode mode) {
    return NameOf(ROTATE_NAMES, mode);
}
std::optional<RotateMode> ParseRotateMode(std::string_view name) {
    return ParseName<RotateMode>(ROTATE_NAMES, name);
}

void TweenAnimation::Start() {
    if (!steered_ && !tween_) Rebuild();
}

void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

void TweenAnimation::Play() {
    steered_ = true;
    // After a Kill `settled_` is set and `tween_` is null, so Play does nothing until Rebuild.
    if (!tween_ && !settled_) Build();
    if (tween_) tween_->Play();
}

void TweenAnimation::Pause() {
    steered_ = true;
    if (!tween_ && !settled_) Build();
    if (tween_) tween_->Pause();
}

void TweenAnimation::Restart() {
    steered_ = true;
    // Waits out the delay again, as Tween::Restart includes it by default.
    if (tween_) tween_->Restart();
}

// The old tween ends first, then the rest value returns, then the new tween is built, so it starts
// from rest. A relative LocalMove of 3 from x = 2, killed at x = 4, goes back to 2 and ends at 5
// again, not at 7.
void TweenAnimation::Rebuild() {
    steered_ = true;
    if (tween_) tween_->Kill();
    tween_.reset();
    if (restCaptured_) RestoreRest();
    Build();
    // A new tween is born playing, so it is paused here before its first step.
    if (tween_ && !autoPlay) tween_->Pause();
}

void TweenAnimation::Kill(bool complete) {
    steered_ = true;
    // Set even when nothing was built yet, so a Kill before the first Play also holds.
    settled_ = true;
    if (tween_) tween_->Kill(complete);
    tween_.reset();
}

IColorTarget* TweenAnimation::FindColorTarget() const {
    return GetGameObject().GetComponent<IColorTarget>();
}

// Runs once per component, before the first tween can write. All channels are taken, so a later
// change of `animationType` still has a rest value to return to.
void TweenAnimation::CaptureRest() {
    const Transform& t = GetTransform();
    restPosition_ = t.LocalPosition();
    restRotation_ = t.LocalRotation();
    restScale_ = t.LocalScale();
    if (IColorTarget* c = FindColorTarget()) restColor_ = c->GetColor();
    restCaptured_ = true;
}

void TweenAnimation::RestoreRest() {
    // Only the channel this animation drives: other code may own the rest of the pose.
    Transform& t = GetTransform();
    switch (animationType) {
        case TweenAnimationType::Move:
        case TweenAnimationType::LocalMove:
            t.SetLocalPosition(restPosition_);
            break;
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate:
            t.SetLocalRotation(restRotation_);
            break;
        case TweenAnimationType::Scale:
            t.SetLocalScale(restScale_);
            break;
        case TweenAnimationType::Fade:
        case TweenAnimationType::Color:
            if (IColorTarget* c = FindColorTarget()) c->SetColor(restColor_);
            break;
    }
}

void TweenAnimation::Build() {
    if (!restCaptured_) CaptureRest();
    // Set before the early return below, so with no colour target repeated Play calls do not
    // search and warn again; Rebuild does.
    settled_ = true;
    Transform& tr = GetTransform();
    TweenPtr t;
    // Each case must set `t` or return, as the settings below use it unchecked. A new type also
    // needs a case in RestoreRest and a name in TYPE_NAMES.
    switch (animationType) {
        case TweenAnimationType::Move:
            t = Tweens::Move(tr, endValue, duration);
            break;
        case TweenAnimationType::LocalMove:
            t = Tweens::LocalMove(tr, endValue, duration);
            break;
        case TweenAnimationType::Rotate:
            t = Tweens::Rotate(tr, endValue, duration, rotateMode);
            break;
        case TweenAnimationType::LocalRotate:
            t = Tweens::LocalRotate(tr, endValue, duration, rotateMode);
            break;
        case TweenAnimationType::Scale:
            t = Tweens::Scale(tr, endValue, duration);
            break;
        case TweenAnimationType::Fade:
        case TweenAnimationType::Color: {
            if (!FindColorTarget()) {
                Log::Warning("TweenAnimation: no colour target on " + GetGameObject().Path());
                return;
            }
            // Looked up on every step: the colour component may be replaced while it runs.
            Ref<GameObject> object(&GetGameObject());
            auto get = [object]() -> Color {
                IColorTarget* c = object ? object->GetComponent<IColorTarget>() : nullptr;
                return c ? c->GetColor() : Color::White();
            };
            auto set = [object](const Color& color) {
                if (IColorTarget* c = object ? object->GetComponent<IColorTarget>() : nullptr)
                    c->SetColor(color);
            };
            if (animationType == TweenAnimationType::Fade) {
                t = Tweens::Fade(get, set, endAlpha, duration);
            } else {
                t = Tweens::ColorTo(get, set, endColor, duration);
            }
            break;
        }
    }
    // Settings must be in place before the tween first plays, so all are applied here, right after
    // it is made.
    t->SetDelay(delay);
    t->SetEase(ease);
    t->SetLoops(loops, loopType);
    t->SetRelative(isRelative);
    t->SetAutoKill(autoKill);
    t->SetUpdate(ignoreTimeScale);
    t->SetFixedStep(fixedStep);
    if (fixedStep) DrawBetweenSteps();
    t->SetLink(&GetGameObject());
    tween_ = std::move(t);
}

// The manager reads the flag on every pass, so a running tween changes clock without a rebuild.
// Switching off leaves the InterpolatedTransform on the object.
void TweenAnimation::SetFixedStep(bool on) {
    fixedStep = on;
    if (tween_) tween_->SetFixedStep(on);
    if (on) DrawBetweenSteps();
}

void TweenAnimation::DrawBetweenSteps() {
    // Added only when absent, so repeated builds do not stack components.
    if (!GetComponent<InterpolatedTransform>()) GetGameObject().AddComponent<InterpolatedTransform>();
}

}  // namespace engine
