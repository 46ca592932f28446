// The level driver: the rules of each level kind, the saved checkpoint, new checkpoints, deaths,
// the lava and the end of the level, in tiny levels built in code around a real player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/WorldLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/ILevelHud.h"
#include "tests/game/parkour/control/ControllerFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Plays small levels frame by frame and checks what the level driver tells the rest of the game.
// Level() builds the scene, sets up the driver and runs one frame, in which the driver starts; a
// test then calls the driver's events or runs more frames, sixty to a second. RecordingHud and the
// analytics hooks keep what they are told, and Stored() reads the saved checkpoint afresh from
// disk. The profile and the hooks outlive a level, so SetUp resets them, and tests that loop over
// cases call TearDown and SetUp themselves between cases.
class RecordingHud : public Component, public ILevelHud {
public:
    std::vector<int> progress;
    std::vector<bool> jumpButton, endGame;
    // Minus one means the call never came, which a default of 0 could not tell from a real value.
    int lavaWarning = -1, scaleResets = 0;
    float scaleMin = -1, scaleRange = -1;
    void SetProgress(int passed, int) override { progress.push_back(passed); }
    void ShowJumpButton(bool shown) override { jumpButton.push_back(shown); }
    void ShowLavaWarning(int delay) override { lavaWarning = delay; }
    void ShowScaleControl(float minScale, float range) override {
        scaleMin = minScale;
        scaleRange = range;
    }
    void ResetScaleControl() override { ++scaleResets; }
    void ShowEndGame(bool victory) override { endGame.push_back(victory); }
};

// A lava level whose lava is a bare object at the floor, so no content is needed.
class BareLavaLevel : public GameManager {
protected:
    GameObject* CreateLava() override { return GameObject::Create("Lava"); }
};

struct Event {
    std::string name;
    Analytics::EventParameters parameters;
    engine::Value Get(const std::string& key) const {
        for (auto& [k, v] : parameters)
            if (k == key) return v;
        return "<missing>";
    }
};

class GameManagerTest : public hopscape_test::ControllerTest {
protected:
    static constexpr const char* SCENE = "Level_5";

    void SetUp() override {
        ControllerTest::SetUp();
        ref = std::make_shared<RefData>();
        ref->Init();
        UserData::ResetCache();
        // The profile lies on disk, so a checkpoint or best time saved by one test would otherwise
        // carry over into the next.
        UserData::Delete();
        GameManager::startRunners = nullptr;
        Analytics::setUserProperty = [this](const std::string& k, const std::string& v) {
            userProperties.push_back(k + "=" + v);
        };
        Analytics::logEvent = [this](const std::string& name, const Analytics::EventParameters& p) {
            // The parameters are copied, because the level refills the same list for its next
            // report.
            events.push_back({name, p});
        };
    }
    void TearDown() override {
        GameManager::startRunners = nullptr;
        // The hooks hold this fixture's address and must be gone before it is destroyed.
        Analytics::Reset();
        UserData::ResetCache();
        ControllerTest::TearDown();
    }
    // An ASSERT needs a function that returns nothing, which is why this is apart from Level(),
    // which returns the driver. The scene is empty, but its name counts: progress and best times
    // are stored under it.
    static void OpenScene(const std::string& name) {
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{name, empty}});
        ASSERT_TRUE(SceneManager::LoadScene(name));
    }
    // A level of `count` checkpoints 10 m apart along +z, with a player and a HUD, started.
    template <class Driver = GameManager>
    Driver* Level(GameType type, int count, const std::string& scene = SCENE, int maxAI = 2,
                  const std::function<void(Driver&)>& configure = nullptr) {
        OpenScene(scene);
        Floor();
        player = Player();
        hud = GameObject::Create("Hud")->AddComponent<RecordingHud>();
        auto* driver = GameObject::Create("GameManager")->AddComponent<Driver>();
        driver->gameType = type;
        driver->maxAINumber = maxAI;
        for (int i = 0; i < count; ++i) {
            auto* cp = GameObject::Create("Checkpoint" + std::to_string(i))->AddComponent<::Checkpoint>();
            cp->GetTransform().SetPosition({0, 0, 10.0f * i});
            cp->index = 99;  // the driver numbers them
            driver->checkpoints.emplace_back(cp);
        }
        // Runs when the checkpoints exist but before the first frame, so the driver starts with
        // whatever the test adds or sets here.
        if (configure) configure(*driver);
        Frames(1);
        return driver;
    }
    std::vector<Event> EventsNamed(const std::string& name) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    static int Stored(const std::string& scene = SCENE) {
        UserData::ResetCache();  // read what is on disk
        return UserData::Cache().GetCurrentCheckpoint(scene);
    }

    std::shared_ptr<RefData> ref;
    hopscape_test::BareFigurePlayer* player = nullptr;
    RecordingHud* hud = nullptr;
    std::vector<Event> events;
    std::vector<std::string> userProperties;
};

