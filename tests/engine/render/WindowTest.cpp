/*
 * Checks how window settings stored in the preferences combine with the options a caller asks for.
 * The first test works on plain option values through Window::WithPrefs and opens nothing, while
 * the second opens a real window and reads back what that window stored. The preferences are
 * global state shared by both tests, so the fixture empties them before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

class WindowPrefs : public ::testing::Test {
protected:
    void SetUp() override { Prefs::DeleteAll(); }
    void TearDown() override { Prefs::DeleteAll(); }
};

}  // namespace

TEST_F(WindowPrefs, TheRememberedSizeAppliesUnlessASizeWasAskedFor) {
    WindowOptions asked;
    asked.width = 1000;
    asked.height = 600;
    EXPECT_EQ(Window::WithPrefs(asked).width, 1000) << "nothing remembered yet";

    Prefs::SetInt("window.width", 1600);
    Prefs::SetInt("window.height", 900);
    Prefs::SetInt("window.fullscreen", 1);
    WindowOptions fromPrefs = Window::WithPrefs(asked);
    EXPECT_EQ(fromPrefs.width, 1600);
    EXPECT_EQ(fromPrefs.height, 900);
    EXPECT_TRUE(fromPrefs.fullscreen);

    // An explicit size wins over the stored 1600 x 900, which is still in the preferences at this
    // point.
    asked.sizeIsExplicit = true;
    EXPECT_EQ(Window::WithPrefs(asked).width, 1000) << "the command line beats the memory";
    // Cleared again so that the next check depends on usePrefs alone: fullscreen is still stored
    // as 1, yet it must not reach the result.
    asked.sizeIsExplicit = false;
    asked.usePrefs = false;
    EXPECT_FALSE(Window::WithPrefs(asked).fullscreen);

    // A broken preference file must not open a window of 3 by 100000 pixels.
    asked.usePrefs = true;
    Prefs::SetInt("window.width", 3);
    Prefs::SetInt("window.height", 100000);
    LogCapture log;
    WindowOptions safe = Window::WithPrefs(asked);
    // The bad pair is dropped as a whole, so width and height both fall back to the asked 1000 x
    // 600.
    EXPECT_EQ(safe.width, 1000);
    EXPECT_EQ(safe.height, 600);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Ignoring the remembered window size 3x100000"));
}

TEST_F(WindowPrefs, ARealWindowRemembersFullscreenAndReportsItsSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display to open a window on";
    Window window;
    WindowOptions options;
    options.width = 640;
    options.height = 400;
    std::string error;
    if (!window.Open(options, error)) GTEST_SKIP() << "no window with OpenGL 3.3 here: " << error;
    EXPECT_FALSE(window.IsOffscreen());
    EXPECT_EQ(Device::ScreenWidth(), window.Width());
    std::vector<InputEventType> seen;
    window.SetEventSink([&](const InputEvent& e) { seen.push_back(e.type); });
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    // The default passed here is the opposite of the expected value, so a key that was never
    // written cannot pass. The check after the toggle does the same with 1 and 0.
    EXPECT_EQ(Prefs::GetInt("window.fullscreen", 0), 1);
    EXPECT_FALSE(seen.empty()) << "the game hears about the new size";
    window.ToggleFullscreen();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(Prefs::GetInt("window.fullscreen", 1), 0);
    window.PollEvents();
    // The event sink refers to the local vector, which is destroyed before the window, so the
    // window is closed while the vector still exists.
    window.Close();
    EXPECT_FALSE(window.IsOpen());
}
