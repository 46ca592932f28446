/*
 * Counts the pointers over and on a control, derives its state from those counts on demand, and
 * fades the target graphic's tint towards that state's colour in Update. No state is stored, so a
 * change of interactability shows at the next Update without an event. Enabled controls also sit
 * in a shared list of raw pointers, which OnDisable, OnDestroy and the destructor each clear of
 * this object so that none is left dangling.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}

size_t& ControlCount() {
    static size_t count = 0;
    return count;
}

Color Scaled(const Color& c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace

Selectable::Selectable() {
    // Room in the list for every control there is, enabled or not, so that a hidden one coming
    // up (a popup's buttons) never grows it.
    std::vector<Selectable*>& all = Registry();
    const size_t live = ++ControlCount();
    // Doubling keeps reallocations rare: with room for 4, the fifth control reserves 8, and the
    // next three find room.
    if (all.capacity() < live) all.reserve(std::max(live, 2 * all.capacity()));
}

Selectable::~Selectable() {
    --ControlCount();
    std::erase(Registry(), this);
}

const std::vector<Selectable*>& Selectable::AllSelectables() {
    return Registry();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

SelectionState Selectable::CurrentState() const {
    // The order is the priority: a control that stops being interactable while held shows
    // Disabled, and a held one shows Pressed even with the pointer over it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount_ > 0) return SelectionState::Pressed;
    if (insideCount_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    switch (CurrentState()) {
        case SelectionState::Highlighted:
            return Scaled(colors.highlightedColor, colors.colorMultiplier);
        case SelectionState::Pressed:
            return Scaled(colors.pressedColor, colors.colorMultiplier);
        case SelectionState::Disabled:
            return Scaled(colors.disabledColor, colors.colorMultiplier);
        case SelectionState::Normal:
            break;
    }
    return Scaled(colors.normalColor, colors.colorMultiplier);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++insideCount_;
}
void Selectable::OnPointerExit(PointerEventData&) {
    insideCount_ = std::max(0, insideCount_ - 1);
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}
void Selectable::OnPointerUp(PointerEventData&) {
    // The floor at 0 covers a release whose press was never counted, because the control was not
    // interactable then or OnDisable has reset the counts since.
    pressCount_ = std::max(0, pressCount_ - 1);
}

void Selectable::Awake() {
    RectTransform::Ensure(GetGameObject());
}

void Selectable::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    tintStarted_ = false;
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    pressCount_ = insideCount_ = 0;
    tintStarted_ = false;
    if (transition == Transition::ColorTint) {
        // Update no longer runs to fade the tint back, so the graphic would keep its hover or
        // press colour.
        if (Graphic* g = TargetGraphic()) g->tint = Color::White();
    }
}

void Selectable::OnDestroy() {
    std::erase(Registry(), this);
}

void Selectable::Update() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color want = TargetTint();
    // The first Update after enabling jumps straight to the state's colour. A zero duration does
    // the same, which also keeps it out of the division below.
    if (!tintStarted_ || colors.fadeDuration <= 0) {
        tintStarted_ = true;
        g->tint = fadeFrom_ = fadeTo_ = want;
        fadeElapsed_ = colors.fadeDuration;
        return;
    }
    if (!(want == fadeTo_)) {
        // Starting from the tint on screen, not from the old target, avoids a jump when the state
        // changes halfway through a fade.
        fadeFrom_ = g->tint;
        fadeTo_ = want;
        fadeElapsed_ = 0;
    }
    fadeElapsed_ += Time::UnscaledDeltaTime();
    g->tint = Color::Lerp(fadeFrom_, fadeTo_, std::min(1.0f, fadeElapsed_ / colors.fadeDuration));
}

}  // namespace engine
