// Sequences: where items sit on the timeline, the order things happen in, loops and misuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using hopscape_test::TweenTest;

namespace {

// The callbacks made here write to the fixture's event log through this, so they must not run once
// the fixture is gone. The base TearDown resets the tween manager before that happens.
class Sequences : public TweenTest {
protected:
    // A linear tween of `value` to `end` that logs its start and end into `events`.
    std::shared_ptr<Tweener<float>> Logged(const std::string& name, float* value, float end, float duration) {
        // Getter and setter hold the raw pointer, so the caller's float must live for as long as
        // the tween is stepped.
        auto t = Tweens::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, end,
                                   duration);
        // Linear replaces the default OutQuad, so expected values in these tests are simple
        // proportions of the elapsed time.
        t->SetEase(Ease::Linear)
            ->OnStart([this, name] { events.push_back(name + ".start"); })
            ->OnComplete([this, name] { events.push_back(name + ".done"); });
        return t;
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Sequences, ItemsPlayInTimelineOrderWithTheirCallbacks) {
    float x = 0, y = 0, z = 0;
    auto seq = Tweens::NewSequence();
    // Append places an item at the current end, Join beside the last appended item, and Insert at
    // an absolute time. The inserted d covers 0.5 to 0.75 and so does not lengthen the sequence.
    seq->Append(Logged("a", &x, 1, 1))    // 0 .. 1
        ->AppendCallback(Mark("cb1"))     // 1
        ->Append(Logged("b", &x, 3, 1))   // 1 .. 2, the same value as a
        ->Join(Logged("c", &y, 1, 0.5f))  // 1 .. 1.5
        ->AppendInterval(0.5f)            // 2 .. 2.5
        ->AppendCallback(Mark("cb2"))     // 2.5
        ->Insert(0.5f, Logged("d", &z, 1, 0.25f));
    seq->OnComplete(Mark("seq.done"));
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);

