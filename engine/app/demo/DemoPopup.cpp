/*
 * Shows and hides a panel with a scale and fade animation, driven by two buttons. Start wires the
 * buttons and hides the panel; Open and Close then alternate, guarded by `open_`, which flips at
 * once and not when the animation ends. A second click on the same button therefore does nothing,
 * while the opposite one works mid-animation.
 */
#include "engine/app/demo/DemoPopup.h"

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void DemoPopup::Start() {
    if (openButton) openButton->onClick.AddListener([this] { Open(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
    if (panel) panel->GetGameObject().SetActive(false);
}

void DemoPopup::Open() {
    if (open_ || !panel) return;
    open_ = true;
    CanvasGroup* group = panel.get();
    Transform& t = group->GetTransform();
    group->GetGameObject().SetActive(true);
    // A closing fade may still be running, and its completion would hide the panel just reopened,
    // so old tweens go before new ones start.
    Tweens::Kill(&group->GetGameObject());
    // Each opening starts from the same state, clear and at 0.8 of full size, wherever the last
    // animation stopped.
    group->alpha = 0;
    t.SetLocalScale(Vector3::One() * 0.8f);
    Tweens::Scale(t, 1.0f, animTime)
        ->SetEase(Ease::OutBack)
        ->SetUpdate(true)
        ->SetLink(&group->GetGameObject());
    Tweens::To<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 1.0f,
                      animTime)
        ->SetUpdate(true)
        ->SetLink(&group->GetGameObject());
    EventLog::Write("popup_open", {{"type", "DemoPopup"}, {"name", group->GetGameObject().Name()}});
}

void DemoPopup::Close() {
    if (!open_ || !panel) return;
    open_ = false;
    CanvasGroup* group = panel.get();
    Transform& t = group->GetTransform();
    Tweens::Scale(t, 0.8f, animTime)
        ->SetEase(Ease::InQuad)
        ->SetUpdate(true)
        ->SetLink(&group->GetGameObject());
    // The panel stays active until the fade ends, or it would vanish at once. The callback holds a
    // Ref and tests it, in case the object is gone by then.
    Tweens::To<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f,
                      animTime)
        ->SetUpdate(true)
        ->SetLink(&group->GetGameObject())
        ->OnComplete([g = Ref<GameObject>(&group->GetGameObject())] {
            if (g) g->SetActive(false);
        });
    EventLog::Write("popup_close", {{"type", "DemoPopup"}, {"name", group->GetGameObject().Name()}});
}

}  // namespace engine