TEST(GameTypeFlags, EachKindAllowsItsOwnThingsAndNoRunnersWithoutAIs) {
    struct Case {
        GameType type;
        bool checkpoint, revive, jump, ai;
    };
    const Case cases[] = {
        {GameType::Basic, true, true, true, true},        {GameType::Scale, true, true, true, false},
        {GameType::Lava, false, false, true, true},       {GameType::NoJump, true, true, false, false},
        {GameType::ColorBlock, false, false, true, true}, {GameType::RandomStage, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type));
        GameTypeFlags f = FlagsOf(c.type, 2);
        EXPECT_EQ(f.hasCheckpoint, c.checkpoint);
        EXPECT_EQ(f.canRevive, c.revive);
        EXPECT_EQ(f.canJump, c.jump);
        EXPECT_EQ(f.hasAI, c.ai);
        // With no runners allowed the flag is off for every kind, and one is enough to turn it on.
        // Scale and NoJump levels stay without runners even at two.
        EXPECT_FALSE(FlagsOf(c.type, 0).hasAI);
        EXPECT_EQ(FlagsOf(c.type, 1).hasAI, c.ai);
    }
}

TEST_F(GameManagerTest, TheLevelStartsAtTheSavedCheckpointAndAFinishedLevelStartsOver) {
    struct Case {
        int stored, start;
        bool logged;
    };
    // 4 of 4 is a finished level: it starts over without a word; past the end is damage.
    for (Case c : {Case{2, 2, false}, Case{0, 0, false}, Case{4, 0, false}, Case{5, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        // Saved before the level is built, as the driver picks its start in the frame that Level()
        // runs.
        UserData::Cache().SetCurrentCheckpoint(SCENE, c.stored);
        UserData::Cache().Save();
        LogCapture log;
        auto* level = Level(GameType::Basic, 4);
        EXPECT_EQ(level->CurrCheckpointIdx(), c.start);
        bool invalid = std::any_of(log->entries.begin(), log->entries.end(), [&](const LogEntry& e) {
            return e.text == "Invalid currentCheckpointIdx=" + std::to_string(c.stored);
        });
        EXPECT_EQ(invalid, c.logged);
        for (int i = 0; i < level->TotalCheckpoint(); ++i) EXPECT_EQ(level->checkpoints[i]->index, i);
        EXPECT_NEAR(player->GetTransform().Position().z, 10.0f * c.start, 0.01f) << "the player starts there";
        EXPECT_EQ(level->Player(), player);
        ASSERT_FALSE(hud->progress.empty());
        EXPECT_EQ(hud->progress.front(), c.start);
        EXPECT_EQ(level->LogDetail(), std::string(SCENE) + "-" + std::to_string(c.start));
        // The framework runs these once around the whole test, so they are called here to give
        // each case a fresh runtime and profile. The last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(GameManagerTest, ANewCheckpointIsSavedReportedWithItsDeathsAndCountsTheDeathsAfresh) {
    auto* level = Level(GameType::Basic, 5);
    level->OnReachCheckpoint(*level->checkpoints[0]);  // spawning inside the start checkpoint
    EXPECT_FALSE(level->IsFirstRun());
    EXPECT_TRUE(EventsNamed("reach_cp").empty());

    level->OnPlayerDie();
    level->OnPlayerDie();
    // Checkpoint 1 is passed over: a later checkpoint counts as progress even when it is not the
    // next one.
    level->OnReachCheckpoint(*level->checkpoints[2]);
    EXPECT_EQ(level->CurrCheckpointIdx(), 2);
    EXPECT_EQ(level->TotalCheckpoint(), 5);
    Frames(12);
    EXPECT_EQ(Stored(), 2) << "the progress is on disk";
    EXPECT_EQ(hud->progress.back(), 2);
    auto reports = EventsNamed("reach_cp");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Get("cp"), engine::Value("2"));
    EXPECT_EQ(reports[0].Get("scene"), engine::Value(SCENE));
    // Numbers reach the dashboard as numbers: the count an integer, the times floating.
    EXPECT_EQ(reports[0].Get("deaths"), engine::Value(2));
    EXPECT_EQ(reports[0].Get("time").GetKind(), engine::Value::Kind::Float);
    EXPECT_EQ(reports[0].Get("real_time").GetKind(), engine::Value::Kind::Float);
    // The report has to take the count before it is cleared: it says 2 while the level is back at
    // 0.
    EXPECT_EQ(level->DeadCount(), 0);
    // Scene and number are joined with nothing between them: Level_5 and 2 give Level_52.
    EXPECT_EQ(userProperties, std::vector<std::string>{"ml=Level_52"});
    EXPECT_TRUE(level->IsRunning()) << "a death in a level with revival does not end it";

    // The level keeps one list of parameters and refills it: the next checkpoint reports its
    // own number, deaths and section time, and nothing of the last one's.
    level->OnReachCheckpoint(*level->checkpoints[3]);
    Frames(12);
    reports = EventsNamed("reach_cp");
    ASSERT_EQ(reports.size(), 2u);
    // If the refill appended to the list instead of replacing it, the size would grow from one
    // report to the next.
    EXPECT_EQ(reports[1].parameters.size(), reports[0].parameters.size());
    EXPECT_EQ(reports[1].Get("cp"), engine::Value("3"));
    EXPECT_EQ(reports[1].Get("scene"), engine::Value(SCENE));
    EXPECT_EQ(reports[1].Get("deaths"), engine::Value(0));
    // Twelve frames lie between the two calls, so 0.2 s is expected, with half a frame of leeway.
    EXPECT_NEAR(reports[1].Get("time").AsDouble(), 12 / 60.0, 1 / 120.0) << "the section since checkpoint 2";
    EXPECT_EQ(userProperties, (std::vector<std::string>{"ml=Level_52", "ml=Level_53"}));
}

TEST_F(GameManagerTest, WalkingBackIntoAnEarlierCheckpointChangesNothing) {
    auto* level = Level(GameType::Basic, 5);
    level->OnReachCheckpoint(*level->checkpoints[3]);
    Frames(12);
    level->OnReachCheckpoint(*level->checkpoints[2]);
    Frames(12);
    EXPECT_EQ(level->CurrCheckpointIdx(), 3);
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(EventsNamed("reach_cp").size(), 1u);
}

TEST_F(GameManagerTest, SkippingSendsThePlayerToTheNextCheckpointButNotPastTheLast) {
    auto* level = Level(GameType::Basic, 2);
    level->SkipCheckpoint();
    Frames(120);
    EXPECT_NEAR(player->GetTransform().Position().z, 10.0f, 0.5f);
    level->OnReachCheckpoint(*level->checkpoints[1]);
    Frames(12);
    Vector3 before = player->GetTransform().Position();
    level->SkipCheckpoint();
    Frames(60);
    EXPECT_NEAR((player->GetTransform().Position() - before).Magnitude(), 0.0f, 0.1f);
}

TEST_F(GameManagerTest, OnlyTheNextFewCheckpointsShowTheirNumbers) {
    std::vector<engine::WorldLabel*> labels;
    auto* level = Level<GameManager>(GameType::Basic, 8, SCENE, 2, [&](GameManager& driver) {
        for (auto& cp : driver.checkpoints) {
            GameObject* go = GameObject::Create("Label", &cp->GetTransform());
            labels.push_back(go->AddComponent<engine::WorldLabel>());
        }
    });
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(labels.size()); ++i)
            if (labels[i]->Enabled()) out.push_back(i);
        return out;
    };
    // The window is the three after the current checkpoint, cut off at the last: from 0 it shows 1
    // to 3, from 3 it shows 4 to 6, and from 6 only 7 is left of the eight. The current one itself
    // shows no number.
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    level->OnReachCheckpoint(*level->checkpoints[3]);
    Frames(12);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(labels[5]->text, "<b>5</b>") << "numbered by its place in the run";
    level->OnReachCheckpoint(*level->checkpoints[6]);
    Frames(12);
    EXPECT_EQ(shown(), (std::vector<int>{7}));
}

