/*
 * Checks four singleton bases for which instance wins, how long it lives, what a lookup gives when
 * there is none, and what gets logged. SetUp registers a build list of three scenes, and tests
 * load them by position to see an instance die with its scene or stay behind in the persistent
 * scene. A duplicate is handled while its component is being added, but its object goes away only
 * with the next frame, so tests run one frame and watch it through a Ref that turns false. Static
 * state outlives a test, so the fixture resets it around each one.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/lib/core/AutoCreateSingleton.h"
#include "game/lib/core/PersistentSingleton.h"
#include "game/lib/core/ServiceSingleton.h"
#include "game/lib/core/Singleton.h"
#include "tests/game/lib/core/FrameFixture.h"

using namespace engine;
using hopscape_test::FrameTest;

// The classes live in a namespace so the messages show which form of the name they use.
namespace singleton_fixtures {

class SceneBoss : public Bramble::Singleton<SceneBoss> {
public:
    // No scene of the build list has index -1, so a boss that was not made by a scene loader
    // cannot pass for one that was.
    int scene = -1;
};

class Wallet : public Bramble::PersistentSingleton<Wallet> {
public:
    // Records the object and not just a count, so a test can tell which instance was set up as
    // well as how often.
    void Init() override { initialisedOn.push_back(this); }
    // Entries are not removed when a wallet is destroyed, so an old pointer may dangle. Compare
    // them, but do not dereference them.
    static inline std::vector<Wallet*> initialisedOn;
};

class Telemetry : public Bramble::AutoCreateSingleton<Telemetry> {};

class AdsService : public service_base::Singleton<AdsService> {};

}  // namespace singleton_fixtures

using singleton_fixtures::AdsService;
using singleton_fixtures::SceneBoss;
using singleton_fixtures::Telemetry;
using singleton_fixtures::Wallet;

namespace {

// Notes, for each log line, whether the watched object was already marked for destruction.
struct OrderSink : ILogSink {
    // The state is read at the moment of logging. Looking only after the call would show both the
    // mark and the line, but not which came first.
    void Write(const LogLine& line) override {
        lines.emplace_back(line.text);
        // With nothing watched this records false, so both vectors stay the same length and share
        // their indices.
        destroyedBeforeLine.push_back(watched && watched->IsBeingDestroyed());
    }
    // A Ref, because the test still asks about the object after the frame that destroys it.
    Ref<GameObject> watched;
    std::vector<std::string> lines;
    std::vector<bool> destroyedBeforeLine;
};

class Singletons : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // One test leaves Telemetry shut down, and in that state I() gives null and creates
        // nothing. Without the reset that would carry over into the next test.
        Telemetry::ResetForTesting();
        Wallet::initialisedOn.clear();
        // Each scene of the build list brings one SceneBoss that knows its scene.
        auto withBoss = [](int index) {
            // The index is captured by value because the loader runs later, when a scene is loaded
            // and the outer lambda has long returned.
            return [index](Scene& scene, std::string&) {
                GameObject::CreateIn(scene, "Boss" + std::to_string(index))
                    ->AddComponent<SceneBoss>()
                    ->scene = index;
                return true;
            };
        };
        // The position in this list is the number passed to LoadScene: 0 and 1 have a boss, 2 has
        // none.
        SceneManager::SetBuildList({{"Startup", withBoss(0)},
                                    {"Home", withBoss(1)},
                                    {"Empty", [](Scene&, std::string&) { return true; }}});
    }
    void TearDown() override {
        FrameTest::TearDown();
        // Destroying the instance shuts Telemetry down, so the reset comes after the base
        // teardown, where it also undoes anything that teardown did to the class.
        Telemetry::ResetForTesting();
    }
};

}  // namespace

// --- Bramble::Singleton ---

TEST_F(Singletons, SceneSingletonDuplicateDestroysItsObjectThenLogs) {
    auto* first = GameObject::Create("First")->AddComponent<SceneBoss>();
    auto sink = std::make_shared<OrderSink>();
    Log::AddSink(sink);
    GameObject* second = GameObject::Create("Second");
    // Must be set before AddComponent, since the duplicate is found, marked and logged inside that
    // call.
    sink->watched = second;
    second->AddComponent<SceneBoss>();
    Log::RemoveSink(sink);

    // An assertion rather than an expectation, because the next check reads element 0. The count
    // in the message includes the duplicate itself.
    ASSERT_EQ(sink->lines, std::vector<std::string>{"2 instances of SceneBoss destroy 1"});
    EXPECT_TRUE(sink->destroyedBeforeLine[0]) << "the object is marked for destruction before the error";
    Frames(1);
    EXPECT_FALSE(sink->watched) << "the duplicate's object is gone after the frame";
    EXPECT_EQ(SceneBoss::I(), first);
}

TEST_F(Singletons, SceneSingletonIsFoundAgainAfterASceneChange) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    // Held as a Ref because the next load destroys the object, and a raw pointer could not be
    // tested afterwards.
    Ref<SceneBoss> startupBoss = SceneBoss::I();
    ASSERT_TRUE(startupBoss);
    EXPECT_EQ(startupBoss->scene, 0);

    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_FALSE(startupBoss) << "the instance does not outlive its scene";
    ASSERT_NE(SceneBoss::I(), nullptr);
    EXPECT_EQ(SceneBoss::I()->scene, 1);

    // Capturing starts only now, so the log shows what the load of the empty scene and the failed
    // lookup write: nothing, unlike the service singleton, which warns.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene(2));
    EXPECT_EQ(SceneBoss::I(), nullptr) << "a scene without one has none";
    EXPECT_TRUE(log->entries.empty());
}

// --- Bramble::PersistentSingleton ---

TEST_F(Singletons, PersistentSingletonMovesToTheRootSurvivesLoadsAndInitsOnce) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    GameObject* parent = GameObject::Create("Systems");
    // The wallet starts as a child so that the checks below prove it was detached from its parent
    // as well as moved to the persistent scene.
    auto* wallet = GameObject::Create("Wallet", &parent->GetTransform())->AddComponent<Wallet>();

    EXPECT_EQ(wallet->GetTransform().Parent(), nullptr);
    EXPECT_EQ(wallet->GetGameObject().GetScene(), &Runtime::I().PersistentScene());
    EXPECT_EQ(Wallet::initialisedOn, std::vector<Wallet*>{wallet});

    ASSERT_TRUE(SceneManager::LoadScene(1));
    // IRaw is read before I(), so nothing that I() does can hide an instance lost during the load.
    EXPECT_EQ(Wallet::IRaw(), wallet);
    EXPECT_EQ(Wallet::I(), wallet);
    EXPECT_EQ(Wallet::I(), wallet);
    EXPECT_EQ(Wallet::initialisedOn.size(), 1u) << "I() does not set up again";
}

TEST_F(Singletons, PersistentSingletonDuplicateGoesSilentlyAndLeavesTheInstanceAlone) {
    auto* wallet = GameObject::Create("Wallet")->AddComponent<Wallet>();
    LogCapture log;
    Ref<GameObject> duplicate = GameObject::Create("Again");
    duplicate->AddComponent<Wallet>();
    EXPECT_TRUE(duplicate->IsBeingDestroyed());
    Frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(Wallet::I(), wallet);
    // The static list still holds the one wallet, so Init ran neither when the duplicate was added
    // nor when it was destroyed.
    EXPECT_EQ(Wallet::initialisedOn, std::vector<Wallet*>{wallet})
        << "the duplicate's end does not set up again";
}

TEST_F(Singletons, PersistentSingletonInitsAgainAfterTheInstanceIsDestroyed) {
    auto* first = GameObject::Create("Wallet")->AddComponent<Wallet>();
    // Takes effect at once, without a frame, so the next lines already see no instance. From here
    // on the pointer first dangles.
    DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Wallet::IRaw(), nullptr);
    EXPECT_EQ(Wallet::I(), nullptr);

    auto* second = GameObject::Create("Wallet")->AddComponent<Wallet>();
    EXPECT_EQ(Wallet::I(), second);
    // The new wallet could be given the address of the old one, so the count is needed besides the
    // pointer to prove a second Init.
    ASSERT_EQ(Wallet::initialisedOn.size(), 2u);
    EXPECT_EQ(Wallet::initialisedOn[1], second);
}

// --- Bramble::AutoCreateSingleton ---

TEST_F(Singletons, AutoCreateMakesOneKeptObjectNamedAfterTheClass) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Telemetry* made = Telemetry::I();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Telemetry");
    EXPECT_EQ(made->GetGameObject().GetScene(), &Runtime::I().PersistentScene());
    EXPECT_EQ(Telemetry::I(), made);
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(Telemetry::I(), made);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Telemetry>(true).size(), 1u);
}

TEST_F(Singletons, AutoCreateUsesAnInstanceAlreadyInTheScene) {
    auto* placed = GameObject::Create("Placed")->AddComponent<Telemetry>();
    // The placed object has already moved before I() is first called, so the move belongs to
    // adding the component and not to the lookup.
    EXPECT_EQ(placed->GetGameObject().GetScene(), &Runtime::I().PersistentScene());
    EXPECT_EQ(Telemetry::I(), placed);

    LogCapture log;
    Ref<GameObject> duplicate = GameObject::Create("Again");
    duplicate->AddComponent<Telemetry>();
    Frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(log->entries.empty());
    // Only the end of the registered instance shuts the class down. If a duplicate's end did too,
    // this would be null.
    EXPECT_EQ(Telemetry::I(), placed) << "a duplicate's end does not shut the class down";
}

TEST_F(Singletons, AutoCreateGivesNullAndCreatesNothingOnceShuttingDown) {
    struct Case {
        const char* what;
        void (*shutDown)();
    };
    for (Case c : {Case{"quit with an instance",
                        [] {
                            // Creates the instance first, so that quitting happens while one
                            // exists.
                            Telemetry::I();
                            Runtime::I().Quit();
                        }},
                   Case{"instance destroyed", [] { DestroyImmediate(&Telemetry::I()->GetGameObject()); }}}) {
        // Both resets are needed between cases. The first case leaves the class shut down, and the
        // second would then dereference a null I().
        Runtime::I().Reset();
        Telemetry::ResetForTesting();
        c.shutDown();
        // Counted after the shutdown and compared with a later count, so the check holds whether
        // or not quitting leaves the old object in place.
        const size_t before = SceneManager::FindObjectsOfType<Telemetry>(true).size();
        EXPECT_EQ(Telemetry::I(), nullptr) << c.what;
        // The second call shows that asking once did not bring the class back to life.
        EXPECT_EQ(Telemetry::I(), nullptr) << c.what;
        EXPECT_EQ(SceneManager::FindObjectsOfType<Telemetry>(true).size(), before) << c.what;
    }
}

// --- service_base::Singleton ---

TEST_F(Singletons, ServiceSingletonWarnsWithTheFullClassNameWhenMissing) {
    LogCapture log;
    EXPECT_EQ(AdsService::Instance(), nullptr);
    EXPECT_EQ(
        log->Count(LogLevel::Warning,
                   "[SINGLETON] The class singleton_fixtures::AdsService could not be found in the scene!"),
        1);
}

TEST_F(Singletons, ServiceSingletonKeepsTheFirstAndWarnsAboutADuplicate) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    auto* ads = GameObject::Create("Ads")->AddComponent<AdsService>();
    EXPECT_EQ(ads->GetGameObject().GetScene(), &Runtime::I().PersistentScene());

    LogCapture log;
    Ref<GameObject> duplicate = GameObject::Create("Ads2");
    duplicate->AddComponent<AdsService>();
    EXPECT_EQ(log->Count(LogLevel::Warning,
                         "[SINGLETON] There is more than one instance of class "
                         "singleton_fixtures::AdsService in the scene!"),
              1);
    EXPECT_TRUE(duplicate->IsBeingDestroyed());
    Frames(1);
    EXPECT_FALSE(duplicate);

    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(AdsService::Instance(), ads);
    // The single entry is the duplicate's warning, so destroying the duplicate, loading a scene
    // and looking the instance up added nothing.
    EXPECT_EQ(log->entries.size(), 1u) << "found again without a warning";
}

TEST_F(Singletons, ServiceSingletonSearchesAgainAfterTheInstanceIsDestroyed) {
    auto* ads = GameObject::Create("Ads")->AddComponent<AdsService>();
    ASSERT_EQ(AdsService::Instance(), ads);
    DestroyImmediate(&ads->GetGameObject());

    LogCapture log;
    EXPECT_EQ(AdsService::Instance(), nullptr);
    EXPECT_EQ(
        log->Count(LogLevel::Warning,
                   "[SINGLETON] The class singleton_fixtures::AdsService could not be found in the scene!"),
        1);
    // The failed lookup above is not remembered: an instance added later is accepted and found.
    auto* next = GameObject::Create("Ads")->AddComponent<AdsService>();
    EXPECT_EQ(AdsService::Instance(), next);
}
