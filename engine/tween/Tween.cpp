#include "engine/tween/Tween.h"

namespace engine {

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        Complete();
        return;
    }
    active_ = false;
}

void Tween::Complete() {
    if (!active_) return;
    GoToEnd();
    complete_ = true;
    active_ = false;
    if (onComplete_) {
        auto action = std::move(onComplete_);
        action();
    }
}

}  // namespace engine
