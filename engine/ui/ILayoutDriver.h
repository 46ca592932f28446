#pragma once
// A component that sets RectTransform fields from its own state (a slider placing its fill, a
// safe area fitting its anchors). The layout pass calls DriveLayout on the object's drivers
// just before it computes that object's rectangle, so the result shows without a frame's lag.
namespace engine {

class ILayoutDriver {
public:
    virtual ~ILayoutDriver() = default;
    virtual void DriveLayout() = 0;
};

}  // namespace engine
