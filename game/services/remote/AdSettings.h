#pragma once
// The "AdSettings" reference asset: the mediation choices and the ad unit identifiers. Units are
// read trimmed; a unit of a mediation source that is switched off reads as the empty text.
#include <string>

struct AdSettings {
    bool useMax = true;
    bool useAdmob = true;
    bool EnableMediationDebugger = false;
    std::string maxRewardedUnit;
    std::string maxMrecUnit;
    std::string admobBannerUnit;
    std::string admobInterUnit;
    std::string admobNativeUnit;
    std::string admobAppOpenUnit;
    std::string admobRewardedInterUnit;

    std::string MaxRewardedId() const { return Unit(useMax, maxRewardedUnit); }
    std::string MaxMrecId() const { return Unit(useMax, maxMrecUnit); }
    std::string AdmobBannerId() const { return Unit(useAdmob, admobBannerUnit); }
    std::string AdmobInterId() const { return Unit(useAdmob, admobInterUnit); }
    std::string AdmobNativeId() const { return Unit(useAdmob, admobNativeUnit); }
    std::string AdmobAppOpenId() const { return Unit(useAdmob, admobAppOpenUnit); }
    std::string AdmobRewardedInterId() const { return Unit(useAdmob, admobRewardedInterUnit); }

    static constexpr const char* ASSET_NAME = "AdSettings";

private:
    static std::string Unit(bool on, const std::string& id);
};
