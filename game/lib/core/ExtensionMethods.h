#pragma once
// Run a callback after a delay, or repeatedly, as a timed sequence hosted by a component. The
// sequence ends early when the host's object is deactivated or destroyed, or when the returned
// handle is disposed. Every operation returns null when nothing is left running (the work was
// done at once, or there was nothing to do); callers must accept a null handle.
//
// `ignoreTimeScale` waits in real time; otherwise waits follow game time, which slows or stops
// with the time scale.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "game/lib/core/DisposableSequence.h"

namespace Bramble {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    using Action = std::function<void()>;

private:
    template <class F>
    static constexpr bool CompletionCallable =
        std::is_invocable_v<std::decay_t<F>&> && !std::is_same_v<std::decay_t<F>, Action>;

public:
    // Runs `action` once after `timeSec` seconds; at once (returning null) for a zero delay.
    // Nothing happens for a missing action, a negative delay or an inactive host.
    static std::shared_ptr<DisposableSequence> Delay(engine::Component* target, float timeSec, Action action,
                                                     bool ignoreTimeScale = false);

    // Runs `action` `count` times, one interval of `timeSec` apart, then `compeleteAction`; a
    // negative count repeats forever. With `doOnStart` the first call comes at once and counts
    // as one of the `count` calls. With a zero interval and a positive count every call (and the
    // completion) happens at once; a zero interval with an endless count does nothing.
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            int count, Action action, Action compeleteAction,
                                                            bool doOnStart = false,
                                                            bool ignoreTimeScale = false);
    // Forever, without a completion callback.
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            Action action, bool doOnStart = false,
                                                            bool ignoreTimeScale = false);
    // Forever: the count never runs out, so `compeleteAction` is never called.
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            Action action, Action compeleteAction,
                                                            bool doOnStart = false,
                                                            bool ignoreTimeScale = false);
    // `count` times, without a completion callback.
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            int count, Action action, bool doOnStart = false,
                                                            bool ignoreTimeScale = false);

    // A lambda without captures converts to bool through its function pointer, which would
    // make a completion callback just as good a match for `doOnStart`; these take any callable
    // as the completion so such calls pick the forms with a completion.
    template <class F>
    requires CompletionCallable<F>
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            int count, Action action, F&& compeleteAction,
                                                            bool doOnStart = false,
                                                            bool ignoreTimeScale = false) {
        return RepeatAction(target, timeSec, count, std::move(action),
                            Action(std::forward<F>(compeleteAction)), doOnStart, ignoreTimeScale);
    }
    template <class F>
    requires CompletionCallable<F>
    static std::shared_ptr<DisposableSequence> RepeatAction(engine::Component* target, float timeSec,
                                                            Action action, F&& compeleteAction,
                                                            bool doOnStart = false,
                                                            bool ignoreTimeScale = false) {
        return RepeatAction(target, timeSec, std::move(action), Action(std::forward<F>(compeleteAction)),
                            doOnStart, ignoreTimeScale);
    }
};

}  // namespace Bramble
