#include "game/ui/popups/Popup.h"

#include "engine/automation/EventLog.h"
#include "engine/core/TypeName.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FocusNavigator.h"
#include "game/ui/popups/PopupManager.h"

namespace {

void WriteEvent(const char* event, const Popup& popup) {
    if (!engine::EventLog::IsOpen()) return;  // the type's name is worked out only to be written
    engine::EventLog::Write(event, {{"type", engine::ShortName(engine::DemangledName(typeid(popup)))},
                                    {"name", popup.GetGameObject().Name()}});
}

}  // namespace

void Popup::Init() {
    if (!root) {
        engine::Transform& own = GetTransform();
        if (own.ChildCount() > 0) root = &own.GetChild(0)->GetGameObject();
        background = GetComponent<engine::Image>();
        if (background) bgStartAlpha = background->color.a;
    }
    if (root && !restKnown) {
        rootRestPosition = root->GetTransform().LocalPosition();
        restKnown = true;
    }
}

void Popup::RestClosed() {
    Init();
    // Made as the first showing would make it, so that showing builds nothing.
    AddFocusScope();
    if (background) background->SetEnabled(false);
    if (root) root->SetActive(false);
}

void Popup::PutRootAtRest() {
    if (root && restKnown) root->GetTransform().SetLocalPosition(rootRestPosition);
}

void Popup::Show() {
    if (isOpen) return;
    isOpen = true;
    if (PopupManager* manager = PopupManager::I()) manager->Add(*this);
    Init();
    // A popup asked to open again while it is still closing keeps its place and must not be
    // hidden by the old close finishing.
    StopAnimations();
    if (background) background->SetEnabled(true);
    if (root) root->SetActive(true);
    AddFocusScope();
    FadeBackground(0, bgStartAlpha, OPEN_ANIM_TIME, engine::Ease::OutQuad);
    WriteEvent("popup_open", *this);

    rootTween = RootDoShow();
    if (!rootTween) {
        OnShowAnimComplete();
        return;
    }
    engine::Ref<Popup> self(this);
    rootTween->SetUpdate(IGNORE_TIME_SCALE)->OnComplete([self] {
        if (self) self->OnShowAnimComplete();
    });
}

void Popup::AddFocusScope() {
    // The keys and the controller move between this popup's controls while it is on top; a
    // reused popup's scope comes back on top each time its root is shown again.
    if (!root || root->GetComponent<engine::FocusScope>()) return;
    engine::Ref<Popup> self(this);
    root->AddComponent<engine::FocusScope>()->onCancel = [self] {
        if (self && self->IsOpen()) self->OnCancel();
    };
}

void Popup::Close(bool withAnim) {
    if (!isOpen) return;
    isOpen = false;
    StopAnimations();
    WriteEvent("popup_close", *this);
    if (!withAnim) {
        OnCloseAnimComplete();
        return;
    }
    FadeBackground(background ? background->color.a : 0, 0, CLOSE_ANIM_TIME, engine::Ease::InQuad);
    rootTween = RootDoHide();
    if (!rootTween) {
        OnCloseAnimComplete();
        return;
    }
    engine::Ref<Popup> self(this);
    rootTween->SetUpdate(IGNORE_TIME_SCALE)->OnComplete([self] {
        if (self) self->OnCloseAnimComplete();
    });
}

void Popup::OnCloseAnimComplete() {
    if (PopupManager* manager = PopupManager::I()) manager->Remove(*this);
    if (reuse) {
        if (background) background->SetEnabled(false);
        if (root) root->SetActive(false);
    } else {
        engine::Destroy(&GetGameObject());
    }
}

void Popup::StopAnimations() {
    if (backgroundTween) backgroundTween->Kill();
    if (rootTween) rootTween->Kill();
    // Subclasses may run more than one tween on the root (a move beside the scale).
    if (root) engine::Tweens::Kill(root.get());
    backgroundTween.reset();
    rootTween.reset();
}

void Popup::FadeBackground(float from, float to, float duration, engine::Ease ease) {
    engine::Image* image = background.get();
    if (!image) return;
    image->color.a = from;
    engine::Ref<engine::Image> target(image);
    backgroundTween = engine::Tweens::Fade([target] { return target ? target->color : engine::Color(); },
                                           [target](const engine::Color& c) {
                                               if (target) target->color = c;
                                           },
                                           to, duration)
                          ->SetEase(ease)
                          ->SetUpdate(IGNORE_TIME_SCALE)
                          ->SetLink(image);
}
