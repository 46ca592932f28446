/*
 * Registers itself as the drag area's listener and passes drag events to the draggable component
 * found on the main camera, dropping them when there is none. The lookup is cached as a raw
 * interface pointer paired with a weak reference to its component, and each event goes through
 * Resolve, which searches again only while that reference is empty.
 */
#include "game/parkour/camera/CameraDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/DragArea.h"
#include "game/parkour/camera/IDraggableCamera.h"

void CameraDragHandler::Awake() {
    auto* area = GetComponent<engine::DragArea>();
    if (!area) area = GetGameObject().AddComponent<engine::DragArea>();
    area->SetListener(this);
    Resolve();
}

// The main camera may come later in the scene than this area, so look once more at start.
void CameraDragHandler::Start() {
    Resolve();
}

IDraggableCamera* CameraDragHandler::Target() const {
    return cameraHost_ ? camera_ : nullptr;
}

IDraggableCamera* CameraDragHandler::Resolve() {
    if (cameraHost_) return camera_;
    // Cleared before the search, so a failed one returns null instead of a pointer into a
    // component that is gone.
    camera_ = nullptr;
    engine::Camera* main = engine::Camera::Main();
    if (!main) return nullptr;
    for (const auto& c : main->GetGameObject().Components()) {
        if (auto* found = dynamic_cast<IDraggableCamera*>(c.get())) {
            camera_ = found;
            cameraHost_ = c.get();
            break;
        }
    }
    return camera_;
}

void CameraDragHandler::OnBeginDrag(const engine::PointerEventData& eventData) {
    if (IDraggableCamera* camera = Resolve()) camera->OnBeginDrag(eventData);
}

void CameraDragHandler::OnDrag(const engine::PointerEventData& eventData) {
    if (IDraggableCamera* camera = Resolve()) camera->OnDrag(eventData);
}

void CameraDragHandler::OnEndDrag(const engine::PointerEventData& eventData) {
    if (IDraggableCamera* camera = Resolve()) camera->OnEndDrag(eventData);
}
