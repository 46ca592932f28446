// The next-checkpoint marker on screen: it shrinks when the camera comes near so it never stands
// taller than its share of the screen, and hides while it would show under the HUD's panels.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/parkour/level/ILevelHud.h"
#include "game/parkour/level/NextCheckpointMarker.h"
#include "tests/engine/core/RuntimeFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A HUD whose only panel is a band across the top 80 pixels of a 1280x720 screen.
class TopBandHud : public engine::Component, public ILevelHud {
public:
    void SetProgress(int, int) override {}
    void ShowJumpButton(bool) override {}
    void ShowLavaWarning(int) override {}
    void ShowScaleControl(float, float) override {}
    void ResetScaleControl() override {}
    void ShowEndGame(bool) override {}
    bool CoversScreenArea(const engine::UIRect& area) const override { return area.YMax() > 640; }
};

class Marker : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Device::SetScreenSize(1280, 720);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        GameObject* root = GameObject::Create("NextCheckpointArrow");
        GameObject* bob = GameObject::Create("Bob", &root->GetTransform());
        bob->GetTransform().SetLocalPosition({0, 4, 0});
        head = GameObject::Create("Head", &bob->GetTransform())->AddComponent<engine::MeshRenderer>();
        marker = root->AddComponent<NextCheckpointMarker>();
    }
    void Place(const Vector3& at) { marker->GetTransform().SetPosition(at); }
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* head = nullptr;
    NextCheckpointMarker* marker = nullptr;
};

}  // namespace

TEST_F(Marker, ItNeverTakesMoreThanItsShareOfTheScreen) {
    struct Case {
        float distance;  // straight ahead of the camera, m
        float scaleMin, scaleMax;
    };
    // 2.4 m at 60 degrees on 720 pixels: 12 % of the height (86 px) is reached at about 17 m.
    for (const Case& c : {Case{40, 1, 1}, Case{20, 1, 1}, Case{8, 0.4f, 0.55f}, Case{3, 0.12f, 0.2f}}) {
        Place({0, -4, c.distance});  // the bobbing part at the camera's height
        Frames(1);
        float scale = marker->GetTransform().GetChild(0)->LocalScale().x;
        EXPECT_GE(scale, c.scaleMin) << c.distance;
        EXPECT_LE(scale, c.scaleMax) << c.distance;
        EXPECT_FLOAT_EQ(scale, marker->ScaleFor(*camera));
    }
}

TEST_F(Marker, ItHidesWhileItWouldShowUnderTheHudAndComesBack) {
    GameObject::Create("Hud")->AddComponent<TopBandHud>();
    Place({0, -4, 20});
    Frames(1);
    EXPECT_TRUE(marker->Shown());
    EXPECT_TRUE(head->Enabled());
    Place({0, 5, 20});  // high up: on screen under the top band
    Frames(1);
    EXPECT_FALSE(marker->Shown());
    EXPECT_FALSE(head->Enabled());
    Place({0, -4, 20});
    Frames(1);
    EXPECT_TRUE(head->Enabled());
}
