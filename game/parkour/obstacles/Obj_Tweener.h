#pragma once
// An obstacle that animates on its own while its checkpoint section is active: the level
// driver calls CreateTween when the section becomes active and DOKill when it stops.
#include "engine/core/Component.h"

class Obj_Tweener : public engine::Component {
public:
    bool autoPlay = true;  // the driver starts the animation when the section activates

    virtual void CreateTween() = 0;
    virtual void DOKill() = 0;
};
