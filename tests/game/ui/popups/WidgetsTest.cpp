// The small interface widgets: safe-area fitting, the animated switch, the clicking button
// and the punch loop.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/SoundManager.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "game/data/RefData.h"
#include "game/ui/popups/ButtonWithSound.h"
#include "game/ui/popups/PunchScaleLoop.h"
#include "game/ui/popups/SafeAreaAndAspectScaler.h"
#include "game/ui/popups/SwitchToggle.h"
#include "tests/game/ui/popups/PopupFixture.h"

using namespace popup_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Checks small widgets by setting the screen, the inset or a switch, letting frames run and
// reading back anchors, positions, colours or recorded sounds. Screen size, safe-area setting and
// sound manager are global, so SetUp starts the sound afresh and TearDown restores a 1280 by 720
// screen without inset. Widgets that read their fields on waking are built on an inactive object
// and switched on last. Clicks are counted from the sound manager's play record, which begins
// empty in each test.
class Widgets : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        engine::SoundManager::Reset();
        engine::SoundManager::SetClipFolder(engine::Paths::ContentPath() + "/audio");
        engine::SoundManager::Init(true);
        // The static pointer builds the data once and keeps it alive for the whole run, while Init
        // is called again for each test.
        static std::shared_ptr<RefData> ref = [] {
            auto r = std::make_shared<RefData>();
            r->audio.buttonClick = "buttonClick";
            return r;
        }();
        ref->Init();
    }
    void TearDown() override {
        engine::Device::SetScreenSize(1280, 720);
        engine::Settings::Override("device.safe_area_inset", "0");
        engine::SoundManager::Reset();
        PopupTest::TearDown();
    }
    static int Clicks() {
        int n = 0;
        // The comparison adds 1 for a matching clip and 0 for another, so other sounds do not
        // disturb the count.
        for (const auto& r : engine::SoundManager::PlayRecord()) n += r.clip == "buttonClick";
        return n;
    }
    // A scaler on a fresh canvas object, woken once its fields are set.
    SafeAreaAndAspectScaler* MakeScaler(engine::RectTransform*& safe, engine::CanvasScaler*& scaler) {
        engine::GameObject* object = engine::GameObject::Create("UICanvas");
        object->SetActive(false);
        scaler = object->AddComponent<engine::CanvasScaler>();
        safe = &engine::RectTransform::Ensure(*engine::GameObject::Create("Safe", &object->GetTransform()));
        auto* fitter = object->AddComponent<SafeAreaAndAspectScaler>();
        // The empty entry checks that fitting skips a missing zone instead of reading through it.
        fitter->needInSafeZone = {safe, nullptr};
        object->SetActive(true);
        return fitter;
    }
};

}  // namespace

