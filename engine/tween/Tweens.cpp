// Sections: helpers | generic | transforms | colours | effects.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// A transform tween reaches its object through a weak handle on every read and write, so a
// destroyed object is never touched even between the manager's checks.
template <class T, class Get, class Set>
std::shared_ptr<Tweener<T>> OnTransform(Transform& transform, Get get, Set set, const T& end,
                                        float duration) {
    // Both lambdas below keep their own copy of this handle and ask the object for its transform
    // on each call, so no Transform reference outlives this function.
    Ref<GameObject> object(&transform.GetGameObject());
    auto t = MakeTween<Tweener<T>>(
        [object, get] {
            // With the object gone, the getter gives a default value and the setter does nothing,
            // so a step that still comes through is harmless to the tween.
            GameObject* o = object.get();
            return o ? get(o->GetTransform()) : T{};
        },
        [object, set](const T& v) {
            if (GameObject* o = object.get()) set(o->GetTransform(), v);
        },
        end, duration);
    // The target is what lets TweenManager::Kill and IsTweening find this tween by its object.
    t->SetTarget(&transform.GetGameObject());
    TweenManager::I().Add(t);
    return t;
}

// Runs through a list of offsets in equal steps: shakes and punches. `capture` reads the
// resting value when the tween starts; `apply` writes resting value plus offset.
class OffsetPathTween : public Tween {
public:
    // Needs at least two points, as ApplyAt blends between neighbours. ShakeRotation and
    // PunchScale pass four or more: at least two swings between two zeros.
    OffsetPathTween(std::function<void()> capture, std::function<void(const Vector3&)> apply,
                    std::vector<Vector3> points, float duration)
        : capture_(std::move(capture)), apply_(std::move(apply)), points_(std::move(points)) {
        SetDuration(duration);
        SetDefaultEase(Ease::Linear);  // the path carries its own rhythm
    }

protected:
    // The resting value is read when the tween first plays, not when it is made, so changes to the
    // object during a delay are respected.
    void Startup() override { capture_(); }
    void ApplyAt(int, float progress) override {
        const int segments = static_cast<int>(points_.size()) - 1;
        // The clamp keeps an overshooting ease inside the list. With 5 points there are 4
        // segments, so progress 0.6 gives x = 2.4: 0.4 of the way from point 2 to point 3.
        const float x = Mathf::Clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
        // At progress 1, x equals the segment count and would start a segment past the last one.
        // Held to the last segment, the blend runs at 1 and lands exactly on the final point.
        const int i = std::min(static_cast<int>(std::floor(x)), segments - 1);
        apply_(TweenValue<Vector3>::Interpolate(points_[i], points_[i + 1], x - static_cast<float>(i)));
    }

private:
    std::function<void()> capture_;
    std::function<void(const Vector3&)> apply_;
    std::vector<Vector3> points_;  // starts and ends at zero
};

// Animates nothing: it runs its callback when progress reaches 1. The waiting comes from the delay
// that DelayedCall sets.
class DelayedCallTween : public Tween {
public:
    explicit DelayedCallTween(std::function<void()> callback) : callback_(std::move(callback)) {}

protected:
    void ApplyAt(int, float progress) override {
        // Silent moves, such as a sequence rewinding for its next cycle, must not run the
        // callback.
        if (!FiringCallbacks() || progress < 1 || !callback_) return;
        // The local copy keeps the callable and its captures alive while it runs, even if the call
        // lets go of this tween.
        auto call = callback_;
        call();
    }

private:
    std::function<void()> callback_;
};

// Treats vibrato as swings per second: 10 over 0.5 seconds gives 5. The minimum of 2 gives short
// or zero durations one swing each way, and negative input counts as zero.
int Swings(float duration, int vibrato) {
    return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
}

}  // namespace

// --- generic ---

std::shared_ptr<Tweener<float>> Tweens::Value(float from, float to, float duration,
                                              std::function<void(float)> onValue) {
    // An empty callback fails here, at the call, rather than on a later frame.
    if (!onValue) throw ArgumentNullException("onValue");
    return ValueOf(from, to, duration, std::move(onValue));
}

// No target is set, so TweenManager::Kill finds this call by object only if the caller gives the
// returned tween a target or link.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    if (!callback) throw ArgumentNullException("callback");
    auto t = MakeTween<DelayedCallTween>(std::move(callback));
    t->SetDelay(delay);
    t->SetUpdate(ignoreTimeScale);
    TweenManager::I().Add(t);
    return t;
}

