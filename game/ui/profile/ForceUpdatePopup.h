#pragma once
// Asks the player to update the game: the update button opens this application's page in the
// store. It cannot be dismissed.
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/popups/ScalePopup.h"

class ForceUpdatePopup : public ScalePopup {
public:
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    engine::Ref<engine::Button> updateButton;

    // The store page of application `applicationId`; empty when the id is not a plain package
    // name (letters, digits, underscores, dots), which never goes into an address.
    static std::string StoreAddress(const std::string& applicationId);
    void OnUpdateClick();
    // The update cannot be declined.
    void OnCancel() override {}
    void Awake() override;
};
