#pragma once
// The steal scene's drag area: drags on free screen turn the steal camera.
#include "engine/core/Component.h"
#include "engine/ui/IDragListener.h"

class SmCameraDragHandler : public engine::Component, public engine::IDragListener {
public:
    void Awake() override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;
};
