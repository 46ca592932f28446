#pragma once
// Ad events and ad revenue for the attribution dashboard.
#include <string>
#include <vector>

#include "game/lib/core/ServiceSingleton.h"
#include "game/services/analytics/MParameter.h"

class AppsFlyerEventLoggerObj : public service_base::Singleton<AppsFlyerEventLoggerObj> {
public:
    static constexpr const char* LOG_PREFIX = "AF_VQ_LOG ";

    void Init() {}
    // A repeated key is an error: logged, and the event is not sent.
    void SendEventWithParameter(const std::string& eventName, const std::vector<MParameter>& parameters);
    void SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                       const std::string& adUnitIdentifier, const std::string& adFormat, double revenue,
                       const std::string& currency);
    void SendIAPRevenue(const std::string&, const std::string&, double, const std::string&) {}

    // The prefix, the name, then "- {key :  value}" per parameter.
    static std::string LogLine(const std::string& eventName, const std::vector<MParameter>& parameters);
    // The attribution service's name for the mediation network.
    static const char* MediationNetworkName(EMediationType mediationType);
};
