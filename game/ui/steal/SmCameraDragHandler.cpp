/*
 * Forwards drags on this object to the camera manager, passing on just the pointer's delta. A drag
 * event does nothing while no manager exists.
 */
#include "game/ui/steal/SmCameraDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/PointerEventData.h"
#include "game/steal/SmCameraManager.h"

void SmCameraDragHandler::Awake() {
    auto* area = GetComponent<engine::DragArea>();
    // An area already on the object is reused, so a second one is not added beside it.
    if (!area) area = GetGameObject().AddComponent<engine::DragArea>();
    area->SetListener(this);
}

void SmCameraDragHandler::OnBeginDrag(const engine::PointerEventData&) {
    if (SmCameraManager* cam = SmCameraManager::I()) cam->OnBeginDrag();
}

void SmCameraDragHandler::OnDrag(const engine::PointerEventData& eventData) {
    if (SmCameraManager* cam = SmCameraManager::I()) cam->OnDrag(eventData.delta);
}

void SmCameraDragHandler::OnEndDrag(const engine::PointerEventData&) {
    if (SmCameraManager* cam = SmCameraManager::I()) cam->OnEndDrag();
}
