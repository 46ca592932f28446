#pragma once
// Making tweens. Every tween made here is running at once (it moves from the next tween step of
// the frame) and is handed back for settings and control:
//   Tweens::Move(GetTransform(), {0, 2, 0}, 0.5f)->SetEase(Ease::OutBack)->SetLoops(-1, LoopType::Yoyo);
//   auto seq = Tweens::NewSequence();
//   seq->Append(Tweens::Scale(root, 1.0f, 0.25f))->AppendCallback([this] { OnShown(); });
// Transform tweens target the transform's object, so they end when it is destroyed. Getter and
// setter tweens are plain: link them (SetLink) to whatever owns what they touch.
//
// Sections: generic | transforms | colours | effects | control.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

// How a rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           // the shortest way to the end orientation (a full turn is no turn)
    FastBeyond360,  // each Euler angle runs from start to end, so 360 spins a whole turn
};

class Tweens {
public:
    // --- generic ---
    // Any float, Vector2, Vector3, Color or Quaternion through a getter and a setter.
    template <class T>
    static std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                                          std::type_identity_t<std::function<void(const T&)>> setter,
                                          const T& endValue, float duration) {
        auto t = MakeTween<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        TweenManager::I().Add(t);
        return t;
    }
    // A number running from `from` to `to`, handed to `onValue` at every step.
    static std::shared_ptr<Tweener<float>> Value(float from, float to, float duration,
                                                 std::function<void(float)> onValue);
    // The same for any callable, kept as it is (no std::function around it).
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, std::function<void(float)>> &&
                                       std::is_invocable_v<F&, float>>>
    static std::shared_ptr<Tweener<float>> Value(float from, float to, float duration, F&& onValue) {
        return ValueOf(from, to, duration, std::forward<F>(onValue));
    }
    // Calls `callback` after `delay` seconds (real time unless told otherwise).
    static TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    static std::shared_ptr<TweenSequence> NewSequence();

    // --- transforms (positions in metres, angles in degrees) ---
    static std::shared_ptr<Tweener<Vector3>> Move(Transform& transform, const Vector3& end, float duration);
    static std::shared_ptr<Tweener<float>> MoveX(Transform& transform, float end, float duration);
    static std::shared_ptr<Tweener<float>> MoveY(Transform& transform, float end, float duration);
    static std::shared_ptr<Tweener<float>> MoveZ(Transform& transform, float end, float duration);
    static std::shared_ptr<Tweener<Vector3>> LocalMove(Transform& transform, const Vector3& end,
                                                       float duration);
    static std::shared_ptr<Tweener<float>> LocalMoveX(Transform& transform, float end, float duration);
    static std::shared_ptr<Tweener<float>> LocalMoveY(Transform& transform, float end, float duration);
    static std::shared_ptr<Tweener<float>> LocalMoveZ(Transform& transform, float end, float duration);
    // To Euler angles `end`; relative Fast rotations turn in the object's own axes.
    static TweenPtr Rotate(Transform& transform, const Vector3& end, float duration,
                           RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener<Quaternion>> RotateQuaternion(Transform& transform, const Quaternion& end,
                                                                 float duration);
    static TweenPtr LocalRotate(Transform& transform, const Vector3& end, float duration,
                                RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener<Quaternion>> LocalRotateQuaternion(Transform& transform,
                                                                      const Quaternion& end, float duration);
    // The local scale.
    static std::shared_ptr<Tweener<Vector3>> Scale(Transform& transform, const Vector3& end, float duration);
    static std::shared_ptr<Tweener<Vector3>> Scale(Transform& transform, float end, float duration);

    // --- colours ---
    // The alpha of a colour (0 transparent, 1 opaque); the other channels are left as they are.
    static std::shared_ptr<Tweener<float>> Fade(std::function<Color()> getter,
                                                std::function<void(const Color&)> setter, float endAlpha,
                                                float duration);
    // The same for any callables, kept as they are (no std::function around them).
    template <
        class G, class S,
        class = std::enable_if_t<!std::is_same_v<std::decay_t<G>, std::function<Color()>> &&
                                 std::is_invocable_r_v<Color, G&> && std::is_invocable_v<S&, const Color&>>>
    static std::shared_ptr<Tweener<float>> Fade(G&& getter, S&& setter, float endAlpha, float duration) {
        return FadeOf(std::forward<G>(getter), std::forward<S>(setter), endAlpha, duration);
    }
    static std::shared_ptr<Tweener<Color>> ColorTo(std::function<Color()> getter,
                                                   std::function<void(const Color&)> setter, const Color& end,
                                                   float duration);

    // --- effects ---
    // Shakes the local rotation by up to `strength` degrees per axis and back to where it was:
    // `vibrato` swings a second, `randomness` (0..180) how uneven they are, `fadeOut` whether
    // they shrink toward the end.
    static TweenPtr ShakeRotation(Transform& transform, float duration, const Vector3& strength,
                                  int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // Kicks the local scale by `punch` and lets it spring back: `vibrato` swings a second,
    // `elasticity` (0..1) how far each swing goes back past the start.
    static TweenPtr PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    // --- control ---
    // Ends every running tween targeting `target`; returns how many.
    static int Kill(const Object* target, bool complete = false) {
        return TweenManager::I().Kill(target, complete);
    }
    static int KillAll(bool complete = false) { return TweenManager::I().KillAll(complete); }
    static bool IsTweening(const Object* target) { return TweenManager::I().IsTweening(target); }

private:
    // The bodies of Value and Fade, for std::function and for any other callable alike.
    template <class F>
    static std::shared_ptr<Tweener<float>> ValueOf(float from, float to, float duration, F&& onValue) {
        auto t = MakeTween<Tweener<float>>(
            [from] { return from; },
            [onValue = std::forward<F>(onValue)](const float& v) mutable { onValue(v); }, to, duration);
        TweenManager::I().Add(t);
        return t;
    }
    template <class G, class S>
    static std::shared_ptr<Tweener<float>> FadeOf(G&& getter, S&& setter, float endAlpha, float duration) {
        auto t = MakeTween<Tweener<float>>([getter] { return getter().a; },
                                           [getter, setter](const float& alpha) {
                                               Color c = getter();
                                               c.a = alpha;
                                               setter(c);
                                           },
                                           endAlpha, duration);
        TweenManager::I().Add(t);
        return t;
    }
};

}  // namespace engine
