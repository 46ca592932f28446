/*
 * Checks volumes, voices, clip loading and the play record of the sound manager, nearly all of it
 * on a silent back end whose time moves with the frames a test steps. A test starts sounds,
 * advances with Frames, then reads the play record for what was started and how loud, or the voice
 * list for what is playing now. The manager is used through static calls, so its state is shared
 * by the tests and the fixture resets it before and after each one. Sixty frames make a second
 * here. The last test opens the SDL back end, which keeps no record, and relies on ids, playing
 * state and the log instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"
#include "tests/engine/audio/WavBuilder.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::WavBuilder;

namespace {

// A headless sound manager over a folder of silent clips: "tick" (0.5 s) and "song" (2 s).
class Sound : public hopscape_test::RuntimeTest {
protected:
    // The order matters: the runtime comes up first, the manager is reset so nothing carries over
    // from an earlier test, and the clips are on disk before the folder is named and the mixer
    // opened. Init(true) asks for the silent back end whatever the machine offers.
    void SetUp() override {
        RuntimeTest::SetUp();
        SoundManager::Reset();
        AtomicFile::Write(clips.File("tick.wav"), WavBuilder::Silence(0.5));
        AtomicFile::Write(clips.File("song.wav"), WavBuilder::Silence(2));
        AtomicFile::Write(clips.File("other.wav"), WavBuilder::Silence(2));
        SoundManager::SetClipFolder(clips.Path());
        SoundManager::Init(true);
    }
    // The manager is reset while the runtime is still up, the reverse of SetUp.
    void TearDown() override {
        SoundManager::Reset();
        RuntimeTest::TearDown();
    }
    // The newest start. The record must hold at least one entry, so call this only after a play
    // that was accepted on the null back end.
    static const AudioPlayRecord& Last() { return SoundManager::PlayRecord().back(); }

    hopscape_test::TempDir clips{"hopscape-audio"};
};

// A start's volume is its own volume times its category's times the master. The muted cases expect
// a recorded start with volume 0, so muting does not stop a sound from being started.
TEST_F(Sound, VolumesMultiplyByCategoryAndMasterAndMutesSilence) {
    SoundManager::SetGlobalVolume(0.5f);
    SoundManager::SetCategoryVolume(AudioCategory::Music, 0.8f);
    SoundManager::SetCategoryVolume(AudioCategory::Sound, 0.4f);
    SoundManager::SetCategoryVolume(AudioCategory::UISound, 1.0f);

    struct Case {
        bool musicMuted, soundMuted;
        float music, sound, ui;
    };
    // With nothing muted the music comes to 0.5 * 0.8 * 0.5 = 0.2, the effect to 0.5 * 0.4 = 0.2
    // and the interface sound to 0.5 * 1 = 0.5. The last two use the default volume of 1.
    const Case cases[] = {
        {false, false, 0.5f * 0.8f * 0.5f, 0.5f * 0.4f, 0.5f},
        {false, true, 0.5f * 0.8f * 0.5f, 0, 0},  // sound off silences interface sounds too
        {true, false, 0, 0.5f * 0.4f, 0.5f},
        {true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "music muted " << c.musicMuted << ", sound muted " << c.soundMuted);
        SoundManager::SetMusicMuted(c.musicMuted);
        SoundManager::SetSoundMuted(c.soundMuted);
        SoundManager::PlayMusic("song", {.volume = 0.5f});
        EXPECT_FLOAT_EQ(Last().volume, c.music);
        EXPECT_EQ(Last().category, AudioCategory::Music);
        SoundManager::PlaySound("tick");
        EXPECT_FLOAT_EQ(Last().volume, c.sound);
        EXPECT_EQ(Last().category, AudioCategory::Sound);
        SoundManager::PlayUISound("tick");
        EXPECT_FLOAT_EQ(Last().volume, c.ui);
        EXPECT_EQ(Last().category, AudioCategory::UISound);
        // Without this stop the next round would ask for a track that is already playing, which
        // adds no new start, and Last() would still return the interface sound of the round
        // before.
        SoundManager::StopAllMusic();
    }
}

// The voice keeps its own volume apart from the effective one, so a change of mute or category
// level can be worked out again at any time without restarting the track.
TEST_F(Sound, ChangingAVolumeRelevelsWhatIsAlreadyPlaying) {
    int music = SoundManager::PlayMusic("song");
    // Searches the voice list afresh on each call, so every check sees the current level. The -1
    // for a voice that is gone cannot be mistaken for a volume, as those stay within 0 to 1.
    auto volumeOf = [music] {
        for (const AudioVoice& v : SoundManager::Voices()) {
            if (v.id == music) return v.effectiveVolume;
        }
        return -1.0f;
    };
    SoundManager::SetMusicMuted(true);
    EXPECT_FLOAT_EQ(volumeOf(), 0);
    // Back to full level: the mute hides the category's volume and does not overwrite it.
    SoundManager::SetMusicMuted(false);
    EXPECT_FLOAT_EQ(volumeOf(), 1);
    SoundManager::SetCategoryVolume(AudioCategory::Music, 0.25f);
    EXPECT_FLOAT_EQ(volumeOf(), 0.25f);
    SoundManager::SetSoundMuted(true);  // not music's switch
    EXPECT_FLOAT_EQ(volumeOf(), 0.25f);
}

TEST_F(Sound, VolumesOutsideTheRangeAreClamped) {
    // Comparisons with NaN are false, so a NaN can slip through a plain range check and then spoil
    // each product it enters. It has to end up as 0, which is silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{-1, 0}, {2, 1}, {nan, 0}, {0.3f, 0.3f}};
    for (auto [given, kept] : cases) {
        SoundManager::SetGlobalVolume(given);
        EXPECT_FLOAT_EQ(SoundManager::GlobalVolume(), kept) << given;
    }
    // The loop left the master at 0.3, which would scale the next two results. At 1 the recorded
    // volume shows the clamping of the play call's own argument: 5 becomes 1 and NaN becomes 0.
    SoundManager::SetGlobalVolume(1);
    SoundManager::PlaySound("tick", 5);
    EXPECT_FLOAT_EQ(Last().volume, 1);
    SoundManager::PlaySound("tick", nan);
    EXPECT_FLOAT_EQ(Last().volume, 0);
}

// Three cases: a flagged track ends with the load, an unflagged one plays on through it, and a
// flagged one also ends when the load is put off to the end of a frame.
TEST_F(Sound, MusicStopsAtSceneChangeOnlyWhenFlagged) {
    SceneManager::SetBuildList({{"Home", nullptr}, {"Level", nullptr}});
    SceneManager::LoadScene(0);
    int flagged = SoundManager::PlayMusic("song", {.stopOnSceneChange = true});
    ASSERT_TRUE(SoundManager::IsPlaying(flagged));
    SceneManager::LoadScene(1);
    EXPECT_FALSE(SoundManager::IsPlaying(flagged));
    EXPECT_FALSE(SoundManager::IsMusicPlaying());

    int kept = SoundManager::PlayMusic("song");
    SceneManager::LoadScene(0);
    // 200 frames are about 3.3 s against a clip of 2 s, so a track that did not loop would be over
    // by now.
    Frames(200);  // longer than the clip: a loop does not run out
    EXPECT_TRUE(SoundManager::IsPlaying(kept));

    // A load asked for during a frame happens at its end; the flag still applies.
    SoundManager::PlayMusic("other", {.stopOnSceneChange = true});
    // Asks for the load from inside Update, while the frame is running. The done flag keeps it to
    // a single request.
    struct Loader : Component {
        void Update() override {
            if (!done) SceneManager::LoadScene(1);
            done = true;
        }
        bool done = false;
    };
    GameObject::Create("Loader")->AddComponent<Loader>();
    // One frame is enough for both the request in Update and the load at that frame's end.
    Frames(1);
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
}

TEST_F(Sound, OneMusicTrackAtATime) {
    int first = SoundManager::PlayMusic("song");
    // The same clip gives back the same voice id, but the new options are still applied to the
    // running voice, as the checks on its volume and flag show.
    EXPECT_EQ(SoundManager::PlayMusic("song", {.volume = 0.5f, .stopOnSceneChange = true}), first)
        << "asking for the track that plays keeps it going";
    // Still a single entry: the record counts starts, and the second request did not start
    // anything.
    EXPECT_EQ(SoundManager::PlayRecord().size(), 1u);
    ASSERT_EQ(SoundManager::Voices().size(), 1u);
    EXPECT_FLOAT_EQ(SoundManager::Voices()[0].volume, 0.5f);
    EXPECT_TRUE(SoundManager::Voices()[0].stopOnSceneChange);

    // A different clip replaces the playing track, so the old id stops being valid as soon as the
    // new one is handed out.
    int second = SoundManager::PlayMusic("other");
    EXPECT_NE(second, first);
    EXPECT_FALSE(SoundManager::IsPlaying(first));
    EXPECT_TRUE(SoundManager::IsPlaying(second));

    int effect = SoundManager::PlaySound("tick");
    SoundManager::StopAllMusic();
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_TRUE(SoundManager::IsPlaying(effect)) << "stopping music leaves effects alone";
    SoundManager::StopAll();
    EXPECT_TRUE(SoundManager::Voices().empty());
}

// The clip of 0.5 s plays for 24 frames (0.4 s), is held for 60 frames, then gets 12 more (0.2 s).
// That makes 0.6 s of playing time, past its end, while the pause adds nothing to it.
TEST_F(Sound, OneShotsEndAfterTheirLengthAndPauseHoldsThem) {
    int tick = SoundManager::PlaySound("tick");  // 0.5 s
    Frames(24);                                  // 0.4 s
    EXPECT_TRUE(SoundManager::IsPlaying(tick));
    SoundManager::PauseAll();
    Frames(60);
    EXPECT_TRUE(SoundManager::IsPlaying(tick)) << "a paused sound does not run on";
    // An id of 0 means that nothing was started. Music asked for during a pause does get a voice,
    // which begins to run at the resume.
    EXPECT_EQ(SoundManager::PlaySound("tick"), 0) << "one-shots asked for while paused are dropped";
    int music = SoundManager::PlayMusic("song");
    EXPECT_TRUE(SoundManager::IsPlaying(music)) << "music waits for the resume";
    SoundManager::ResumeAll();
    // Takes the effect past its end but the music only 0.2 s into its 2 s.
    Frames(12);
    EXPECT_FALSE(SoundManager::IsPlaying(tick));
    EXPECT_TRUE(SoundManager::IsPlaying(music));
}

TEST_F(Sound, AMissingOrBrokenClipIsLoggedOnceAndIgnored) {
    AtomicFile::Write(clips.File("broken.wav"), std::string("not a wave file"));
    // Has to exist before the first request, since the warnings are counted from what it captures.
    LogCapture log;
    // Three rounds of the same bad requests: each one must return 0 every time, while its warning
    // is written in the first round only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SoundManager::PlaySound("nothing"), 0);
        EXPECT_EQ(SoundManager::PlayMusic("broken"), 0);
        EXPECT_EQ(SoundManager::PlayUISound(""), 0);
        EXPECT_EQ(SoundManager::PlaySound(std::shared_ptr<const AudioClip>()), 0);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip not found: nothing"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip unreadable: broken (not a RIFF/WAVE file)"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip name is not valid: ''"), 1);
    // A refused request leaves no trace, neither a recorded start nor a voice.
    EXPECT_TRUE(SoundManager::PlayRecord().empty());
    EXPECT_TRUE(SoundManager::Voices().empty());
    EXPECT_NE(SoundManager::PlaySound("tick"), 0) << "other clips still play";
}

TEST_F(Sound, ClipNamesCannotLeaveTheClipFolder) {
    // A real clip outside the folder, so that a name reaching it would have something to load and
    // the null result could not be put down to an absent file.
    hopscape_test::TempDir outside("hopscape-audio-outside");
    AtomicFile::Write(outside.File("secret.wav"), WavBuilder::Silence(1));
    LogCapture log;
    // The names try a relative step up, an absolute path and a bare parent folder. The warning
    // expected is the one for an invalid name, not the one for a clip that was not found, so the
    // refusal is about the name itself.
    for (std::string name : {"../" + std::filesystem::path(outside.Path()).filename().string() + "/secret",
                             outside.Path() + "/secret", std::string("..")}) {
        EXPECT_EQ(SoundManager::LoadClip(name), nullptr) << name;
        EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip name is not valid: '" + name + "'"), 1) << name;
    }
}

// The three spellings must give the same shared object, not just equal ones: the extension may be
// left out and its case does not matter.
TEST_F(Sound, ClipsAreCachedAndDescribeTheirFile) {
    auto a = SoundManager::LoadClip("song");
    ASSERT_TRUE(a);
    EXPECT_EQ(SoundManager::LoadClip("song.wav"), a);
    EXPECT_EQ(SoundManager::LoadClip("song.WAV"), a);
    EXPECT_EQ(a->Name(), "song");
    EXPECT_EQ(a->Channels(), 1);
    EXPECT_EQ(a->Frequency(), 44100);
    // 2 s at 44100 samples a second, on one channel.
    EXPECT_EQ(a->Samples(), 88200);
    EXPECT_FLOAT_EQ(a->Length(), 2.0f);
}

// The test deletes a clip's file after the list was loaded. A play that succeeds then can only
// come from what was read earlier.
TEST_F(Sound, SceneClipsAreReadWhenTheSceneLoadsNotWhenTheyFirstPlay) {
    // Gives LoadScene(0) below a scene to load.
    SceneManager::SetBuildList({{"Level", nullptr}});
    LogCapture log;
    // Loaded at once while the mixer is open: the files can go and the clips still play.
    SoundManager::SetSceneClips({"tick", "", "nothing"});
    std::filesystem::remove(clips.File("tick.wav"));
    EXPECT_NE(SoundManager::PlaySound("tick"), 0);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip not found: nothing"), 1) << "said at the load";
    EXPECT_EQ(log->Count(LogLevel::Warning, "Audio clip name is not valid: ''"), 0)
        << "an unset entry is silence";

    // A reopened mixer forgets its clips; the next scene load reads the list again.
    SoundManager::Shutdown();
    // The file was removed above, so it is put back for the scene load to read, then removed again
    // before the play.
    AtomicFile::Write(clips.File("tick.wav"), WavBuilder::Silence(0.5));
    SoundManager::Init(true);
    SceneManager::LoadScene(0);
    std::filesystem::remove(clips.File("tick.wav"));
    EXPECT_NE(SoundManager::PlaySound("tick"), 0);

    // The file is gone at this point, so with an empty list and a newly opened mixer there is no
    // source left for the clip and the play returns 0.
    SoundManager::SetSceneClips({});
    SoundManager::Shutdown();
    SoundManager::Init(true);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SoundManager::PlaySound("tick"), 0) << "an emptied list loads nothing";
}

TEST_F(Sound, TheNullBackEndRecordsEveryStart) {
    // Moves away from frame 0, so the frame and time in the record are shown to be the current
    // ones and not defaults.
    Frames(30);
    int heard = 0;
    int listener = SoundManager::AddPlayListener([&](const AudioPlayRecord&) { ++heard; });
    // The category's 0.5 times the call's 0.5 gives the 0.25 expected in the record.
    SoundManager::SetCategoryVolume(AudioCategory::Sound, 0.5f);
    SoundManager::PlaySound("tick", 0.5f);
    // Music loops unless told otherwise, so the option is switched off here to see it reach the
    // record.
    SoundManager::PlayMusic("song", {.loop = false});
    ASSERT_EQ(SoundManager::PlayRecord().size(), 2u);
    const AudioPlayRecord& effect = SoundManager::PlayRecord()[0];
    EXPECT_EQ(effect.clip, "tick");
    EXPECT_EQ(effect.category, AudioCategory::Sound);
    EXPECT_FLOAT_EQ(effect.volume, 0.25f);
    EXPECT_FALSE(effect.loop);
    EXPECT_DOUBLE_EQ(effect.time, Time::TimeAsDouble());
    EXPECT_EQ(effect.frame, 30);
    EXPECT_EQ(SoundManager::PlayRecord()[1].clip, "song");
    EXPECT_FALSE(SoundManager::PlayRecord()[1].loop);
    EXPECT_EQ(heard, 2);

    // After the removal the third start still enters the record but the listener's count stays at
    // 2.
    SoundManager::RemovePlayListener(listener);
    SoundManager::ClearPlayRecord();
    SoundManager::PlayUISound("tick");
    EXPECT_EQ(SoundManager::PlayRecord().size(), 1u);
    EXPECT_EQ(heard, 2);
}

TEST_F(Sound, TheRecordKeepsTheLatestStartsInOrder) {
    // Past the limit the oldest starts go: a long headless run keeps a flat record.
    const size_t extra = 5;
    // One start per frame, so the frame numbers in the record are consecutive and a lost or
    // misplaced entry shows up as a gap.
    for (size_t i = 0; i < NullAudioBackend::RECORD_LIMIT + extra; ++i) {
        Frames(1);
        SoundManager::PlaySound(i % 2 ? "tick" : "song", 1);
    }
    AudioPlayRecords record = SoundManager::PlayRecord();
    ASSERT_EQ(record.size(), NullAudioBackend::RECORD_LIMIT);
    int frame = record.front().frame;
    // For a limit of L the frames run from the first to the first + L - 1, both ends included.
    EXPECT_EQ(record.back().frame, frame + static_cast<int>(NullAudioBackend::RECORD_LIMIT) - 1);
    size_t seen = 0;
    for (const AudioPlayRecord& r : record) {
        EXPECT_EQ(r.frame, frame++) << "oldest first, one start a frame";
        ++seen;
    }
    // Walking the record must visit as many entries as size() reports, even after old ones were
    // dropped.
    EXPECT_EQ(seen, record.size());
    // With 5 extra starts, numbers 0 to 4 are dropped and number 5 is the oldest left. It is odd,
    // so it was a "tick".
    EXPECT_EQ(record[0].clip, extra % 2 ? "tick" : "song")
        << "the first kept start is start number " << extra;
    // Clearing is tried on a record that has already dropped entries, and the next start must then
    // be both its first and its last.
    SoundManager::ClearPlayRecord();
    EXPECT_TRUE(SoundManager::PlayRecord().empty());
    SoundManager::PlaySound("tick", 1);
    ASSERT_EQ(SoundManager::PlayRecord().size(), 1u);
    EXPECT_EQ(Last().clip, "tick");
}

TEST_F(Sound, AClipKeptAcrossAReopenStillPlays) {
    // The test holds its own reference to the clip, which stays usable after the mixer that loaded
    // it is shut down.
    auto clip = SoundManager::LoadClip("tick");
    SoundManager::SetGlobalVolume(0.5f);
    SoundManager::Shutdown();
    EXPECT_FALSE(SoundManager::IsInitialized());
    EXPECT_FLOAT_EQ(SoundManager::GlobalVolume(), 0.5f) << "settings outlive the mixer";
    SoundManager::Init(true);
    EXPECT_NE(SoundManager::PlaySound(clip), 0);
    EXPECT_EQ(Last().clip, "tick");
}

TEST_F(Sound, UseBeforeInitStartsTheSilentMixer) {
    // The fixture has already opened a mixer, so it is closed first to get to the state before
    // Init.
    SoundManager::Shutdown();
    EXPECT_STREQ(SoundManager::BackendName(), "none");
    // The play call opens the null back end by itself, and the sound that caused it is not lost:
    // it gets an id and is the one entry in the record.
    EXPECT_NE(SoundManager::PlaySound("tick"), 0);
    EXPECT_STREQ(SoundManager::BackendName(), "null");
    EXPECT_EQ(SoundManager::PlayRecord().size(), 1u);
}

TEST_F(Sound, TheSettingChoosesTheNullBackEnd) {
    SoundManager::Shutdown();
    Settings::Override("audio.backend", "null");
    // Passing false leaves the choice to the setting, where the fixture's true forces the silent
    // back end.
    SoundManager::Init(false);
    EXPECT_STREQ(SoundManager::BackendName(), "null");
    // An override still at "null" would send a later Init(false) to the silent back end too.
    Settings::Override("audio.backend", "sdl");
}

// SDL's dummy driver mixes into nothing, so the real back end runs without a sound card.
TEST_F(Sound, TheSdlBackEndPlaysThroughADummyDevice) {
    // The fixture opened the null back end. It has to be closed before Init can choose another.
    SoundManager::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    SoundManager::Init(false);
    // Where SDL cannot open its audio the manager ends up with another back end, and the checks
    // below would say nothing about SDL, so the test is skipped.
    if (std::string(SoundManager::BackendName()) != "sdl") GTEST_SKIP() << "SDL audio did not open";
    int music = SoundManager::PlayMusic("song");
    int tick = SoundManager::PlaySound("tick");
    EXPECT_NE(music, 0);
    EXPECT_NE(tick, 0);
    EXPECT_TRUE(SoundManager::IsPlaying(music));
    EXPECT_TRUE(SoundManager::PlayRecord().empty()) << "only the null back end keeps a record";
    // A stopped voice's channel goes to the next effect, which must not speak for the old one.
    SoundManager::Stop(tick);
    EXPECT_FALSE(SoundManager::IsPlaying(tick));
    int next = SoundManager::PlaySound("tick");
    EXPECT_TRUE(SoundManager::IsPlaying(next));
    // The ids must differ even if the channel is the same one, otherwise the old id would report
    // the new effect as its own.
    EXPECT_FALSE(SoundManager::IsPlaying(tick));
    EXPECT_TRUE(SoundManager::IsPlaying(music)) << "stopping an effect leaves the music";
    // Mute, pause and resume are called for their effect on the log, which must still be empty at
    // the end.
    SoundManager::SetMusicMuted(true);
    SoundManager::PauseAll();
    SoundManager::ResumeAll();
    SoundManager::SetClipFolder("");  // the game's own clips
    EXPECT_NE(SoundManager::PlayMusic("gameMusic"), 0);
    EXPECT_NE(SoundManager::PlaySound("jump"), 0);
    SoundManager::StopAllMusic();
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    // Shut down before the log is checked, so that anything reported while closing counts as well.
    SoundManager::Shutdown();
    EXPECT_TRUE(log->entries.empty());
}

}  // namespace
