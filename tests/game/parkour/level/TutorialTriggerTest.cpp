// Tutorial zones: the human player inside shows one hint, leaving removes it, runners show
// nothing, size hints follow the player's size while inside, and overlapping zones share the
// one hint. The hint panel plays the state named after its type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PointerEventData.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/level/TutorialHud.h"
#include "game/parkour/level/TutorialTrigger.h"
#include "game/parkour/level/TutorialUI.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using engine::Vector3;

namespace {

// A HUD with at most one hint, recording what it was asked.
class RecordingHud : public engine::Component, public ITutorialHud {
public:
    // Open to the tests, so that one can pretend this HUD already shows a hint.
    bool hint = false;
    std::vector<std::string> shown;  // animation name of each hint created
    int hidden = 0;
    bool HasHint() const override { return hint; }
    void ShowHint(TutorialType type) override {
        // The HUD does not queue or replace hints: whoever calls must ask HasHint first, and a
        // call that breaks this fails the running test.
        EXPECT_FALSE(hint) << "a second hint over the first";
        hint = true;
        shown.push_back(TutorialAnimName(type));
    }
    // The type is ignored, since there is only one hint that could be taken away.
    void HideHint(TutorialType) override {
        EXPECT_TRUE(hint) << "removing a hint that is not there";
        hint = false;
        ++hidden;
    }
};

class TutorialTriggerTest : public hopscape_test::MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        Floor();
        hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
    }
    // A 4 m zone standing on the floor at x.
    TutorialTrigger* TutorialZone(TutorialType type, float x = 0) {
        // With its centre at y 1 and a height of 2 the zone's underside lies on the floor; it
        // reaches 2 m either way from x.
        auto* zone = Zone("Untagged", {x, 1, 0}, {4, 2, 4});
        auto* trigger = zone->GetGameObject().AddComponent<TutorialTrigger>();
        trigger->type = type;
        return trigger;
    }
    // The tests move the zone instead of the player, so entering and leaving do not disturb the
    // character's own movement. Without the sync, physics would still see the zone at its old
    // place.
    static void MoveZone(TutorialTrigger* trigger, const Vector3& centre) {
        trigger->GetTransform().SetPosition(centre);
        engine::Physics::SyncTransforms();
    }
    RecordingHud* hud = nullptr;
};

