#pragma once
// What a tutorial zone needs of the in-game HUD: one hint panel at a time. The HUD implements
// it (creating the panel as its topmost child); zones find it among the loaded scenes'
// components. Without one (a bare test scene) no hint is shown.
#include "game/parkour/level/TutorialType.h"

class ITutorialHud {
public:
    virtual ~ITutorialHud() = default;
    // Whether a hint panel exists now.
    virtual bool HasHint() const = 0;
    // Creates the hint panel playing the animation named after `type`.
    virtual void ShowHint(TutorialType type) = 0;
    // Removes the hint panel, whichever type it shows: overlapping zones share one hint, and
    // leaving any of them takes it away. `type` is the asking zone's kind.
    virtual void HideHint(TutorialType type) = 0;
};
