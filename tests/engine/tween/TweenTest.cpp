// Single tweens: values, loops, timing, control and the links that end them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using hopscape_test::TweenTest;

namespace {

class Tweening : public TweenTest {};

// A float tween on `value`, stepped by hand.
std::shared_ptr<Tweener<float>> FloatTween(float* value, float end, float duration) {
    // The pointer is read and written on later steps, so the float must outlive the stepping. The
    // ease stays at the default OutQuad unless a test sets another.
    return Tweens::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, end,
                             duration);
}

}  // namespace

TEST_F(Tweening, MoveLandsExactlyOnItsEndValue) {
    GameObject* o = GameObject::Create("Platform");
    o->GetTransform().SetPosition({1, 2, 3});
    // These decimals have no exact binary form, so adding a scaled difference to the start could
    // miss the end by a rounding error. The exact comparison below needs the end value itself to
    // be written.
    const Vector3 end(4.1f, -7.3f, 0.7f);
    int completed = 0;
    auto t = Tweens::Move(o->GetTransform(), end, 0.5f);
    t->SetEase(Ease::OutBack)->OnComplete([&] { ++completed; });
    // Twenty frames are a third of a second, short of the 0.5 s duration. The next twenty run past
    // it.
    Frames(20);
    EXPECT_TRUE(t->IsActive());
    EXPECT_NE(o->GetTransform().Position(), end);
    Frames(20);
    EXPECT_EQ(o->GetTransform().Position(), end) << "bit for bit, despite the overshooting ease";
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1) << "completes once";
}

