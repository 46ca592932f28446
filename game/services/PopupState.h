#pragma once
// Whether the interface has a popup open. Gameplay that must hold still under a popup (the
// player's stick) asks here; the application shell connects it to the popup manager. Left
// empty, no popup is ever open.
#include <functional>

struct PopupState {
    static inline std::function<bool()> anyOpen;

    static bool AnyOpen() { return anyOpen && anyOpen(); }
    static void Reset() { anyOpen = nullptr; }
};
