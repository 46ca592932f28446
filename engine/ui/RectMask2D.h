#pragma once
// Clips everything below it to its own rectangle (on screen, the rectangle's bounds): the part of
// a scrolled list outside its viewport is neither drawn nor hit.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    void Awake() override;
};

}  // namespace engine
