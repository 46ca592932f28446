#pragma once
// Base of every dialog: a screen-covering object whose own image dims the screen and whose
// first child (`root`) holds the content that animates in and out.
//
// Life of a popup: Closed -> Opening (IsOpen, show animation running) -> Open -> Closing (not
// IsOpen, hide animation running) -> Closed (reusable) or destroyed. It is listed in the
// manager's `showing` from the start of opening until its hide animation has finished.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class Popup : public engine::Component {
public:
    static constexpr float OPEN_ANIM_TIME = 0.25f;    // seconds, background fade-in
    static constexpr float CLOSE_ANIM_TIME = 0.1f;    // seconds, background fade-out
    static constexpr bool IGNORE_TIME_SCALE = false;  // animations follow the game's time scale

    engine::Ref<engine::RectTransform> needInSafeZone;  // fitted to the safe area; may be none
    engine::Ref<engine::GameObject> root;               // the animated content; first child by default
    engine::Ref<engine::Image> background;              // the dimming image on this object
    float bgStartAlpha = 0;                             // the background's authored alpha (0..1)
    bool reuse = true;                                  // false: closing destroys the popup

    bool IsOpen() const { return isOpen; }
    void SetReuse(bool value) { reuse = value; }

    virtual void Init();
    // Closed without having opened: the state a reused popup rests in between showings.
    void RestClosed();
    // Before a kept copy is shown again: forget what its last showing left behind, so that it
    // opens as a new copy would.
    virtual void Recycle() {}
    virtual void Show();
    virtual void OnShowAnimComplete() {}
    void Close() { Close(true); }
    virtual void Close(bool withAnim);
    virtual void OnCloseAnimComplete();
    // Escape or the controller's B while this popup is on top: closes it. Popups that must be
    // answered override it.
    virtual void OnCancel() { Close(); }

protected:
    // The show and hide animations of `root`; their completion drives the callbacks above.
    // Either may return null (no root), which completes at once.
    virtual engine::TweenPtr RootDoShow() = 0;
    virtual engine::TweenPtr RootDoHide() = 0;
    // Puts `root` back where it rested when first seen; popups whose hide animation carries it
    // away call this before showing again, so a reused popup opens where it was authored.
    void PutRootAtRest();

private:
    // The root's focus scope, once.
    void AddFocusScope();
    void StopAnimations();
    void FadeBackground(float from, float to, float duration, engine::Ease ease);

    bool isOpen = false;
    engine::Vector3 rootRestPosition;
    bool restKnown = false;
    engine::TweenPtr backgroundTween;
    engine::TweenPtr rootTween;
};
