// Zone and animated obstacles: an upward air stream lifts the character and holds it below its
// top while a tilted one only pushes, looping and touched fades let characters through exactly
// while faded, and a zipline takes one rider at a time, hands out a new handle 2 s later and
// carries the rider along its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/seq/SequenceScheduler.h"
#include "game/parkour/obstacles/Obj_AirForce.h"
#include "game/parkour/obstacles/Obj_DoFade.h"
#include "game/parkour/obstacles/Obj_Fadeable.h"
#include "game/parkour/obstacles/Obj_FallingRock.h"
#include "game/parkour/obstacles/Obj_Zipline.h"
#include "game/parkour/obstacles/ObstacleMoves.h"
#include "game/services/InstanceColor.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using engine::Vector3;

namespace {

using hopscape_test::MotorTest;

// ---- air stream ---------------------------------------------------------------------------

class ObstacleAirForceTest : public MotorTest {
protected:
    Obj_AirForce* Stream(const Vector3& centre, const Vector3& size, const engine::Quaternion& rotation) {
        engine::BoxCollider* zone = Zone("Interactable", centre, size, rotation);
        return zone->GetGameObject().AddComponent<Obj_AirForce>();
    }
};

TEST_F(ObstacleAirForceTest, UpwardStreamLiftsToBelowItsTopAndHolds) {
    Floor();
    // Forward pointing up: a box 8 m tall over the floor.
    Obj_AirForce* stream = Stream({0, 4, 0}, {4, 4, 8}, engine::Quaternion::Euler(-90, 0, 0));
    EXPECT_TRUE(stream->IgnoreGravity());
    CharacterMotor* motor = Character({0, 0, 0});

    Frames(60);  // 1 s at 10 m/s
    EXPECT_TRUE(motor->IgnoreGravity());
    EXPECT_NEAR(Feet(motor).y, 7.0f, 0.3f);
    Frames(120);
    EXPECT_NEAR(Feet(motor).y, 7.0f, 0.3f);  // held, not falling
}

TEST_F(ObstacleAirForceTest, TiltedStreamPushesButLeavesGravityOn) {
    Floor();
    // Forward 60° from up, leaning toward +z.
    Obj_AirForce* stream = Stream({0, 2, 0}, {6, 4, 6}, engine::Quaternion::Euler(-30, 0, 0));
    EXPECT_FALSE(stream->IgnoreGravity());
    CharacterMotor* motor = Character({0, 0, 0});
    Frames(30);
    EXPECT_FALSE(motor->IgnoreGravity());
    EXPECT_GT(Feet(motor).z, 1.0f);
}

// ---- fades --------------------------------------------------------------------------------

class ObstacleFadeTest : public MotorTest {
protected:
    engine::BoxCollider* platform = nullptr;
    InstanceColor* color = nullptr;
    void SetUp() override {
        MotorTest::SetUp();
        platform = Box("Platform", {0, -0.5f, 0}, {4, 1, 4}, "Interactable");
        color = platform->GetGameObject().AddComponent<InstanceColor>();
    }
    // Runs frames until `seconds` of game time have passed since the call.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(ObstacleFadeTest, LoopingFadeIsSolidExactlyAboveItsThreshold) {
    auto* fade = platform->GetGameObject().AddComponent<Obj_DoFade>();
    fade->CreateTween();
    struct Step {
        float at;  // s since CreateTween
        bool solid;
    } steps[] = {{0.5f, true}, {0.9f, false}, {1.5f, false}, {2.5f, true},
                 {3.5f, true}, {4.5f, true},  {4.9f, false}};
    float now = 0;
    for (const Step& s : steps) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(platform->Enabled(), s.solid) << "at " << s.at << " s, fade " << fade->Fade();
    }
    fade->DOKill();
    float stopped = fade->Fade();
    Seconds(1);
    EXPECT_FLOAT_EQ(fade->Fade(), stopped);  // killed where it stood
}

