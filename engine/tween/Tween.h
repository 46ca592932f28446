#pragma once
// A running animation of a value over time. This is the handle every tween shares: whether it
// still runs, and how to end it early. The tween kinds (move, fade, sequences, ...) build on it.
#include <functional>

#include "engine/core/Object.h"

namespace engine {

class Tween {
public:
    virtual ~Tween() = default;

    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }

    // Ends the tween now. With `complete` it first jumps to its end value and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value and fires OnComplete; the tween is then no longer active.
    void Complete();

    Tween& OnComplete(std::function<void()> action) {
        onComplete_ = std::move(action);
        return *this;
    }

protected:
    // Puts the animated value at its end state.
    virtual void GoToEnd() {}

private:
    bool active_ = true;
    bool complete_ = false;
    std::function<void()> onComplete_;
};

}  // namespace engine