TEST_F(Tweening, LoopTypes) {
    // 0 -> 10 over 1 s, linear, two cycles, sampled at 0.5 s, 1.5 s and the end.
    struct Case {
        LoopType type;
        float firstHalf, secondHalf, end;
    };
    // At 1.5 s, Restart is halfway through a new pass from 0 to 10, Yoyo is halfway back, and
    // Incremental has added a full 10 and reads 10 + 5 = 15.
    for (Case c : {Case{LoopType::Restart, 5, 5, 10}, Case{LoopType::Yoyo, 5, 5, 0},
                   Case{LoopType::Incremental, 5, 15, 20}}) {
        float v = 0;
        int steps = 0;
        auto t = FloatTween(&v, 10, 1);
        t->SetEase(Ease::Linear)->SetLoops(2, c.type)->OnStepComplete([&] { ++steps; });
        t->Advance(0.5f);
        EXPECT_FLOAT_EQ(v, c.firstHalf) << LoopTypeName(c.type);
        // Now at 1.25 s, just past one cycle end, so the step callback has run once. Yoyo has come
        // back a quarter of the way, from 10 to 7.5.
        t->Advance(0.75f);
        EXPECT_EQ(steps, 1);
        if (c.type == LoopType::Yoyo) {
            EXPECT_FLOAT_EQ(v, 7.5f) << "on its way back";
        }
        t->Advance(0.25f);
        EXPECT_FLOAT_EQ(v, c.secondHalf) << LoopTypeName(c.type);
        // The final value is compared exactly, since a tween must land on its end without
        // rounding.
        t->Advance(0.5f);
        EXPECT_EQ(v, c.end) << LoopTypeName(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(Tweening, YoyoForeverKeepsSwingingAndAHitchPlaysEveryCycleEnd) {
    float v = 0;
    int steps = 0;
    auto t = FloatTween(&v, 4, 0.5f);
    t->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->OnStepComplete([&] { ++steps; });
    t->Advance(0.5f);
    EXPECT_EQ(v, 4) << "the turn point is the end value exactly";
    t->Advance(0.5f);
    EXPECT_EQ(v, 0);
    t->Advance(10.125f);  // a long hitch: 20 more cycles and a quarter
    // The step callback runs once per finished cycle, not once per Advance: 2 cycles before the
    // hitch plus 20 within it.
    EXPECT_EQ(steps, 22);
    // After 22 cycles, an even number, the swing goes forward again. A quarter of the way from 0
    // to 4 is 1.
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(t->CompletedLoops(), 22);
}

TEST_F(Tweening, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float v = 0;
    std::vector<std::string> events;
    auto t = FloatTween(&v, 10, 1);
    t->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart([&] {
        events.push_back("start@" + std::to_string(v));
    });
    t->Advance(0.25f);
    EXPECT_TRUE(events.empty());
    v = 6;  // someone moves the value during the delay
    t->Advance(0.25f);
    // The two quarter seconds use up the delay exactly, and OnStart runs then, before the value
    // has moved from 6.
    EXPECT_EQ(events, std::vector<std::string>{"start@6.000000"});
    t->Advance(0.5f);
    EXPECT_FLOAT_EQ(v, 8) << "from 6 toward 10";
    // Two seconds in all against 0.5 s of delay plus 1 s of tween, so it has ended, and OnStart
    // has still run just once.
    t->Advance(1);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Tweening, RelativeAndFromValues) {
    GameObject* o = GameObject::Create("Lift");
    o->GetTransform().SetPosition({1, 1, 1});
    // SetRelative can follow the creation because the start value is not read until the tween
    // plays. The end becomes (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
    Tweens::Move(o->GetTransform(), {0, 2, 0}, 0.25f)->SetRelative();
    o->GetTransform().SetLocalScale({3, 3, 3});
    // The current scale of 3 is ignored: the tween runs from 0 to 1. No frame has passed when the
    // next line checks the scale.
    Tweens::Scale(o->GetTransform(), 1.0f, 0.25f)->From(Vector3::Zero());
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::Zero()) << "From shows its start value at once";
    Frames(20);
    EXPECT_EQ(o->GetTransform().Position(), Vector3(1, 3, 1));
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(Tweening, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    GameObject* o = GameObject::Create("Marker");
    Tweens::MoveY(o->GetTransform(), 4, 0.5f);
    Frames(10);
    // Moves x and z while the y tween is still running. A tween that wrote the whole vector would
    // pull both back to their old values.
    o->GetTransform().SetPosition({7, o->GetTransform().Position().y, -2});
    Frames(30);
    EXPECT_EQ(o->GetTransform().Position(), Vector3(7, 4, -2));

    // The parent stands at (7, 4, -2), so local and world positions differ, and the check below
    // proves that the local one is driven.
    GameObject* child = GameObject::Create("Child", &o->GetTransform());
    Tweens::LocalMoveX(child->GetTransform(), -3, 0.25f);
    Frames(20);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(-3, 0, 0));
}

TEST_F(Tweening, RotationsTakeTheShortWayUnlessToldToSpin) {
    GameObject* o = GameObject::Create("Door");
    auto fast = Tweens::Rotate(o->GetTransform(), {0, 270, 0}, 1);
    fast->SetEase(Ease::Linear);
    // The short way to 270 is -90 degrees, so halfway the door stands at -45, which reads as 315.
    fast->Advance(0.5f);
    EXPECT_NEAR(o->GetTransform().EulerAngles().y, 315, 1e-3f) << "270 is 90 the other way round";
    fast->Advance(0.5f);
    // Compares orientations by the angle between them, since one orientation can be written as
    // different Euler angles or quaternion signs.
    EXPECT_NEAR(Quaternion::Angle(o->GetTransform().Rotation(), Quaternion::Euler(0, 270, 0)), 0, 1e-3f);

    GameObject* blade = GameObject::Create("Blade");
    // A target of 360 degrees is the same orientation as the start, so the short way would not
    // move at all. FastBeyond360 follows the angles as given.
    auto spin = Tweens::LocalRotate(blade->GetTransform(), {0, 360, 0}, 1, RotateMode::FastBeyond360);
    spin->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    spin->Advance(0.5f);
    EXPECT_NEAR(blade->GetTransform().LocalEulerAngles().y, 180, 1e-3f) << "a full turn is a turn";
    // One and a half turns are 540 degrees, which reads as 180 again.
    spin->Advance(1.0f);
    EXPECT_NEAR(blade->GetTransform().LocalEulerAngles().y, 180, 1e-2f) << "and it keeps turning";
}

TEST_F(Tweening, QuaternionIncrementalLoopsKeepTurning) {
    Quaternion q = Quaternion::Identity();
    auto t = Tweens::To<Quaternion>([&] { return q; }, [&](const Quaternion& v) { q = v; },
                                    Quaternion::Euler(0, 90, 0), 1);
    t->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
    // Two and a half cycles of 90 degrees each make 225. The last half cycle brings it to 270.
    t->Advance(2.5f);
    EXPECT_NEAR(q.EulerAngles().y, 225, 1e-2f);
    t->Advance(0.5f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 270, 0)), 0, 1e-2f);
}