TEST_F(GameManagerTest, TheRunIsTimedAndOnlyAFullRunToTheGoalSetsTheBestTime) {
    struct Case {
        const char* what;
        int storedCheckpoint;
        bool skip;
        float seconds;
        bool newBest;
        float bestAfter;
    };
    // The rows build on each other: the best time of one is carried into the next, so the 3-second
    // run is measured against the 2 seconds before it.
    const Case cases[] = {
        {"a first full run", 0, false, 2.0f, true, 2.0f},
        {"a slower one keeps the best", 0, false, 3.0f, false, 2.0f},
        {"a skip does not count", 0, true, 1.0f, false, 2.0f},
        {"nor does a run resumed at a saved checkpoint", 2, false, 1.0f, false, 2.0f},
        {"a faster full run replaces it", 0, false, 1.5f, true, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::Cache().SetCurrentCheckpoint(SCENE, c.storedCheckpoint);
        UserData::Cache().Save();
        auto* level = Level(GameType::Basic, 4);
        // A death in every case shows that dying does not keep a run from setting the best time.
        level->OnPlayerDie();
        Frames(1);
        if (c.skip) level->SkipCheckpoint();
        // Two frames are already spent, one in Level() and one after the death. For 2 seconds this
        // runs 118 more, 120 in all.
        Frames(static_cast<int>(c.seconds * 60) - 2);
        level->OnFinished(false);
        const LevelRun& run = level->Run();
        EXPECT_NEAR(run.time, c.seconds, 0.05f);
        EXPECT_EQ(run.deaths, 1);
        EXPECT_EQ(run.skipped, c.skip ? 1 : 0);
        EXPECT_EQ(run.startCheckpoint, c.storedCheckpoint);
        EXPECT_TRUE(run.reachedGoal);
        EXPECT_EQ(run.newBest, c.newBest);
        // bestTime is the best that stands after the run, not the run's own time: the 3-second run
        // reports 2.
        EXPECT_NEAR(run.bestTime, c.bestAfter, 0.05f);
        UserData::ResetCache();  // what is on disk
        EXPECT_NEAR(UserData::Cache().GetBestTime(SCENE), c.bestAfter, 0.05f);
        // The next case plays on with this profile.
        float best = UserData::Cache().GetBestTime(SCENE);
        TearDown();
        SetUp();
        UserData::Cache().SubmitRunTime(SCENE, best);
    }
}

TEST_F(GameManagerTest, ReachingTheGoalCelebratesSavesTheCountAndShowsTheEndOnceASecondLater) {
    auto* level = Level(GameType::Basic, 8);
    // The argument false goes with reaching the goal: the HUD is later told true. The second call
    // says the opposite, so if it counted, the list of ends would show it.
    level->OnFinished(false);
    level->OnFinished(true);  // a second end is ignored
    EXPECT_FALSE(level->IsRunning());
    EXPECT_TRUE(player->Motor()->LockUpdate()) << "the player celebrates";
    // Eight is one past the last index, 7: the count of checkpoints marks the level as finished,
    // and the saved number below is the same.
    EXPECT_EQ(hud->progress.back(), 8);
    // Fifty frames are 0.83 s, still short of the second; the next twenty bring it to 1.17 s.
    Frames(50);
    EXPECT_TRUE(hud->endGame.empty()) << "the end waits a second";
    Frames(20);
    EXPECT_EQ(hud->endGame, std::vector<bool>{true});
    EXPECT_EQ(Stored(), 8);

    // The next start of the finished level begins again at 0.
    TearDown();
    SetUp();
    UserData::Cache().SetCurrentCheckpoint(SCENE, 8);
    UserData::Cache().Save();
    EXPECT_EQ(Level(GameType::Basic, 8)->CurrCheckpointIdx(), 0);
}

TEST_F(GameManagerTest, TheFirstDeathInALavaLevelIsADefeatThatKeepsTheSavedProgress) {
    // A lava level has no checkpoints to save, so this number from before must come through the
    // defeat untouched.
    UserData::Cache().SetCurrentCheckpoint(SCENE, 3);
    UserData::Cache().Save();
    auto* level = Level(GameType::Lava, 1);
    EXPECT_FALSE(level->CanRevive());
    EXPECT_EQ(hud->lavaWarning, level->lavaDelay);
    EXPECT_EQ(level->LogDetail(), SCENE);
    player->Motor()->DieAndRespawn("DeadZone-Lava");
    Frames(2);
    EXPECT_FALSE(level->IsRunning());
    Frames(70);
    EXPECT_EQ(hud->endGame, std::vector<bool>{false});
    EXPECT_EQ(Stored(), 3);
}

TEST_F(GameManagerTest, SurvivingUntilTheLavaIsHighEnoughIsAVictory) {
    // With lavaSpeed taken per second, the lava appears at about frame 60 and needs 2 / 3 s, some
    // 40 frames, to reach height 2. Frame 56 finds none, frame 86 finds it near 1.3 with the level
    // running, and frame 146 is well past the win. These counts include the frame run by Level().
    auto* level = Level<BareLavaLevel>(GameType::Lava, 1, SCENE, 2, [](BareLavaLevel& l) {
        l.lavaDelay = 1;
        l.lavaSpeed = 3;
        l.lavaMaxY = 2;
    });
    Frames(55);
    EXPECT_EQ(level->Lava(), nullptr) << "the lava waits for its delay";
    Frames(30);
    ASSERT_NE(level->Lava(), nullptr);
    EXPECT_TRUE(level->IsRunning());
    Frames(60);
    EXPECT_FALSE(level->IsRunning());
    EXPECT_GE(level->Lava()->GetTransform().Position().y, 2.0f);
    // At 3 a second the lava climbs 0.05 a frame, so it may overshoot 2 by a frame's step but not
    // much more: it has to stop rising once the level is won.
    EXPECT_LT(level->Lava()->GetTransform().Position().y, 2.1f);
    Frames(70);
    EXPECT_EQ(hud->endGame, std::vector<bool>{true});
}

TEST_F(GameManagerTest, TheKindDecidesJumpingRunnersAndScaleControlsAndEscapeLevelsOfferNoSkins) {
    struct Case {
        GameType type;
        int maxAI;
        bool jump, runners;
    };
    const Case cases[] = {{GameType::Basic, 2, true, true},
                          {GameType::Basic, 0, true, false},
                          {GameType::NoJump, 2, false, false},
                          {GameType::Scale, 2, true, false},
                          {GameType::Lava, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " ai " << c.maxAI);
        int started = 0;
        // Set before Level(), because runners start in the driver's first frame. It holds a
        // reference to this pass's counter, and TearDown clears it before the counter goes out of
        // scope.
        GameManager::startRunners = [&](GameManager&) { ++started; };
        auto* level = Level(c.type, 3, SCENE, c.maxAI);
        EXPECT_EQ(hud->jumpButton, std::vector<bool>{c.jump});
        EXPECT_EQ(started, c.runners ? 1 : 0);
        EXPECT_TRUE(level->UnlockSkinOnCheckpoint());
        if (c.type == GameType::Scale) {
            EXPECT_FLOAT_EQ(hud->scaleMin, 0.5f);
            EXPECT_FLOAT_EQ(hud->scaleRange, 3.5f);
            level->OnPlayerReset();
            EXPECT_EQ(hud->scaleResets, 1);
        }
        TearDown();
        SetUp();
    }
    // A Basic level like the first one; only the scene's name differs, so the name is what
    // withholds the skins.
    EXPECT_FALSE(Level(GameType::Basic, 3, "Escape_2")->UnlockSkinOnCheckpoint());
}

}  // namespace

