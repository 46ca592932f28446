/*
 * Keeps the death threshold from its first read, so a remote value that changes later has no
 * effect until `Reset` drops it along with the popup hook.
 */
#include "game/parkour/control/ControllerServices.h"

#include <optional>

#include "game/services/RemoteValues.h"

namespace {
std::optional<int64_t> dieToShowLosePopup;
}

int64_t ControllerServices::DieToShowLosePopup() {
    if (!dieToShowLosePopup) {
        dieToShowLosePopup =
            RemoteValues::GetLong(DIE_TO_SHOW_LOSE_POPUP_KEY, DIE_TO_SHOW_LOSE_POPUP_DEFAULT);
    }
    return *dieToShowLosePopup;
}

void ControllerServices::Reset() {
    showLosePopup = nullptr;
    dieToShowLosePopup.reset();
}
