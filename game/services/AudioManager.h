#pragma once
// The game's one entry point for sound, over the engine's sound manager. The game only ever
// switches categories fully on or off, plays one music track at a time, and names its clips
// by the reference data's AudioData entries.
#include <string>

class AudioManager {
public:
    // Music volume 1 when enabled, else 0.
    static void SetMusic(bool enabled);
    // Effects and interface sounds together: 1 when enabled, else 0.
    static void SetSound(bool enabled);
    // Plays a clip once, as an interface sound or as an effect. An empty name plays nothing.
    static void Play(const std::string& audioClip, bool isUISound = false);
    // Plays a clip as the looping music track at full volume; it stops at the next scene change.
    static void PlayAsMusic(const std::string& audioClip);
    static void StopMusic();

    // Connects the player's settings to the switches above (SettingData::Apply) and, once the
    // reference data is published, hands its clips to the mixer to load with every scene.
    // Idempotent.
    static void Install();
};
