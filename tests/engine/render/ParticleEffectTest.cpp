/*
 * Steps particle effects by hand with Simulate in fixed sixtieths of a second, so no frame loop is
 * involved and results repeat for a given seed. Play starts an effect, Stop ends emission while
 * live particles finish, and IsPlaying turns false once the show is over. The tests read the live
 * particles after each step to judge height, speed and count.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Particles : public RuntimeTest {
protected:
    ParticleEffect* Effect(ParticlePreset preset, uint32_t seed = 5) {
        GameObject* go = GameObject::Create("Fx");
        // The object stands at y = 0, so a particle's y is also its height above the object.
        go->GetTransform().SetPosition({2, 0, 3});
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->preset = preset;
        fx->seed = seed;
        return fx;
    }
    // Runs until the effect stops or `seconds` pass; returns the most particles seen at once.
    static size_t RunOut(ParticleEffect& fx, float seconds) {
        size_t most = 0;
        // The time limit keeps an effect that never ends from hanging the test; callers check
        // IsPlaying afterwards to tell the two exits apart.
        for (float t = 0; t < seconds && fx.IsPlaying(); t += 1.0f / 60.0f) {
            fx.Simulate(1.0f / 60.0f);
            most = std::max(most, fx.Particles().size());
        }
        return most;
    }
};

}  // namespace

TEST_F(Particles, EveryPresetPlaysBurstsAndBurnsOut) {
    for (ParticlePreset p : {ParticlePreset::CheckpointFirework, ParticlePreset::WinFirework,
                             ParticlePreset::SkinChangePuff, ParticlePreset::Confetti}) {
        ParticleEffect* fx = Effect(p);
        EXPECT_FALSE(fx->IsPlaying());
        fx->Play();
        EXPECT_TRUE(fx->IsPlaying());
        size_t most = RunOut(*fx, 10);
        EXPECT_GT(most, 30u) << static_cast<int>(p);
        EXPECT_FALSE(fx->IsPlaying()) << "ends by itself: " << static_cast<int>(p);
        EXPECT_TRUE(fx->Particles().empty());
    }
}

TEST_F(Particles, FireworksBurstAboveTheirObject) {
    ParticleEffect* fx = Effect(ParticlePreset::CheckpointFirework);
    fx->Play();
    float highest = 0;
    // Sixty steps make one second.
    for (int i = 0; i < 60; ++i) {
        fx->Simulate(1.0f / 60.0f);
        for (const Particle& p : fx->Particles()) highest = std::max(highest, p.position.y);
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_LT(highest, 6.0f);
}

TEST_F(Particles, ConfettiRisesOverTheCrowdThenDriftsDown) {
    ParticleEffect* fx = Effect(ParticlePreset::Confetti);
    fx->Play();
    float highest = 0;
    // Starts huge on purpose: if no particle passes the filter below, the value stays at 1e9 and
    // the final check fails instead of passing on no data.
    float lowestSpeedAfterASecond = 1e9f;
    // 150 steps cover 2.5 seconds. Step 90 ends about 1.52 seconds in, so an age above 1.4 picks
    // particles born in roughly the first tenth of a second.
    for (int i = 0; i < 150; ++i) {
        fx->Simulate(1.0f / 60.0f);
        for (const Particle& p : fx->Particles()) {
            highest = std::max(highest, p.position.y);
            // The first volley, a second and a half in: paper floats rather than drops.
            if (i == 90 && p.age > 1.4f)
                lowestSpeedAfterASecond = std::min(lowestSpeedAfterASecond, p.velocity.Magnitude());
        }
    }
    EXPECT_GT(highest, 3.0f);  // above a character's head
    EXPECT_LT(highest, 9.0f);
    EXPECT_LT(lowestSpeedAfterASecond, 3.0f);
}

TEST_F(Particles, StopEndsEmissionAndStopWithClearEndsAtOnce) {
    ParticleEffect* fx = Effect(ParticlePreset::WinFirework);
    // Looping is on so that burning out below can only be the work of Stop.
    fx->loop = true;
    fx->Play();
    for (int i = 0; i < 45; ++i) fx->Simulate(1.0f / 60.0f);
    ASSERT_FALSE(fx->Particles().empty());
    fx->Stop();
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsPlaying()) << "what is in the air burns out";
    RunOut(*fx, 10);
    EXPECT_FALSE(fx->IsPlaying()) << "a stopped looping effect does not start again";

    fx->Play();
    fx->Simulate(0.1f);
    fx->Stop(true);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->Particles().empty());
}

TEST_F(Particles, LoopingRestartsAndTheGameRandomIsLeftAlone) {
    Random::InitState(42);
    // The first value after seeding with 42. The generator is then seeded again, so the same value
    // must come out after the effects have run; a single draw by them would shift the sequence.
    float before = Random::Value();
    Random::InitState(42);
    ParticleEffect* a = Effect(ParticlePreset::CheckpointFirework, 9);
    ParticleEffect* b = Effect(ParticlePreset::CheckpointFirework, 9);
    // Only one of the two loops, which must make no difference during the first half second
    // compared here.
    a->loop = true;
    a->Play();
    b->Play();
    for (int i = 0; i < 30; ++i) {
        a->Simulate(1.0f / 60.0f);
        b->Simulate(1.0f / 60.0f);
    }
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // the first.
    ASSERT_EQ(a->Particles().size(), b->Particles().size());
    for (size_t i = 0; i < a->Particles().size(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position) << "same seed, same show";
    }
    EXPECT_EQ(Random::Value(), before) << "effects draw from their own generator";
    for (int i = 0; i < 60 * 8; ++i) a->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(a->IsPlaying()) << "a looping effect keeps going";
}
