#pragma once
// The ad layer's one entry for ad events and ad revenue: it forwards to the two dashboards.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/lib/core/ServiceSingleton.h"
#include "game/services/analytics/AppsFlyerEventLoggerObj.h"
#include "game/services/analytics/FirebaseEventLoggerObj.h"
#include "game/services/analytics/MParameter.h"

class ADLoggerManager : public service_base::Singleton<ADLoggerManager> {
public:
    engine::Ref<FirebaseEventLoggerObj> fbLogger;
    engine::Ref<AppsFlyerEventLoggerObj> afLogger;

    // Firebase, AppsFlyer, or both (Firebase first); any other value reaches neither.
    void SendEventWithParameter(ETrackingType trackingType, const std::string& eventName,
                                const std::vector<MParameter>& parameters = {});
    void SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                       const std::string& adUnitIdentifier, const std::string& adFormat, double revenue,
                       const std::string& currency);
    void SendIAPRevenue(const std::string&, const std::string&, double, const std::string&) {}

    void Start() override;
};
