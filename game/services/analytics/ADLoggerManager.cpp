/*
 * Passes each ad event or revenue record on to the two service loggers, which write it under their
 * own names. Start fetches both singletons into the shared references, so it has to run before the
 * first send. Every send tests its reference first, so a missing logger loses only its own share.
 */
#include "game/services/analytics/ADLoggerManager.h"

void ADLoggerManager::Start() {
    fbLogger = FirebaseEventLoggerObj::Instance();
    afLogger = AppsFlyerEventLoggerObj::Instance();
    // Only the Firebase logger is initialised, since Init of the AppsFlyer one is empty.
    if (fbLogger) fbLogger->Init();
}

void ADLoggerManager::SendEventWithParameter(ETrackingType trackingType, const std::string& eventName,
                                             const std::vector<MParameter>& parameters) {
    switch (trackingType) {
        case ETrackingType::Firebase:
            if (fbLogger) fbLogger->SendEventWithParameter(eventName, parameters);
            break;
        case ETrackingType::AppsFlyer:
            if (afLogger) afLogger->SendEventWithParameter(eventName, parameters);
            break;
        case ETrackingType::All:
            if (fbLogger) fbLogger->SendEventWithParameter(eventName, parameters);
            if (afLogger) afLogger->SendEventWithParameter(eventName, parameters);
            break;
        default:
            break;
    }
}

void ADLoggerManager::SendAdRevenue(EMediationType mediationType, const std::string& networkName,
                                    const std::string& adUnitIdentifier, const std::string& adFormat,
                                    double revenue, const std::string& currency) {
    // Revenue has no tracking type and goes to both, so one impression leaves two records; add up
    // amounts per service.
    if (fbLogger)
        fbLogger->SendAdRevenue(mediationType, networkName, adUnitIdentifier, adFormat, revenue, currency);
    if (afLogger)
        afLogger->SendAdRevenue(mediationType, networkName, adUnitIdentifier, adFormat, revenue, currency);
}
