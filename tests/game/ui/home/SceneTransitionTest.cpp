// The transition screen every later scene change goes through: one change at a time, the
// screen covers the game while the scene loads and goes away once the new scene shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/home/TransitionScreenMotion.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

// Runs the transition screen against a three-scene build list and a small controller whose Open
// and Close states last 0.75 s, the length that the waits below are measured against. A request
// plays Open over the game, loads the scene, then plays Close and hides the screen. The scene
// builders count builds and a listener records loaded names, so a dropped request shows up as a
// missing entry in both.
constexpr const char* CONTROLLER = R"({"name": "SceneTransition", "parameters": [], "layers": [
    {"name": "Base Layer", "defaultState": "Close", "states": [
        {"name": "Open", "length": 0.75, "loop": false}, {"name": "Close", "length": 0.75, "loop": false}]}]})";

class SceneTransitionTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::TweenManager::I().Reset();
        // Makes a scene builder that leaves one named object in its scene and counts the build.
        // The name is kept as a pointer, which is fine for the string literals passed here.
        auto marker = [this](const char* name) {
            return [this, name](engine::Scene& scene, std::string&) {
                engine::GameObject::CreateIn(scene, name);
                ++builds;
                return true;
            };
        };
        engine::SceneManager::SetBuildList(
            {{"Startup", marker("S")}, {"Home", marker("H")}, {"Level", marker("L")}});
        engine::SceneManager::AddSceneLoadedListener(
            [this](engine::Scene& s) { loaded.push_back(s.Name()); });
        ASSERT_TRUE(engine::SceneManager::LoadScene(0));
        // Loading the startup scene has already called the listener and a builder, so the records
        // start over after it.
        loaded.clear();
        builds = 0;
    }
    void TearDown() override {
        engine::TweenManager::I().Reset();
        RuntimeTest::TearDown();
    }
    // The animator has its controller before SceneTransition is added, so the component finds both
    // from its start.
    SceneTransition* Make() {
        engine::GameObject* object = engine::GameObject::Create("SceneTransition");
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(
            engine::AnimatorController::Parse(CONTROLLER, "SceneTransition.json", &error));
        return object->AddComponent<SceneTransition>();
    }
    // Adding 0.5 rounds to the nearest frame, so 0.7 s is 42 frames even if the product lands just
    // below 42.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    std::vector<std::string> loaded;
    int builds = 0;
};

}  // namespace

TEST_F(SceneTransitionTest, SurvivesSceneLoadsAndWaitsHiddenUntilAsked) {
    SceneTransition* transition = Make();
    EXPECT_EQ(SceneTransition::I(), transition);
    EXPECT_FALSE(transition->GetGameObject().ActiveSelf()) << "hidden while idle";

    engine::SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_EQ(SceneTransition::I(), transition) << "it belongs to the run, not to a scene";

    // A second copy (a UI manager that did not see the first) would cover the first one's changes.
    Make();
    Frames(1);
    EXPECT_EQ(SceneTransition::I(), transition);
    // The surviving screen is hidden while idle, so the search has to include inactive objects to
    // count it.
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SceneTransition>(true).size(), 1u);
}

