// The player's settings in the preference store.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Prefs.h"
#include "game/data/SettingData.h"

// Checks the settings both through their accessors and through the raw integers in the preference
// store. The store and the two hooks, audioSwitches and textScale, are static, so the fixture
// empties the store before and after a test and clears the hooks afterwards. Music and sound reach
// their hook through Apply, while a new text size is passed on by its setter as well.
class SettingDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::DeleteAll(); }
    void TearDown() override {
        engine::Prefs::DeleteAll();
        SettingData::audioSwitches = nullptr;
        SettingData::textScale = nullptr;
    }
};

TEST_F(SettingDataTest, DefaultsAndStoredIntegers) {
    EXPECT_TRUE(SettingData::MusicEnable());
    EXPECT_TRUE(SettingData::SoundEnable());
    EXPECT_TRUE(SettingData::VibrationEnable());
    EXPECT_EQ(SettingData::ResetCamClickedNumber(), 0);

    SettingData::SetMusicEnable(false);
    SettingData::SetVibrationEnable(false);
    SettingData::SetResetCamClickedNumber(2);
    // The fallback of -1 differs from both stored values, so a key that was never written can't
    // pass for a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("MusicEnable", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("VibrationEnable", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("ResetCamClickedNumber", -1), 2);
    EXPECT_FALSE(SettingData::MusicEnable());
    EXPECT_TRUE(SettingData::SoundEnable());

    SettingData::SetSoundEnable(true);
    EXPECT_EQ(engine::Prefs::GetInt("SoundEnable", -1), 1);

    // Settings survive a reload of the store.
    engine::Prefs::Reload();
    EXPECT_FALSE(SettingData::MusicEnable());
    EXPECT_EQ(SettingData::ResetCamClickedNumber(), 2);
}

// Reading tests for greater than zero, not for equality with 1: a stored 5 counts as on and -1 as
// off.
TEST_F(SettingDataTest, AnyStoredValueAboveZeroIsTrue) {
    struct Case {
        int stored;
        bool on;
    };
    for (Case c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        engine::Prefs::SetInt("SoundEnable", c.stored);
        EXPECT_EQ(SettingData::SoundEnable(), c.on) << c.stored;
    }
}

TEST_F(SettingDataTest, ApplyPassesMusicAndSoundToTheAudioSwitches) {
    SettingData::Apply();  // no audio manager yet: nothing happens
    int calls = 0;
    bool music = true, sound = true;
    SettingData::audioSwitches = [&](bool m, bool s) {
        ++calls;
        music = m;
        sound = s;
    };
    SettingData::SetMusicEnable(false);
    SettingData::Apply();
    // One call, made by Apply: the setter before it just stored the value.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(music);
    EXPECT_TRUE(sound);
}

TEST_F(SettingDataTest, TheTextSizeReachesTheUIScaleAtOnceAndOnApply) {
    std::vector<float> scales;
    SettingData::textScale = [&](float s) { scales.push_back(s); };
    SettingData::SetTextSize(SettingData::TEXT_SIZE_LARGE);
    EXPECT_EQ(scales, (std::vector<float>{1.25f})) << "at once, not at the next start";
    SettingData::SetTextSize(90);  // not a size on offer: the plain one
    SettingData::Apply();
    // Three calls in order: 1.25 for the large size, 1.0 for the refused 90, and 1.0 again from
    // Apply.
    EXPECT_EQ(scales, (std::vector<float>{1.25f, 1.0f, 1.0f}));
    EXPECT_EQ(SettingData::TextSize(), SettingData::TEXT_SIZE_NORMAL);
}