TEST_F(TutorialTriggerTest, ThePlayerInsideSeesTheHintUntilLeaving) {
    TutorialTrigger* zone = TutorialZone(TutorialType::Jump);
    Character({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(zone->stay);
    EXPECT_EQ(hud->shown, std::vector<std::string>{"Jump"});
    Frames(30);
    EXPECT_TRUE(hud->hint) << "kept while inside";
    // The zone now covers x 18 to 22, well away from the player at 0.
    MoveZone(zone, {20, 1, 0});
    Frames(3);
    EXPECT_FALSE(zone->stay);
    EXPECT_FALSE(hud->hint);
    EXPECT_EQ(hud->hidden, 1);
}

TEST_F(TutorialTriggerTest, AHintGoesOnceItsActionIsDoneAndReturnsOnlyOnTheNextVisit) {
    auto* camObject = engine::GameObject::Create("Main Camera");
    auto* camera = camObject->AddComponent<CameraManager>();
    struct Case {
        TutorialType type;
        std::function<void(CharacterMotor&)> act;
    };
    // Each action is set off in its own way: held movement input, a jump request that must be
    // accepted, and a camera drag that begins.
    const Case cases[] = {
        {TutorialType::Move,
         [](CharacterMotor& m) {
             m.input.moveHoriz = {0, 1};
         }},
        {TutorialType::Jump, [](CharacterMotor& m) { ASSERT_TRUE(m.RequestJump()); }},
        {TutorialType::ChangeView, [&](CharacterMotor&) { camera->OnBeginDrag({}); }},
    };
    float x = -20;  // the floor spans -30..30
    for (const Case& c : cases) {
        SCOPED_TRACE(TutorialAnimName(c.type));
        // The cases stand at x -10, 0 and 10, all on the floor.
        x += 10;
        TutorialTrigger* zone = TutorialZone(c.type, x);
        CharacterMotor* motor = Character({x, 0, 0});
        // These frames bring up the hint and also let the character settle on the ground, which
        // the jump request depends on.
        Frames(10);
        ASSERT_TRUE(hud->hint) << "shown while the player has not done it";
        c.act(*motor);
        Frames(3);
        EXPECT_FALSE(hud->hint) << "gone once done";
        // Both the drag and the movement input are ended in every case, whichever was started. An
        // action still going on would keep the hint away on the next visit.
        camera->OnEndDrag({});
        motor->input.moveHoriz = {0, 0};
        Frames(60);
        EXPECT_FALSE(hud->hint) << "not back while still inside";
        // Walking may have carried the player off its starting point, so the zone is brought back
        // to where the player stands now.
        Vector3 at = motor->GetTransform().Position();
        MoveZone(zone, {x, 1, 20});
        Frames(6);
        MoveZone(zone, {at.x, 1, at.z});
        Frames(6);
        EXPECT_TRUE(hud->hint) << "back on the next visit";
        // The zone leaves before the player is destroyed, so the hint is gone when the next case
        // starts.
        MoveZone(zone, {x, 1, 20});
        Frames(6);
        // Destroyed at once, so the next case does not start with two players.
        engine::DestroyImmediate(&motor->GetGameObject());
    }
}

TEST_F(TutorialTriggerTest, ARunnerShowsNothing) {
    TutorialTrigger* zone = TutorialZone(TutorialType::Move);
    // The second argument makes this character a runner. The zone must not even count it as
    // staying, let alone show a hint.
    Character({0, 0, 0}, false);
    Frames(3);
    EXPECT_FALSE(zone->stay);
    EXPECT_TRUE(hud->shown.empty());
}

TEST_F(TutorialTriggerTest, SizeHintsFollowThePlayersSizeWhileInside) {
    struct Case {
        TutorialType type;
        float start;      // the player's scale on entering
        bool shownFirst;  // hint shown at `start`
        float changed;    // the scale it changes to inside
        bool shownAfter;
    };
    // The limit is 0.55 for both types: the "down" hint shows above it, the "up" hint below it,
    // and at exactly 0.55 neither shows. Each case starts on one side and changes to the other or
    // to the limit.
    const Case cases[] = {
        {TutorialType::ScaleDown, 1.0f, true, 0.55f, false},  // at the threshold counts as small enough
        {TutorialType::ScaleDown, 0.4f, false, 0.8f, true},
        {TutorialType::ScaleUp, 0.4f, true, 0.55f, false},
        {TutorialType::ScaleUp, 1.0f, false, 0.5f, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TutorialAnimName(c.type) << " from " << c.start);
        x += 10;
        TutorialTrigger* zone = TutorialZone(c.type, x);
        MoveZone(zone, {x + 100, 1, 0});  // away while the player takes its size
        CharacterMotor* motor = Character({x, 0, 0});
        // The range has to take in the cases' scales, 0.4 to 1.0, for TrySetScale to reach them.
        motor->SetScaleRange(0.3f, 1.5f);
        motor->TrySetScale(c.start);
        Frames(2);
        MoveZone(zone, {x, 1, 0});
        Frames(3);
        ASSERT_TRUE(zone->stay);
        EXPECT_EQ(hud->hint, c.shownFirst);
        motor->TrySetScale(c.changed);
        Frames(2);
        // The zone has not moved since the last check, so the change comes from the size alone.
        // Unlike the action hints, a size hint can appear while the player is already inside.
        EXPECT_EQ(hud->hint, c.shownAfter);
        MoveZone(zone, {x + 100, 1, 0});
        Frames(3);
        EXPECT_FALSE(hud->hint);
        engine::Destroy(&motor->GetGameObject());
        Frames(1);
    }
}

TEST_F(TutorialTriggerTest, OverlappingZonesShowOneHintAndLeavingEitherRemovesIt) {
    // The zones cover x -2 to 2 and -1 to 3, so the player at 0.5 stands in both.
    TutorialTrigger* first = TutorialZone(TutorialType::Move, 0);
    TutorialTrigger* second = TutorialZone(TutorialType::ChangeView, 1);
    Character({0.5f, 0, 0});
    Frames(3);
    ASSERT_TRUE(first->stay && second->stay);
    // Both zones have been entered, but the second finds a hint on the HUD and adds none.
    EXPECT_EQ(hud->shown.size(), 1u);
    MoveZone(second, {30, 1, 0});
    Frames(3);
    EXPECT_TRUE(first->stay);
    EXPECT_FALSE(hud->hint);
    Frames(30);
    EXPECT_FALSE(hud->hint) << "a hint once removed stays away until a zone is entered again";
}

TEST_F(TutorialTriggerTest, HintsGoToTheHudStandingNowNotOneThatWentOrWasSwitchedOff) {
    TutorialTrigger* zone = TutorialZone(TutorialType::Jump);
    CharacterMotor* motor = Character({0, 0, 0});
    Frames(3);
    ASSERT_EQ(hud->shown.size(), 1u);
    // The level's HUD goes; the next one (another level's, say) gets the next hint.
    engine::DestroyImmediate(&hud->GetGameObject());
    // The disabled HUD is created before the new one, so a lookup that took the first it found,
    // enabled or not, could end up with it.
    auto* switchedOff = engine::GameObject::Create("Old Hud")->AddComponent<RecordingHud>();
    switchedOff->SetEnabled(false);
    hud = engine::GameObject::Create("New Hud")->AddComponent<RecordingHud>();
    MoveZone(zone, {20, 1, 0});
    Frames(3);
    MoveZone(zone, {0, 1, 0});
    Frames(3);
    EXPECT_EQ(hud->shown, std::vector<std::string>{"Jump"});
    EXPECT_TRUE(switchedOff->shown.empty());
    // A HUD switched off hears no more; the one left standing takes over.
    hud->SetEnabled(false);
    switchedOff->SetEnabled(true);
    // RecordingHud fails the test when asked to remove a hint it does not have, so the flag has to
    // be set before the zone leaves.
    switchedOff->hint = true;  // as if it showed the hint
    MoveZone(zone, {20, 1, 0});
    Frames(3);
    EXPECT_FALSE(switchedOff->hint) << "the hint was taken away by the HUD standing";
    // This HUD had shown the hint, but it is disabled by now and must not be asked to remove it.
    EXPECT_EQ(hud->hidden, 0);
    engine::DestroyImmediate(&motor->GetGameObject());
}

TEST_F(TutorialTriggerTest, WithoutAHudNothingBreaks) {
    engine::DestroyImmediate(&hud->GetGameObject());
    // A player of normal size calls for this hint, so the zone really does look for a HUD and
    // finds none.
    TutorialTrigger* zone = TutorialZone(TutorialType::ScaleDown);
    Character({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(zone->stay);
}

TEST_F(TutorialTriggerTest, EveryTypeNamesItsAnimation) {
    // The text is compared, not the pointer. It is also the name of the state the panel plays, so
    // a change here needs the same change in the animator controller.
    EXPECT_STREQ(TutorialAnimName(TutorialType::Move), "Move");
    EXPECT_STREQ(TutorialAnimName(TutorialType::Jump), "Jump");
    EXPECT_STREQ(TutorialAnimName(TutorialType::ScaleUp), "ScaleUp");
    EXPECT_STREQ(TutorialAnimName(TutorialType::ScaleDown), "ScaleDown");
    EXPECT_STREQ(TutorialAnimName(TutorialType::ChangeView), "ChangeView");
}

TEST_F(TutorialTriggerTest, ThePanelPlaysTheNamedState) {
    auto* go = engine::GameObject::Create("Hint");
    auto* ui = go->AddComponent<TutorialUI>();
    // The capture has to exist before Play, which without an animator reports an error naming the
    // state.
    engine::LogCapture log;
    ui->Play("Jump");
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "TutorialUI has no animator, cannot play: Jump"), 1);
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(engine::AnimatorController::LoadContent("animators/Character.json", nullptr));
    // The animator was added after the panel, so the test hands it over itself.
    ui->anim = anim;
    ui->Play("Jump");
    // Play only asks for the state; a frame runs before the animator is asked which one it is in.
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
}

}  // namespace
