#pragma once
// The ad-configuration record: units, switches and pacing of the ad formats other than the
// rewarded video. Filled with defaults at start, refreshed from the remote values after
// activation, and handed to the ad bridge. The maps are keyed by the install's attribution:
// "organic", or "others" for a campaign install.
#include <map>
#include <string>
#include <vector>

struct FirebaseRemoteData {
    std::string open_ad_id;
    std::string native_ad_id;
    std::string mrec_ad_id;
    bool open_ad_on_off = false;
    std::map<std::string, std::string> banner_ad_on_off{{"organic", "ON"}, {"others", "ON"}};
    bool native_ad_on_off = true;
    bool mrec_ad_on_off = true;
    bool inter_ad_on_off = true;
    int time_refresh_banner = 30;
    bool collap_ad_on_off = false;
    int time_auto_close_collap_banner = 10;
    std::string collap_ad_id;
    std::string inter_ad_id;
    std::string rewarded_inter_ad_id;
    std::map<std::string, std::string> banner_mrec_on_off{{"organic", "OFF"}, {"others", "ON"}};
    std::map<std::string, std::vector<int>> inter_ad_capping_time{{"organic", {120, 200}},
                                                                  {"others", {120, 60}}};
    std::map<std::string, std::vector<int>> open_ad_capping_time{{"organic", {120, 200}},
                                                                 {"others", {120, 60}}};
};
