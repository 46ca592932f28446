/*
 * Gives the network wrappers their settings, placement bookkeeping and reporting to
 * ADLoggerManager. Without a logger the events are dropped and the wrapper carries on.
 */
#include "game/services/ads/BaseAds.h"

#include "engine/assets/Assets.h"
#include "game/services/analytics/ADLoggerManager.h"

void BaseAds::Start() {
    adSetting = engine::Assets::Load<AdSettings>(AdSettings::ASSET_NAME);
}

// Builds the list for one event and leaves rewardedParameters unchanged, so repeated events do not
// pile up placements.
std::vector<MParameter> BaseAds::PlacementParameters() const {
    return MParameterExtensions::AddElements(rewardedParameters, {MParameter("placement", rewardPlacement)});
}

// The placement is stored as well as sent, so later events built with PlacementParameters name
// this offer until a show replaces it.
void BaseAds::OnRewardedOffer(const std::string& placement) {
    rewardPlacement = placement;
    if (ADLoggerManager* logger = ADLoggerManager::Instance())
        logger->SendEventWithParameter(ETrackingType::Firebase, "ads_reward_offer",
                                       {MParameter("placement", placement)});
}

void BaseAds::OnAdRevenuePaidEvent(EMediationType mediationType, const std::string& networkName,
                                   const std::string& adUnitIdentifier, const std::string& adFormat,
                                   double revenue, const std::string& currency, EADType) {
    if (ADLoggerManager* logger = ADLoggerManager::Instance())
        logger->SendAdRevenue(mediationType, networkName, adUnitIdentifier, adFormat, revenue, currency);
}