    // Advance steps the sequence by hand, without frames. This step lands exactly on the end of d,
    // so d starts and completes within it while a is still running.
    seq->Advance(0.75f);
    EXPECT_EQ(events, (Events{"a.start", "d.start", "d.done"}));
    events.clear();
    seq->Advance(0.5f);  // 1.25: a has ended, b and c are under way
    EXPECT_EQ(events, (Events{"a.done", "cb1", "b.start", "c.start"}));
    // At 1.25, b is a quarter of the way from 1 to 3, which gives 1.5. A start value read when b
    // was created would have been 0 and given 0.75.
    EXPECT_FLOAT_EQ(x, 1.5f) << "b read its start value (a's end) when the sequence reached it";
    EXPECT_FLOAT_EQ(y, 0.5f);
    events.clear();
    seq->Advance(1.0f);  // 2.25: inside the interval
    // b is reported before c although c ends earlier, at 1.5 against 2. Within one step, items
    // that start together follow the order they were added in, not their end times.
    EXPECT_EQ(events, (Events{"b.done", "c.done"}));
    EXPECT_EQ(x, 3);
    events.clear();
    // This step runs past the end at 2.5. The last callback still fires, and it comes before the
    // sequence's own completion.
    seq->Advance(1.0f);
    EXPECT_EQ(events, (Events{"cb2", "seq.done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, CallbacksAtTheStartFireOnTheFirstStep) {
    auto seq = Tweens::NewSequence();
    seq->AppendCallback(Mark("first"))->AppendInterval(1)->AppendCallback(Mark("last"));
    // A callback at time 0 does not fire when it is added. It waits for the sequence's first step.
    Frames(1);
    EXPECT_EQ(events, Events{"first"});
    Frames(70);
    EXPECT_EQ(events, (Events{"first", "last"}));
}

TEST_F(Sequences, KillCompleteRunsTheRestInOrder) {
    float x = 0, y = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Logged("a", &x, 2, 1))->AppendCallback(Mark("cb"))->Append(Logged("b", &y, 5, 1));
    seq->Advance(0.5f);
    events.clear();
    // Killing with true plays out what is left: a finishes, the callback fires, and b, which had
    // not begun, both starts and completes.
    seq->Kill(true);
    EXPECT_EQ(events, (Events{"a.done", "cb", "b.start", "b.done"}));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 5);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, KillStopsEveryItemWhereItStands) {
    float x = 0;
    auto inner = Logged("a", &x, 4, 1);
    auto seq = Tweens::NewSequence();
    seq->Append(inner)->AppendCallback(Mark("never"));
    // Half a second in, the callback at 1 s is still ahead, and a plain Kill must not run it.
    Frames(30);
    seq->Kill();
    const float stopped = x;
    Frames(60);
    EXPECT_EQ(x, stopped);
    EXPECT_FALSE(inner->IsActive()) << "items end with their sequence";
    EXPECT_EQ(std::count(events.begin(), events.end(), "never"), 0);
}

TEST_F(Sequences, RestartLoopsPutEveryItemBackAtItsStart) {
    // The fade platform's pattern: out, hold, in, hold, forever.
    float fade = 1;
    auto seq = Tweens::NewSequence();
    seq->Append(Logged("out", &fade, 0, 1))
        ->AppendInterval(0.5f)
        ->Append(Logged("in", &fade, 1, 1))
        ->AppendInterval(0.5f)
        ->SetLoops(-1);
    seq->Advance(0.5f);
    EXPECT_FLOAT_EQ(fade, 0.5f);
    seq->Advance(1.0f);  // 1.5: holding at 0
    EXPECT_EQ(fade, 0);
    // One cycle lasts 1 + 0.5 + 1 + 0.5 = 3 s, so this step lands exactly on the seam between two
    // cycles.
    seq->Advance(1.5f);  // 3.0: one cycle done, the next one at its start
    EXPECT_EQ(fade, 1);
    seq->Advance(0.25f);
    EXPECT_FLOAT_EQ(fade, 0.75f);
    seq->Advance(1.0f);  // 4.25: holding at 0 again
    EXPECT_EQ(fade, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "out.done"), 2) << "items complete once per cycle";
    EXPECT_EQ(std::count(events.begin(), events.end(), "out.start"), 1) << "but start only once";
}

TEST_F(Sequences, RestartingALoopLeavesTheEarliestStartValueStanding) {
    float x = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Logged("a", &x, 1, 1))->Append(Logged("b", &x, 3, 1))->SetLoops(2);
    // The cycle is 2 s long, so this is 0.25 s into the second one. Both items write x, and b's
    // start value is 1: if rewinding wrote that last, x would read 1 instead of 0.25.
    seq->Advance(2.25f);
    EXPECT_FLOAT_EQ(x, 0.25f) << "a, not b, owns the value at the top of the cycle";
}

TEST_F(Sequences, YoyoPlaysBackwardsAndFiresCallbacksOnBothPasses) {
    float x = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Logged("a", &x, 2, 1))->AppendCallback(Mark("mid"))->Append(Logged("b", &x, 6, 1));
    seq->SetLoops(2, LoopType::Yoyo);
    // b runs from 2 to 6, so halfway through it x is 4.
    seq->Advance(1.5f);
    EXPECT_FLOAT_EQ(x, 4);
    // On the way back, 2.5 s mirrors to 1.5 s in the 2 s timeline, hence the same value as before.
    seq->Advance(1.0f);  // 2.5: half a second back from the end
    EXPECT_FLOAT_EQ(x, 4);
    seq->Advance(1.0f);  // 3.5: back in a
    EXPECT_FLOAT_EQ(x, 1);
    // The callback sits at 1 s, which is passed once going forward and again at 3 s going back.
    EXPECT_EQ(std::count(events.begin(), events.end(), "mid"), 2);
    seq->Advance(1.0f);
    EXPECT_EQ(x, 0) << "a yoyo with two cycles ends where it began";
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, NestedSequencesAndEasedSequences) {
    float x = 0, y = 0;
    auto inner = Tweens::NewSequence();
    inner->Append(Logged("x", &x, 1, 0.5f))->Append(Logged("y", &y, 1, 0.5f));
    auto outer = Tweens::NewSequence();
    outer->AppendInterval(0.5f)->Append(inner)->AppendCallback(Mark("end"));
    // The inner sequence begins at 0.5, so it stands at 0.75: its first item is done and its
    // second is halfway.
    outer->Advance(1.25f);
    EXPECT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    outer->Advance(0.25f);
    EXPECT_EQ(events.back(), "end");

    float v = 0;
    auto eased = Tweens::NewSequence();
    eased->Append(Logged("v", &v, 1, 1))->SetEase(Ease::InQuad);
    eased->Advance(0.5f);
    // Progress 0.5 is eased to 0.25 before it reaches the linear item, which then shows 0.25.
    EXPECT_FLOAT_EQ(v, 0.25f) << "the sequence's ease shapes its whole timeline";
}

