/*
 * Cleans up ad unit identifiers for the accessors of AdSettings and registers the asset's fields
 * by name, so that it can be loaded as data.
 */
#include "game/services/remote/AdSettings.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/services/ServiceTypes.h"

std::string AdSettings::Unit(bool on, const std::string& id) {
    if (!on) return "";
    // Only the ends are trimmed. For two spaces, "ab c" and a newline, start is 2 and end is 5, so
    // 4 characters from index 2 are kept.
    size_t start = id.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    size_t end = id.find_last_not_of(" \t\r\n");
    return id.substr(start, end - start + 1);
}

REGISTER_ASSET(AdSettings, field("useMax", &AdSettings::useMax), field("useAdmob", &AdSettings::useAdmob),
               field("EnableMediationDebugger", &AdSettings::EnableMediationDebugger),
               field("maxRewardedUnit", &AdSettings::maxRewardedUnit),
               field("maxMrecUnit", &AdSettings::maxMrecUnit),
               field("admobBannerUnit", &AdSettings::admobBannerUnit),
               field("admobInterUnit", &AdSettings::admobInterUnit),
               field("admobNativeUnit", &AdSettings::admobNativeUnit),
               field("admobAppOpenUnit", &AdSettings::admobAppOpenUnit),
               field("admobRewardedInterUnit", &AdSettings::admobRewardedInterUnit));

REGISTRATION_MODULE(RegisterServiceTypes, AdSettings);
