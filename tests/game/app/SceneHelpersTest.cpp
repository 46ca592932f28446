// The scene helpers: the depth texture on the main camera and the shader warm-up, which has
// nothing to do without a GPU.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/app/EnableDepthTexture.h"
#include "game/app/ShaderWarmup.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

// Both tests run components without a GPU on the shared runtime fixture: they build the objects by
// hand, attach the component under test and step a frame so that it can act before the outcome is
// read.
class SceneHelpers : public hopscape_test::RuntimeTest {};

}  // namespace

TEST_F(SceneHelpers, DepthTextureGoesOnTheMainCameraOnlyAndAMissingCameraIsLogged) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherCamera = other->AddComponent<engine::Camera>();
    engine::GameObject* main = engine::GameObject::Create("Main");
    // The untagged camera is created first, so a helper that took whichever camera it met first
    // would fail the two checks below.
    main->SetTag("MainCamera");
    auto* mainCamera = main->AddComponent<engine::Camera>();

    engine::GameObject::Create("Helper")->AddComponent<EnableDepthTexture>();
    Frames(1);
    EXPECT_EQ(mainCamera->depthTextureMode, engine::DepthTextureMode::Depth);
    EXPECT_EQ(otherCamera->depthTextureMode, engine::DepthTextureMode::None);

    engine::Destroy(main);
    engine::Destroy(other);
    // A frame runs between destroying the cameras and adding the second helper, so that helper
    // starts in a scene with no main camera.
    Frames(1);
    engine::LogCapture log;
    engine::GameObject::Create("Helper2")->AddComponent<EnableDepthTexture>();
    Frames(1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "No main camera to render a depth texture"));
}

TEST_F(SceneHelpers, ShaderWarmupDoesNothingHeadless) {
    auto* warmup = engine::GameObject::Create("Warmup")->AddComponent<ShaderWarmup>();
    warmup->svc = {"Lit", "Sprite"};
    Frames(1);
    EXPECT_FALSE(warmup->WarmedUp());
}
