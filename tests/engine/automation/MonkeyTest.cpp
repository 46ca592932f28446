// The monkey's end-of-run check: once the active scene is closed, only the objects kept across
// loads may still be alive; anything else outlived its scene and is counted as a break.
#include <gtest/gtest.h>

#include <memory>

#include "engine/automation/EventLog.h"
#include "engine/automation/Monkey.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

struct Marker : Component {};

class MonkeyTest : public hopscape_test::RuntimeTest {
protected:
    void TearDown() override {
        Monkey::Reset();
        RuntimeTest::TearDown();
    }
};

}  // namespace

TEST_F(MonkeyTest, OnlyObjectsKeptAcrossLoadsMayOutliveTheRun) {
    Monkey::Start(5);
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Marker>();
    DontDestroyOnLoad(kept);
    GameObject::Create("Level")->AddComponent<Marker>();
    GameObject::Create("Child", &GameObject::Create("Parent")->GetTransform());
    Frames(3);
    EXPECT_TRUE(Monkey::Finish()) << "the scene's objects go with it";
    EXPECT_EQ(Monkey::Breaks(), 0);
    EXPECT_TRUE(SceneManager::GetActiveScene().AllObjects().empty());
    EXPECT_EQ(kept->GetComponent<Marker>() != nullptr, true) << "the kept object is untouched";

    // A component made outside any object belongs to no scene: nothing would ever end it.
    Monkey::Reset();
    Monkey::Start(5);
    auto orphan = std::make_unique<Marker>();
    LogCapture log;
    EXPECT_FALSE(Monkey::Finish());
    EXPECT_EQ(Monkey::Breaks(), 1);
    bool named = false;
    for (const LogEntry& e : log->entries)
        named |= e.level == LogLevel::Error &&
                 e.text.rfind("Monkey: invariant 'no leaked objects' broke: 1 object(s) outlive", 0) == 0;
    EXPECT_TRUE(named);
}
