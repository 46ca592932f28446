// The on-screen joystick: its values (dead zone, clamp, axes), the floating ring, and the
// keyboard's and controller's virtual stick when no finger is on it.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using hopscape_test::UITest;

namespace {

// A floating joystick: a 400x400 area centred on the screen, spanning (440, 160)-(840, 560),
// with a ring of radius 100 resting 100 units left of and below the area's centre.
class JoystickTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* canvas = MakeCanvas();
        Image* area = MakeImage("Joystick", canvas, {0, 0}, {400, 400});
        stick = area->GetGameObject().AddComponent<Joystick>();
        ring = MakeRect("Ring", &area->GetGameObject(), {-100, -100}, {200, 200});
        thumb = MakeRect("Thumb", &ring->GetGameObject(), {0, 0}, {80, 80});
        stick->background = ring;
        stick->handle = thumb;
        stick->deadZone = 0.1f;
        UISystem::Layout();
    }
    Joystick* stick = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* thumb = nullptr;
};

}  // namespace

TEST(JoystickValues, DeadZoneClampAndRescale) {
    struct Case {
        Vector2 offset;
        float deadZone;
        Vector2 value;
    };
    const Case cases[] = {
        {{0, 0}, 0.1f, {0, 0}},
        {{8, 0}, 0.1f, {0, 0}},      // inside the dead zone
        {{10, 0}, 0.1f, {0, 0}},     // on its edge
        {{55, 0}, 0.1f, {0.5f, 0}},  // past it the range starts again from 0
        {{100, 0}, 0.1f, {1, 0}},
        {{0, -300}, 0.1f, {0, -1}},  // beyond the ring: clamped, direction kept
        {{300, 300}, 0.0f, {0.70711f, 0.70711f}},
        {{60, 80}, 0.0f, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        Vector2 v = Joystick::ValueFor(c.offset, 100, 1, c.deadZone);
        EXPECT_NEAR(v.x, c.value.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.value.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(v.Magnitude(), 1.0f + 1e-6f);
    }
    EXPECT_NEAR(Joystick::ValueFor({100, 0}, 100, 2, 0).x, 0.5f, 1e-6f) << "handleRange widens the travel";
    EXPECT_EQ(Joystick::ValueFor({10, 0}, 0, 1, 0), Vector2::Zero()) << "a ring without size gives nothing";
}

TEST_F(JoystickTest, TheRingCentresWhereTheThumbLands) {
    Down({700, 420});
    Frames(1);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(ring->ScreenRect().Center(), Vector2(700, 420));
    EXPECT_EQ(stick->Direction(), Vector2::Zero()) << "landing is the centre";

    MoveTo({755, 420});
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    EXPECT_NEAR(thumb->ScreenRect().Center().x, 755, 1e-3f) << "the thumb follows the finger";

    MoveTo({700, 100});  // far below, out of the area: still this finger's stick
    Frames(1);
    EXPECT_NEAR(stick->Vertical(), -1, 1e-4f);
    EXPECT_NEAR(thumb->ScreenRect().Center().y, 320, 1e-3f) << "the thumb stops at the ring";

    Up({700, 100});
    Frames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vector2::Zero());
    EXPECT_EQ(ring->ScreenRect().Center(), Vector2(540, 260)) << "back to its resting place";
}

TEST_F(JoystickTest, ATapWithinOneFrameLeavesTheRingAtRest) {
    Tap({700, 420});
    Frames(1);
    EXPECT_EQ(ring->ScreenRect().Center(), Vector2(540, 260));
}

TEST_F(JoystickTest, AFixedRingStaysPut) {
    stick->floating = false;
    Down({590, 260});  // 50 right of the ring's centre
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), (0.5f - 0.1f) / 0.9f, 1e-4f);
    EXPECT_EQ(ring->ScreenRect().Center(), Vector2(540, 260));
}

TEST_F(JoystickTest, WithoutAFingerItReadsTheVirtualStick) {
    Key(InputEventType::KeyDown, "D");
    Key(InputEventType::KeyDown, "W");
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.70711f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.70711f, 1e-4f);
    EXPECT_NEAR(thumb->ScreenRect().Center().x, 540 + 70.711f, 1e-2f) << "the thumb shows the keys";

    Down({540, 260});  // a finger wins over the keys
    Frames(1);
    EXPECT_EQ(stick->Direction(), Vector2::Zero());
    Up({540, 260});
    Frames(1);

    stick->axisOptions = AxisOptions::Horizontal;
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_NEAR(stick->Horizontal(), 0.70711f, 1e-4f);

    stick->GetGameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(stick->Horizontal(), 0) << "dimmed controls read nothing, keys included";
}

TEST_F(JoystickTest, ASecondFingerDoesNotStealIt) {
    Down({700, 420}, 1);
    Frames(1);
    Down({500, 300}, 2);
    Frames(1);
    MoveTo({755, 420}, 1);
    MoveTo({400, 300}, 2);
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    Up({500, 300}, 2);
    Frames(1);
    EXPECT_TRUE(stick->IsHeld());
}