TEST_F(Tweening, KillStopsWhereItStandsOrJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        float v = 0;
        std::vector<std::string> events;
        auto t = FloatTween(&v, 10, 1);
        t->SetEase(Ease::Linear)->OnComplete([&] { events.push_back("complete"); })->OnKill([&] {
            events.push_back("kill");
        });
        // A quarter of the way from 0 to 10 is 2.5, which is where a plain kill must leave the
        // value. With true, it jumps to 10 and the completion callback runs before the kill
        // callback.
        t->Advance(0.25f);
        t->Kill(complete);
        EXPECT_FALSE(t->IsActive());
        if (complete) {
            EXPECT_EQ(v, 10);
            EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
        } else {
            EXPECT_FLOAT_EQ(v, 2.5f);
            EXPECT_EQ(events, std::vector<std::string>{"kill"});
        }
        // The tween has already ended, so neither a second kill nor more time may add an event,
        // whichever way it ended.
        t->Kill(true);
        t->Advance(1);
        EXPECT_EQ(events.size(), complete ? 2u : 1u) << "an ended tween ignores everything";
    }
}

TEST_F(Tweening, CompletingAnEndlessTweenEndsItsCurrentCycle) {
    float v = 0;
    auto t = FloatTween(&v, 10, 1);
    t->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    t->Advance(2.5f);
    EXPECT_FLOAT_EQ(v, 25);
    // With endless loops there is no last cycle to jump to, so Complete ends the third cycle, the
    // one in progress: 2.5 cycles give 25, and 3 give 30.
    t->Complete();
    EXPECT_FLOAT_EQ(v, 30);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweening, PausePlayRestartAndRewind) {
    float v = 0;
    auto t = FloatTween(&v, 8, 1);
    t->SetEase(Ease::Linear);
    Frames(15);
    t->Pause();
    const float paused = v;
    Frames(30);
    EXPECT_EQ(v, paused);
    EXPECT_FALSE(t->IsPlaying());
    // Resumes from the paused value, unlike Restart below, which goes back to the start first.
    t->Play();
    Frames(15);
    EXPECT_GT(v, paused);
    t->Restart();
    EXPECT_EQ(v, 0) << "back at the start value read when it first played";
    // Restart also sets the tween playing: 15 frames are a quarter second, and a quarter of 8 is
    // 2.
    Frames(15);
    EXPECT_NEAR(v, 2, 0.01f);
    t->Rewind();
    EXPECT_EQ(v, 0);
    Frames(10);
    EXPECT_EQ(v, 0) << "rewind leaves it paused";
}

TEST_F(Tweening, AutoKillOffKeepsACompletedTweenForARestart) {
    float v = 0;
    int completions = 0;
    auto t = FloatTween(&v, 1, 0.25f);
    // Without automatic killing, a finished tween is complete and active at once. It then lives
    // until it is killed explicitly, as at the end of this test.
    t->SetAutoKill(false)->OnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    t->Restart();
    EXPECT_EQ(v, 0);
    Frames(30);
    EXPECT_EQ(v, 1);
    // Each full run reports its own completion, so the replay adds a second one.
    EXPECT_EQ(completions, 2);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweening, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    bool called = false;
    FloatTween(&scaled, 1, 0.5f);
    // True puts this tween on unscaled time, so it keeps running while the game's time scale is 0.
    FloatTween(&unscaled, 1, 0.5f)->SetUpdate(true);
    Tweens::DelayedCall(0.25f, [&] { called = true; });  // real time by default
    // The final false ties this call to game time, so it is still pending after a full second at
    // time scale 0.
    auto gameTimeCall = Tweens::DelayedCall(
        0.25f, [] {}, false);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(gameTimeCall->IsActive());
    Time::SetTimeScale(0.5f);
    // At half speed, 30 frames are 0.25 s of game time, half of the tween's duration. The 40
    // frames after that carry it past 0.5 s.
    Frames(30);
    EXPECT_GT(scaled, 0) << "half speed: a quarter second of game time";
    EXPECT_LT(scaled, 1);
    Frames(40);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Tweening, SpeedBasedDurationFollowsTheDistance) {
    GameObject* handle = GameObject::Create("Handle");
    auto t = Tweens::LocalMoveZ(handle->GetTransform(), 5, 10);  // 10 m/s over 5 m
    // Turns the 10 given above from seconds into units per second, so the duration becomes 5 / 10
    // = 0.5 s.
    t->SetSpeedBased()->SetEase(Ease::Linear);
    t->Advance(0.25f);
    // The duration is read after the first step, since it depends on the distance from the start
    // value, which is known from then on.
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(handle->GetTransform().LocalPosition().z, 2.5f);
    t->Advance(0.25f);
    EXPECT_EQ(handle->GetTransform().LocalPosition().z, 5);
}

