#pragma once
// An invisible zone that shows an animated hint while the human player is inside. Size hints
// follow the player's size: a shrink hint shows only while the player is bigger than
// `offTutorialScale`, a grow hint only while smaller. The other hints go once the player has
// done what they ask (moved, jumped, turned the view) and stay away until the player leaves the
// zone and comes back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/parkour/level/TutorialType.h"

class CharacterMotor;
class ITutorialHud;

class TutorialTrigger : public engine::Component {
public:
    TutorialType type = TutorialType::Move;
    float offTutorialScale = 0.55f;  // player scale (1 = normal size) where size hints switch
    bool stay = false;               // the human player is inside (not set by files)

    // Whether the player inside has done what a hint of `type` asks for.
    static bool ActionDone(TutorialType type, const CharacterMotor& player);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The HUD that shows the hints (null without one).
    static ITutorialHud* Hud();
    void ShowHint();
    void HideHint();
    engine::Ref<CharacterMotor> player;  // the player inside, for its scale
    bool done = false;                   // the hint's action was done during this visit
};
