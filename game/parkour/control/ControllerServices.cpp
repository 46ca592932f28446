#include "game/parkour/control/ControllerServices.h"

#include <optional>

namespace {
std::optional<int64_t> dieToShowLosePopup;
}

int64_t ControllerServices::DieToShowLosePopup() {
    if (!dieToShowLosePopup) {
        dieToShowLosePopup = getRemoteLong
                                 ? getRemoteLong(DIE_TO_SHOW_LOSE_POPUP_KEY, DIE_TO_SHOW_LOSE_POPUP_DEFAULT)
                                 : DIE_TO_SHOW_LOSE_POPUP_DEFAULT;
    }
    return *dieToShowLosePopup;
}

void ControllerServices::Reset() {
    logEvent = nullptr;
    getRemoteLong = nullptr;
    showLosePopup = nullptr;
    dieToShowLosePopup.reset();
}