TEST_F(Tweening, ValueFadeAndColour) {
    std::vector<float> seen;
    auto value = Tweens::Value(1, 0, 1, [&](float v) { seen.push_back(v); });
    float plain = 0;
    auto deduced = Tweens::To([&] { return plain; }, [&](const float& v) { plain = v; }, 2.0f, 1);
    deduced->Advance(1);
    EXPECT_EQ(plain, 2) << "the value type follows from the end value";
    value->Advance(0.5f);
    // The value runs from 1 down to 0, so at three quarters of the way 0.25 is left.
    EXPECT_FLOAT_EQ(seen.back(), 0.25f) << "the default ease (OutQuad) is three quarters there";

    Color c(0.2f, 0.4f, 0.6f, 1);
    auto fade = Tweens::Fade([&] { return c; }, [&](const Color& v) { c = v; }, 0, 1);
    // Linear makes alpha 0.5 at half time. Under the default OutQuad it would already be down to
    // 0.25.
    fade->SetEase(Ease::Linear)->Advance(0.5f);
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 0.5f)) << "fading touches alpha only";
    fade->Advance(0.5f);
    EXPECT_EQ(c.a, 0);

    auto tint = Tweens::ColorTo([&] { return c; }, [&](const Color& v) { c = v; }, Color::Red(), 1);
    tint->Advance(1);
    EXPECT_EQ(c, Color::Red());
}

TEST_F(Tweening, ShakeAndPunchReturnToRestAndRepeatAfterAReset) {
    // Runs one whole shake on a new button and returns its offset from the resting 10 degrees for
    // each frame. Twenty frames outlast the 0.25 s shake, so the last samples are taken at rest.
    auto sample = [this] {
        GameObject* button = GameObject::Create("Button");
        button->GetTransform().SetLocalEulerAngles({0, 0, 10});
        auto shake = Tweens::ShakeRotation(button->GetTransform(), 0.25f, {0, 0, 8}, 10, 90, true);
        shake->SetUpdate(true);
        std::vector<float> angles;
        float widest = 0;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            const float z = Mathf::DeltaAngle(10, button->GetTransform().LocalEulerAngles().z);
            widest = std::max(widest, std::fabs(z));
            angles.push_back(z);
        }
        EXPECT_FALSE(shake->IsActive());
        EXPECT_LE(widest, 8.001f) << "never past the strength";
        EXPECT_GT(widest, 1.0f) << "it did shake";
        EXPECT_NEAR(Quaternion::Angle(button->GetTransform().LocalRotation(), Quaternion::Euler(0, 0, 10)), 0,
                    1e-3f);
        return angles;
    };
    const auto first = sample();
    // The repeat is expected from a freshly reset manager, so the reset has to come between the
    // two samples. They are then compared value for value.
    TweenManager::I().Reset();
    EXPECT_EQ(sample(), first) << "seeded: the same shake every run";

    GameObject* icon = GameObject::Create("Icon");
    icon->GetTransform().SetLocalScale({2, 2, 2});
    auto punch = Tweens::PunchScale(icon->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.5f, 6, 1);
    float biggest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        biggest = std::max(biggest, icon->GetTransform().LocalScale().x);
    }
    EXPECT_FALSE(punch->IsActive());
    // The punch adds up to 0.5 to a scale of 2. Frames may fall slightly beside the peak, hence
    // the tolerance, while the resting scale afterwards must match exactly.
    EXPECT_NEAR(biggest, 2.5f, 0.05f);
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(Tweening, ATweenOnADestroyedObjectEndsWithoutTouchingIt) {
    struct Lamp : Component {
        float brightness = 0;
    };
    GameObject* o = GameObject::Create("Lamp");
    Lamp* lamp = o->AddComponent<Lamp>();
    int writesAfterDestroy = 0;
    bool destroyed = false;
    bool killed = false;
    // The getter and setter hold a raw component pointer that dangles once the object is gone. The
    // flag lets the setter count a late write instead of performing it.
    auto glow = Tweens::To<float>([lamp] { return lamp->brightness; },
                                  [&, lamp](const float& v) {
                                      if (destroyed)
                                          ++writesAfterDestroy;  // would be a write to freed memory
                                      else
                                          lamp->brightness = v;
                                  },
                                  1, 1);
    // A tween made from a getter and setter knows no object, so it needs this link to end with the
    // lamp. The move below gets its object from the transform and needs none.
    glow->SetLink(lamp)->OnKill([&] { killed = true; });
    auto move = Tweens::Move(o->GetTransform(), {0, 5, 0}, 1);
    Frames(10);
    Destroy(o);
    Frames(1);  // destroyed at the end of this frame
    destroyed = true;
    Frames(5);
    EXPECT_FALSE(glow->IsActive());
    EXPECT_FALSE(move->IsActive());
    // The kill callback also runs when the link ends the tween, not just on a direct Kill.
    EXPECT_TRUE(killed);
    EXPECT_EQ(writesAfterDestroy, 0);
    EXPECT_EQ(TweenManager::I().ActiveCount(), 0);
}

