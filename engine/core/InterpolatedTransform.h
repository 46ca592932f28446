#pragma once
// Draws an object that the simulation moves (a character, a platform a tween carries, a body)
// between its last two fixed steps, so a frame rate that is not the step rate still shows
// smooth motion while the simulation itself never changes.
//
// Each step records the object's local pose before and after it. From LateUpdate until the end
// of rendering, the frame loop shows the pose InterpolationAlpha of the way between the two;
// then it puts the simulated pose back, so the next step and everything outside that window
// work on the real pose. A pose changed outside the steps (a frame-time move, a scene reset) is
// shown as it is, from then on the starting point. Teleported() says that a move inside a step
// is a jump to be shown at once, not a slide to be drawn.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class InterpolatedTransform : public Component {
public:
    // The pose the object has now starts the drawing afresh: nothing is drawn between where
    // it was and where it is.
    void Teleported();

    void OnEnable() override;
    void OnDisable() override;

    // --- driven by the frame loop ---
    static void BeginStep();           // before a fixed step
    static void EndStep();             // after it
    static void Present(float alpha);  // before LateUpdate: show the drawn poses
    static void Restore();             // after rendering: back to the simulated poses
    static int Count();

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool operator==(const Pose&) const = default;
    };
    Pose Current() const;
    void Apply(const Pose& pose);

    Pose before_, after_;    // the local pose around the last step
    Pose simulated_;         // the pose put back after rendering
    Pose shown_;             // the pose drawn this frame
    bool recorded_ = false;  // before_ and after_ hold a step
    bool begun_ = false;     // BeginStep saw this one in the running step
    bool snap_ = false;      // Teleported during the running step
    bool presented_ = false;
    int index_ = -1;  // in the registry while enabled
};

}  // namespace engine
