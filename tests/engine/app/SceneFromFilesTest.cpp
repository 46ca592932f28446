// Scenes loaded from JSON files run headless with physics, tweens, input and navigation: a
// runner walks, jumps, slides along a wall and rides a moving platform; an agent finds the door.
#include <gtest/gtest.h>

#include "engine/app/EngineTypes.h"
#include "engine/app/SceneNavBaker.h"
#include "engine/app/demo/DemoRunner.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

class SceneFromFiles : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterEngineTypes();
        Input::Reset();
        ScriptedInput::Clear();
        TweenManager::I().Reset();
        library_ =
            std::make_shared<ContentLibrary>(std::string(HOPSCAPE_TEST_SOURCE_DIR) + "/engine/app/content");
        std::string error;
        ASSERT_TRUE(InstallBuildList(library_, error)) << error;
        SceneNavBaker::Install();
    }
    void TearDown() override {
        Input::Reset();
        ScriptedInput::Clear();
        TweenManager::I().Reset();
        NavMesh::SetActive(nullptr);
        RuntimeTest::TearDown();
    }
    GameObject* Find(const char* path) { return SceneManager::GetActiveScene().FindByPath(path); }

    std::shared_ptr<ContentLibrary> library_;
};

}  // namespace

TEST_F(SceneFromFiles, ARunnerWalksJumpsSlidesAndRides) {
    ASSERT_TRUE(SceneManager::LoadScene("CharacterCourse"));
    GameObject* runner = Find("Runner");
    ASSERT_NE(runner, nullptr);
    Frames(30);  // settle on the floor
    const Vector3 start = runner->GetTransform().Position();
    EXPECT_NEAR(start.y, 0.9f, 0.1f) << "standing on the floor";

    // Walk forward (+z, no camera): it moves, then meets the slanted wall and slides along it.
    ScriptedInput::Stick(Time::FrameCount() + 1, 0, 1);
    Frames(30);
    const Vector3 walked = runner->GetTransform().Position();
    EXPECT_GT(walked.z - start.z, 2.0f);
    Frames(90);
    const Vector3 slid = runner->GetTransform().Position();
    // The wall's face runs through (0, 6) along (1, 0, 1): the runner stays on its near side.
    const float side = (-slid.x + (slid.z - 6.0f)) * 0.7071f;
    EXPECT_LT(side, -0.3f) << "the wall holds it back";
    EXPECT_GT(slid.x, walked.x + 1.0f) << "and it slides along the wall";

    // Jump: it rises above its standing height and comes down again.
    ScriptedInput::Stick(Time::FrameCount() + 1, 0, 0);
    ScriptedInput::Jump(Time::FrameCount() + 1);
    float peak = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        peak = std::max(peak, runner->GetTransform().Position().y);
    }
    EXPECT_GT(peak, start.y + 1.0f);
    EXPECT_NEAR(runner->GetTransform().Position().y, start.y, 0.1f);

    // Ride: put it on the platform that the tween moves back and forth along z.
    GameObject* platform = Find("Platform");
    runner->GetTransform().SetPosition(platform->GetTransform().Position() + Vector3(0, 1.5f, 0));
    Frames(20);
    const float offset = runner->GetTransform().Position().z - platform->GetTransform().Position().z;
    Frames(60);
    EXPECT_NEAR(runner->GetTransform().Position().z - platform->GetTransform().Position().z, offset, 0.15f)
        << "it keeps its place on the moving platform";
    EXPECT_GT(runner->GetTransform().Position().y, 0.4f) << "still on top";
}

TEST_F(SceneFromFiles, AnAgentPlansThroughTheDoorOfAMeshBuiltAtLoad) {
    ASSERT_TRUE(SceneManager::LoadScene("TwoRooms"));
    ASSERT_TRUE(NavMesh::Active());
    EXPECT_GT(NavMesh::Active()->PolygonCount(), 0);
    auto* agent = Find("Agent")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({6, 0, -2}));
    Frames(2);
    EXPECT_GT(agent->DesiredVelocity().z, 0.0f) << "heads for the doorway first";
    for (int i = 0; i < 600 && agent->RemainingDistance() > agent->stoppingDistance + 0.05f; ++i) Frames(1);
    EXPECT_LE(agent->RemainingDistance(), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(agent->GetTransform().Position().x, 6.0f, 0.5f);

    // A scene without a surface clears the mesh.
    ASSERT_TRUE(SceneManager::LoadScene("CharacterCourse"));
    EXPECT_FALSE(NavMesh::Active());
}
