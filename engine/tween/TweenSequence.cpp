/*
 * Keeps a timeline of items sorted by start time and plays it by moving one position along it.
 * Tweens and callbacks are placed through AddItem, which also keeps the duration equal to the
 * timeline's length. In play, ApplyAt turns loop and progress into a position in seconds, and
 * MoveTo brings the nested tweens there and fires the callbacks passed on the way. Filling has to
 * be over before playing starts, since MoveTo walks the list while callbacks run.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace engine {

TweenSequence::TweenSequence() {
    SetDefaultEase(Ease::Linear);
}

std::shared_ptr<TweenSequence> TweenSequence::Self() {
    return std::static_pointer_cast<TweenSequence>(shared_from_this());
}

void TweenSequence::CheckOpen() const {
    if (!IsActive()) throw ArgumentException("The sequence has ended.", "sequence");
    if (HasStartedUp() || TimelinePosition() > 0)
        throw ArgumentException("The sequence has already started playing.", "sequence");
    // A sequence inside another is closed: otherwise two sequences could contain each other.
    if (IsNested()) throw ArgumentException("A nested sequence cannot take new items.", "sequence");
}

void TweenSequence::Adopt(const TweenPtr& tween) const {
    if (!tween) throw ArgumentNullException("tween");
    if (tween.get() == this) throw ArgumentException("A sequence cannot contain itself.", "tween");
    if (!tween->IsActive()) throw ArgumentException("The tween has ended.", "tween");
    if (tween->nested_) throw ArgumentException("The tween is already in a sequence.", "tween");
    if (tween->startedUp_ || tween->time_ > 0)
        throw ArgumentException("The tween has already started playing.", "tween");
    if (std::isinf(tween->FullDuration()))
        throw ArgumentException("An endless tween cannot be nested in a sequence.", "tween");
    // The span has to be known on insertion, but a speed-based tween works out its duration only
    // in Startup, from the distance to travel.
    if (tween->speedBased_)
        throw ArgumentException("A speed-based tween cannot be nested in a sequence.", "tween");
    tween->nested_ = true;
}

void TweenSequence::AddItem(Item item) {
    lastStart_ = item.at;
    end_ = std::max(end_, item.at + item.span);
    // Inserting before the first later start keeps equal starts in the order they were added: with
    // starts 0, 1, 1 a new item at 1 goes last.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](float t, const Item& i) { return t < i.at; });
    items_.insert(at, std::move(item));
    SetDuration(end_);
}

std::shared_ptr<TweenSequence> TweenSequence::Append(const TweenPtr& tween) {
    return Insert(end_, tween);
}

std::shared_ptr<TweenSequence> TweenSequence::Join(const TweenPtr& tween) {
    return Insert(lastStart_, tween);
}

std::shared_ptr<TweenSequence> TweenSequence::Insert(float atPosition, const TweenPtr& tween) {
    CheckOpen();
    Adopt(tween);
    AddItem({std::max(0.0f, atPosition), static_cast<float>(tween->FullDuration()), tween, nullptr});
    return Self();
}

std::shared_ptr<TweenSequence> TweenSequence::AppendInterval(float seconds) {
    CheckOpen();
    // No item is stored, only the length grows. With end_ at 2, an interval of 1 moves it to 3,
    // while a following Join starts at 2, together with the interval.
    lastStart_ = end_;
    end_ += std::max(0.0f, seconds);
    SetDuration(end_);
    return Self();
}

std::shared_ptr<TweenSequence> TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(end_, std::move(callback));
}

std::shared_ptr<TweenSequence> TweenSequence::InsertCallback(float atPosition,
                                                             std::function<void()> callback) {
    CheckOpen();
    if (!callback) throw ArgumentNullException("callback");
    AddItem({std::max(0.0f, atPosition), 0.0f, nullptr, std::move(callback)});
    return Self();
}

void TweenSequence::ApplyAt(int loop, float progress) {
    const float length = Duration();
    // An ease may overshoot, so the position is held to the timeline: at length 2, progress 1.1
    // gives 2, not 2.2.
    const float position = std::clamp(progress * length, 0.0f, length);
    if (loop != cycle_) {
        if (cycle_ >= 0 && loop > cycle_ && GetLoopType() != LoopType::Yoyo) {
            // A new cycle from the top: every item back at its start, latest first, so the
            // earliest item's start value is the one left standing. No callbacks on the way back.
            const bool saved = firingCallbacks_;
            firingCallbacks_ = false;
            MoveTo(0);
            firingCallbacks_ = saved;
            position_ = -1;
        }
        cycle_ = loop;
    }
    MoveTo(position);
}

void TweenSequence::MoveTo(float position) {
    const float from = position_;
    const bool callbacks = FiringCallbacks();
    // Callbacks may end the sequence; items are never added once it plays, so the list holds.
    if (position >= from) {
        for (const Item& item : items_) {
            if (!IsActive()) return;
            if (item.tween) {
                Tween& t = *item.tween;
                // Not reached yet: its start value is read only when the sequence gets there.
                if (!t.IsActive() || position < item.at) continue;
                // A step that jumps past the item's end still lands on it: an item at 1 with span
                // 2 gets local time 2 when the position is 5.
                const double local = std::min<double>(position - item.at, item.span);
                // An item reached exactly at its start has local time and time_ both 0, yet still
                // has to start up; the startedUp_ test lets it through.
                if (local == t.time_ && t.startedUp_) continue;
                t.GoTo(local, callbacks);
            } else if (callbacks && from < item.at && item.at <= position) {
                Fire(item.callback);
            }
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!IsActive()) return;
            const Item& item = *it;
            if (item.tween) {
                Tween& t = *item.tween;
                // An item that has not played yet is left alone, so the way back does not start it
                // up.
                if (!t.IsActive() || (!t.startedUp_ && t.time_ == 0)) continue;
                const double local = std::clamp<double>(position - item.at, 0.0, item.span);
                if (local != t.time_) t.GoTo(local, callbacks);
            } else if (callbacks && position <= item.at && item.at < from) {
                // The point the move leaves from is excluded: a callback at 2 fired on arriving at
                // 2, so going back from 2 does not fire it again.
                Fire(item.callback);
            }
        }
    }
    // A silent rewind to the start lets the items at 0 fire again on the next pass.
    position_ = (!callbacks && position <= 0) ? -1 : position;
}

void TweenSequence::OnKilled() {
    for (const Item& item : items_) {
        if (item.tween) item.tween->KillNow();
    }
}

void TweenSequence::OnRelease() {
    for (const Item& item : items_) {
        if (item.tween) item.tween->Release();
    }
    // Clearing the list also lets go of whatever the callbacks captured.
    items_.clear();
}

}  // namespace engine
