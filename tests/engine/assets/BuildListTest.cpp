// The build list as a content file, and scene loads through SceneManager: a bad file is caught
// before the active scene is replaced.
#include <gtest/gtest.h>

#include "engine/assets/BuildList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

class BuildList : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Position in the list is the build index: Startup 0, Home 1, Level1 2, Broken 3.
        Write("build_list.json", R"({"scenes": ["Startup", "Home", "Level1", "Broken"]})");
        Write("scenes/Startup.json", R"({"objects": [{"name": "Boot", "components": [{"type": "Mover"}]}]})");
        Write("scenes/Home.json", R"({"objects": [{"name": "Menu", "components": [{"type": "Probe",
            "fields": {"target": "Menu/Logo"}}], "children": [{"name": "Logo"}]}]})");
        Write("scenes/Level1.json", R"({"objects": []})");
        // This is well-formed JSON with a known component type; it fails because no object has the
        // path 'Nowhere'.
        Write("scenes/Broken.json", R"({"objects": [{"name": "Half", "components": [{"type": "Probe",
            "fields": {"target": "Nowhere"}}]}]})");
    }
    // ASSERT_TRUE returns from this helper only, so after a failed install the calling test is
    // marked failed but still runs on.
    void Install() {
        std::string error;
        ASSERT_TRUE(InstallBuildList(error)) << error;
    }
};

}  // namespace

TEST_F(BuildList, InstallsTheScenesInOrderWithFileBackedBuilders) {
    Install();
    ASSERT_EQ(SceneManager::SceneCountInBuildSettings(), 4);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(0), "Startup");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Home");
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Level1"), 2);

    ASSERT_TRUE(SceneManager::LoadScene(1));
    Scene& home = SceneManager::GetActiveScene();
    EXPECT_EQ(home.Name(), "Home");
    EXPECT_EQ(home.BuildIndex(), 1);
    GameObject* menu = home.FindByPath("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponent<Probe>()->target.get(), home.FindByPath("Menu/Logo"));
}

TEST_F(BuildList, AFailingLoadLeavesThePreviousSceneStanding) {
    Install();
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    // The Ref doubles as a life sign: it tests true while Home's object exists and false once
    // another scene has replaced it.
    Ref<GameObject> menu(SceneManager::GetActiveScene().FindByPath("Menu"));
    int loaded = 0;
    SceneManager::AddSceneLoadedListener([&](Scene&) { ++loaded; });

    // Capturing starts after Home has loaded, so the single entry expected below can only come
    // from loading Broken.
    LogCapture log;
    SceneManager::LoadScene("Broken");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Home");
    EXPECT_TRUE(menu);
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, LogLevel::Error);
    EXPECT_EQ(
        log->entries[0].text,
        "Scene 'Broken' failed to load: scenes/Broken.json: Half: Probe.target: no object at path 'Nowhere'");

    // The same through an asynchronous load: it completes as failed, the scene stays.
    auto op = SceneManager::LoadSceneAsync("Broken");
    // A scene that can't load still yields an operation; the failure shows on it once frames have
    // run.
    ASSERT_NE(op, nullptr);
    Frames(4);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(menu);

    // And a good scene still loads afterwards.
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Startup");
    // The successful load destroyed Home's objects, which also proves that the earlier true
    // results weren't just a Ref that never clears.
    EXPECT_FALSE(menu);
}

TEST_F(BuildList, TheSceneIsReadWhenLoadedNotWhenInstalled) {
    Install();
    // The file changes after the install, when it still held an empty object list. Finding
    // "Edited" therefore shows that the builder opens the file at load time.
    Write("scenes/Level1.json", R"({"objects": [{"name": "Edited"}]})");
    SceneManager::LoadScene(2);
    EXPECT_NE(SceneManager::GetActiveScene().FindByPath("Edited"), nullptr);
}

TEST_F(BuildList, ABadListIsRefusedAndTheCurrentListKept) {
    Install();
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule, and the message names the file and, where there is one, the
    // faulty entry. In the last case the text is 21 characters long, so the error at 1:22 points
    // just past its end, where the closing brackets are missing.
    const Case cases[] = {
        {R"({"scenes": ["Startup", "Home", "Startup"]})",
         "build_list.json: scenes[2]: scene 'Startup' is listed twice"},
        {R"({"scenes": []})", "build_list.json: \"scenes\" must be a non-empty array of scene names"},
        {R"({"scenes": ["Startup", 3]})", "build_list.json: scenes[1]: expected a scene name, found 3"},
        {R"({"scene": ["Startup"]})", "build_list.json: unknown key \"scene\" (expected: scenes)"},
        {"{\"scenes\": [\"Startup\"", "build_list.json:1:22: malformed JSON:"},
    };
    for (const Case& c : cases) {
        Write("build_list.json", c.text);
        std::string error;
        EXPECT_FALSE(InstallBuildList(error)) << c.text;
        // Only part of the message has to match, which leaves room for the parser's own details
        // after "malformed JSON:".
        EXPECT_NE(error.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << error;
        // No case lists four scenes, so a count of 4 means the list from Install is still in
        // place, not a part of the refused one.
        EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 4);
    }
}
