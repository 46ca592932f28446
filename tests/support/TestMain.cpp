// Every test program starts here: the game's folders point at a fresh temporary folder, the
// device id is pinned, and only warnings and errors reach the console.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static hopscape_test::TempDir root("hopscape-test");
    engine::Paths::Configure(root.Path());
    engine::Settings::Load();
    engine::Settings::Override("device.unique_id", "test-device-0001");
    engine::Settings::Override("device.open_url", "off");
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
