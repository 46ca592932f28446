#pragma once
// Opens a popup template; a button on the same object calls ShowPopup when clicked.
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"

class ShowPopupButton : public engine::Component {
public:
    engine::TemplateRef popup;

    void ShowPopup();
    void Awake() override;
};
