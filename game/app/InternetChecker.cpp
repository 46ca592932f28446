/*
 * Checks connectivity with a HEAD request, repeated on a timer while a remote switch stays on, or
 * at once through StartCheck, and tells listeners and the player when it fails. One object, kept
 * across scenes, owns the loopback endpoint that answers when no address is set. Check adds itself
 * to running on entry and takes itself off on each of its three ways out, before anything is
 * reported.
 */
#include "game/app/InternetChecker.h"

#include "engine/automation/EventLog.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/services/RemoteValues.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/profile/NoInternetPopup.h"

void InternetChecker::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
    if (!engine::Settings::GetString(URL_SETTING, "").empty()) return;
    // The desktop build answers its own check: the connectivity it proves is this machine's
    // loopback, and no request ever leaves the machine.
    endpoint = std::make_unique<engine::HttpListener>();
    std::string error;
    bool started = endpoint->Start(
        {},
        [](const engine::HttpServerRequest& request) {
            if (request.path == CHECK_PATH) return engine::HttpServerResponse{204, ""};
            return engine::HttpServerResponse{404, "not found\n"};
        },
        error);
    if (!started) {
        engine::Log::Error("InternetChecker: no loopback endpoint: " + error);
        // With the endpoint gone CheckUrl returns an empty string, so a check that gets that far
        // reports "no address to check".
        endpoint.reset();
    }
}

void InternetChecker::OnDestroy() {
    // A duplicate turned away in Awake must not clear the survivor's record.
    if (instance.get() == this) instance = nullptr;
    endpoint.reset();
}

void InternetChecker::Start() {
    StartSequence(Repeat());
}

void InternetChecker::StartCheck() {
    // This check can overlap one from the timer, so running is counted up and down instead of
    // being set and cleared.
    if (InternetChecker* checker = I()) checker->StartSequence(checker->Check());
}

std::string InternetChecker::CheckUrl() const {
    std::string url = engine::Settings::GetString(URL_SETTING, "");
    if (!url.empty()) return url;
    if (!endpoint) return "";
    return "http://127.0.0.1:" + std::to_string(endpoint->Port()) + CHECK_PATH;
}

engine::Sequence InternetChecker::Repeat() {
    // The wait comes first, so the timer makes no check at start, and a switch that is still off
    // after one interval ends the loop before any check.
    co_await engine::WaitSeconds(CHECK_INTERVAL);
    // Read anew before every repetition: once it reads false the loop is over for the run.
    while (RemoteValues::GetBool(REPEAT_KEY, false)) {
        co_await Check();
        co_await engine::WaitSeconds(CHECK_INTERVAL);
    }
}

engine::Sequence InternetChecker::Check() {
    ++running;
    engine::EventLog::Write("internet_check");
    if (engine::Device::InternetReachability() == engine::NetworkReachability::NotReachable) {
        --running;
        ReportNoInternet("not reachable");
        co_return;
    }
    std::string url = CheckUrl();
    if (url.empty()) {
        --running;
        ReportNoInternet("no address to check");
        co_return;
    }
    std::shared_ptr<engine::HttpOperation> request =
        engine::HttpClient::Send({url, engine::HttpMethod::Head, REQUEST_TIMEOUT});
    // The lambda refers to request, which lives in this sequence's own frame and so lasts across
    // the wait.
    auto answered = [&request] { return request->IsDone(); };
    co_await engine::WaitUntil(answered);
    engine::HttpResult result = request->Result();
    // Result and error are taken before the reset gives up this reference to the operation.
    std::string why = request->Error();
    request.reset();
    --running;
    if (result == engine::HttpResult::Success) {
        engine::EventLog::Write("internet_ok");
        co_return;
    }
    ReportNoInternet(std::string(engine::HttpResultName(result)) + (why.empty() ? "" : ": " + why));
}

void InternetChecker::ReportNoInternet(const std::string& why) {
    engine::Log::Warning("No internet: " + why);
    engine::EventLog::Write("no_internet", {{"reason", why}});
    for (const auto& listener : OnNoInternet)
        if (listener) listener();
    if (PopupManager* popups = PopupManager::I()) popups->Show<NoInternetPopup>();
}
