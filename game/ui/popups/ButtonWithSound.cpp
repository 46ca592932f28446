#include "game/ui/popups/ButtonWithSound.h"

#include "game/data/RefData.h"
#include "game/services/AudioManager.h"

void ButtonWithSound::OnPointerClick(engine::PointerEventData& eventData) {
    engine::Ref<ButtonWithSound> self(this);
    engine::Button::OnPointerClick(eventData);
    // A listener may have switched the button off or destroyed it.
    if (!self || !IsInteractable()) return;
    if (const RefData* ref = RefData::I()) AudioManager::Play(ref->audio.buttonClick, false);
}
