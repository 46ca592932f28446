/*
 * Keeps the ad configuration record up to date. Start turns the built-in map defaults into JSON
 * and fills the unit identifiers from the AdSettings asset; after activation, FirebaseManager
 * calls OnFirebaseRemoteConfigFetched, which overwrites fields with the remote values. Start has
 * to run first, since the refresh falls back on the JSON texts it saved. A malformed map is only
 * logged, whereas a malformed boolean or integer throws and ends the refresh.
 */
#include "game/services/remote/FirebaseRemoteManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/lib/web/Json.h"
#include "game/services/remote/AdSettings.h"
#include "game/services/remote/FirebaseManager.h"

namespace {

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// The remote text of `key` when it has a value from any source but the static one.
std::optional<std::string> Present(const std::string& key) {
    ConfigValue value = FirebaseManager::FRCInstance().GetValue(key);
    // Accepts whatever is not static, a wider test than the one in FirebaseManager's reads, which
    // take only RemoteValue.
    if (value.source == ValueSource::StaticValue) return std::nullopt;
    return value.text;
}

// A missing key leaves the field alone, but a key that is present with blank text empties it.
void ReadText(const std::string& key, std::string& field) {
    if (auto text = Present(key)) field = Trim(*text);
}

// Case and outer whitespace are ignored, so " TRUE" sets the field. Other spellings, "1" and blank
// text included, throw and leave the field as it was.
void ReadBool(const std::string& key, bool& field) {
    auto text = Present(key);
    if (!text) return;
    std::string lower = Trim(*text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") {
        field = true;
    } else if (lower == "false") {
        field = false;
    } else {
        throw RemoteFormatError("Remote value " + key + " is not a boolean: " + *text);
    }
}

void ReadInt(const std::string& key, int& field) {
    auto text = Present(key);
    if (!text) return;
    std::string t = Trim(*text);
    int value = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character that does not fit, so "30s" yields 30 with the end
    // short of the text and is refused. "3000000000" fails with a range error, and a leading plus
    // sign is not accepted either.
    if (t.empty() || error != std::errc() || end != t.data() + t.size())
        throw RemoteFormatError("Remote value " + key + " is not a 32-bit integer: " + *text);
    field = value;
}

}  // namespace

// Points into the manager's own record, so a holder sees later refreshes without asking again. It
// is null when there is no manager.
FirebaseRemoteData* FirebaseRemoteManager::Data() {
    FirebaseRemoteManager* manager = Instance();
    return manager ? &manager->data : nullptr;
}

std::string FirebaseRemoteManager::MapJson(const std::map<std::string, std::string>& map) {
    engine::Value::Object object;
    for (const auto& [key, value] : map) object.Set(key, value);
    return Bramble::WriteJson(engine::Value(std::move(object)));
}

// Each list becomes a JSON array under its key, the shape that the matching ReadMap accepts back.
std::string FirebaseRemoteManager::MapJson(const std::map<std::string, std::vector<int>>& map) {
    engine::Value::Object object;
    for (const auto& [key, values] : map) {
        engine::Value::Array items(values.begin(), values.end());
        object.Set(key, engine::Value(std::move(items)));
    }
    return Bramble::WriteJson(engine::Value(std::move(object)));
}

// The map is replaced as a whole and only on success: one value that is not a string rejects
// everything and leaves the old entries. An empty object is valid and empties the map.
bool FirebaseRemoteManager::ReadMap(const std::string& json, std::map<std::string, std::string>& map) {
    engine::Value value;
    std::string error;
    if (!Bramble::ParseJson(json, value, error) || !value.IsObject()) return false;
    std::map<std::string, std::string> out;
    for (const auto& member : value.AsObject()) {
        if (member.value.GetKind() != engine::Value::Kind::String) return false;
        out[member.key] = member.value.AsString();
    }
    map = std::move(out);
    return true;
}

bool FirebaseRemoteManager::ReadMap(const std::string& json, std::map<std::string, std::vector<int>>& map) {
    engine::Value value;
    std::string error;
    if (!Bramble::ParseJson(json, value, error) || !value.IsObject()) return false;
    std::map<std::string, std::vector<int>> out;
    for (const auto& member : value.AsObject()) {
        if (!member.value.IsArray()) return false;
        std::vector<int> items;
        for (const engine::Value& item : member.value.AsArray()) {
            // Serves as the fallback for AsInteger, so an integer it cannot deliver comes back as
            // a number no int can hold and is refused.
            constexpr int64_t NO_FIT = INT64_MIN;
            int64_t n = item.AsInteger(NO_FIT);
            // Fractions and quoted numbers fail the kind test, and 3000000000 fails the range
            // test, so the cast below cannot lose anything. One bad item rejects the whole map.
            if (item.GetKind() != engine::Value::Kind::Integer || n == NO_FIT || n < INT_MIN || n > INT_MAX)
                return false;
            items.push_back(static_cast<int>(n));
        }
        out[member.key] = std::move(items);
    }
    map = std::move(out);
    return true;
}

