#pragma once
// The device's vibration, as the player's settings allow it.
struct Haptics {
    // Vibrates once when vibration is switched on in the settings; nothing otherwise.
    static void Vibrate();
};
