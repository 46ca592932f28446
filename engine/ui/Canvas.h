#pragma once
// The root of an interface drawn over the screen. A root canvas (one with no canvas above it)
// spans the whole screen: its rectangle is the screen size divided by its scale factor, so a
// layout authored for a reference resolution keeps its proportions (see CanvasScaler). Canvases
// draw in ascending sortingOrder (ties: the one enabled first draws first) and the topmost is
// hit first. A canvas under another canvas is laid out and drawn as part of that one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
struct CanvasLayoutCache;
}

class Canvas : public Component {
public:
    int sortingOrder = 0;
    float scaleFactor = 1;  // screen pixels per canvas unit when there is no CanvasScaler

    // The scale factor of the last layout pass (the scaler's, or scaleFactor).
    float ScaleFactor() const { return appliedScale_; }
    bool IsRootCanvas() const;

    // Enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();
    static void RootCanvases(std::vector<Canvas*>& into);
    // Lays out every root canvas now, so rectangles read right after changes made this frame.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Canvas();
    ~Canvas() override;

    void SetAppliedScale(float scale) { appliedScale_ = scale; }
    // The layout pass's record of this canvas's objects.
    detail::CanvasLayoutCache& LayoutCache();

private:
    std::unique_ptr<detail::CanvasLayoutCache> layoutCache_;
    float appliedScale_ = 1;
    long long enableOrder_ = 0;
};

}  // namespace engine
