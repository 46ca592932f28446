#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween: it loops, eases,
// delays, pauses and ends like any other. Items go in before the sequence first plays:
//   Append(t)           after everything so far
//   Join(t)             at the start of the item added last
//   Insert(at, t)       at `at` seconds
//   AppendInterval(s)   `s` seconds of nothing
//   AppendCallback(f), InsertCallback(at, f)
// Nested tweens belong to the sequence from then on: it drives them and they end with it.
// Sequences play linearly unless given an ease. A Yoyo sequence plays its items backwards
// (callbacks fire on both passes); Incremental loops replay it like Restart.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence();

    std::shared_ptr<TweenSequence> Append(const TweenPtr& tween);
    std::shared_ptr<TweenSequence> Join(const TweenPtr& tween);
    std::shared_ptr<TweenSequence> Insert(float atPosition, const TweenPtr& tween);
    std::shared_ptr<TweenSequence> AppendInterval(float seconds);
    std::shared_ptr<TweenSequence> AppendCallback(std::function<void()> callback);
    std::shared_ptr<TweenSequence> InsertCallback(float atPosition, std::function<void()> callback);

protected:
    void ApplyAt(int loop, float progress) override;
    void OnKilled() override;
    void OnRelease() override;

private:
    struct Item {
        float at = 0;    // start, seconds into the sequence
        float span = 0;  // the tween's delay and all its cycles
        TweenPtr tween;
        std::function<void()> callback;
    };

    void CheckOpen() const;
    void Adopt(const TweenPtr& tween) const;
    void AddItem(Item item);
    std::shared_ptr<TweenSequence> Self();
    // Drives the items from the last position to `position` (seconds).
    void MoveTo(float position);

    std::vector<Item> items_;  // by start time; items at the same time keep their order
    float end_ = 0;
    float lastStart_ = 0;  // where Join puts the next item
    float position_ = -1;  // last position driven; -1 before a cycle begins, so items at 0 fire
    int cycle_ = -1;
};

}  // namespace engine
