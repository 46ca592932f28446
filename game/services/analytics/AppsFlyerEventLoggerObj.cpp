/*
 * Turns ad events and ad revenue into records of the local analytics log under the AppsFlyer
 * service name. An event is first gathered into an object, which exposes repeated keys, then
 * written to the engine log as text and to the analytics file as JSON. Revenue goes straight to
 * the file.
 */
#include "game/services/analytics/AppsFlyerEventLoggerObj.h"

#include "engine/core/Log.h"
#include "game/services/analytics/AnalyticsLog.h"

std::string AppsFlyerEventLoggerObj::LogLine(const std::string& eventName,
                                             const std::vector<MParameter>& parameters) {
    std::string line = LOG_PREFIX + eventName;
    // Event "show" with key "id" and value "7" gives "AF_VQ_LOG show- {id :  7}".
    for (const MParameter& p : parameters) line += "- {" + p.key + " :  " + p.value + "}";
    return line;
}

const char* AppsFlyerEventLoggerObj::MediationNetworkName(EMediationType mediationType) {
    switch (mediationType) {
        case EMediationType::GoogleAdMob:
            return "GoogleAdMob";
        case EMediationType::IronSource:
            return "IronSource";
        case EMediationType::ApplovinMax:
            return "ApplovinMax";
    }
    // Reached only by a value outside the three cases; the revenue record then carries an empty
    // mediation network.
    return "";
}

void AppsFlyerEventLoggerObj::SendEventWithParameter(const std::string& eventName,
                                                     const std::vector<MParameter>& parameters) {
    engine::Value::Object values;
    for (const MParameter& p : parameters) {
        // Checked before Set, which would replace the earlier value. Returning here comes before
        // both writes, so a refused event leaves only the error line.
        if (values.Find(p.key)) {
            engine::Log::Error("AppsFlyer event " + eventName + ": the parameter " + p.key +
                               " is given twice");
            return;
        }
        values.Set(p.key, p.value);
    }
    engine::Log::Info(LogLine(eventName, parameters));
    AnalyticsLog::Event(AnalyticsLog::APPSFLYER, eventName, values);
}

void AppsFlyerEventLoggerObj::SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                                            const std::string& adUnitIdentifier, const std::string& adFormat,
                                            double revenue, const std::string& currency) {
    AnalyticsLog::Revenue(AnalyticsLog::APPSFLYER,
                          {{"network", networkName},
                           {"mediation_network", MediationNetworkName(mediationType)},
                           {"currency", currency},
                           {"revenue", revenue},
                           {"ad_unit", adUnitIdentifier},
                           {"ad_type", adFormat}});
}
