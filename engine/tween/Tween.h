#pragma once
// A running animation of a value over time, and the handle every tween shares: whether it
// still runs, how to steer it, and how to end it early. The tween kinds (Tweener<T> for values,
// TweenSequence, the shake and punch paths) build on it; `Tweens` makes them.
//
// Sections: state | control | settings | callbacks | for tween kinds.
//
// Handles are shared pointers and stay safe to hold after the tween has ended: an ended tween
// reads as inactive and ignores every call. Settings return the handle so they chain:
//   moveTween = Tweens::Move(GetTransform(), target, 0.25f)->SetEase(Ease::InQuad)->OnComplete(done);
// Give a tween its settings before it first plays (the next tween step after it is made).
// Tweens live in shared pointers (the factories make them so): settings hand back that handle.
//
// Timeline: `delay` seconds of waiting, then `loops` cycles of `Duration()` seconds each
// (-1 loops: forever). A Yoyo cycle plays backwards after each forward one; an Incremental
// cycle starts where the previous one ended. The ease shapes every cycle.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Makes a tween of kind T in a recycled block (the sequences' blocks, see Sequence.h): a tween
// made in play reuses the memory of one that ended, and is built fresh in it.
template <class T, class... A>
std::shared_ptr<T> MakeTween(A&&... args) {
    return std::allocate_shared<T>(detail::SequenceAllocator<T>(), std::forward<A>(args)...);
}

enum class LoopType { Restart, Yoyo, Incremental };

// What happens to a tween when the object it is linked to goes away or is switched off.
enum class LinkBehaviour {
    KillOnDestroy,               // ends with the object (every link does at least this)
    KillOnDisable,               // ends as soon as the object is inactive
    PauseOnDisable,              // pauses while inactive and stays paused until played again
    PauseOnDisablePlayOnEnable,  // pauses while inactive and plays on when active again
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- state ---
    // False once killed (or once completed, for tweens that kill themselves at the end).
    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    // Seconds per cycle, without the delay.
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const;
    // Seconds played since the delay ended, over all cycles.
    float Elapsed() const;
    bool IsNested() const { return nested_; }

    // --- control ---
    // Ends the tween now. With `complete` it first jumps to its end value and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value and fires OnComplete (and the callbacks of a sequence's items on
    // the way); the tween is then no longer active unless auto-kill was switched off. An
    // endless tween ends at the end of the cycle it is in. Pause, Play, Restart, Rewind and
    // Complete leave a tween inside a sequence alone: the sequence drives it.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start values and playing again (after the delay again when asked).
    void Restart(bool includeDelay = true);
    // Back to the start values and paused.
    void Rewind();
    // For timed sequences: `co_await tween->WaitForCompletion();` goes on once the tween has
    // completed or ended. Holds the tween weakly.
    WaitUntil WaitForCompletion();

