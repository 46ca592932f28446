#pragma once
// A trigger zone that tells the autopilot what a person would know at that spot: the size to
// take before going on (scale levels), and a moving object to wait for (a platform that must
// arrive first). Placed by the course generator; players never see it and nothing else reads it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class AutopilotHint : public engine::Component {
public:
    float scale = 0;                          // size to take while inside; 0 leaves the size alone
    engine::Ref<engine::GameObject> waitFor;  // hold still until it is near `waitPosition`; empty: no wait
    engine::Vector3 waitPosition;             // world position `waitFor` must reach
    float waitRadius = 0.5f;                  // how near counts as arrived, m
};
