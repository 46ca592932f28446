#pragma once
// The game's sound: clips loaded by name from content/audio/ (cached), effects and interface
// sounds played once, one looping music track, global volumes per category and master, and
// mute switches for music and for sound (effects and interface together).
//
// The mixer is SDL2_mixer, or a silent null back end when headless, when no audio device opens,
// or with the setting "audio.backend" = "null". The null back end records every start (clip,
// category, volume, time) for tests and the event log. Using the manager before Init starts
// the null back end, so game logic runs the same in tests that never open audio.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioCategory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayRecord.h"

namespace engine {

struct MusicOptions {
    float volume = 1;  // 0..1, before category and master volume
    bool loop = true;
    bool stopOnSceneChange = false;  // stopped when the next scene has loaded
};

class SoundManager {
public:
    // Opens the mixer: null when `headless` or "audio.backend" is "null", else SDL (falling back
    // to null with a warning when the device does not open). A second call does nothing.
    static void Init(bool headless);
    // Stops everything and closes the mixer; clips are forgotten. Volumes and mutes are kept:
    // they are the player's settings, which may be applied before the mixer opens.
    static void Shutdown();
    static bool IsInitialized();
    // "sdl" or "null"; "none" before Init.
    static const char* BackendName();

    // Where clips are looked up: content/audio/ unless set (tests).
    static void SetClipFolder(std::string folder);
    // The clip `name` (file name with or without ".wav"), cached. Null when it is missing or
    // unreadable; that is logged once per name and later calls stay quiet.
    static std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
    // The clips any scene may play (the game's sound list): each is loaded when a scene loads,
    // and at once when the mixer is open, so the first jump or checkpoint of a level reads no
    // file. Replaces the previous list; the list outlives Shutdown, like the volumes.
    static void SetSceneClips(std::vector<std::string> names);

    // Play once; return a voice id, or 0 when nothing plays (missing clip, no free channel,
    // everything paused). `volume` 0..1.
    static int PlaySound(std::string_view clip, float volume = 1);
    static int PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume = 1);
    static int PlayUISound(std::string_view clip, float volume = 1);
    static int PlayUISound(const std::shared_ptr<const AudioClip>& clip, float volume = 1);
    // Replaces the music track. Asking for the track that already plays keeps it going (no
    // restart) and takes the new volume and flags.
    static int PlayMusic(std::string_view clip, const MusicOptions& options = {});
    static int PlayMusic(const std::shared_ptr<const AudioClip>& clip, const MusicOptions& options = {});

    static void Stop(int voice);
    static void StopAllMusic();
    static void StopAll();
    static bool IsPlaying(int voice);
    static bool IsMusicPlaying();
    // Voices sounding or paused now, in start order.
    static std::vector<AudioVoice> Voices();

    // While paused nothing sounds; music started meanwhile waits for Resume, one-shot sounds
    // are dropped (a click heard seconds late is worse than none).
    static void PauseAll();
    static void ResumeAll();
    static bool IsPaused();

    // Volumes 0..1 (values outside are clamped); they re-level voices already sounding.
    static void SetGlobalVolume(float volume);
    static float GlobalVolume();
    static void SetCategoryVolume(AudioCategory category, float volume);
    static float CategoryVolume(AudioCategory category);
    static void SetMusicMuted(bool muted);
    static bool MusicMuted();
    // Mutes effects and interface sounds together.
    static void SetSoundMuted(bool muted);
    static bool SoundMuted();

    // The null back end's record of the latest starts (NullAudioBackend::RECORD_LIMIT), oldest
    // first; empty with the SDL back end.
    static AudioPlayRecords PlayRecord();
    static void ClearPlayRecord();
    // Told of every start on any back end (the event log listens here). Returns an id.
    static int AddPlayListener(std::function<void(const AudioPlayRecord&)> listener);
    static void RemovePlayListener(int id);

    // Shutdown, then default volumes, no mutes, no listeners, no scene clips, the default clip
    // folder (tests).
    static void Reset();

    // Once per frame from the frame loop (installed by Init): retires finished voices.
    static void Update(float unscaledDeltaTime);

private:
    static int StartVoice(AudioCategory category, std::shared_ptr<const AudioClip> clip, float volume,
                          bool loop, bool stopOnSceneChange);
};

}  // namespace engine
