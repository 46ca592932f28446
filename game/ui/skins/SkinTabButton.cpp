/*
 * Drives one tab's button: Init routes its click to the popup with the tab's kind, and SetActive
 * switches the look, the clickability and the height.
 */
#include "game/ui/skins/SkinTabButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/skins/SkinPopup.h"

void SkinTabButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    // The cast gives null when the target graphic is not an Image; SetActive then leaves the look
    // alone.
    if (!face && button) face = dynamic_cast<engine::Image*>(button->targetGraphic.get());
}

void SkinTabButton::Init(SkinPopup& popup, SkinType skinType) {
    if (!button) return;
    // A popup shown again binds its tabs again: one listener per button, never two.
    button->onClick.RemoveAllListeners();
    engine::Ref<SkinPopup> owner(&popup);
    button->onClick.AddListener([owner, skinType] {
        if (owner) owner->OnChangeTabClick(skinType);
    });
}

void SkinTabButton::SetActive(bool active) {
    if (button) button->interactable = !active;
    if (face) {
        const engine::Sprite& picture = active ? activeButtonSprite : inactiveButtonSprite;
        if (!picture.IsEmpty()) face->sprite = picture;
        face->color = active ? activeColor : inactiveColor;
    }
    engine::Transform& t = GetTransform();
    float y = active ? 0.0f : INACTIVE_Y;
    // Ending the previous slide first keeps two quick tab changes from pulling the button towards
    // 0 and -30 at once.
    if (moveTween) moveTween->Kill();
    moveTween.reset();
    if (!notFirstShow) {
        notFirstShow = true;
        engine::Vector3 p = t.LocalPosition();
        t.SetLocalPosition({p.x, y, p.z});
        return;
    }
    moveTween = engine::Tweens::LocalMoveY(t, y, MOVE_TIME)->SetLink(&GetGameObject());
}
