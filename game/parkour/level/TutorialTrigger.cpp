#include "game/parkour/level/TutorialTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/data/Tags.h"
#include "game/lib/core/FoundObject.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/level/TutorialHud.h"
#include "game/parkour/motor/CharacterMotor.h"

namespace {

// Runners wear the "Player" tag too: the motor says whether it carries the human player.
CharacterMotor* HumanPlayer(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.Tag() != Tags::Player) return nullptr;
    auto* motor = object.GetComponent<CharacterMotor>();
    return motor && motor->IsPlayer() ? motor : nullptr;
}

}  // namespace

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    CharacterMotor* motor = HumanPlayer(other);
    if (!motor) return;
    stay = true;
    player = motor;
    done = false;
    ShowHint();
}

void TutorialTrigger::OnTriggerExit(engine::Collider& other) {
    if (!HumanPlayer(other)) return;
    stay = false;
    player.reset();
    HideHint();
}

void TutorialTrigger::Update() {
    if (!stay || !player) return;
    float scale = player->Scale();
    if (type == TutorialType::ScaleDown) {
        scale > offTutorialScale ? ShowHint() : HideHint();
    } else if (type == TutorialType::ScaleUp) {
        scale < offTutorialScale ? ShowHint() : HideHint();
    } else if (!done && ActionDone(type, *player)) {
        done = true;
        HideHint();
    }
}

bool TutorialTrigger::ActionDone(TutorialType type, const CharacterMotor& player) {
    switch (type) {
        case TutorialType::Move:
            return player.HasMoveInput();
        case TutorialType::Jump:
            return player.IsJumping();
        case TutorialType::ChangeView: {
            const CameraManager* camera = CameraManager::I();
            return camera && camera->IsDragging();
        }
        case TutorialType::ScaleUp:
        case TutorialType::ScaleDown:
            break;
    }
    return false;
}

ITutorialHud* TutorialTrigger::Hud() {
    // Finding the HUD looks through every component of the loaded scenes, about a millisecond in
    // a level: too slow for the step in which the player enters a zone, and a size zone asks
    // every frame. The one found is kept for every zone while it stands and is active.
    static Bramble::FoundObject<ITutorialHud> hud;
    return hud.Get();
}

void TutorialTrigger::Start() {
    Hud();  // found while the level starts, not when the player first walks in
}

void TutorialTrigger::ShowHint() {
    if (done) return;
    ITutorialHud* hud = Hud();
    if (hud && !hud->HasHint()) hud->ShowHint(type);
}

void TutorialTrigger::HideHint() {
    ITutorialHud* hud = Hud();
    if (hud && hud->HasHint()) hud->HideHint(type);
}