TEST_F(Widgets, NarrowScreensMatchWidthAndHeightEquallyWideOnesKeepTheirSetting) {
    struct Case {
        int width, height;
        float match;
    };
    // The choice follows width over height. 1024/768 is 1.33 and 1600/951 is 1.68, which give 0.5;
    // 1280/720 and 1600/900 are both 1.78 and keep the scaler's 0. The limit therefore lies
    // between 1.68 and 1.78.
    for (Case c :
         {Case{1024, 768, 0.5f}, Case{1280, 720, 0.0f}, Case{1600, 951, 0.5f}, Case{1600, 900, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Device::SetScreenSize(c.width, c.height);
        engine::RectTransform* safe = nullptr;
        engine::CanvasScaler* scaler = nullptr;
        // A new canvas is made for each size, because the match is chosen when the scaler wakes.
        MakeScaler(safe, scaler);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(Widgets, SafeZoneHonoursSideInsetsAndRefitsOnceWhenTheDeviceTurns) {
    engine::Settings::Override("device.safe_area_inset", "64");
    engine::Device::SetScreenSize(1280, 720);
    engine::RectTransform* safe = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    SafeAreaAndAspectScaler* fitter = MakeScaler(safe, scaler);
    // The inset becomes a share of the width: 64/1280 = 0.05 from the left and 1 - 0.05 = 0.95 on
    // the right. The height is not reduced.
    EXPECT_NEAR(safe->anchorMin.x, 0.05f, 1e-5f);
    EXPECT_EQ(safe->anchorMin.y, 0.0f);
    EXPECT_NEAR(safe->anchorMax.x, 0.95f, 1e-5f);
    EXPECT_EQ(safe->anchorMax.y, 1.0f);

    engine::RectTransform& popupZone = engine::RectTransform::Ensure(*engine::GameObject::Create("Zone"));
    // Fits a zone that is not in the scaler's own list, using the same inset.
    fitter->Move(&popupZone);
    EXPECT_NEAR(popupZone.anchorMin.x, 0.05f, 1e-5f);
    fitter->Move(nullptr);

    engine::LogCapture log;
    engine::Device::SetScreenSize(720, 1280);
    // Several frames run after one turn, so a count of 1 shows that the change is handled once and
    // not in each frame.
    Frames(3);
    EXPECT_EQ(log->Count(engine::LogLevel::Info, "Orientation changed to: Portrait"), 1);
    // The same 64 pixels take a larger share of the narrow side: 64/720 is about 0.089.
    EXPECT_NEAR(safe->anchorMin.x, 64.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(safe->anchorMax.x, 1 - 64.0f / 720.0f, 1e-5f);
}

TEST_F(Widgets, SwitchSlidesBothImagesAndCrossFadesThem) {
    engine::GameObject* object = engine::GameObject::Create("Music", &canvas->GetTransform());
    object->SetActive(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    auto* on = engine::GameObject::Create("On", &object->GetTransform())->AddComponent<engine::Image>();
    auto* off = engine::GameObject::Create("Off", &object->GetTransform())->AddComponent<engine::Image>();
    // The two authored positions serve as the ends of the slide: x 40 for on and x -40 for off.
    // They must be set before the switch wakes.
    on->GetTransform().SetLocalPosition({40, 0, 0});
    off->GetTransform().SetLocalPosition({-40, 0, 0});
    auto* sw = object->AddComponent<SwitchToggle>();
    sw->activeImage = on;
    sw->inActiveImage = off;
    toggle->isOn = true;
    object->SetActive(true);  // enabled while on: animates without a click

    Seconds(0.25f);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(on->GetTransform().LocalPosition(), Vector3(40, 0, 0));
    // The off image has moved from -40 to 40 and lies under the on image, hidden by its alpha
    // alone.
    EXPECT_EQ(off->GetTransform().LocalPosition(), Vector3(40, 0, 0));
    EXPECT_NEAR(on->color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(off->color.a, 0.0f, 1e-5f);

    // A change made through SetIsOn counts as a click and sounds, unlike the switch coming up
    // already on.
    toggle->SetIsOn(false);
    EXPECT_EQ(Clicks(), 1);
    // Catches the slide under way, so both ends are excluded by the checks below.
    Seconds(0.1f);
    float midX = on->GetTransform().LocalPosition().x;
    EXPECT_GT(midX, -40.0f);
    EXPECT_LT(midX, 40.0f);
    EXPECT_EQ(off->GetTransform().LocalPosition().x, midX) << "the images travel together";
    // Completes a quarter of a second since the change, enough for the slide and the cross-fade to
    // end.
    Seconds(0.15f);
    EXPECT_EQ(on->GetTransform().LocalPosition(), Vector3(-40, 0, 0));
    EXPECT_NEAR(on->color.a, 0.0f, 1e-5f);
    EXPECT_NEAR(off->color.a, 1.0f, 1e-5f);
}

TEST_F(Widgets, ButtonClicksAudiblyOnlyWhenItCanBePressed) {
    auto* button =
        engine::GameObject::Create("Play", &canvas->GetTransform())->AddComponent<ButtonWithSound>();
    int pressed = 0;
    button->onClick.AddListener([&] { ++pressed; });
    engine::PointerEventData click;
    // Calls the pointer handler directly, so no hit test or frame is involved.
    button->OnPointerClick(click);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Clicks(), 1);

    button->interactable = false;
    button->OnPointerClick(click);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Clicks(), 1);

    // A click that switches the button off is heard no more.
    button->interactable = true;
    button->onClick.AddListener([&] { button->interactable = false; });
    // The listeners run before the sound is decided. By then the new listener has cleared
    // interactable, so the click count stays at 1 although the press was delivered.
    button->OnPointerClick(click);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(Widgets, PunchLoopRunsInRealTimeAndLeavesTheScaleAtRestWhenStopped) {
    engine::GameObject* object = engine::GameObject::Create("Claim", &canvas->GetTransform());
    object->SetActive(false);
    object->AddComponent<PunchScaleLoop>();
    // Game time stands still before the loop starts, so movement seen below can only come from
    // real time.
    engine::Time::SetTimeScale(0);
    object->SetActive(true);

    Seconds(0.25f);
    // A quarter of a second in, the punch is at its peak of 1.05, and after another quarter it is
    // back at 1.
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.05f, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    Seconds(0.75f);
    // The clock now stands at 1.35 s: the first punch, a rest and the start of the second.
    Seconds(0.1f);
    EXPECT_GT(object->GetTransform().LocalScale().x, 1.0f) << "the next punch has begun";

    // Switched off in the middle of a punch, when the scale is above 1, so stopping has to put it
    // back itself.
    object->SetActive(false);
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3::One());
    // A tween left running would have changed the scale again within this second.
    Seconds(1);
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3::One());
}