TEST_F(Tweening, LinkBehavioursOnDisable) {
    struct Case {
        LinkBehaviour link;
        bool activeWhileOff;  // still alive while the object is off
        bool movesAfterOn;    // advancing again once the object is back on
    };
    // KillOnDestroy takes no notice of disabling, so its tween runs on throughout. PauseOnDisable
    // survives but stays paused when the object returns, and the last behaviour resumes by itself.
    for (Case c :
         {Case{LinkBehaviour::KillOnDestroy, true, true}, Case{LinkBehaviour::KillOnDisable, false, false},
          Case{LinkBehaviour::PauseOnDisable, true, false},
          Case{LinkBehaviour::PauseOnDisablePlayOnEnable, true, true}}) {
        TweenManager::I().Reset();  // the last case's tween wrote to the last case's `v`
        GameObject* o = GameObject::Create("Toggle");
        float v = 0;
        // Two seconds are far longer than the 18 frames of each case, so no tween can end simply
        // by finishing.
        auto t = FloatTween(&v, 1, 2);
        t->SetEase(Ease::Linear)->SetLink(o, c.link);
        Frames(6);
        o->SetActive(false);
        const float atOff = v;
        Frames(6);
        EXPECT_EQ(t->IsActive(), c.activeWhileOff) << static_cast<int>(c.link);
        // KillOnDestroy is left out here because its value keeps moving while the object is off.
        if (c.link != LinkBehaviour::KillOnDestroy) {
            EXPECT_EQ(v, atOff) << "frozen while off";
        }
        o->SetActive(true);
        const float atOn = v;
        Frames(6);
        EXPECT_EQ(v > atOn, c.movesAfterOn) << static_cast<int>(c.link);
    }
}

TEST_F(Tweening, HandlesOutliveTheirTweensAndCallbacksDoNotKeepThemAlive) {
    float v = 0;
    // A weak pointer watches the tween without keeping it alive, so it shows when the last real
    // owner lets go.
    std::weak_ptr<Tween> watch;
    {
        auto t = FloatTween(&v, 1, 0.1f);
        // A callback holding its own handle: the manager must break that loop once it ends.
        t->OnComplete([t] { (void)t; });
        watch = t;
    }
    // The block above dropped the test's own handle. Once the 0.1 s tween ends, the manager and
    // the callback must let go too, or the tween would never be freed.
    Frames(20);
    EXPECT_TRUE(watch.expired());

    auto held = FloatTween(&v, 2, 0.1f);
    Frames(20);
    ASSERT_FALSE(held->IsActive());
    // The value rests at 2 and the tween has ended, so none of these calls may change anything. A
    // working Restart, for example, would put the value back to 1.
    held->Pause();
    held->Play();
    held->Restart();
    held->Complete();
    held->SetEase(Ease::InQuad)->SetLoops(3);
    Frames(10);
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(held->IsActive());
}

TEST_F(Tweening, AFailingCallbackEndsOnlyItsOwnTween) {
    LogCapture log;
    float a = 0, b = 0;
    auto bad = FloatTween(&a, 1, 1);
    // Throws on the tween's first update. The error has to be caught and logged inside the update,
    // or it would stop the other tween and the test with it.
    bad->OnUpdate([] { throw std::runtime_error("broken handler"); });
    auto good = FloatTween(&b, 1, 0.25f);
    Frames(30);
    EXPECT_FALSE(bad->IsActive());
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "broken handler"));
}