TEST_F(SceneTransitionTest, ASecondRequestWhileOneRunsIsDroppedAndTheScreenFollowsItsTimeline) {
    SceneTransition* transition = Make();
    int completed = 0;
    transition->LoadScene("Level", [&] { ++completed; });
    // Adding 100 makes a wrongly run callback stand out: completed would not be 1.
    transition->LoadScene("Home", [&] { completed += 100; });  // at once: dropped
    EXPECT_TRUE(transition->loading);
    EXPECT_TRUE(transition->GetGameObject().ActiveSelf());
    EXPECT_EQ(transition->animator->CurrentStateName(0), SceneTransition::OPEN_STATE);

    // 0.7 s is just short of the 0.75 s of Open, so the load is still ahead.
    Seconds(0.7f);
    EXPECT_TRUE(loaded.empty()) << "nothing loads while the screen is still closing over the game";
    transition->LoadScene(1);  // still running: dropped too

    // 1.2 s in, Open is over and the scene has loaded, while Close is still playing.
    Seconds(0.5f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
    EXPECT_EQ(builds, 1) << "two quick requests load one scene";
    EXPECT_FALSE(transition->loading);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transition->animator->CurrentStateName(0), SceneTransition::CLOSE_STATE);
    EXPECT_TRUE(transition->GetGameObject().ActiveSelf()) << "still uncovering the new scene";

    // Even a Close begun as late as the 1.2 s check would end at 1.95 s, before this one at 2.0 s.
    Seconds(0.8f);
    EXPECT_FALSE(transition->GetGameObject().ActiveSelf()) << "hidden once the close has played";

    // Idle again: the next request is taken.
    transition->GoToHome();
    Seconds(1.5f);
    // Home comes from GoToHome. The requests dropped earlier were not queued, or they would have
    // loaded as well.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level", "Home"}));
}

TEST_F(SceneTransitionTest, RefusesAnUnknownSceneWithoutMovingAndCloseOnAHiddenScreenDoesNothing) {
    SceneTransition* transition = Make();
    engine::LogCapture log;
    // The name is looked up before the screen is shown, so a refused request leaves loading false
    // and the screen hidden.
    transition->LoadScene("Nowhere");
    EXPECT_FALSE(transition->loading);
    EXPECT_FALSE(transition->GetGameObject().ActiveSelf());
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error, "SceneTransition: no scene named Nowhere in the build list"));
    // The build list has indexes 0 to 2, so a number can be refused too.
    transition->LoadScene(7);
    EXPECT_FALSE(transition->loading);

    transition->Close();
    Seconds(1);
    EXPECT_FALSE(transition->GetGameObject().ActiveSelf());
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneTransitionTest, ShowHoldsTheCoveringPoseAndANewChangeCancelsAPendingHide) {
    SceneTransition* transition = Make();
    transition->Show();
    Seconds(2);
    EXPECT_TRUE(transition->GetGameObject().ActiveSelf()) << "Show stands still until told otherwise";
    // Speed 0 freezes the animator at the start of Close, the pose in which the curtain offset is
    // 0.
    EXPECT_EQ(transition->animator->speed, 0.0f);
    EXPECT_FLOAT_EQ(TransitionScreenMotion::CurtainOffset(true, 0), 0)
        << "the start of Close covers the screen";

    // Close, then a new change before the hide is due: the screen must stay up for it.
    transition->Close();
    Seconds(0.3f);
    transition->LoadScene(2);
    // Close left a hide due 0.75 s after its start. This check comes at 0.9 s, when an uncancelled
    // hide would already have struck, and 0.6 s into the new Open, so the change is still loading.
    Seconds(0.6f);
    EXPECT_TRUE(transition->GetGameObject().ActiveSelf());
    EXPECT_TRUE(transition->loading);
    Seconds(0.6f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
}

TEST(TransitionScreenMotion, TheCurtainComesDownOverTheGameAndGoesOnDownOffIt) {
    struct Case {
        bool closing;
        float t, offset;
    };
    // The offset runs from 1 through 0 to -1 over both halves, one direction throughout, and is 0
    // where they meet. Time is a fraction of the state and is held at its end: t = 3 while opening
    // still gives 0.
    for (Case c : {Case{false, 0, 1}, Case{false, 0.5f, 0.5f}, Case{false, 1, 0}, Case{false, 3, 0},
                   Case{true, 0, 0}, Case{true, 0.5f, -0.5f}, Case{true, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.closing << " " << c.t);
        EXPECT_NEAR(TransitionScreenMotion::CurtainOffset(c.closing, c.t), c.offset, 1e-5f);
    }
}
