// Input's per-frame state: keys, virtual buttons, the movement stick from every source, the
// controller's camera drag, pointers, and the scripted source's timing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

// Both Input and the scripted queue are static, so both are cleared before and after each test; a
// scripted event left over would play in a later one. The screen size is fixed because pointer
// positions are worked out from its height.
class InputTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Device::SetScreenSize(1280, 720);
        Input::Reset();
        ScriptedInput::Clear();
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        ScriptedInput::Clear();
        RuntimeTest::TearDown();
    }
    // Queues the event without running a frame, so a test can put several events into the same
    // frame.
    static void KeyEvent(InputEventType type, const std::string& name, bool repeat = false) {
        InputEvent e;
        e.type = type;
        e.key = name;
        e.repeat = repeat;
        Input::Inject(e);
    }
    // Sets one raw controller axis. In these tests 0 and 1 are the left stick, which moves, and 2
    // and 3 the right stick, which drags the camera.
    static void Axis(int axis, float value) {
        InputEvent e;
        e.type = InputEventType::Axis;
        e.axis = axis;
        e.value = value;
        Input::Inject(e);
    }
    // Takes window coordinates, where y grows downwards; Input hands them back with y growing
    // upwards.
    static void Pointer(InputEventType type, int id, float x, float y) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = x;
        e.y = y;
        Input::Inject(e);
    }
};

}  // namespace

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilUpAndReadInAnyCase) {
    KeyEvent(InputEventType::KeyDown, "Escape");
    EXPECT_FALSE(Input::GetKey("Escape")) << "queued events wait for the frame";
    Frames(1);
    // The event said Escape, and the look-ups ignore case.
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("ESCAPE"));
    KeyEvent(InputEventType::KeyDown, "Escape", true);  // auto-repeat is not a new press
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    KeyEvent(InputEventType::KeyUp, "Escape");
    Frames(1);
    // The up edge and the end of the hold come in the same frame; the edge is gone one frame
    // later.
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp("Escape"));

    // A press and release within one frame still shows as a press.
    KeyEvent(InputEventType::KeyDown, "P");
    KeyEvent(InputEventType::KeyUp, "P");
    Frames(1);
    // Down and up edges are gathered over the whole frame, while GetKey gives the state at its
    // end. That is why both edges are true and the key is not held.
    EXPECT_TRUE(Input::GetKeyDown("P"));
    EXPECT_TRUE(Input::GetKeyUp("P"));
    EXPECT_FALSE(Input::GetKey("P"));
}

TEST_F(InputTest, JumpComesFromSpaceTheControllerOrAScript) {
    KeyEvent(InputEventType::KeyDown, "Space");
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown(JUMP_BUTTON));
    // The controller's button while Space is still held is not a second press.
    InputEvent pad;
    pad.type = InputEventType::Button;
    pad.button = 0;
    pad.value = 1;
    Input::Inject(pad);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown(JUMP_BUTTON));
    // A button is held while at least one of its sources holds it. Letting go of Space changes
    // nothing here; the up edge comes when the controller lets go as well.
    KeyEvent(InputEventType::KeyUp, "Space");
    Frames(1);
    EXPECT_TRUE(Input::GetButton(JUMP_BUTTON)) << "still held by the controller";
    pad.value = 0;
    Input::Inject(pad);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp(JUMP_BUTTON));

    // Scripts name absolute frames, and FrameCount() + 1 is the one the next Frames(1) runs. The
    // scripted jump releases itself one frame later.
    ScriptedInput::Jump(Time::FrameCount() + 1);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown(JUMP_BUTTON));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp(JUMP_BUTTON));

    Input::BindButton("Jump", {"J"}, {});
    KeyEvent(InputEventType::KeyDown, "Space");
    // The binding says J and the event says j: bindings ignore case just as look-ups do.
    KeyEvent(InputEventType::KeyDown, "j");
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown(JUMP_BUTTON)) << "rebound to J";
    // Asking for a name that nothing has bound answers false and is not an error.
    EXPECT_FALSE(Input::GetButtonDown("Nothing"));
}