std::shared_ptr<TweenSequence> Tweens::NewSequence() {
    auto s = MakeTween<TweenSequence>();
    // The sequence is in the manager while still empty, so its items have to go in before it is
    // first stepped; after that CheckOpen throws.
    TweenManager::I().Add(s);
    return s;
}

// --- transforms ---

std::shared_ptr<Tweener<Vector3>> Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.Position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); }, end, duration);
}

std::shared_ptr<Tweener<Vector3>> Tweens::LocalMove(Transform& transform, const Vector3& end,
                                                    float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }, end, duration);
}

namespace {
// One axis of the world or local position; the other two axes stay wherever they are.
std::shared_ptr<Tweener<float>> MoveAxis(Transform& transform, int axis, bool local, float end,
                                         float duration) {
    return OnTransform<float>(
        transform, [axis, local](Transform& t) { return (local ? t.LocalPosition() : t.Position())[axis]; },
        [axis, local](Transform& t, const float& v) {
            // The whole position is read again on each write, so MoveX and MoveY can run on one
            // object at the same time without undoing each other.
            Vector3 p = local ? t.LocalPosition() : t.Position();
            p[axis] = v;
            if (local) {
                t.SetLocalPosition(p);
            } else {
                t.SetPosition(p);
            }
        },
        end, duration);
}

// The mode decides what is blended, and so the tweener type, which is why this returns a plain
// TweenPtr. It also changes what a relative end means: FastBeyond360 adds the angles axis by axis,
// while Fast applies a turn in the object's own axes.
TweenPtr RotateEuler(Transform& transform, const Vector3& end, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        // Blending the angles as plain numbers keeps full turns: from 0 to 720 spins twice. As a
        // quaternion, 720 degrees is the same as no rotation, and nothing would move.
        return OnTransform<Vector3>(
            transform, [local](Transform& t) { return local ? t.LocalEulerAngles() : t.EulerAngles(); },
            [local](Transform& t, const Vector3& e) {
                if (local) {
                    t.SetLocalEulerAngles(e);
                } else {
                    t.SetEulerAngles(e);
                }
            },
            end, duration);
    }
    // Quaternions take the shortest way, so going from 0 to 270 about one axis turns 90 degrees in
    // the other direction.
    return OnTransform<Quaternion>(
        transform, [local](Transform& t) { return local ? t.LocalRotation() : t.Rotation(); },
        [local](Transform& t, const Quaternion& q) {
            if (local) {
                t.SetLocalRotation(q);
            } else {
                t.SetRotation(q);
            }
        },
        Quaternion::Euler(end), duration);
}
}  // namespace

std::shared_ptr<Tweener<float>> Tweens::MoveX(Transform& t, float end, float d) {
    return MoveAxis(t, 0, false, end, d);
}
std::shared_ptr<Tweener<float>> Tweens::MoveY(Transform& t, float end, float d) {
    return MoveAxis(t, 1, false, end, d);
}
std::shared_ptr<Tweener<float>> Tweens::MoveZ(Transform& t, float end, float d) {
    return MoveAxis(t, 2, false, end, d);
}
std::shared_ptr<Tweener<float>> Tweens::LocalMoveX(Transform& t, float end, float d) {
    return MoveAxis(t, 0, true, end, d);
}
std::shared_ptr<Tweener<float>> Tweens::LocalMoveY(Transform& t, float end, float d) {
    return MoveAxis(t, 1, true, end, d);
}
std::shared_ptr<Tweener<float>> Tweens::LocalMoveZ(Transform& t, float end, float d) {
    return MoveAxis(t, 2, true, end, d);
}

TweenPtr Tweens::Rotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return RotateEuler(transform, end, duration, mode, false);
}

TweenPtr Tweens::LocalRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return RotateEuler(transform, end, duration, mode, true);
}

std::shared_ptr<Tweener<Quaternion>> Tweens::RotateQuaternion(Transform& transform, const Quaternion& end,
                                                              float duration) {
    return OnTransform<Quaternion>(
        transform, [](Transform& t) { return t.Rotation(); },
        [](Transform& t, const Quaternion& q) { t.SetRotation(q); }, end, duration);
}

std::shared_ptr<Tweener<Quaternion>> Tweens::LocalRotateQuaternion(Transform& transform,
                                                                   const Quaternion& end, float duration) {
    return OnTransform<Quaternion>(
        transform, [](Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); }, end, duration);
}

std::shared_ptr<Tweener<Vector3>> Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }, end, duration);
}

std::shared_ptr<Tweener<Vector3>> Tweens::Scale(Transform& transform, float end, float duration) {
    // The number is the scale to reach on all three axes, not a factor: an object at scale 2 with
    // end 1.5 finishes at 1.5.
    return Scale(transform, Vector3(end, end, end), duration);
}

