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

    // --- play aids, all off (or at 100 %) unless the player asks ---
    // The best run of a level runs beside the player as a see-through copy.
    static bool GhostEnable();
    static void SetGhostEnable(bool value);
    // After a death, the last seconds before it replay from a camera that shows the cause.
    static bool DeathReplayEnable();
    static void SetDeathReplayEnable(bool value);
    // Size of the joystick and the jump button, percent, kept in CONTROL_SIZE_MIN..MAX.
    static constexpr int CONTROL_SIZE_MIN = 75;
    static constexpr int CONTROL_SIZE_MAX = 150;
    static int ControlSize();
    static void SetControlSize(int percent);
    // Opacity of the joystick and the jump button, percent, kept in CONTROL_OPACITY_MIN..100.
    static constexpr int CONTROL_OPACITY_MIN = 20;
    static int ControlOpacity();
    static void SetControlOpacity(int percent);
    // The joystick on the right and the jump button on the left.
    static bool LeftHanded();
    static void SetLeftHanded(bool value);
    // A floating stick moves its ring to where the thumb lands; a fixed one stays put.
    static bool FloatingJoystick();
    static void SetFloatingJoystick(bool value);
    // Text size, percent: TEXT_SIZE_NORMAL or TEXT_SIZE_LARGE (anything else reads as normal).
    static constexpr int TEXT_SIZE_NORMAL = 100;
    static constexpr int TEXT_SIZE_LARGE = 125;
    static int TextSize();
    static void SetTextSize(int percent);
    // No button shakes and no pulsing scale loops.
    static bool ReducedMotion();
    static void SetReducedMotion(bool value);
    // Counts every change of the settings above, so a screen that shows them can refresh when
    // the number moves instead of reading the store every frame.
    static int Revision();

    // Passes the music and sound switches on to the audio manager and the text size to the UI.
    static void Apply();

    // The audio manager's music and sound switches; Apply does nothing while it is empty.
    static std::function<void(bool music, bool sound)> audioSwitches;
    // The UI's text scale (1 for 100 %); called by Apply and at once by SetTextSize.
    static std::function<void(float scale)> textScale;
};
