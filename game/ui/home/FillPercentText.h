#pragma once
// Shows a filled image's amount as a whole percentage ("42%") under a loading bar.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class FillPercentText : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> label;  // this object's text when unset

    void Awake() override;
    void LateUpdate() override;
};
