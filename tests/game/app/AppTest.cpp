// The application's start-up: only the first call does anything, and the frame rate and
// quality follow the device's memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "game/app/App.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"

namespace {

class AppTest : public ::testing::Test {
protected:
    // The start-up state and the user data cache are static and outlive a test, so both are reset
    // here; otherwise the Init in a later test would be a second one and do nothing.
    void SetUp() override {
        App::Reset();
        UserData::ResetCache();
    }
    void TearDown() override {
        engine::Settings::ClearOverrides();
        // The cases leave the target at 30 or 60 depending on the last one run, so it is put back
        // for whatever test follows in the same process.
        engine::Time::SetTargetFrameRate(60);
        App::Reset();
        UserData::ResetCache();
    }
};

}  // namespace

TEST_F(AppTest, ASecondInitChangesNothing) {
    auto first = std::make_shared<RefData>();
    auto second = std::make_shared<RefData>();
    App::Init(*first);
    // Read after the first Init and compared with itself later, so the test does not depend on
    // what count the cache starts from.
    int launches = UserData::Cache().openApp;
    EXPECT_TRUE(App::Initialized());
    EXPECT_EQ(RefData::I(), first.get());

    App::Init(*second);
    EXPECT_EQ(RefData::I(), first.get()) << "the first reference data stays published";
    EXPECT_EQ(UserData::Cache().openApp, launches) << "one launch counted";
}

TEST_F(AppTest, FrameRateAndQualityFollowTheDevicesMemory) {
    struct Case {
        int memoryMb, frameRate, quality;
    };
    // The values sit on both sides of each limit: 2199 gives 30 frames and the lowest preset while
    // 2200 already gives 60 and the middle one, and 8800 is still middle while 8801 is the
    // highest. A reading of 10 is expected to count as middle, not as low memory.
    for (Case c :
         {Case{10, 60, 1}, Case{2199, 30, 0}, Case{2200, 60, 1}, Case{8800, 60, 1}, Case{8801, 60, 2}}) {
        SCOPED_TRACE(c.memoryMb);
        App::Reset();
        engine::Settings::Override("device.memory_mb", std::to_string(c.memoryMb));
        App::SetFrameRateAndQualityLevel();
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.frameRate);
        EXPECT_EQ(App::QualityLevel(), c.quality);
        EXPECT_EQ(engine::QualitySettings::CurrentLevel(), c.quality) << "the renderer follows";
    }
}

TEST_F(AppTest, TheQualitySettingChoosesThePresetWhateverTheMemory) {
    struct Case {
        const char* memoryMb;
        const char* quality;
        int frameRate, level;
    };
    // Memory and setting are paired to disagree: 1000 MB still means 30 frames although preset 2
    // is asked for. Settings outside the range go to the nearest end, so 9 gives 2 and -3 gives 0.
    for (Case c : {Case{"16000", "0", 60, 0}, Case{"1000", "2", 30, 2}, Case{"10", "0", 60, 0},
                   Case{"4000", "9", 60, 2}, Case{"4000", "-3", 60, 0}}) {
        SCOPED_TRACE(std::string(c.memoryMb) + " MB, quality " + c.quality);
        App::Reset();
        engine::Settings::Override("device.memory_mb", c.memoryMb);
        engine::Settings::Override("render.quality", c.quality);
        App::SetFrameRateAndQualityLevel();
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.frameRate) << "the frame rate still follows the memory";
        EXPECT_EQ(App::QualityLevel(), c.level);
        EXPECT_EQ(engine::QualitySettings::CurrentLevel(), c.level);
    }
}

TEST_F(AppTest, TheStartUpAppliesTheSoundSettingsWithoutAUIManager) {
    SettingData::audioSwitches = nullptr;  // nothing connected yet: the start-up scene has no UI manager
    // The two switches are set to different values before Init, so a start-up that ignored them or
    // applied one to both categories would fail one of the volume checks.
    SettingData::SetMusicEnable(false);
    SettingData::SetSoundEnable(true);
    auto ref = std::make_shared<RefData>();
    App::Init(*ref);
    EXPECT_EQ(engine::SoundManager::CategoryVolume(engine::AudioCategory::Music), 0.0f);
    EXPECT_EQ(engine::SoundManager::CategoryVolume(engine::AudioCategory::Sound), 1.0f);
    SettingData::SetMusicEnable(true);
    // The second change goes through Apply alone, as another Init would do nothing.
    SettingData::Apply();
    EXPECT_EQ(engine::SoundManager::CategoryVolume(engine::AudioCategory::Music), 1.0f);
}