// Screens bind their buttons again when they come up (the interface's defaults at each popup):
// a button held across that stays held, with no second press; a name pressed by a script
// before it is bound still answers until the next frame works the button out.
TEST_F(InputTest, AButtonBoundAgainKeepsItsStateAndAScriptedPressAnswersUntilTheNextFrame) {
    KeyEvent(InputEventType::KeyDown, "Space");
    Frames(1);
    ASSERT_TRUE(Input::GetButtonDown(JUMP_BUTTON));
    // Binds again in the very frame of the press, when a state rebuilt from nothing would lose the
    // down edge or raise it twice.
    Input::BindButton(std::string(JUMP_BUTTON), {"Space"}, {0});
    EXPECT_TRUE(Input::GetButtonDown(JUMP_BUTTON)) << "this frame's press stands";
    Frames(1);
    EXPECT_TRUE(Input::GetButton(JUMP_BUTTON));
    EXPECT_FALSE(Input::GetButtonDown(JUMP_BUTTON)) << "not pressed a second time";
    // Remaps the keys alone: nullopt gives no list of controller buttons, which differs from
    // giving an empty one.
    Input::RemapButton(std::string(JUMP_BUTTON), std::vector<std::string>{"Space"}, std::nullopt);
    Frames(1);
    EXPECT_TRUE(Input::GetButton(JUMP_BUTTON));
    EXPECT_FALSE(Input::GetButtonDown(JUMP_BUTTON));
    KeyEvent(InputEventType::KeyUp, "Space");
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp(JUMP_BUTTON));

    InputEvent scripted;
    // This event addresses a button by its own name, carried in the key field, and bypasses the
    // keys and controller buttons bound to it.
    scripted.type = InputEventType::VirtualButton;
    scripted.key = "Menu";
    scripted.value = 1;
    Input::Inject(scripted);
    Frames(1);
    ASSERT_TRUE(Input::GetButtonDown("Menu")) << "a name nobody bound answers for its script";
    Input::BindButton("Menu", {"M"}, {});
    EXPECT_TRUE(Input::GetButton("Menu")) << "bound, not yet worked out: the script still answers";
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Menu")) << "the script is one of its sources";
    // A script's press lasts until it sends 0, and since M is not down that ends the hold.
    scripted.value = 0;
    Input::Inject(scripted);
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Menu"));
    EXPECT_TRUE(Input::GetButtonUp("Menu"));
}

TEST_F(InputTest, TheStickAddsItsSourcesWithinTheUnitCircle) {
    KeyEvent(InputEventType::KeyDown, "W");
    KeyEvent(InputEventType::KeyDown, "Left");
    Frames(1);
    // W and Left add up to (-1, 1), of length 1.414; scaled back to length 1 that is (-0.707,
    // 0.707).
    EXPECT_NEAR(Input::Stick().horizontal, -0.70711f, 1e-4f);
    EXPECT_NEAR(Input::Stick().vertical, 0.70711f, 1e-4f);
    // W is still held from before, so W and S give +1 and -1.
    KeyEvent(InputEventType::KeyDown, "S");  // opposite keys cancel
    KeyEvent(InputEventType::KeyUp, "Left");
    Frames(1);
    EXPECT_TRUE(Input::Stick().IsZero());
    // These releases are only queued; they take effect in the next frame, together with the axis
    // value set below.
    KeyEvent(InputEventType::KeyUp, "W");
    KeyEvent(InputEventType::KeyUp, "S");

    // The controller's left stick: nothing inside the dead zone (0.2), the rest stretched.
    Axis(0, 0.15f);
    Frames(1);
    EXPECT_TRUE(Input::Stick().IsZero());
    Axis(0, 0.6f);
    Axis(1, 0);
    Frames(1);
    // What lies beyond the dead zone is stretched to the full range: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5.
    EXPECT_NEAR(Input::Stick().horizontal, 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis(0), 0.6f, 1e-6f) << "the raw axis is still readable";

    // Scripted values are taken exactly.
    Axis(0, 0);
    ScriptedInput::Stick(Time::FrameCount() + 1, 0.1f, -0.3f);
    Frames(1);
    // 0.1 would fall inside the controller's dead zone, so scripted values do not pass through it.
    EXPECT_FLOAT_EQ(Input::Stick().horizontal, 0.1f);
    EXPECT_FLOAT_EQ(Input::Stick().vertical, -0.3f);
    KeyEvent(InputEventType::KeyDown, "Right");
    Frames(1);
    EXPECT_NEAR(Input::Stick().Value().Magnitude(), 1, 1e-5f) << "sources add up, capped at 1";
    // The key adds 1 to the scripted 0.1, giving (1.1, -0.3) of length 1.14, and the cap brings
    // the horizontal part to about 0.965.
    EXPECT_GT(Input::Stick().horizontal, 0.9f);
    KeyEvent(InputEventType::KeyUp, "Right");
    ScriptedInput::Stick(Time::FrameCount() + 1, 0, 0);
    Frames(1);
    EXPECT_TRUE(Input::Stick().IsZero());
}