    // --- settings ---
    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // `loops` cycles (-1: forever; 0 counts as 1).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advances in real time, untouched by Time::timeScale (menus while the game is paused).
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // True: advances in the simulation's fixed steps, before physics, instead of once a frame:
    // for tweens that move bodies or characters, so they meet the physics at the same moments
    // at every frame rate. (Draw such objects with an InterpolatedTransform.)
    TweenPtr SetFixedStep(bool fixedStep = true);
    // The end value is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);
    // The duration given was a speed (units per second); the duration follows from the distance.
    // Not for tweens nested in a sequence.
    TweenPtr SetSpeedBased(bool speedBased = true);
    // The object this tween animates: the tween ends when it is destroyed. `Tweens::Kill(target)`
    // finds tweens by it.
    TweenPtr SetTarget(Object* target);
    TweenPtr SetLink(Object* target, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    // False: a completed tween stays alive at its end, so Restart can replay it; Kill ends it.
    TweenPtr SetAutoKill(bool autoKill);

    // --- callbacks (each replaces the previous one of its kind) ---
    // Any callable (a lambda, a std::function, nullptr for none); what it captures is kept in a
    // recycled block, so setting a callback in play costs no allocation.
    template <class F>
    TweenPtr OnStart(F&& action) {  // the first time it plays, after the delay
        return SetCallback(onStart_, std::forward<F>(action));
    }
    template <class F>
    TweenPtr OnUpdate(F&& action) {  // each time it writes its value
        return SetCallback(onUpdate_, std::forward<F>(action));
    }
    template <class F>
    TweenPtr OnStepComplete(F&& action) {  // at the end of every cycle
        return SetCallback(onStepComplete_, std::forward<F>(action));
    }
    template <class F>
    TweenPtr OnComplete(F&& action) {  // when it reaches its end
        return SetCallback(onComplete_, std::forward<F>(action));
    }
    template <class F>
    TweenPtr OnKill(F&& action) {  // when it ends for any reason
        return SetCallback(onKill_, std::forward<F>(action));
    }

    Ease GetEase() const { return ease_; }
    LoopType GetLoopType() const { return loopType_; }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    bool InFixedStep() const { return fixedStep_; }
    bool IsRelative() const { return relative_; }
    bool IsSpeedBased() const { return speedBased_; }
    bool AutoKill() const { return autoKill_; }
    Object* Target() const { return target_.get(); }

    // Moves the tween on by `deltaTime` seconds of its own clock. The tween manager calls this
    // once a frame; tests and tools may step a tween by hand.
    void Advance(float deltaTime);

protected:
    // Puts the animated value at its end state. The default runs the timeline to its end.
    virtual void GoToEnd();
    // The tween is about to write its value for the first time: capture start values here.
    virtual void Startup() {}
    // Writes the value for cycle `loop` at eased progress `progress` (0 start, 1 end; the ease
    // may overshoot). Yoyo cycles arrive already mirrored.
    virtual void ApplyAt(int loop, float progress);
    // The tween was killed; a sequence ends its items here.
    virtual void OnKilled() {}
    // The manager has let go of the ended tween; drop whatever the callbacks hold.
    virtual void OnRelease() {}

    void SetDuration(float seconds);
    void SetDefaultEase(Ease ease) { ease_ = ease; }
    // Whether the timeline step now running fires callbacks (a rewind does not).
    bool FiringCallbacks() const { return firingCallbacks_; }
    bool HasStartedUp() const { return startedUp_; }
    // Seconds into the whole timeline, delay included.
    double TimelinePosition() const { return time_; }
    // Whole timeline: delay plus every cycle; infinite for endless tweens.
    double FullDuration() const;

private:
    friend class TweenSequence;
    friend class TweenManager;

    // Puts the timeline at `time` seconds (delay included), writing the value and, when asked,
    // firing the callbacks passed on the way.
    void GoTo(double time, bool withCallbacks);
    void ApplyCycle(int loop, double cycleTime);
    void EnsureStartedUp();
    void MarkComplete();
    void KillNow();
    // Drops every callback, so a callback that holds its own tween cannot keep it alive.
    void Release();
    // Applies the link: false when the tween must not advance this frame (killed or paused).
    bool CheckLink();
    bool TargetLost() const;
    static void Fire(const std::function<void()>& action);
    // A tween's own callbacks are shared, so firing one keeps it alive (it may replace itself
    // or end its tween while it runs) without copying what it captured.
    using Action = detail::RecycledFunction<void()>;
    using Callback = std::shared_ptr<const Action>;
    template <class F>
    static Callback Hold(F&& action) {
        Action held(std::forward<F>(action));
        if (!held) return nullptr;
        return std::allocate_shared<const Action>(detail::SequenceAllocator<Action>(), std::move(held));
    }
    static void Fire(const Callback& action);
    template <class F>
    TweenPtr SetCallback(Callback& slot, F&& action) {
        slot = Hold(std::forward<F>(action));
        return shared_from_this();
    }

    // settings
    float delay_ = 0;
    float duration_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = DEFAULT_EASE;
    bool ignoreTimeScale_ = false;
    bool fixedStep_ = false;
    bool relative_ = false;
    bool speedBased_ = false;
    bool autoKill_ = true;
    Ref<Object> target_;
    bool hasTarget_ = false;
    LinkBehaviour link_ = LinkBehaviour::KillOnDestroy;
    bool hasLink_ = false;

    // state
    bool active_ = true;
    bool complete_ = false;
    bool playing_ = true;
    bool nested_ = false;
    bool startedUp_ = false;
    bool startFired_ = false;
    bool pausedByLink_ = false;
    bool firingCallbacks_ = true;
    double time_ = 0;
    int lastLoop_ = -1;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace engine