template <class Map>
void FirebaseRemoteManager::TryGetDataFromJson(const std::string& key, const std::string& defaultJson,
                                               Map& field) {
    // Without a remote value the default text is parsed into the field, which puts the map back to
    // that default instead of leaving it as it is.
    std::string text = defaultJson;
    if (auto remote = Present(key)) text = Trim(*remote);
    // A remote value that is present but blank does not fall back to the default; the field keeps
    // its current content.
    if (text.empty()) return;
    if (!ReadMap(text, field))
        engine::Log::Warning("[FirebaseRemoteManager] " + key +
                             " is not a map of the expected shape: " + text);
}

void FirebaseRemoteManager::Start() {
    // The defaults are saved as text before any refresh can change the maps, so later refreshes
    // can return to them.
    defaultJsonInterADCappingTime = MapJson(data.inter_ad_capping_time);
    defaultJsonOpenADCappingTime = MapJson(data.open_ad_capping_time);
    defaultJsonBannerMRECOnOff = MapJson(data.banner_mrec_on_off);
    std::shared_ptr<const AdSettings> settings = engine::Assets::Load<AdSettings>(AdSettings::ASSET_NAME);
    ReadMap(defaultJsonInterADCappingTime, data.inter_ad_capping_time);
    ReadMap(defaultJsonOpenADCappingTime, data.open_ad_capping_time);
    ReadMap(defaultJsonBannerMRECOnOff, data.banner_mrec_on_off);
    data.time_refresh_banner = 30;
    data.time_auto_close_collap_banner = 10;
    // Without the asset the unit identifiers keep their present values, while the map texts above
    // are already prepared.
    if (!settings) return;
    data.mrec_ad_id = settings->MaxMrecId();
    data.collap_ad_id = settings->AdmobBannerId();
    data.inter_ad_id = settings->AdmobInterId();
    data.native_ad_id = settings->AdmobNativeId();
    data.open_ad_id = settings->AdmobAppOpenId();
    data.rewarded_inter_ad_id = settings->AdmobRewardedInterId();
}

// The order decides what survives a bad value. If collap_ad_on_off holds "maybe", the fields read
// before it are already updated, while collap_ad_id and those after it keep their old values.
void FirebaseRemoteManager::OnFirebaseRemoteConfigFetched() {
    TryGetDataFromJson("inter_ad_capping_time", defaultJsonInterADCappingTime, data.inter_ad_capping_time);
    TryGetDataFromJson("open_ad_capping_time", defaultJsonOpenADCappingTime, data.open_ad_capping_time);
    TryGetDataFromJson("banner_mrec_on_off", defaultJsonBannerMRECOnOff, data.banner_mrec_on_off);
    ReadText("open_ad_id", data.open_ad_id);
    ReadText("native_ad_id", data.native_ad_id);
    ReadText("mrec_ad_id", data.mrec_ad_id);
    ReadBool("open_ad_on_off", data.open_ad_on_off);
    // The fallback is the map's current content, so a missing key changes nothing here, unlike the
    // three maps above, which return to their saved defaults.
    TryGetDataFromJson("banner_ad_on_off", MapJson(data.banner_ad_on_off), data.banner_ad_on_off);
    ReadBool("native_ad_on_off", data.native_ad_on_off);
    ReadBool("mrec_ad_on_off", data.mrec_ad_on_off);
    ReadBool("inter_ad_on_off", data.inter_ad_on_off);
    ReadBool("collap_ad_on_off", data.collap_ad_on_off);
    ReadText("collap_ad_id", data.collap_ad_id);
    ReadInt("time_auto_close_collap_banner", data.time_auto_close_collap_banner);
    ReadText("inter_ad_id", data.inter_ad_id);
    ReadText("rewarded_inter_ad_id", data.rewarded_inter_ad_id);
}

// Writes the record as it stands, one log line a field, with the maps rendered as JSON by MapJson.
void FirebaseRemoteManager::LogFull() const {
    auto line = [](const std::string& name, const std::string& value) {
        engine::Log::Info("[FirebaseRemoteManager] " + name + ": " + value);
    };
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    line("OPEN_AD_ID", data.open_ad_id);
    line("NATIVE_AD_ID", data.native_ad_id);
    line("MREC_AD_ID", data.mrec_ad_id);
    line("OPEN_AD_ON_OFF", flag(data.open_ad_on_off));
    line("BANNER_AD_ON_OFF", MapJson(data.banner_ad_on_off));
    line("NATIVE_AD_ON_OFF", flag(data.native_ad_on_off));
    line("MREC_AD_ON_OFF", flag(data.mrec_ad_on_off));
    line("INTER_AD_ON_OFF", flag(data.inter_ad_on_off));
    line("TIME_REFRESH_BANNER", std::to_string(data.time_refresh_banner));
    line("COLLAP_AD_ON_OFF", flag(data.collap_ad_on_off));
    line("TIME_AUTO_CLOSE_COLLAP_BANNER", std::to_string(data.time_auto_close_collap_banner));
    line("COLLAP_AD_ID", data.collap_ad_id);
    line("INTER_AD_ID", data.inter_ad_id);
    line("REWARDED_INTER_AD_ID", data.rewarded_inter_ad_id);
    line("BANNER_MREC_ON_OFF", MapJson(data.banner_mrec_on_off));
    line("INTER_AD_CAPPING_TIME", MapJson(data.inter_ad_capping_time));
    line("OPEN_AD_CAPPING_TIME", MapJson(data.open_ad_capping_time));
}
