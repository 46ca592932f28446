// The authored tween component, as the level driver and switches steer it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using hopscape_test::TweenTest;

namespace {

// The smallest possible colour target: it just stores the colour, so a test can read what the
// animation wrote to the object it shares with this component.
struct Tint : Component, IColorTarget {
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

class TweenAnimations : public TweenTest {
protected:
    // A platform at (0, 1, 0) sliding 4 m along x and back, forever.
    TweenAnimation* Slider(bool autoPlay = true) {
        GameObject* o = GameObject::Create("Slider");
        o->GetTransform().SetPosition({0, 1, 0});
        auto* a = o->AddComponent<TweenAnimation>();
        // The end value is an offset because isRelative is set, so from (0, 1, 0) the platform
        // slides to (4, 1, 0).
        a->endValue = {4, 0, 0};
        a->isRelative = true;
        a->duration = 1;
        a->ease = Ease::Linear;
        a->loops = -1;
        a->loopType = LoopType::Yoyo;
        a->autoPlay = autoPlay;
        return a;
    }
};

}  // namespace

TEST_F(TweenAnimations, AutoPlayStartsOnItsFirstFrame) {
    TweenAnimation* a = Slider();
    EXPECT_EQ(a->Tween(), nullptr) << "built when it starts, after the scene has set its fields";
    // Thirty frames make half a second, which is half of the one-second slide: x is near 2. Thirty
    // more reach the turning point at 4.
    Frames(30);
    ASSERT_NE(a->Tween(), nullptr);
    EXPECT_NEAR(a->GetTransform().Position().x, 2, 0.1f);
    Frames(30);
    EXPECT_NEAR(a->GetTransform().Position().x, 4, 1e-4f);
}

TEST_F(TweenAnimations, WithoutAutoPlayItWaitsForPlayAndPausesOnRequest) {
    TweenAnimation* a = Slider(false);
    Frames(30);
    EXPECT_EQ(a->GetTransform().Position().x, 0);
    a->Play();
    Frames(15);
    a->Pause();
    const float x = a->GetTransform().Position().x;
    EXPECT_GT(x, 0);
    Frames(30);
    EXPECT_EQ(a->GetTransform().Position().x, x);
    // Play after Pause carries on from the held position rather than starting the slide again.
    a->Play();
    Frames(5);
    EXPECT_GT(a->GetTransform().Position().x, x);
}

TEST_F(TweenAnimations, AKillBeforeStartKeepsAnInactiveSectionStill) {
    TweenAnimation* a = Slider();
    a->Kill();  // the level driver switches the section off while the level starts
    Frames(30);
    EXPECT_EQ(a->Tween(), nullptr);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(0, 1, 0));
    a->Play();
    Frames(10);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(0, 1, 0)) << "Play does not revive a killed animation";
    // Rebuild is the way back after a kill: it makes a new tween and plays it, so half a second
    // later the platform is halfway again.
    a->Rebuild();
    Frames(30);
    EXPECT_NEAR(a->GetTransform().Position().x, 2, 0.1f);
}

TEST_F(TweenAnimations, RebuildStartsFromThePlacedPoseEveryTime) {
    // Sections switch off and on as the player runs back and forth; a relative slide must not
    // creep by where it happened to be each time.
    TweenAnimation* a = Slider();
    Frames(45);
    for (int i = 0; i < 3; ++i) {
        a->Kill();
        Frames(10);
        // Rebuild puts the object back at its placed pose before it measures the relative end.
        // Starting from where Kill left it, for example x = 3, would move the end to 7.
        a->Rebuild();
        EXPECT_EQ(a->GetTransform().Position(), Vector3(0, 1, 0));
        // 75 frames are 1.25 s: one second out to 4, then a quarter second back to 3.
        Frames(75);
        EXPECT_NEAR(a->GetTransform().Position().x, 3, 0.1f) << "on its way back from 4, round " << i;
    }

    GameObject* blade = GameObject::Create("Blade");
    auto* spin = blade->AddComponent<TweenAnimation>();
    spin->animationType = TweenAnimationType::LocalRotate;
    spin->endValue = {0, 90, 0};
    spin->isRelative = true;
    spin->rotateMode = RotateMode::FastBeyond360;
    spin->loops = -1;
    spin->loopType = LoopType::Incremental;
    // Lets the incremental spin build up some rotation, so that the identity check after Rebuild
    // proves a real reset.
    Frames(100);
    spin->Rebuild();
    EXPECT_EQ(blade->GetTransform().LocalRotation(), Quaternion::Identity());
}

