/*
 * Plays the attribution service inside the program, with its state in static members. InitSDK
 * stores the receiver, and StartSDK then calls it directly with the conversion JSON chosen by a
 * setting, so InitSDK must come first or nobody hears the data.
 */
#include "game/services/analytics/LocalAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/services/analytics/AnalyticsLog.h"

void LocalAttribution::InitSDK(const std::string&, const std::string& appID, Receiver r) {
    receiver = std::move(r);
    engine::Log::Info("Attribution: initialised for " + (appID.empty() ? std::string("this app") : appID));
}

std::string LocalAttribution::ConversionJson() {
    std::string attribution = engine::Settings::GetString(ATTRIBUTION_SETTING, "organic");
    if (attribution == "non-organic")
        return R"({"af_status":"Non-organic","media_source":"local_campaign","campaign":"hopscape_local","is_first_launch":true})";
    // The comparison is exact, so "Organic" also lands here: it is warned about and then treated
    // as organic.
    if (attribution != "organic")
        engine::Log::Warning("Attribution: setting attribution is neither organic nor non-organic: " +
                             attribution);
    return R"({"af_status":"Organic","is_first_launch":true})";
}

void LocalAttribution::StartSDK() {
    // Set before the callback, so a receiver that asks Started() already sees true.
    started = true;
    if (receiver.onConversionDataSuccess) receiver.onConversionDataSuccess(ConversionJson());
}

void LocalAttribution::SendEvent(const std::string& eventName,
                                 const std::map<std::string, std::string>& values) {
    engine::Value::Object params;
    for (const auto& [key, value] : values) params.Set(key, value);
    AnalyticsLog::Event(AnalyticsLog::APPSFLYER, eventName, params);
}

void LocalAttribution::Reset() {
    isDebug = false;
    started = false;
    // Also frees whatever the callbacks captured; a later StartSDK delivers nothing until InitSDK
    // gives a new receiver.
    receiver = {};
}