TEST_F(ObstacleFadeTest, TouchedFadeRunsOneCycleAndIgnoresTouchesMeanwhile) {
    auto* fadeable = platform->GetGameObject().AddComponent<Obj_Fadeable>();
    fadeable->fadeTime = 0.5f;
    CharacterMotor* motor = engine::GameObject::Create("Toucher")->AddComponent<CharacterMotor>();
    fadeable->OnHit(*motor, engine::ControllerHit{});
    Seconds(0.6f);
    EXPECT_FALSE(platform->Enabled());
    EXPECT_NEAR(fadeable->Fade(), 0, 1e-4f);
    Seconds(1);
    fadeable->OnHit(*motor, engine::ControllerHit{});  // while gone: no restart
    Seconds(1.2f);                                     // 2.8 s: fading back in
    EXPECT_TRUE(fadeable->Fading());
    Seconds(0.4f);  // 3.2 s: back
    EXPECT_FALSE(fadeable->Fading());
    EXPECT_TRUE(platform->Enabled());
    EXPECT_NEAR(fadeable->Fade(), 1, 1e-4f);
}

// ---- zipline ------------------------------------------------------------------------------

class ObstacleZiplineTest : public MotorTest {
protected:
    struct Start {
        CharacterMotor* motor;
        engine::Transform* handle;
    };
    std::vector<Start> starts;
    Obj_Zipline* zipline = nullptr;
    engine::BoxCollider* zone = nullptr;

    void SetUp() override {
        MotorTest::SetUp();
        ObstacleMoves::SetZiplineMove([this](CharacterMotor& m, Obj_Zipline&, engine::Transform& h) {
            starts.push_back({&m, &h});
        });
        zone = Zone("Interactable", {0, 5, 0}, {2, 2, 2});
        auto* line = engine::GameObject::Create("Line", &zone->GetTransform());
        line->GetTransform().SetLocalScale({0.1f, 20, 0.1f});
        auto* handle = engine::GameObject::Create("Handle", &zone->GetTransform());
        auto* z = zone->GetGameObject().AddComponent<Obj_Zipline>();
        z->line = line;
        z->handle = handle;
        zipline = z;
        zipline->Awake();  // fields set after creation, as a scene file sets them before Awake
    }
    void TearDown() override {
        ObstacleMoves::SetZiplineMove(nullptr);
        MotorTest::TearDown();
    }
    static CharacterMotor* Rider(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<CharacterMotor>();
    }
};

TEST_F(ObstacleZiplineTest, OneRiderStartsAndTheNextHandleComesTwoSecondsLater) {
    CharacterMotor* first = Rider("First");
    CharacterMotor* second = Rider("Second");
    engine::GameObject* original = zipline->FreeHandle();
    zipline->OnEnter(*first);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].handle, &original->GetTransform());
    EXPECT_FALSE(zone->Enabled());

    zipline->OnEnter(*first);  // already riding
    Frames(60);
    zipline->OnEnter(*second);  // within 2 s: no handle
    EXPECT_EQ(starts.size(), 1u);

    Frames(61);
    EXPECT_TRUE(zone->Enabled());
    engine::GameObject* fresh = zipline->FreeHandle();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, original);
    EXPECT_EQ(fresh->Name(), "Handle");
    EXPECT_EQ(fresh->GetTransform().Parent(), &zone->GetTransform());
    zipline->OnEnter(*second);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].handle, &fresh->GetTransform());
}

TEST_F(ObstacleZiplineTest, RiddenHandlesComeBackHiddenAndReturnAtTheStartOfTheLine) {
    const size_t handlesBefore = zone->GetTransform().Children().size();
    std::vector<engine::Ref<engine::GameObject>> ridden;
    // One more ride than there are kept copies: the last one hangs from the first handle again.
    for (int ride = 0; ride <= Obj_Zipline::SPARE_HANDLES + 1; ++ride) {
        engine::GameObject* free = zipline->FreeHandle();
        ASSERT_NE(free, nullptr) << "ride " << ride;
        EXPECT_TRUE(free->ActiveSelf()) << "ride " << ride;
        EXPECT_EQ(free->GetTransform().LocalPosition(), Vector3::Zero()) << "ride " << ride;
        zipline->OnEnter(*Rider("Rider"));
        ASSERT_EQ(starts.size(), static_cast<size_t>(ride + 1));
        EXPECT_EQ(starts.back().handle, &free->GetTransform());
        // The ride leaves the handle at the far end; the rider lets go of it there.
        free->GetTransform().SetLocalPosition({0, 0, 20});
        zipline->ReleaseHandle(*free);
        EXPECT_FALSE(free->ActiveSelf()) << "hidden until its turn comes";
        ridden.emplace_back(free);
        Frames(121);
    }
    EXPECT_EQ(ridden.back(), ridden.front()) << "the first handle took its turn again";
    for (const auto& h : ridden) EXPECT_TRUE(h) << "kept, not destroyed";
    EXPECT_EQ(zone->GetTransform().Children().size(), handlesBefore) << "no handle made in play";
}

