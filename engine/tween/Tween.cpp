// Sections: state | control | settings | callbacks | timeline | links.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// A long hitch can carry an endless short tween over many cycles in one step; only the last
// few of them are played through (their cycle-end callbacks fire), the rest are skipped.
constexpr int MAX_CYCLES_PER_STEP = 64;

// Objects that are neither a GameObject nor a Component count as active, and so does null.
bool IsObjectActive(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->ActiveInHierarchy();
    if (auto* c = dynamic_cast<Component*>(o)) return c->IsActiveAndEnabled();
    return true;
}

}  // namespace

// --- state ---

int Tween::CompletedLoops() const {
    // An endless tween that was completed by hand counts the cycle it was in: with lastLoop_ at 3
    // it reports 4.
    if (complete_) return loops_ < 0 ? std::max(lastLoop_, 0) + 1 : (duration_ > 0 ? loops_ : 1);
    return std::max(lastLoop_, 0);
}

float Tween::Elapsed() const {
    return static_cast<float>(std::max(0.0, time_ - delay_));
}

// The delay is counted once, not per cycle: delay 1, duration 0.5 and 3 loops give 2.5.
double Tween::FullDuration() const {
    // A zero-length tween plays a single cycle: repeating nothing forever would never end.
    if (duration_ <= 0) return delay_;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + static_cast<double>(duration_) * loops_;
}

// --- control ---

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) Complete();
    // If completing already auto-killed the tween, this returns at once, so onKill_ does not fire
    // twice.
    KillNow();
}

void Tween::Complete() {
    if (!active_ || complete_ || nested_) return;
    GoToEnd();
    // A finite tween is normally marked by GoTo already; an endless one has no end to reach and is
    // marked here.
    if (active_ && !complete_) MarkComplete();
}

void Tween::Pause() {
    if (nested_) return;
    playing_ = false;
    // Forgetting the link's pause keeps a re-enabled object from resuming a tween that was paused
    // by hand.
    pausedByLink_ = false;
}

void Tween::Play() {
    if (!active_ || nested_) return;
    playing_ = true;
    pausedByLink_ = false;
}

void Tween::TogglePause() {
    if (playing_) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Restart(bool includeDelay) {
    if (!active_ || nested_) return;
    complete_ = false;
    // With a delay of 2, this goes back to 0 and waits again, or straight to 2, where the first
    // cycle begins.
    GoTo(includeDelay ? 0.0 : delay_, false);
    playing_ = true;
    pausedByLink_ = false;
}

void Tween::Rewind() {
    if (!active_ || nested_) return;
    complete_ = false;
    GoTo(0.0, false);
    playing_ = false;
    pausedByLink_ = false;
}

// The weak pointer keeps the wait from holding the tween alive; a tween that is gone or killed
// counts as done.
WaitUntil Tween::WaitForCompletion() {
    std::weak_ptr<Tween> self = weak_from_this();
    auto done = [self] {
        auto t = self.lock();
        return !t || !t->IsActive() || t->IsComplete();
    };
    // Passed by name because WaitUntil rejects a temporary lambda whose captures have a
    // destructor.
    return WaitUntil(done);
}

// --- settings ---

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; zero becomes one cycle.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return shared_from_this();
}

TweenPtr Tween::SetFixedStep(bool fixedStep) {
    fixedStep_ = fixedStep;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}

TweenPtr Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
    target_ = target;
    // Remembers that a target was given, so TargetLost can tell a destroyed target from one never
    // set.
    hasTarget_ = target != nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetLink(Object* target, LinkBehaviour behaviour) {
    // The link watches the same target_ that SetTarget writes, so a later SetTarget also changes
    // the object watched.
    target_ = target;
    hasTarget_ = target != nullptr;
    link_ = behaviour;
    hasLink_ = target != nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

// --- callbacks ---

void Tween::Fire(const std::function<void()>& action) {
    // A copy: the callback may replace itself or end its tween while it runs.
    if (!action) return;
    auto copy = action;
    copy();
}

void Tween::Fire(const Callback& action) {
    if (!action) return;
    // The local copy keeps the call independent of the field, which the callback may clear or
    // replace.
    Callback keep = action;
    (*keep)();
}

// --- timeline ---

void Tween::Advance(float deltaTime) {
    if (!active_ || !playing_ || complete_ || nested_) return;
    // A negative step counts as zero, so this path never moves time backwards.
    GoTo(time_ + std::max(0.0f, deltaTime), true);
}

void Tween::GoToEnd() {
    if (FullDuration() < std::numeric_limits<double>::infinity()) {
        GoTo(FullDuration(), true);
        return;
    }
    // Endless: the end of the cycle it is in.
    EnsureStartedUp();
    if (!active_) return;
    const int loop = std::max(lastLoop_, 0);
    // Under Yoyo an odd cycle ends on the start value, so completing there lands on that one.
    ApplyCycle(loop, duration_);
    lastLoop_ = loop;
    Fire(onUpdate_);
}

void Tween::ApplyAt(int, float) {}

void Tween::SetDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
}

void Tween::EnsureStartedUp() {
    if (startedUp_) return;
    // Set before the calls below, so a Startup or onStart_ that moves this tween again does not
    // start it twice.
    startedUp_ = true;
    Startup();
    if (!startFired_) {
        startFired_ = true;
        Fire(onStart_);
    }
}

