/*
 * Sets the same six RewardedVideo and RemoteValues hooks as InstallServiceShell, so whichever is
 * installed last is in force. The answers come from the unscaled clock and the settings alone.
 */
#include "game/app/ServiceStandIns.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"

namespace {

// Unscaled time of the first start request; empty until there is one.
std::optional<double> adsRequestedAt;

std::string RemoteKey(const std::string& key) {
    return "remote." + key;
}

}  // namespace

void InstallServiceStandIns() {
    adsRequestedAt.reset();
    RewardedVideo::initialize = [] {
        // Only the first request counts, so asking again does not push readiness back: asked at
        // 3.0 s, it is ready from 3.5 s.
        if (!adsRequestedAt) adsRequestedAt = engine::Time::UnscaledTimeAsDouble();
    };
    RewardedVideo::initialized = [] {
        return adsRequestedAt &&
               engine::Time::UnscaledTimeAsDouble() >= *adsRequestedAt + ServiceStandIns::ADS_INIT_SECONDS;
    };
    RemoteValues::fetchCompleted = [] {
        return engine::Time::UnscaledTimeAsDouble() >= ServiceStandIns::REMOTE_FETCH_SECONDS;
    };
    RemoteValues::getBool = [](const std::string& key, bool fallback) {
        return engine::Settings::GetBool(RemoteKey(key), fallback);
    };
    RemoteValues::getLong = [](const std::string& key, int64_t fallback) -> int64_t {
        std::string text = engine::Settings::GetString(RemoteKey(key), "");
        int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number in range: "12" gives 12, while "12x", an empty text or
        // an overflow gives the fallback.
        return !text.empty() && error == std::errc() && end == text.data() + text.size() ? value : fallback;
    };
    RemoteValues::getString = [](const std::string& key, const std::string& fallback) {
        return engine::Settings::GetString(RemoteKey(key), fallback);
    };
}