// --- colours ---

std::shared_ptr<Tweener<float>> Tweens::Fade(std::function<Color()> getter,
                                             std::function<void(const Color&)> setter, float endAlpha,
                                             float duration) {
    // An empty function is refused under its own argument name before either one is moved on.
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    return FadeOf(std::move(getter), std::move(setter), endAlpha, duration);
}

std::shared_ptr<Tweener<Color>> Tweens::ColorTo(std::function<Color()> getter,
                                                std::function<void(const Color&)> setter, const Color& end,
                                                float duration) {
    return To<Color>(std::move(getter), std::move(setter), end, duration);
}

// --- effects ---

TweenPtr Tweens::ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    // Each swing reverses the previous one; randomness shortens swings by up to all of their
    // size (at 180), and fading lets them shrink toward the rest pose.
    Rng& rng = TweenManager::I().Random();
    // Randomness 90 gives 0.5. An axis with strength 10 and a draw of 0.4 then swings by 10 * (1 -
    // 0.5 * 0.4) = 8.
    const float unevenness = Mathf::Clamp(randomness, 0.0f, 180.0f) / 180.0f;
    const int swings = Swings(duration, vibrato);
    std::vector<Vector3> points{Vector3::Zero()};
    for (int i = 0; i < swings; ++i) {
        // The sign alternates, and fading takes an equal share off each swing: 4 swings have sizes
        // 1, -0.75, 0.5 and -0.25.
        const float size =
            (fadeOut ? 1.0f - static_cast<float>(i) / swings : 1.0f) * (i % 2 == 0 ? 1.0f : -1.0f);
        Vector3 p;
        // Each axis draws its own number, even with zero strength or randomness, so a shake uses
        // three draws per swing. They are taken here, when the shake is made, so repeatable runs
        // depend on the order in which shakes are created.
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = strength[axis] * size * (1.0f - unevenness * rng.Value());
        points.push_back(p);
    }
    // The closing zero brings the object back to its resting rotation.
    points.push_back(Vector3::Zero());

    Ref<GameObject> object(&transform.GetGameObject());
    // Shared between the two lambdas: the first fills it when the tween starts, the second reads
    // it on each step.
    auto rest = std::make_shared<Quaternion>();
    auto t = MakeTween<OffsetPathTween>(
        [object, rest] {
            if (GameObject* o = object.get()) *rest = o->GetTransform().LocalRotation();
        },
        [object, rest](const Vector3& offset) {
            // The offset is applied to the stored rest pose, not to the current rotation, so
            // swings do not add up and a zero offset restores the rest exactly. Other changes to
            // the local rotation during the shake are overwritten.
            if (GameObject* o = object.get())
                o->GetTransform().SetLocalRotation(*rest * Quaternion::Euler(offset));
        },
        std::move(points), duration);
    t->SetTarget(&transform.GetGameObject());
    TweenManager::I().Add(t);
    return t;
}

TweenPtr Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    // Elasticity scales only the swings against the punch: at 0 they stop at the resting scale, at
    // 1 they are as strong as the forward ones for their place in the fade.
    const float back = Mathf::Clamp01(elasticity);
    const int swings = Swings(duration, vibrato);
    std::vector<Vector3> points{Vector3::Zero()};
    for (int i = 0; i < swings; ++i) {
        const float size = 1.0f - static_cast<float>(i) / swings;
        // With a punch of 1, elasticity 0.5 and 4 swings, the offsets are 1, -0.375, 0.5 and
        // -0.125. No random numbers are drawn, so equal arguments give an equal path.
        points.push_back(punch * (i % 2 == 0 ? size : -size * back));
    }
    points.push_back(Vector3::Zero());

    Ref<GameObject> object(&transform.GetGameObject());
    // Holds the scale the object has when the tween starts, which is also the scale it ends on.
    auto rest = std::make_shared<Vector3>();
    auto t = MakeTween<OffsetPathTween>(
        [object, rest] {
            if (GameObject* o = object.get()) *rest = o->GetTransform().LocalScale();
        },
        [object, rest](const Vector3& offset) {
            // The offset is added, not multiplied: a resting scale of 2 with an offset of 0.5
            // shows as 2.5.
            if (GameObject* o = object.get()) o->GetTransform().SetLocalScale(*rest + offset);
        },
        std::move(points), duration);
    t->SetTarget(&transform.GetGameObject());
    TweenManager::I().Add(t);
    return t;
}

}  // namespace engine