TEST_F(Tweening, ASequenceCanWaitForATween) {
    // Sequences started with StartSequence run on a component, and this empty one exists to host
    // the ride.
    struct Host : Component {};
    Host* host = GameObject::Create("Rider")->AddComponent<Host>();
    GameObject* handle = GameObject::Create("Handle");
    handle->GetTransform().SetPosition({0, 4, 2});
    std::vector<int> frames;
    // A coroutine lambda reaches its captures through the lambda object, so the lambda is kept in
    // a named local that is still alive while the frames run.
    auto ride = [&]() -> Sequence {
        auto move = Tweens::Move(host->GetTransform(), handle->GetTransform().Position(), 0.1f);
        co_await move->WaitForCompletion();
        frames.push_back(Time::FrameCount());
        auto never = Tweens::Move(host->GetTransform(), {9, 9, 9}, 5);
        // Killed before its first step, so the rider never heads for (9, 9, 9) and the position
        // checked below is the handle's.
        never->Kill();
        co_await never->WaitForCompletion();  // an ended tween does not hold the sequence
        frames.push_back(Time::FrameCount());
    };
    host->StartSequence(ride());
    Frames(10);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(host->GetTransform().Position(), Vector3(0, 4, 2));
    // The 0.1 s move takes 6 frames, and the range leaves room for the frames in which it starts
    // and the sequence resumes.
    EXPECT_GE(frames[0], 6);
    EXPECT_LE(frames[0], 8);
    // Equal frame numbers show that waiting on an ended tween resumes within the same frame.
    EXPECT_EQ(frames[1], frames[0]);
}

TEST_F(Tweening, KillByTarget) {
    GameObject* preview = GameObject::Create("Preview");
    GameObject* other = GameObject::Create("Other");
    Tweens::Move(preview->GetTransform(), {1, 0, 0}, 1);
    Tweens::Rotate(preview->GetTransform(), {0, 90, 0}, 1);
    auto c = Tweens::Scale(other->GetTransform(), 2.0f, 1);
    // The tweens were made on the transform but are found through its game object.
    EXPECT_TRUE(Tweens::IsTweening(preview));
    // Returns how many tweens it ended, here the move and the rotation. True completes them first,
    // which is why the position jumps to (1, 0, 0).
    EXPECT_EQ(Tweens::Kill(preview, true), 2);
    EXPECT_EQ(preview->GetTransform().Position(), Vector3(1, 0, 0));
    EXPECT_FALSE(Tweens::IsTweening(preview));
    EXPECT_TRUE(c->IsActive());
}

TEST_F(Tweening, ATweenMadeWhereAnEndedOneLivedStartsFresh) {
    auto object = GameObject::Create("Mover");
    Transform& t = object->GetTransform();
    // One tween with every setting changed, run to its end and let go by the manager.
    const void* where = nullptr;
    int completions = 0;
    {
        // The inner scope drops this handle at its end. While it was held, the tween's memory
        // could not be given to another tween.
        auto first = Tweens::Move(t, Vector3(5, 0, 0), 0.1f);
        first->SetEase(Ease::InQuad)->SetDelay(0.05f)->SetLoops(2, LoopType::Yoyo)->SetRelative();
        first->OnComplete([&completions] { ++completions; });
        where = first.get();
        // A delay of 0.05 s and two cycles of 0.1 s take 15 frames, so 60 are ample.
        Frames(60);
        ASSERT_FALSE(first->IsActive());
    }
    ASSERT_EQ(completions, 1);
    t.SetPosition(Vector3::Zero());
    // The next tween of its kind reuses that memory and behaves as a new one does.
    auto second = Tweens::Move(t, Vector3(0, 0, 2), 0.5f);
    // The old address is only compared, never followed, because the tween it pointed to is gone.
    EXPECT_EQ(static_cast<const void*>(second.get()), where) << "the ended tween's block is reused";
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(second->IsComplete());
    // Each setting changed on the first tween must read as its default here. A leftover yoyo, for
    // instance, would bring this move back to its start.
    EXPECT_EQ(second->Delay(), 0);
    EXPECT_EQ(second->Loops(), 1);
    EXPECT_EQ(second->GetLoopType(), LoopType::Restart);
    EXPECT_EQ(second->GetEase(), DEFAULT_EASE);
    EXPECT_FALSE(second->IsRelative());
    EXPECT_EQ(second->Elapsed(), 0);
    Frames(60);
    EXPECT_EQ(t.Position(), Vector3(0, 0, 2));
    // Checked after the second tween has finished too, since a callback left in the reused block
    // would have run again by then.
    EXPECT_EQ(completions, 1) << "the old callback went with the old tween";
}
