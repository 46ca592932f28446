#include "game/parkour/level/TutorialTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/data/Tags.h"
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
    }
}

void TutorialTrigger::ShowHint() {
    ITutorialHud* hud = engine::FindObjectOfType<ITutorialHud>();
    if (hud && !hud->HasHint()) hud->ShowHint(type);
}

void TutorialTrigger::HideHint() {
    ITutorialHud* hud = engine::FindObjectOfType<ITutorialHud>();
    if (hud && hud->HasHint()) hud->HideHint(type);
}
