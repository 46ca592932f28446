/*
 * Fills the static function hooks of App, RewardedVideo, RemoteValues, Analytics, UIManager and
 * EndPopupHooks with lambdas that forward to the service classes. Installing starts no service: a
 * lambda looks its target up when the hook is called, so the hooks can be set before the
 * singletons exist. The two console commands take another path: they start a sequence on the
 * WebLookups singleton and return at once with a line of text, while the answer arrives later in
 * the log and the event log.
 */
#include "game/app/ServiceShell.h"

#include <string>

#include "engine/automation/EventLog.h"
#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "game/app/App.h"
#include "game/app/GameUtility.h"
#include "game/lib/core/AutoCreateSingleton.h"
#include "game/lib/web/BaseDataStreamServer.h"
#include "game/lib/web/WebUtils.h"
#include "game/services/Analytics.h"
#include "game/services/LocalServices.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/SDKUtility.h"
#include "game/services/remote/FirebaseManager.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/UIManager.h"

namespace {

// Hosts the console's web look-ups and reports what they found.
class WebLookups : public Bramble::AutoCreateSingleton<WebLookups> {
public:
    // The look-up leaves its answer in a static of WebUtils, so it is read only after the await.
    // MIN_DATE there means that no time was found.
    engine::Sequence Time() {
        co_await Bramble::WebUtils::GetTimeFromInternet();
        auto result = Bramble::WebUtils::internetTimeResult;
        bool found = result != Bramble::WebUtils::MIN_DATE;
        // MIN_DATE is not formatted: a failed look-up writes found=false with an empty utc text.
        std::string text = found ? Bramble::WebUtils::FormatTime(result) : "";
        engine::Log::Info("Web time: " + (found ? text + " UTC" : std::string("none")));
        engine::EventLog::Write("web_time", {{"found", found}, {"utc", text}});
    }
    engine::Sequence Location() {
        co_await Bramble::WebUtils::GetIpAndLocation();
        const auto& result = Bramble::WebUtils::ipAndLocationResult;
        // A failed look-up writes just the event with found=false. The fields below are read
        // through result, so this exit has to come first.
        if (!result) {
            engine::EventLog::Write("ip_location", {{"found", false}});
            co_return;
        }
        engine::Log::Info("IP location: " + result->ip + " " + result->countryCode + " " + result->city);
        engine::EventLog::Write("ip_location", {{"found", true},
                                                {"ip", result->ip},
                                                {"countryCode", result->countryCode},
                                                {"city", result->city},
                                                {"timezone", result->timezone},
                                                {"offset", result->offset}});
    }
};

// Does nothing in builds without HOPSCAPE_DEV_TOOLS, and nothing while the setting is off, which
// is also its default.
void StartDataServer() {
#if HOPSCAPE_DEV_TOOLS
    if (!engine::Settings::GetBool(Bramble::BaseDataStreamServer::ENABLE_SETTING, false)) return;
    // Static, so that a repeated call finds the running server and does not create a second one.
    static engine::Ref<Bramble::BaseDataStreamServer> server;
    if (server) return;
    engine::GameObject* holder = engine::GameObject::Create("BaseDataStreamServer");
    // Keeps the server's object alive when the next scene replaces the current one.
    engine::DontDestroyOnLoad(holder);
    server = holder->AddComponent<Bramble::BaseDataStreamServer>();
#endif
}

}  // namespace

std::string WebCommands::WebTime() {
    WebLookups* host = WebLookups::I();
    if (!host) return "no host for the look-up";
    // The sequence runs on the host component, so the text returned below says only that the
    // look-up has begun, not how it ended.
    host->StartSequence(host->Time());
    return "looking up the web time at " + Bramble::WebUtils::TimeHost();
}

std::string WebCommands::Location() {
    WebLookups* host = WebLookups::I();
    if (!host) return "no host for the look-up";
    host->StartSequence(host->Location());
    return "looking up the IP location at " + Bramble::WebUtils::LocationHost();
}

void InstallServiceShell() {
    App::startServices = [] {
        LocalServices::Create();
        StartDataServer();
    };
    RewardedVideo::initialize = [] {
        // Without an ads manager the request is dropped, and the hook below keeps answering false.
        if (AdsManager* ads = AdsManager::Instance()) ads->Initialize();
    };
    RewardedVideo::initialized = [] {
        AdsManager* ads = AdsManager::Instance();
        return ads && ads->IsInitialized();
    };
    RemoteValues::fetchCompleted = [] { return FirebaseManager::RemoteConfigFetchCompleted(); };
    RemoteValues::getBool = [](const std::string& key, bool fallback) {
        // The type of the fallback (bool here, int64_t and string below) selects the kind of value
        // asked for.
        return FirebaseManager::GetRemoteValue(key, fallback);
    };
    RemoteValues::getLong = [](const std::string& key, int64_t fallback) {
        return FirebaseManager::GetRemoteValue(key, fallback);
    };
    RemoteValues::getString = [](const std::string& key, const std::string& fallback) {
        return FirebaseManager::GetRemoteValue(key, fallback);
    };
    Analytics::logEvent = [](const std::string& name, const Analytics::EventParameters& parameters) {
        FirebaseManager::LogEvent(name, parameters);
    };
    Analytics::setUserProperty = [](const std::string& name, const std::string& value) {
        FirebaseManager::SetUserProperty(name, value);
    };
    UIManager::showRewardedAd = [](std::function<void()> onCompleted, const std::string& why,
                                   const UIManager::RewardParameters& parameters) {
        // Without a GameUtility no ad is shown and onCompleted is not called from here, so no
        // reward is given.
        if (GameUtility* utility = GameUtility::I())
            utility->ShowRewardedAd(std::move(onCompleted), why, parameters);
    };
    EndPopupHooks::isNonOrganicUser = [] {
        SDKUtility* sdk = SDKUtility::Instance();
        // A missing SDKUtility counts as an organic user.
        return sdk && sdk->IsNonOrganicUser();
    };
    engine::Console::Register("webtime", "Look up the web time", &WebCommands::WebTime, {});
    engine::Console::Register("location", "Look up the IP address and location", &WebCommands::Location, {});
}