TEST_F(TweenAnimations, FadeAndColourGoThroughTheObjectsColourTarget) {
    GameObject* o = GameObject::Create("Glass");
    auto* tint = o->AddComponent<Tint>();
    auto* fade = o->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    fade->endAlpha = 0.25f;
    fade->duration = 0.5f;
    Frames(40);
    // The fade takes half a second, or 30 frames, so it is over by now. Red, green and blue keep
    // their starting value of 1.
    EXPECT_EQ(tint->color, Color(1, 1, 1, 0.25f));

    GameObject* sign = GameObject::Create("Sign");
    auto* signTint = sign->AddComponent<Tint>();
    auto* colour = sign->AddComponent<TweenAnimation>();
    colour->animationType = TweenAnimationType::Color;
    colour->endColor = Color::Blue();
    colour->duration = 0.25f;
    // Two yoyo cycles of 0.25 s go to blue and back, so the sign is white again after 30 of the 40
    // frames.
    colour->loops = 2;
    colour->loopType = LoopType::Yoyo;
    Frames(40);
    EXPECT_EQ(signTint->color, Color::White());
    colour->Rebuild();
    EXPECT_EQ(signTint->color, Color::White());
}

TEST_F(TweenAnimations, AFadeWithoutAColourTargetIsReportedAndSkipped) {
    // The capture has to exist before the frames run, because the warning comes when the tween
    // would be built, not when the component is added.
    LogCapture log;
    GameObject* o = GameObject::Create("Bare");
    auto* fade = o->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    Frames(2);
    EXPECT_EQ(fade->Tween(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "TweenAnimation: no colour target on Bare"));
}

TEST_F(TweenAnimations, TheTweenEndsWithItsObject) {
    TweenAnimation* a = Slider();
    Frames(5);
    // This handle keeps the tween readable after its component is gone, so its state can still be
    // checked below.
    TweenPtr t = a->Tween();
    ASSERT_TRUE(t && t->IsActive());
    Destroy(&a->GetGameObject());
    Frames(2);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenAnimations, CompleteOnKillAndReplayWithoutAutoKill) {
    TweenAnimation* a = Slider();
    // Both settings are changed before the first frame, in time for the tween that gets built
    // then.
    a->loops = 1;
    // With autoKill off, the finished tween stays available, which the IsComplete check and
    // Restart both rely on.
    a->autoKill = false;
    Frames(70);
    ASSERT_TRUE(a->Tween()->IsComplete());
    EXPECT_EQ(a->GetTransform().Position(), Vector3(4, 1, 0));
    a->Restart();
    EXPECT_EQ(a->GetTransform().Position(), Vector3(0, 1, 0));
    Frames(15);
    // About a quarter of the way along, killing with true jumps to the end pose instead of leaving
    // the platform near x = 1.
    a->Kill(true);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(4, 1, 0));
}

TEST(TweenAnimationNames, ReadBackAsAuthored) {
    for (auto t : {TweenAnimationType::Move, TweenAnimationType::LocalRotate, TweenAnimationType::Color}) {
        EXPECT_EQ(ParseTweenAnimationType(TweenAnimationTypeName(t)), t);
    }
    EXPECT_EQ(ParseLoopType("Yoyo"), LoopType::Yoyo);
    EXPECT_EQ(ParseRotateMode("FastBeyond360"), RotateMode::FastBeyond360);
    // An unknown name gives no value rather than falling back to some default loop type.
    EXPECT_EQ(ParseLoopType("PingPong"), std::nullopt);
}
