// The audio facade: the player's music and sound switches, reaching the mixer through the
// settings, and what plays in which category.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/SoundManager.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/services/AudioManager.h"
#include "support/TempDir.h"

using engine::AudioCategory;
using engine::SoundManager;

namespace {

// Preferences and the sound manager are static, so both are cleared before and after each test to
// keep switches, voices and play records from leaking into the next.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::DeleteAll();
        SoundManager::Reset();
        SoundManager::SetClipFolder(engine::Paths::ContentPath() + "/audio");
        SoundManager::Init(true);
        AudioManager::Install();
    }
    void TearDown() override {
        // Cleared so that settings applied by a later test do not call into the audio facade
        // through this static.
        SettingData::audioSwitches = nullptr;
        SoundManager::Reset();
        engine::Prefs::DeleteAll();
    }
    // The play record must not be empty, since back() on an empty list is undefined; a test first
    // makes sure that something has played.
    static const engine::AudioPlayRecord& Last() { return SoundManager::PlayRecord().back(); }
};

}  // namespace

TEST_F(AudioManagerTest, StoredSwitchesReachTheMixerThroughApply) {
    struct Case {
        bool music, sound;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
        SettingData::SetMusicEnable(c.music);
        SettingData::SetSoundEnable(c.sound);
        // The setters are followed by Apply, which carries both stored switches to the mixer in
        // one go. The sound switch governs two categories, effects and interface sounds.
        SettingData::Apply();
        EXPECT_EQ(SoundManager::CategoryVolume(AudioCategory::Music), c.music ? 1.0f : 0.0f);
        EXPECT_EQ(SoundManager::CategoryVolume(AudioCategory::Sound), c.sound ? 1.0f : 0.0f);
        EXPECT_EQ(SoundManager::CategoryVolume(AudioCategory::UISound), c.sound ? 1.0f : 0.0f);
    }
}

TEST_F(AudioManagerTest, SoundOffSilencesInterfaceSoundsAsWellAsEffects) {
    AudioManager::SetSound(false);
    AudioManager::Play("buttonClick", true);
    // A silenced clip is still recorded, with volume 0, so the record tells a muted sound from one
    // that never played.
    ASSERT_FALSE(SoundManager::PlayRecord().empty());
    EXPECT_EQ(Last().category, AudioCategory::UISound);
    EXPECT_EQ(Last().volume, 0.0f);
    AudioManager::Play("jump", false);
    EXPECT_EQ(Last().category, AudioCategory::Sound);
    EXPECT_EQ(Last().volume, 0.0f);

    // Music keeps its own switch.
    AudioManager::PlayAsMusic("homeMusic");
    EXPECT_EQ(Last().category, AudioCategory::Music);
    EXPECT_EQ(Last().volume, 1.0f);

    AudioManager::SetSound(true);
    // Without the second argument the clip plays as an effect, and it is back at full volume once
    // the switch is on.
    AudioManager::Play("jump");
    EXPECT_EQ(Last().volume, 1.0f);
}

TEST_F(AudioManagerTest, MusicLoopsOneTrackUntilStoppedOrTheSceneChanges) {
    AudioManager::PlayAsMusic("homeMusic");
    AudioManager::PlayAsMusic("gameMusic");
    auto voices = SoundManager::Voices();
    // Starting the second track replaces the first, so a single voice is left.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "gameMusic");
    EXPECT_TRUE(voices[0].loop);
    // No scene changes here; the test checks the flag that makes the voice stop when one does.
    EXPECT_TRUE(voices[0].stopOnSceneChange);
    EXPECT_EQ(voices[0].volume, 1.0f);

    AudioManager::StopMusic();
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
}

TEST_F(AudioManagerTest, UnsetOrMissingClipsPlayNothing) {
    AudioManager::Play("");
    AudioManager::PlayAsMusic("");
    AudioManager::Play("noSuchClip");
    // Unlike a muted sound, an empty or unknown clip name leaves no record at all.
    EXPECT_TRUE(SoundManager::PlayRecord().empty());
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
}

TEST_F(AudioManagerTest, TheReferenceDataClipsAreLoadedBeforeTheyPlay) {
    hopscape_test::TempDir folder("hopscape-clips");
    for (const char* name : {"jump", "checkpoint"})
        std::filesystem::copy_file(engine::Paths::ContentPath() + "/audio/" + name + ".wav",
                                   folder.File(std::string(name) + ".wav"));
    // The folder has to be set before Init and Install, so that the clips are read from the copies
    // that are deleted afterwards.
    SoundManager::SetClipFolder(folder.Path());
    auto ref = std::make_shared<RefData>();
    ref->audio.jump = "jump";
    ref->audio.checkpoint = "checkpoint";  // the other entries stay unset
    ref->Init();
    AudioManager::Install();
    // Read at once: a file gone afterwards does not silence the first jump of a level.
    std::filesystem::remove_all(folder.Path());
    AudioManager::Play("jump");
    AudioManager::Play("checkpoint");
    // A missing clip leaves no record, so two entries after the files are gone prove that both
    // were already in memory.
    ASSERT_EQ(SoundManager::PlayRecord().size(), 2u);
    EXPECT_EQ(SoundManager::PlayRecord()[0].clip, "jump");
    EXPECT_EQ(Last().clip, "checkpoint");
}
