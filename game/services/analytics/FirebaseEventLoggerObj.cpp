/*
 * Writes ad events, ad impressions and the ad counter to the local analytics log under the
 * Firebase service name. The three senders each build a JSON object and end in
 * AnalyticsLog::Event, so revenue appears here as an ordinary event with parameters and not as a
 * revenue record. Plain events and the counter also leave a readable line in the engine log;
 * impressions do not.
 */
#include "game/services/analytics/FirebaseEventLoggerObj.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/services/analytics/AnalyticsLog.h"

void FirebaseEventLoggerObj::Init() {
    initDone = true;
}

std::string FirebaseEventLoggerObj::LogLine(const std::string& eventName,
                                            const std::vector<MParameter>& parameters) {
    std::string line = LOG_PREFIX + eventName;
    // The separator and the opening of a parameter each bring a space: event "show" with a=1 and
    // b=2 reads "FB_VQ_LOG: show { a : 1 },  { b : 2 }".
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ", ";
        line += " { " + parameters[i].key + " : " + parameters[i].value + " }";
    }
    return line;
}

// These spellings go into the records and differ from the AppsFlyer ones ("GoogleAdmob" here,
// "GoogleAdMob" there), so the two tables cannot be shared without changing the data.
const char* FirebaseEventLoggerObj::PlatformName(EMediationType mediationType) {
    switch (mediationType) {
        case EMediationType::GoogleAdMob:
            return "GoogleAdmob";
        case EMediationType::IronSource:
            return "ironSource";
        case EMediationType::ApplovinMax:
            return "AppLovin";
    }
    return "";
}

void FirebaseEventLoggerObj::SendEventWithParameter(const std::string& eventName,
                                                    const std::vector<MParameter>& parameters) {
    engine::Value::Object values;
    // A repeated key is accepted, unlike in the AppsFlyer logger: the last value wins in the
    // record, while the log line below still lists both.
    for (const MParameter& p : parameters) values.Set(p.key, p.value);
    engine::Log::Info(LogLine(eventName, parameters));
    AnalyticsLog::Event(AnalyticsLog::FIREBASE, eventName, values);
}

void FirebaseEventLoggerObj::SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                                           const std::string& adUnitIdentifier, const std::string& adFormat,
                                           double revenue, const std::string& currency) {
    AnalyticsLog::Event(AnalyticsLog::FIREBASE, "ad_impression",
                        {{"ad_platform", PlatformName(mediationType)},
                         {"ad_source", networkName},
                         {"ad_unit_name", adUnitIdentifier},
                         {"ad_format", adFormat},
                         {"value", revenue},
                         {"currency", currency}});
}

void FirebaseEventLoggerObj::SendEvenAdCustom(const std::string& mediation, const std::string& adType,
                                              const std::string& openCount, const std::string& network,
                                              double revenue, const std::string& timeBetween,
                                              const std::string& showCountPerDay, const std::string& day,
                                              const std::string& showCountPerOpen) {
    char revenueText[64];
    // Rounds for the text only: 0.0123456 becomes "0.01235" and 0.000004 becomes "0.00000", while
    // the number member keeps its full value. The size limit makes snprintf cut an overlong text
    // instead of writing past the buffer.
    std::snprintf(revenueText, sizeof revenueText, "%.5f", revenue);
    engine::Value::Object values{{"vq_mediation", mediation},
                                 {"vq_ad_type", adType},
                                 {"vq_open_count", openCount},
                                 {"vq_netword", network},
                                 {"vq_ad_revenue_float", revenue},
                                 {"vq_ad_revenue_string", std::string(revenueText)},
                                 {"vq_time_between", timeBetween},
                                 {"vq_show_count_per_day", showCountPerDay},
                                 {"vq_day", day},
                                 {"vq_show_count_per_open", showCountPerOpen}};
    std::string line = std::string(LOG_PREFIX) + "vq_ad_counter";
    for (const auto& member : values) {
        // The only member that is not a string is vq_ad_revenue_float, so the fallback can print
        // the revenue text. Another number added to the values would need a text of its own here.
        std::string text = member.value.GetKind() == engine::Value::Kind::String ? member.value.AsString()
                                                                                 : std::string(revenueText);
        line += " { " + member.key + " : " + text + " }, ";
    }
    engine::Log::Info(line);
    AnalyticsLog::Event(AnalyticsLog::FIREBASE, "vq_ad_counter", values);
}

void FirebaseEventLoggerObj::SendIAPRevenue(const std::string&, const std::string&, double,
                                            const std::string&) {}
