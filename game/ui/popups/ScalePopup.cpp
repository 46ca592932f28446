/*
 * Animates the root's scale, up from zero on showing and down from its current value on hiding;
 * without a root both return null.
 */
#include "game/ui/popups/ScalePopup.h"

#include "engine/tween/Tweens.h"

engine::TweenPtr ScalePopup::RootDoShow() {
    if (!root) return nullptr;
    engine::Transform& t = root->GetTransform();
    t.SetLocalScale(engine::Vector3::Zero());
    return engine::Tweens::Scale(t, 1.0f, SHOW_TIME)->SetEase(engine::Ease::OutBack);
}

engine::TweenPtr ScalePopup::RootDoHide() {
    if (!root) return nullptr;
    return engine::Tweens::Scale(root->GetTransform(), 0.0f, HIDE_TIME)->SetEase(engine::Ease::InQuad);
}
