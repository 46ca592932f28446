/*
 * Checks how scenes are loaded by index or name, at once, at the end of a frame or over several
 * frames. The fixture fills the build list with small loaders; a successful one leaves a single
 * Marker carrying its number, so a test can tell from the markers found which scene is in place.
 * Requests that can't be met are checked through the captured log and through the active scene
 * staying as it was.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Marker : public Component {
public:
    explicit Marker(int v = 0) : value(v) {}
    int value;
};

// Installs the same four-entry build list after the base reset. An entry's position is its build
// index: Startup 0, Home 1, Level1 2, Broken 3.
class Scenes : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto make = [](int value) {
            // A loader fills the scene it is given and returns true; on failure it returns false
            // and leaves the reason in the string, which ends up in the logged error.
            return [value](Scene& scene, std::string&) {
                GameObject::CreateIn(scene, "M" + std::to_string(value))->AddComponent<Marker>(value);
                return true;
            };
        };
        SceneManager::SetBuildList({{"Startup", make(0)},
                                    {"Home", make(1)},
                                    {"Level1", make(2)},
                                    {"Broken", [](Scene&, std::string& e) {
                                         e = "bad file";
                                         return false;
                                     }}});
    }
};

}  // namespace

TEST_F(Scenes, LoadByIndexAndNameReplacesTheActiveScene) {
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Home");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 1);

    ASSERT_TRUE(SceneManager::LoadScene("Level1"));
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
    // One marker, not two: Home's went away with its scene.
    EXPECT_EQ(SceneManager::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Home"), 1);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Nowhere"), -1);
}

TEST_F(Scenes, LoadInsideAFrameHappensAtItsEnd) {
    // Outside a frame the load is done when the call returns, so Startup is already active here.
    SceneManager::LoadScene(0);
    struct Loader : Component {
        void Update() override {
            if (!asked) {
                // Without this flag each further frame would ask for the scene again.
                asked = true;
                SceneManager::LoadScene(1);
                sceneDuringFrame = SceneManager::GetActiveScene().Name();
            }
        }
        bool asked = false;
        std::string sceneDuringFrame;
    };
    auto* keeper = GameObject::Create("Keeper");
    // The loader is read after the load, so its object must not go down with Startup.
    DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    Frames(1);
    EXPECT_EQ(loader->sceneDuringFrame, "Startup");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Home");
}

TEST_F(Scenes, SurvivorsOutliveLoadsAndOthersDoNot) {
    SceneManager::LoadScene(0);
    GameObject* keep = GameObject::Create("Keep");
    keep->AddComponent<Marker>(99);
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep);
    Ref<GameObject> lostRef(GameObject::Create("Lost"));
    // A child, not a root, so the request below is refused and logs its one entry.
    GameObject* child = GameObject::Create("Child", &GameObject::Create("Parent")->GetTransform());
    {
        LogCapture log;
        DontDestroyOnLoad(child);
        EXPECT_EQ(log->entries.size(), 1u) << "only root objects can survive";
    }
    SceneManager::LoadScene(2);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(lostRef);
    auto all = SceneManager::FindObjectsOfType<Marker>();
    // Keep's marker 99 and the one Level1 brings; Startup's own marker 0 is gone.
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(Scenes, AsyncLoadCompletesOverFrames) {
    SceneManager::LoadScene(0);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync("Home");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    int frames = 0;
    // The limit of ten keeps a load that never completes from hanging the test. Until it
    // completes, the old scene stays active.
    while (!op->IsDone() && frames < 10) {
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Startup");
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_GE(frames, 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Home");
}

TEST_F(Scenes, BadRequestsAreLoggedAndChangeNothing) {
    SceneManager::LoadScene(0);
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The list ends at index 3, so 17 is out of range, as is -1 below.
    EXPECT_FALSE(SceneManager::LoadScene(17));
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Startup");
    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "Scene 'Nowhere' couldn't be loaded because it has not been added to the build list"));

    // A listed scene gets an operation even though its loader fails; the failure shows later, as
    // done and failed together.
    auto op = SceneManager::LoadSceneAsync("Broken");
    Frames(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Scene 'Broken' failed to load: bad file"));
}

TEST_F(Scenes, LoadedListenersHearEveryLoad) {
    std::vector<std::string> heard;
    SceneManager::AddSceneLoadedListener([&](Scene& s) { heard.push_back(s.Name()); });
    SceneManager::LoadScene(0);
    SceneManager::LoadScene("Level1");
    // Both ways of naming a scene notify the listener, in load order and without a frame being
    // run.
    EXPECT_EQ(heard, (std::vector<std::string>{"Startup", "Level1"}));
}
