#pragma once
// Playing the interface without a pointer: the arrow keys and the controller's D-pad move a
// visible focus between the controls of the topmost focus scope (an open dialog, a menu
// screen), Return or the controller's A presses the focused control as a tap would, and Escape
// or B runs the scope's cancel action (a dialog closes). Without an active scope nothing is
// taken, so in play the arrows still steer.
//
// The moves are the virtual buttons UI_UP, UI_DOWN, UI_LEFT, UI_RIGHT, UI_SUBMIT and UI_CANCEL,
// bound by Install to their default keys and controller buttons; Input::BindButton rebinds
// them (the game's key file does).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Selectable;

inline constexpr std::string_view UI_UP = "UIUp";
inline constexpr std::string_view UI_DOWN = "UIDown";
inline constexpr std::string_view UI_LEFT = "UILeft";
inline constexpr std::string_view UI_RIGHT = "UIRight";
inline constexpr std::string_view UI_SUBMIT = "UISubmit";
inline constexpr std::string_view UI_CANCEL = "UICancel";

// SDL's game-controller button numbers used by the defaults.
inline constexpr int PAD_A = 0;
inline constexpr int PAD_B = 1;
inline constexpr int PAD_DPAD_UP = 11;
inline constexpr int PAD_DPAD_DOWN = 12;
inline constexpr int PAD_DPAD_LEFT = 13;
inline constexpr int PAD_DPAD_RIGHT = 14;

// A branch of the interface whose controls take the focus while it is the newest enabled scope.
class FocusScope : public Component {
public:
    std::function<void()> onCancel;  // Escape / B; empty does nothing
    Ref<Selectable> firstSelected;   // focused when the scope comes up; else the top-left control

    // Made as a screen or popup is built: the navigator is installed then, with room for every
    // scope and control there is, so a scope coming up in play (a kept popup shown) builds
    // nothing.
    FocusScope();
    ~FocusScope() override;

    // The newest enabled scope that is active in the scene; null when none is.
    static FocusScope* Top();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class FocusNavigator {
public:
    // Binds the default keys and adds the per-frame step after the event system (once).
    static void Install();
    static void BindDefaults();
    // The per-frame step.
    static void Step();

    static Selectable* Focused();
    // Moves the focus (and its frame) to `selectable`; null clears it.
    static void SetFocused(Selectable* selectable);
    // The controls of `scope` that can take the focus now, in no particular order.
    // Fills `out` (emptied first) with the scope's controls that can take the focus.
    static void Candidates(const FocusScope& scope, std::vector<Selectable*>& out);
    // Of `candidates`, the nearest to `from` (screen centres) in `direction` (unit, y up):
    // those ahead of it, weighted against sideways distance; null when none lies that way.
    static Selectable* FindNext(Selectable* from, Vector2 direction,
                                const std::vector<Selectable*>& candidates);
    // Presses `selectable` as a tap would (down, up, click).
    static void Press(Selectable& selectable);
};

}  // namespace engine