TEST_F(Sequences, AnItemWhoseObjectIsDestroyedDropsOutAndTheRestPlaysOn) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Move(a->GetTransform(), {0, 0, 4}, 1))
        ->Join(Tweens::Move(b->GetTransform(), {4, 0, 0}, 1));
    seq->AppendCallback(Mark("end"));
    Frames(20);
    // Removes the object at once, about a third of the way through both moves, while the sequence
    // still holds an item for it.
    DestroyImmediate(a);
    Frames(60);
    EXPECT_EQ(b->GetTransform().Position(), Vector3(4, 0, 0));
    // The closing callback still fires, so losing an item does not stop the timeline.
    EXPECT_EQ(events, Events{"end"});
}

TEST_F(Sequences, WhatASequenceRefuses) {
    auto seq = Tweens::NewSequence();
    float v = 0;
    // Gives each check a new, acceptable tween, so that a refusal can come only from the condition
    // under test.
    auto make = [&] { return Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1, 1); };

    EXPECT_THROW(seq->Append(nullptr), ArgumentNullException);
    EXPECT_THROW(seq->Append(seq), ArgumentException);
    // An endless item would leave no end time to place later items at.
    EXPECT_THROW(seq->Append(make()->SetLoops(-1)), ArgumentException) << "endless";
    // A speed-based tween gets its length from the distance, which is not known until its start
    // value is read.
    EXPECT_THROW(seq->Append(make()->SetSpeedBased()), ArgumentException);
    auto ended = make();
    ended->Kill();
    EXPECT_THROW(seq->Append(ended), ArgumentException);
    auto started = make();
    started->Advance(0.1f);
    EXPECT_THROW(seq->Append(started), ArgumentException);
    auto once = make();
    // This append succeeds, so the refusals above have left the sequence usable.
    seq->Append(once);
    auto other = Tweens::NewSequence();
    EXPECT_THROW(other->Append(once), ArgumentException) << "already in a sequence";
    // Nesting seq in other is what closes seq to further items.
    other->Append(seq);
    EXPECT_THROW(seq->Append(make()), ArgumentException) << "a nested sequence is closed";
    EXPECT_THROW(seq->AppendCallback(nullptr), ArgumentException);
    other->Advance(0.1f);
    EXPECT_THROW(other->AppendInterval(1), ArgumentException) << "no new items once it plays";
}

TEST_F(Sequences, NestedTweensIgnoreTheirOwnControls) {
    float v = 0;
    auto t = Logged("t", &v, 1, 1);
    auto seq = Tweens::NewSequence();
    seq->Append(t);
    // Pausing a nested tween has no effect, because its time comes from the sequence and not from
    // the manager.
    t->Pause();
    Frames(30);
    EXPECT_GT(v, 0) << "the sequence drives its items";
    EXPECT_TRUE(t->IsNested());
    // Appending took the tween out of the manager's own count. Otherwise it would be stepped twice
    // a frame.
    EXPECT_EQ(TweenManager::I().ActiveCount(), 1) << "only the sequence runs on its own";
}
