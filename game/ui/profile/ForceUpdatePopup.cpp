/*
 * Turns the running application's id into a store address and opens it when the update button is
 * clicked.
 */
#include "game/ui/profile/ForceUpdatePopup.h"

#include <algorithm>

#include "engine/automation/EventLog.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/ui/popups/ButtonBinding.h"

std::string ForceUpdatePopup::StoreAddress(const std::string& applicationId) {
    // all_of is true for an empty string, so emptiness needs its own test. "com.game.one" passes,
    // while "com.game&x=1" yields an empty address because '&' and '=' could add parameters to the
    // query.
    bool plain =
        !applicationId.empty() && std::all_of(applicationId.begin(), applicationId.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '.';
        });
    return plain ? STORE_PAGE + applicationId : std::string();
}

void ForceUpdatePopup::Awake() {
    BindClick(updateButton.get(), *this, &ForceUpdatePopup::OnUpdateClick);
}

void ForceUpdatePopup::OnUpdateClick() {
    std::string id = engine::Device::ApplicationIdentifier();
    std::string address = StoreAddress(id);
    if (address.empty()) {
        engine::Log::Error("ForceUpdatePopup: the application id is not a package name: " + id);
        return;
    }
    engine::EventLog::Write("open_url", {{"url", address}});
    engine::Device::OpenURL(address);
}
