#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr uint64_t SHAKE_SEED = 0x7EE4u;
}

TweenManager& TweenManager::I() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() : rng_(SHAKE_SEED) {
    // Room for a level's tweens and for the batch that ends at once (a plank's pieces), so the
    // first busy frame in play does not grow the lists.
    tweens_.reserve(LIST_ROOM);
    ended_.reserve(LIST_ROOM);
    Runtime::I().AddSystem(FramePhase::Tweens, [this] { Update(); });
    Runtime::I().AddSystem(
        FramePhase::PhysicsStep, [this] { FixedStep(); }, FIXED_STEP_ORDER);
}

void TweenManager::Add(TweenPtr tween) {
    if (!tween) return;
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update() {
    Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Advance(false, deltaTime, unscaledDeltaTime);
}

void TweenManager::FixedStep() {
    // The step's game time; the time scale already decides how often steps come.
    const float dt = Time::FixedDeltaTime();
    Advance(true, dt, dt);
}

void TweenManager::Advance(bool fixedStep, float deltaTime, float unscaledDeltaTime) {
    if (updating_) return;  // a callback stepping the manager again would step tweens twice
    updating_ = true;
    const size_t count = tweens_.size();
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        if (!tweens_[i] || tweens_[i]->InFixedStep() != fixedStep) continue;
        TweenPtr tween = tweens_[i];  // a callback may kill it or reset the manager
        any = true;
        Step(*tween, deltaTime, unscaledDeltaTime);
        if (tweens_.size() < count) break;  // Reset from inside a callback
    }
    updating_ = false;
    if (any || !fixedStep) Compact();
}

void TweenManager::Step(Tween& tween, float deltaTime, float unscaledDeltaTime) {
    if (!tween.IsActive() || tween.IsNested()) return;
    // A failing callback ends its own tween, not the frame.
    try {
        if (!tween.CheckLink()) return;
        tween.Advance(tween.IgnoreTimeScale() ? unscaledDeltaTime : deltaTime);
    } catch (const std::exception& e) {
        Log::Exception(e);
        tween.KillNow();
    }
}

void TweenManager::Compact() {
    // The running tweens keep their order; the ended ones go to a list whose room is reused
    // (taken while in use: a release below may compact again).
    std::vector<TweenPtr> ended = std::move(ended_);
    ended.clear();
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr& t = tweens_[i];
        if (t && t->IsActive() && !t->IsNested()) {
            if (kept != i) tweens_[kept] = std::move(t);
            ++kept;
        } else if (t && !t->IsNested()) {
            ended.push_back(std::move(t));
        }
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
    // Released after the list is settled: dropping callbacks can free objects that hold handles.
    for (auto& t : ended) t->Release();
    ended.clear();
    if (ended.capacity() > ended_.capacity()) ended_ = std::move(ended);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    std::vector<TweenPtr> hits;
    for (const auto& t : tweens_) {
        if (t && t->IsActive() && !t->IsNested() && t->Target() == target) hits.push_back(t);
    }
    for (auto& t : hits) t->Kill(complete);
    if (!updating_) Compact();
    return static_cast<int>(hits.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<TweenPtr> hits;
    for (const auto& t : tweens_) {
        if (t && t->IsActive() && !t->IsNested()) hits.push_back(t);
    }
    for (auto& t : hits) t->Kill(complete);
    if (!updating_) Compact();
    return static_cast<int>(hits.size());
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) {
        return t && t->IsActive() && !t->IsNested() && t->Target() == target;
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t && t->IsActive() && !t->IsNested();
    }));
}

void TweenManager::Reset() {
    std::vector<TweenPtr> all;
    all.swap(tweens_);
    for (auto& t : all) {
        if (!t) continue;
        t->active_ = false;
        t->playing_ = false;
        t->Release();
    }
    // The room stays for the next run (a tween made by a release above moves over with it).
    all.clear();
    if (all.capacity() > tweens_.capacity()) {
        for (auto& t : tweens_) all.push_back(std::move(t));
        tweens_.swap(all);
    }
    rng_.Seed(SHAKE_SEED);
}

}  // namespace engine
