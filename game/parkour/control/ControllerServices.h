#pragma once
// What the player's controller needs from the interface above it: the lose popup. The
// application shell connects it at start-up; left empty (tests, a bare scene) no lose popup is
// shown. Analytics and remote values are the game's services (game/services).
#include <cstdint>
#include <functional>

class ILosePopup;

struct ControllerServices {
    static constexpr const char* DIE_TO_SHOW_LOSE_POPUP_KEY = "die_to_show_lose_popup";
    static constexpr int64_t DIE_TO_SHOW_LOSE_POPUP_DEFAULT = 2;

    // Shows the lose popup and returns it; null when it cannot be shown. The returned object
    // must be a component, so that its destruction can be noticed.
    static inline std::function<ILosePopup*()> showLosePopup;

    // Deaths that bring up the lose popup: read once from the remote configuration.
    static int64_t DieToShowLosePopup();
    // Forgets the hook and the value read (tests, a fresh run).
    static void Reset();
};
