#pragma once
// What the level driver shows on the in-game HUD. The HUD implements it; the driver finds it
// among the loaded scenes' components. Without one (a bare test scene) nothing is shown and the
// end of the level opens the end popup directly.
#include "engine/ui/UIRect.h"

class ILevelHud {
public:
    virtual ~ILevelHud() = default;
    // Checkpoints passed out of `total`.
    virtual void SetProgress(int passed, int total) = 0;
    // The jump button is shown only in levels that allow jumping.
    virtual void ShowJumpButton(bool shown) = 0;
    // The warning before the lava starts rising in `delay` seconds.
    virtual void ShowLavaWarning(int delay) = 0;
    // The size control of scale levels: from `minScale` over `range`.
    virtual void ShowScaleControl(float minScale, float range) = 0;
    // The size control goes back to its starting value (the player was reset).
    virtual void ResetScaleControl() = 0;
    // The end of the level, won or lost.
    virtual void ShowEndGame(bool victory) = 0;
    // Whether the HUD's panels at the top of the screen (progress, buttons) cover any of the
    // screen rectangle, in pixels with the origin at the bottom left. World markers keep out.
    virtual bool CoversScreenArea(const engine::UIRect& area) const {
        (void)area;
        return false;
    }
};
