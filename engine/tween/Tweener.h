#pragma once
// A tween of one value through a getter and a setter: the start value is read when the tween
// first plays (after its delay, or when its sequence reaches it), unless From gives it.
#include <functional>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Any callables (std::function or lambdas); what they capture is kept in a recycled block.
    template <class G, class S>
    Tweener(G&& getter, S&& setter, const T& endValue, float duration)
        : getter_(std::forward<G>(getter)), setter_(std::forward<S>(setter)), endSetting_(endValue) {
        if (!getter_) throw ArgumentNullException("getter");
        if (!setter_) throw ArgumentNullException("setter");
        SetDuration(duration);
    }

    // Starts from `start` instead of the current value, and shows `start` at once so nothing
    // flashes at the old value before the first step.
    std::shared_ptr<Tweener<T>> From(const T& start) {
        start_ = start;
        hasFrom_ = true;
        setter_(start_);
        return std::static_pointer_cast<Tweener<T>>(shared_from_this());
    }

    // Known once the tween has started (relative end values resolve then).
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return HasStartedUp() ? end_ : endSetting_; }

protected:
    void Startup() override {
        if (!hasFrom_) start_ = getter_();
        end_ = IsRelative() ? TweenValue<T>::Add(start_, endSetting_) : endSetting_;
        if (IsSpeedBased()) {
            const float speed = Duration();
            SetDuration(speed > 0 ? TweenValue<T>::Distance(start_, end_) / speed : 0.0f);
        }
    }

    void ApplyAt(int loop, float progress) override {
        if (GetLoopType() == LoopType::Incremental && loop > 0) {
            setter_(TweenValue<T>::Interpolate(TweenValue<T>::Shift(start_, start_, end_, loop),
                                               TweenValue<T>::Shift(end_, start_, end_, loop), progress));
            return;
        }
        setter_(TweenValue<T>::Interpolate(start_, end_, progress));
    }

private:
    detail::RecycledFunction<T()> getter_;
    detail::RecycledFunction<void(const T&)> setter_;
    T endSetting_;
    T start_{};
    T end_{};
    bool hasFrom_ = false;
};

}  // namespace engine
