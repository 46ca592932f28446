#pragma once
// The player's settings, kept in the engine's preference store as integers (1 true, 0 false;
// any stored value above 0 reads as true).
#include <functional>

class SettingData {
public:
    static bool MusicEnable();
    static void SetMusicEnable(bool value);
    static bool SoundEnable();
    static void SetSoundEnable(bool value);
    // Read by the UI before vibrating.
    static bool VibrationEnable();
    static void SetVibrationEnable(bool value);
    // Presses of the camera-reset button; the HUD shows its hint while this is below 2.
    static int ResetCamClickedNumber();
    static void SetResetCamClickedNumber(int value);

    // Passes the music and sound switches on to the audio manager.
    static void Apply();

    // The audio manager's music and sound switches; Apply does nothing while it is empty.
    static std::function<void(bool music, bool sound)> audioSwitches;
};
