/*
 * Swaps the home interface for the page: it is hidden as the page starts to open and returns only
 * once the closing animation has finished.
 */
#include "game/ui/popups/HomePopup.h"

#include "engine/core/Device.h"
#include "engine/tween/Tweens.h"

void HomePopup::Show() {
    if (IsOpen()) return;
    Popup::Show();
    if (setActiveHomeUI) setActiveHomeUI(false);
}

void HomePopup::OnCloseAnimComplete() {
    Popup::OnCloseAnimComplete();
    if (setActiveHomeUI) setActiveHomeUI(true);
}

engine::TweenPtr HomePopup::RootDoShow() {
    if (!root) return nullptr;
    // The last hide left the root off to the left, and the zoom changes only its scale.
    PutRootAtRest();
    engine::Transform& t = root->GetTransform();
    t.SetLocalScale(engine::Vector3::One() * 2.0f);
    return engine::Tweens::Scale(t, 1.0f, SHOW_TIME)->SetEase(engine::Ease::OutQuad);
}

engine::TweenPtr HomePopup::RootDoHide() {
    if (!root) return nullptr;
    float offScreen = -static_cast<float>(engine::Device::ScreenWidth());
    return engine::Tweens::LocalMoveX(root->GetTransform(), offScreen, HIDE_TIME)
        ->SetEase(engine::Ease::InQuad);
}
