// SDL events as the game sees them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/input/InputEvent.h"
#include "engine/input/internal/SdlInputTranslate.h"

using namespace engine;

namespace {

// Fills in just what these tests need; the scancode, the modifiers and the rest of the event stay
// zero.
SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInputTranslate, KeysKeepSdlNamesAndMarkRepeats) {
    InputEvent out;
    ASSERT_TRUE(SdlInputTranslate(Key(SDL_KEYDOWN, SDLK_SPACE), out));
    EXPECT_EQ(out.type, InputEventType::KeyDown);
    EXPECT_EQ(out.key, "Space");
    EXPECT_FALSE(out.repeat);
    ASSERT_TRUE(SdlInputTranslate(Key(SDL_KEYDOWN, SDLK_w, 1), out));
    // The key code is that of a lower-case w, but SDL's name for the key is the capital.
    EXPECT_EQ(out.key, "W");
    EXPECT_TRUE(out.repeat);
    ASSERT_TRUE(SdlInputTranslate(Key(SDL_KEYUP, SDLK_ESCAPE), out));
    EXPECT_EQ(out.type, InputEventType::KeyUp);
    EXPECT_EQ(out.key, "Escape");
}

TEST(SdlInputTranslate, TheLeftMouseButtonIsPointerZeroAndTouchEchoesAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 34;
    InputEvent out;
    ASSERT_TRUE(SdlInputTranslate(e, out));
    EXPECT_EQ(out.type, InputEventType::PointerDown);
    EXPECT_EQ(out.pointerId, 0);
    EXPECT_EQ(out.x, 12);
    EXPECT_EQ(out.y, 34);
    // Returning false means the event has no counterpart in the game's input and must not be
    // passed on.
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(SdlInputTranslate(e, out));
    e.button.button = SDL_BUTTON_LEFT;
    // SDL can make up mouse events from touches and marks them with this id. Translating them too
    // would report one finger as two pointers.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(SdlInputTranslate(e, out)) << "the finger already counts";
}

TEST(SdlInputTranslate, FingersGetSmallIdsAndWindowPixels) {
    // Round numbers make the pixels exact: 0.5 * 1000 = 500 and 0.25 * 500 = 125.
    Device::SetScreenSize(1000, 500);
    InputEvent out;
    ASSERT_TRUE(SdlInputTranslate(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f), out));
    EXPECT_EQ(out.type, InputEventType::PointerDown);
    // Finger ids start at 1 because 0 is the mouse.
    EXPECT_EQ(out.pointerId, 1);
    EXPECT_EQ(out.x, 500);
    EXPECT_EQ(out.y, 125);
    ASSERT_TRUE(SdlInputTranslate(Finger(SDL_FINGERDOWN, 888, 0.1f, 0.1f), out));
    EXPECT_EQ(out.pointerId, 2);
    // The lift still reports the id the finger had, and frees it only afterwards; 888 keeps 2
    // meanwhile.
    ASSERT_TRUE(SdlInputTranslate(Finger(SDL_FINGERUP, 777, 0.5f, 0.25f), out));
    EXPECT_EQ(out.type, InputEventType::PointerUp);
    EXPECT_EQ(out.pointerId, 1);
    ASSERT_TRUE(SdlInputTranslate(Finger(SDL_FINGERDOWN, 999, 0.2f, 0.2f), out));
    EXPECT_EQ(out.pointerId, 1) << "a free id is taken again";
    EXPECT_FALSE(SdlInputTranslate(Finger(SDL_FINGERMOTION, 12345, 0.2f, 0.2f), out)) << "never landed";
    // The table from SDL fingers to small ids outlives a call, so the two fingers still down are
    // lifted here, and the screen size is put back, to leave nothing behind for other tests.
    SdlInputTranslate(Finger(SDL_FINGERUP, 888, 0, 0), out);
    SdlInputTranslate(Finger(SDL_FINGERUP, 999, 0, 0), out);
    Device::SetScreenSize(1280, 720);
}

TEST(SdlInputTranslate, ControllerSticksPointUp) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards, so the sign is turned round. The most negative value must
    // give exactly 1, even though its size is one more than the largest positive value, 32767.
    e.caxis.value = -32768;  // pushed forward
    InputEvent out;
    ASSERT_TRUE(SdlInputTranslate(e, out));
    EXPECT_EQ(out.type, InputEventType::Axis);
    EXPECT_EQ(out.axis, 1);
    EXPECT_EQ(out.value, 1);
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = 16384;
    ASSERT_TRUE(SdlInputTranslate(e, out));
    EXPECT_EQ(out.axis, 2);
    EXPECT_NEAR(out.value, 0.5f, 1e-4f);

    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    ASSERT_TRUE(SdlInputTranslate(b, out));
    EXPECT_EQ(out.type, InputEventType::Button);
    EXPECT_EQ(out.button, 0);
    // A button event carries its state as a value, 1 for pressed, in the same field the axes use.
    EXPECT_EQ(out.value, 1);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Nothing here opened a controller with this id; the removal must be reported all the same.
    removed.cdevice.which = 42;
    ASSERT_TRUE(SdlInputTranslate(removed, out));
    EXPECT_EQ(out.type, InputEventType::ControllerRemoved);
}

TEST(SdlInputTranslate, WindowEventsAndTheRest) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 600;
    InputEvent out;
    ASSERT_TRUE(SdlInputTranslate(e, out));
    EXPECT_EQ(out.type, InputEventType::WindowResized);
    EXPECT_EQ(out.width, 800);
    EXPECT_EQ(out.height, 600);
    // Of the window events tried here, the size change is translated and the move is not.
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(SdlInputTranslate(e, out));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_TRUE(SdlInputTranslate(quit, out));
    EXPECT_EQ(out.type, InputEventType::Quit);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL sends typed text as UTF-8 in a fixed array inside the event, so the copy is bounded by
    // its size. A letter of more than one byte shows that the text comes through whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
    ASSERT_TRUE(SdlInputTranslate(text, out));
    EXPECT_EQ(out.text, "é");

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // A marker, to show that a refused event leaves the caller's output as it was.
    out.key = "untouched";
    EXPECT_FALSE(SdlInputTranslate(wheel, out));
    EXPECT_EQ(out.key, "untouched");
}
