#pragma once
// The services the player's controller reaches beyond the parkour code: analytics events,
// remote values and the lose popup. The application shell connects them at start-up; left
// empty (tests, a bare scene) events go nowhere, remote values keep their defaults and no lose
// popup is shown.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ILosePopup;

struct ControllerServices {
    using EventParameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* DIE_TO_SHOW_LOSE_POPUP_KEY = "die_to_show_lose_popup";
    static constexpr int64_t DIE_TO_SHOW_LOSE_POPUP_DEFAULT = 2;

    // Queues an analytics event.
    static inline std::function<void(const std::string& name, const EventParameters& parameters)> logEvent;
    // Reads a remote 64-bit value, `fallback` when it has none.
    static inline std::function<int64_t(const std::string& key, int64_t fallback)> getRemoteLong;
    // Shows the lose popup and returns it; null when it cannot be shown. The returned object
    // must be a component, so that its destruction can be noticed.
    static inline std::function<ILosePopup*()> showLosePopup;

    // Deaths that bring up the lose popup: read once from the remote configuration.
    static int64_t DieToShowLosePopup();
    // Forgets the hooks and the value read (tests, a fresh run).
    static void Reset();
};