TEST_F(InputTest, TypingSuspendsTheKeyboardControls) {
    Input::SetTextInputActive(true);
    KeyEvent(InputEventType::KeyDown, "D");
    KeyEvent(InputEventType::KeyDown, "Space");
    Frames(1);
    EXPECT_TRUE(Input::Stick().IsZero());
    EXPECT_FALSE(Input::GetButton(JUMP_BUTTON));
    EXPECT_TRUE(Input::GetKey("D")) << "the keys themselves still read";
    // D has been held all along, so the stick must return in the next frame without a new key
    // event.
    Input::SetTextInputActive(false);
    Frames(1);
    EXPECT_EQ(Input::Stick().horizontal, 1);
}

TEST_F(InputTest, TheRightStickDragsTheCameraByPixelsPerSecond) {
    Axis(2, 0.1f);
    Axis(3, 0.1f);  // inside the dead zone
    Frames(1);
    EXPECT_EQ(Input::CameraDrag(), Vector2::Zero());
    Axis(2, -1);
    Axis(3, 0);
    Frames(1);
    // Full deflection is 900 pixels per second, and a frame lasts 1/60 second, so each frame drags
    // 15 pixels.
    EXPECT_NEAR(Input::CameraDrag().x, -900.0f / 60.0f, 1e-3f);
    EXPECT_EQ(Input::CameraDrag().y, 0);
    // The axis still stands at -1 and no further axis event will come from the lost device, so the
    // removal itself has to clear it.
    InputEvent gone;
    gone.type = InputEventType::ControllerRemoved;
    Input::Inject(gone);
    Frames(1);
    EXPECT_EQ(Input::CameraDrag(), Vector2::Zero()) << "an unplugged controller lets go";
}