TEST_F(GameManagerTest, OnlyTheSectionsNextToThePlayerAnimate) {
    std::vector<TweenAnimation*> anims;
    auto* level = Level<GameManager>(GameType::Basic, 5, SCENE, 2, [&](GameManager& driver) {
        for (int k = 0; k < 5; ++k) {
            auto* anim = GameObject::Create("Platform" + std::to_string(k))->AddComponent<TweenAnimation>();
            anim->animationType = TweenAnimationType::LocalMove;
            anim->endValue = {0, 2, 0};
            // Looping without end, so an animation that is not playing later was stopped by the
            // driver and did not just run out.
            anim->loops = -1;
            anims.push_back(anim);
            TweenAnimData section;
            section.cpIdx = k;
            section.anims.emplace_back(anim);
            driver.tweenAnims.push_back(section);
        }
    });
    auto playing = [&] {
        std::vector<bool> out;
        for (TweenAnimation* a : anims) out.push_back(a->Tween() && a->Tween()->IsPlaying());
        return out;
    };
    Frames(2);
    EXPECT_TRUE(playing()[0] && playing()[1]);

    level->OnReachCheckpoint(*level->checkpoints[3]);
    Frames(3);
    // One section on either side of the player stays on: at checkpoint 3 these are 2, 3 and 4, and
    // section 1 is already too far behind.
    std::vector<bool> now = playing();
    EXPECT_FALSE(now[0]) << "two sections behind the player: stopped";
    EXPECT_FALSE(now[1]);
    EXPECT_TRUE(now[2] && now[3] && now[4]);
}

