#pragma once
// Ad events and ad revenue for the Firebase dashboard, sent at once (no queue, no cheat test).
#include <string>
#include <vector>

#include "game/lib/core/ServiceSingleton.h"
#include "game/services/analytics/MParameter.h"

class FirebaseEventLoggerObj : public service_base::Singleton<FirebaseEventLoggerObj> {
public:
    static constexpr const char* LOG_PREFIX = "FB_VQ_LOG: ";

    bool initDone = false;

    void Init();
    void SendEventWithParameter(const std::string& eventName, const std::vector<MParameter>& parameters);
    // "ad_impression" with the platform, network, unit, format, revenue and currency.
    void SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                       const std::string& adUnitIdentifier, const std::string& adFormat, double revenue,
                       const std::string& currency);
    // "vq_ad_counter" with its ten parameters (the revenue also as text with five decimals).
    void SendEvenAdCustom(const std::string& mediation, const std::string& adType,
                          const std::string& openCount, const std::string& network, double revenue,
                          const std::string& timeBetween, const std::string& showCountPerDay,
                          const std::string& day, const std::string& showCountPerOpen);
    void SendIAPRevenue(const std::string& countryCode, const std::string& productID, double revenue,
                        const std::string& currency);

    // The log line of an event: the prefix, the name, then " { key : value }" per parameter,
    // with ", " between parameters.
    static std::string LogLine(const std::string& eventName, const std::vector<MParameter>& parameters);
    // "GoogleAdmob", "ironSource" or "AppLovin".
    static const char* PlatformName(EMediationType mediationType);
};