// Odd Yoyo cycles run the clock in reverse before easing, so they retrace the same curve: with
// duration 2, loop 1 and cycleTime 0.5, progress is 1.5 / 2 = 0.75.
void Tween::ApplyCycle(int loop, double cycleTime) {
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    float progress;
    if (duration_ > 0) {
        const double x = backwards ? duration_ - cycleTime : cycleTime;
        progress = static_cast<float>(x / duration_);
    } else {
        progress = backwards ? 0.0f : 1.0f;
    }
    ApplyAt(loop, EvaluateEase(ease_, progress));
}

// Every move along the timeline ends here, forwards or back. User callbacks can kill the tween at
// several points, hence the repeated active_ checks.
void Tween::GoTo(double to, bool withCallbacks) {
    if (!active_) return;
    if (TargetLost()) {
        KillNow();
        return;
    }
    // A callback may call GoTo again with another setting; the guard puts the outer value back on
    // every way out, exceptions included.
    const bool savedFiring = firingCallbacks_;
    firingCallbacks_ = withCallbacks;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{firingCallbacks_, savedFiring};

    const double prev = time_;
    time_ = std::clamp(to, 0.0, FullDuration());
    if (time_ < delay_) {
        // Back before the start (a rewind, or a sequence playing backwards).
        if (startedUp_) {
            // Only a tween that has started up has written a value to put back.
            ApplyCycle(0, 0);
            lastLoop_ = 0;
        }
        complete_ = false;
        return;
    }
    EnsureStartedUp();  // a speed-based tween learns its duration here
    if (!active_) return;
    const double full = FullDuration();
    // Clamped again from the requested time, since start-up may have changed the duration and the
    // first clamp used the old one.
    time_ = std::min(std::max(to, 0.0), full);

    const double played = time_ - delay_;
    int loop = 0;
    double cycleTime = 0;
    if (duration_ > 0) {
        const double whole = std::floor(played / duration_);
        // Landing exactly on the end belongs to the last cycle, not to a new one. With duration 2
        // and 3 loops, played 5 gives loop 2 at time 1, and played 6 gives loop 2 at time 2.
        if (loops_ >= 0 && whole >= loops_) {
            loop = loops_ - 1;
            cycleTime = duration_;
        } else {
            // The cap keeps the cast within int on an endless tween that has run very long.
            loop =
                static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
            cycleTime = played - whole * duration_;
        }
    }

    // Going from cycle 0 to 3 finishes cycles 0, 1 and 2 here. A jump from 0 to 200 starts at 136.
    // Moving backwards fires no cycle ends.
    if (withCallbacks && time_ >= prev) {
        // Cycles finished on the way: each ends on its end value before its callback.
        for (int k = std::max({lastLoop_, 0, loop - MAX_CYCLES_PER_STEP}); k < loop && active_; ++k) {
            ApplyCycle(k, duration_);
            Fire(onStepComplete_);
        }
        if (!active_) return;
    }
    ApplyCycle(loop, cycleTime);
    lastLoop_ = loop;
    if (!active_) return;
    if (withCallbacks) Fire(onUpdate_);

    const bool atEnd = time_ >= full;
    if (!atEnd) {
        complete_ = false;
    } else if (!complete_ && active_) {
        // The final cycle is not covered by the loop above, so its cycle end fires here, ahead of
        // onComplete_.
        if (withCallbacks) Fire(onStepComplete_);
        if (active_) MarkComplete();
    }
}

void Tween::MarkComplete() {
    complete_ = true;
    // A nested tween belongs to its sequence, which may play it again in its next cycle.
    const bool kill = autoKill_ && !nested_;
    if (kill) active_ = false;  // already reads as ended inside OnComplete
    // Silent moves such as Restart and Rewind suppress onComplete_, while onKill_ below fires
    // regardless.
    if (firingCallbacks_) Fire(onComplete_);
    if (kill) {
        OnKilled();
        Fire(onKill_);
    }
}

void Tween::KillNow() {
    if (!active_) return;
    // Cleared first, so a Kill from within OnKilled or onKill_ finds the tween inactive and
    // returns.
    active_ = false;
    playing_ = false;
    OnKilled();
    Fire(onKill_);
}

void Tween::Release() {
    // Fire ignores empty callbacks, so none of these runs after this point.
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    OnRelease();
}

// --- links ---

bool Tween::TargetLost() const {
    return hasTarget_ && !target_;
}

// Returns whether the tween may go on, killing, pausing or resuming it to follow its object.
bool Tween::CheckLink() {
    if (TargetLost()) {
        KillNow();
        return false;
    }
    if (!hasLink_ || link_ == LinkBehaviour::KillOnDestroy) return true;
    const bool objectActive = IsObjectActive(target_.get());
    switch (link_) {
        case LinkBehaviour::KillOnDestroy:
            return true;
        case LinkBehaviour::KillOnDisable:
            if (objectActive) return true;
            KillNow();
            return false;
        case LinkBehaviour::PauseOnDisable:
            if (objectActive) return true;
            // Nothing records this pause, so the tween stays paused after the object is enabled
            // until Play is called.
            playing_ = false;
            return false;
        case LinkBehaviour::PauseOnDisablePlayOnEnable:
            if (!objectActive) {
                // Only a tween that was playing is marked, so one already paused by hand stays
                // paused on enable.
                if (playing_) {
                    playing_ = false;
                    pausedByLink_ = true;
                }
                return false;
            }
            if (pausedByLink_) {
                pausedByLink_ = false;
                playing_ = true;
            }
            return true;
    }
    return true;
}

}  // namespace engine