TEST_F(GameManagerTest, TheTemplatesCopiedInPlayAreCompiledWhenTheLevelStarts) {
    // Compiling a template mid-run reads and parses its file in a play frame: what a level may
    // copy later (pick-ups, every skin's model, runners) is compiled when it starts. What does
    // not load is left to be reported where it is copied.
    hopscape_test::TempDir content{"hopscape-preload"};
    auto library = std::make_shared<ContentLibrary>(content.Path());
    ContentLibrary::SetDefault(library);
    const std::vector<std::string> names = {"Pick", "Runner", "Char0", "Char1", "Pet1", "Back1"};
    AtomicFile::CreateDirectories(content.File("templates"));
    for (const std::string& name : names)
        AtomicFile::Write(content.File("templates/" + name + ".json"), R"({"name": ")" + name + R"("})");
    auto info = [](const std::string& model) {
        SkinInfo i;
        i.model = model;
        return i;
    };
    ref->charItem = "Pick";
    ref->petItem = "NoSuchPick";
    ref->followStepAITemplate = "Runner";
    ref->characterInfos = {info("Char0"), info("Char1")};
    ref->petInfos = {info(""), info("Pet1")};
    ref->backInfos = {info("Back1")};
    // Does nothing, so no runner is made, while the level is still one that allows runners: Basic
    // with the default of two. The runner's template has to be compiled all the same.
    GameManager::startRunners = [](GameManager&) {};
    LogCapture log;
    Level(GameType::Basic, 3);
    EXPECT_EQ(log->Count(LogLevel::Error, "Template 'NoSuchPick' does not load"), 0)
        << "reported where copied";
    // With the files gone, a template can come only from what the library already compiled, so
    // each success below proves it was done at the start.
    for (const std::string& name : names)
        std::filesystem::remove(content.File("templates/" + name + ".json"));
    for (const std::string& name : names) {
        std::vector<std::string> errors;
        EXPECT_TRUE(library->LoadTemplate(name, errors)) << name << " was compiled at the start";
    }
    // TearDown leaves the default library alone, and this one points at a folder that goes away
    // with the test.
    ContentLibrary::SetDefault(nullptr);
}
