/*
 * Turns counted deaths into an offer and the answer into a pending skip, all held in `dieCount`:
 * zero or more counts deaths, -1 marks a skip that OnRecoverComplete carries out.
 */
#include "game/ui/popups/LosePopupFlow.h"

#include "engine/core/Log.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/PopupManager.h"

engine::Sequence LosePopupFlow::CheckAndShowLosePopup() {
    // The count is kept: with a threshold of 3, the first two deaths end here and the third opens
    // the popup.
    if (dieCount < LosePopup::DIE_TO_SHOW_LOSE_POPUP()) co_return;
    PopupManager* manager = PopupManager::I();
    LosePopup* shown = manager ? manager->Show<LosePopup>() : nullptr;
    if (!shown) {
        // Waiting for an answer that can never come would hold the player dead for good.
        engine::Log::Warning("No lose popup to offer; the player respawns at the checkpoint");
        dieCount = 0;
        co_return;
    }
    engine::Ref<LosePopup> popup(shown);
    co_await engine::WaitUntil([popup] { return !popup || popup->isSkip.has_value(); });
    // A popup destroyed without an answer counts as a decline.
    dieCount = popup && popup->isSkip.value_or(false) ? -1 : 0;
}

bool LosePopupFlow::OnRecoverComplete() {
    if (dieCount != -1) return false;
    if (EndPopupHooks::skipCheckpoint) EndPopupHooks::skipCheckpoint();
    dieCount = 0;
    return true;
}
