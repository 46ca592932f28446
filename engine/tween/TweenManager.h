#pragma once
// Owns and advances every running tween. It plugs itself into the frame (FramePhase::Tweens)
// the first time it is used: each frame, every playing tween moves on by the frame's game time
// (or real time, for tweens that ignore the time scale); ended tweens are dropped. Tweens set
// to the fixed step move on in each fixed step instead (FramePhase::PhysicsStep, before the
// physics world), by the step's time.
// Tweens made while the manager is stepping start moving in the next frame (step).
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& I();

    // Takes a new tween into the frame. The factories in `Tweens` do this; so must custom tweens.
    void Add(TweenPtr tween);

    // One frame, with the clock's deltas: the tweens not set to the fixed step.
    void Update();
    void Update(float deltaTime, float unscaledDeltaTime);
    // One fixed step: the tweens set to it.
    void FixedStep();

    // In the PhysicsStep phase, before the physics world reads the moved transforms.
    static constexpr int FIXED_STEP_ORDER = -100;

    // Ends the tweens animating `target` (see Tween::SetTarget / SetLink); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Tweens running on their own (not inside a sequence) and not yet ended.
    int ActiveCount() const;

    // Forgets every tween without running its callbacks and reseeds the shake generator: for a
    // fresh run, together with Runtime::Reset.
    void Reset();

    // The generator behind shakes: seeded, so headless runs repeat, and apart from the game's
    // own generator, so a cosmetic shake never changes what the game draws next.
    Rng& Random() { return rng_; }

private:
    TweenManager();
    void Advance(bool fixedStep, float deltaTime, float unscaledDeltaTime);
    void Step(Tween& tween, float deltaTime, float unscaledDeltaTime);
    void Compact();

    static constexpr size_t LIST_ROOM = 64;  // tweens before the lists below grow
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> ended_;  // Compact's scratch list
    Rng rng_;
    bool updating_ = false;
};

}  // namespace engine
