#pragma once
// Base of the controls a player presses (buttons, toggles, sliders, text fields): whether it
// takes input at all, and the colour tint of its target graphic for each state (normal,
// hovered, pressed, disabled), blended over fadeDuration of real time. A control is
// interactable when its own flag and every canvas group above it allow it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;  // scales the tint (1..5 brightens)
    float fadeDuration = 0.1f;  // seconds of real time
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the tint goes on; the Graphic on this object when unset.
    Ref<Graphic> targetGraphic;
    // A virtual button (Input::GetButton name, such as "Jump") that presses this control as a
    // finger would: down when the button goes down, up and click when it comes up.
    std::string shortcut;

    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPressed() const { return pressCount_ > 0; }
    Graphic* TargetGraphic() const;

    // Enabled controls, for the event system's shortcuts.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    Selectable();
    ~Selectable() override;

private:
    Color TargetTint() const;

    int pressCount_ = 0;   // pointers holding it down
    int insideCount_ = 0;  // pointers over it
    bool tintStarted_ = false;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0;
};

}  // namespace engine
