#pragma once
// Shows "Version X.Y.Z" of this build in the text on this object.
#include "engine/core/Component.h"

class VersionText : public engine::Component {
public:
    void OnEnable() override;
};
