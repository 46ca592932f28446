#pragma once
// The connectivity check: an HTTP HEAD with a 3 s timeout to the address of the setting
// "connectivity_url" (by default an endpoint the game serves itself on the loopback address, so
// no run sends traffic beyond this machine). No network reachability, a time-out or any
// unsuccessful answer tells the OnNoInternet listeners and opens the no-connection popup.
//
// It lives for the whole run. 30 s after it starts, and again 30 s after each check, it checks
// as long as the remote switch "repeat_internet_check" reads true; the home screen and the
// no-connection popup's closing start checks of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/HttpListener.h"

class InternetChecker : public engine::Component {
public:
    static constexpr float CHECK_INTERVAL = 30;  // seconds
    static constexpr float REQUEST_TIMEOUT = 3;  // seconds
    static constexpr const char* CHECK_PATH = "/generate_204";
    static constexpr const char* URL_SETTING = "connectivity_url";
    static constexpr const char* REPEAT_KEY = "repeat_internet_check";

    std::vector<std::function<void()>> OnNoInternet;

    static InternetChecker* I() { return instance.get(); }
    // One check on the live checker; nothing when there is none.
    static void StartCheck();
    // The address checked: the setting, or the checker's own loopback endpoint.
    std::string CheckUrl() const;
    int ChecksRunning() const { return running; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Repeat();
    engine::Sequence Check();
    void ReportNoInternet(const std::string& why);

    static inline engine::Ref<InternetChecker> instance;
    std::unique_ptr<engine::HttpListener> endpoint;  // the default answer, when no address is set
    int running = 0;
};