TEST_F(ObstacleZiplineTest, WithEveryKeptHandleOutOnTheLineAFreshCopyComes) {
    std::vector<engine::GameObject*> used;
    for (int ride = 0; ride <= Obj_Zipline::SPARE_HANDLES + 1; ++ride) {
        engine::GameObject* free = zipline->FreeHandle();
        ASSERT_NE(free, nullptr) << "ride " << ride;
        used.push_back(free);
        zipline->OnEnter(*Rider("Rider"));  // none of them lets go
        Frames(121);
    }
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::unique(used.begin(), used.end()), used.end()) << "each rider had a handle of its own";
    EXPECT_EQ(zipline->SpareCount(), 0);

    // A handle that is not this line's goes, as it would without a zipline.
    engine::Ref<engine::GameObject> stranger(engine::GameObject::Create("Handle"));
    zipline->ReleaseHandle(*stranger);
    Frames(1);
    EXPECT_FALSE(stranger);
    EXPECT_EQ(zipline->SpareCount(), 0);
}

TEST_F(ObstacleZiplineTest, RideCarriesTheRiderAtItsOffsetToTheLinesEnd) {
    CharacterMotor* rider = Rider("Rider");
    rider->GetTransform().SetPosition({0, 3, 0});  // 2 m below the handle
    zipline->OnEnter(*rider);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(zipline->IsRiding(*rider));
    engine::Transform* handle = starts[0].handle;
    engine::SequenceHandle ride = rider->StartSequence(zipline->DOMove(handle, rider));

    Frames(60);  // 10 m/s along a 20 m line: halfway
    EXPECT_NEAR(handle->LocalPosition().z, 10, 0.5f);
    EXPECT_NEAR(rider->GetTransform().Position().z, handle->Position().z, 1e-4f);
    EXPECT_NEAR(rider->GetTransform().Position().y, 3, 1e-4f);
    Frames(70);
    EXPECT_NEAR(handle->LocalPosition().z, 20, 1e-3f);
    EXPECT_FALSE(ride.IsRunning());
    EXPECT_FALSE(zipline->IsRiding(*rider));
}

}  // namespace

// ---- falling rocks ---------------------------------------------------------------------------

namespace {

using ObstacleFallingRockTest = hopscape_test::MotorTest;

TEST_F(ObstacleFallingRockTest, TheRocksListHoldsEveryLiveRockAndForgetsDestroyedOnes) {
    const size_t before = Obj_FallingRock::All().size();
    engine::GameObject* active = engine::GameObject::Create("Rock");
    auto* shown = active->AddComponent<Obj_FallingRock>();
    engine::GameObject* hidden = engine::GameObject::Create("HiddenRock");
    hidden->SetActive(false);
    auto* kept = hidden->AddComponent<Obj_FallingRock>();
    const std::vector<Obj_FallingRock*>& all = Obj_FallingRock::All();
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before], shown);
    EXPECT_EQ(all[before + 1], kept);

    // A destroyed rock must not stay behind as a dangling pointer.
    engine::DestroyImmediate(active);
    ASSERT_EQ(Obj_FallingRock::All().size(), before + 1);
    EXPECT_EQ(Obj_FallingRock::All()[before], kept);
    engine::DestroyImmediate(hidden);
    EXPECT_EQ(Obj_FallingRock::All().size(), before);
}

}  // namespace