TEST_F(InputTest, PointersReadInScreenSpaceAndTouchesEndAfterTheirUp) {
    Pointer(InputEventType::PointerDown, 1, 100, 20);  // window: near the top
    Pointer(InputEventType::PointerDown, 2, 300, 700);
    Frames(1);
    ASSERT_NE(Input::GetPointer(1), nullptr);
    // The screen is 720 high, so window y 20 becomes 720 - 20 = 700.
    EXPECT_EQ(Input::GetPointer(1)->position, Vector2(100, 700)) << "y up from the bottom";
    EXPECT_TRUE(Input::GetPointer(1)->down);
    EXPECT_EQ(Input::TouchCount(), 2);
    Pointer(InputEventType::PointerMove, 1, 110, 30);
    Pointer(InputEventType::PointerMove, 1, 120, 40);
    Pointer(InputEventType::PointerUp, 2, 300, 700);
    Frames(1);
    // The delta covers both moves of the frame: from (100, 20) to (120, 40) in the window, with y
    // turned round.
    EXPECT_EQ(Input::GetPointer(1)->delta, Vector2(20, -20));
    EXPECT_FALSE(Input::GetPointer(1)->down);
    EXPECT_TRUE(Input::GetPointer(2)->up);
    // A finger stops counting in the frame it lifts, though its pointer can still be read for that
    // frame to see the up.
    EXPECT_EQ(Input::TouchCount(), 1);
    Frames(1);
    EXPECT_EQ(Input::GetPointer(2), nullptr) << "a lifted finger is gone the frame after";

    Pointer(InputEventType::PointerMove, 0, 640, 360);  // the mouse hovers without a press
    Frames(2);
    EXPECT_NE(Input::GetPointer(0), nullptr);
    // At half the screen's height turning y round changes nothing: 720 - 360 = 360.
    EXPECT_EQ(Input::MousePosition(), Vector2(640, 360));
    // The finger with id 1 is still down; the hovering mouse does not count as a touch.
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, TheObserverSeesEveryEventInOrder) {
    std::vector<InputEventType> seen;
    Input::SetEventObserver([&](const InputEvent& e) { seen.push_back(e.type); });
    KeyEvent(InputEventType::KeyDown, "A");
    Pointer(InputEventType::PointerDown, 0, 1, 1);
    Frames(1);
    // The observer holds a reference to the local vector, so it must be taken off before the test
    // returns.
    Input::SetEventObserver(nullptr);
    EXPECT_EQ(seen, (std::vector<InputEventType>{InputEventType::KeyDown, InputEventType::PointerDown}));
    EXPECT_EQ(Input::FrameEvents().size(), 2u);
    Frames(1);
    // The list belongs to one frame and is emptied by the next, even when no event arrives.
    EXPECT_TRUE(Input::FrameEvents().empty());
}

TEST_F(InputTest, ScriptedGesturesPlayAtTheirFrames) {
    int f = Time::FrameCount() + 1;
    ScriptedInput::Tap(f, {200, 100});
    ScriptedInput::Key(f + 5, "P");
    ScriptedInput::Drag(f + 10, {30, -60}, 3, Vector2(600, 400));
    // The drag goes down at f + 10, moves in the three frames f + 11 to f + 13 and lifts at f +
    // 14, the last event of the script.
    EXPECT_EQ(ScriptedInput::LastFrame(), f + 14);

    Frames(1);
    ASSERT_NE(Input::GetPointer(SCRIPTED_TAP_POINTER), nullptr);
    EXPECT_TRUE(Input::GetPointer(SCRIPTED_TAP_POINTER)->down);
    EXPECT_EQ(Input::GetPointer(SCRIPTED_TAP_POINTER)->position, Vector2(200, 100));
    // Frame f + 1: a tap lifts one frame after it lands.
    Frames(1);
    EXPECT_TRUE(Input::GetPointer(SCRIPTED_TAP_POINTER)->up);
    // Goes on from f + 1 to f + 5, where P is due. The frame counts in this test add up, so
    // changing one shifts all the checks after it.
    Frames(4);
    EXPECT_TRUE(Input::GetKeyDown("P"));
    Frames(5);  // frame f + 10: the drag lands
    EXPECT_TRUE(Input::GetPointer(SCRIPTED_DRAG_POINTER)->down);
    Vector2 moved;
    // Sums the deltas of the three moving frames; together they must make up the whole offset.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        moved = moved + Input::GetPointer(SCRIPTED_DRAG_POINTER)->delta;
    }
    EXPECT_NEAR(moved.x, 30, 1e-4f);
    EXPECT_NEAR(moved.y, -60, 1e-4f);
    Frames(1);
    EXPECT_TRUE(Input::GetPointer(SCRIPTED_DRAG_POINTER)->up);
    EXPECT_EQ(ScriptedInput::PendingCount(), 0);

    // An event for a frame already past plays at the next frame.
    ScriptedInput::Key(1, "Escape");
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    // A drag needs at least one frame to move in, so a length of 0 is refused when it is
    // scheduled, not when it would play.
    EXPECT_THROW(ScriptedInput::Drag(f, {1, 1}, 0), ArgumentOutOfRangeException);
}
