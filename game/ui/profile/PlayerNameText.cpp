/*
 * Copies the profile's name into this object's text on enable and at each Refresh.
 */
#include "game/ui/profile/PlayerNameText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/UserData.h"

void PlayerNameText::OnEnable() {
    Refresh();
}

void PlayerNameText::Refresh() {
    if (auto* label = GetComponent<engine::Text>()) label->text = UserData::Cache().Name();
}
