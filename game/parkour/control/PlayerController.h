#pragma once
// The human player's controller: turns the joystick into camera-relative movement every frame,
// forwards the jump button, rebuilds the model when a skin is worn during a level, and passes
// the run's events on to the level driver, the HUD, the sounds and analytics. After deaths it
// runs the lose-popup wait that the motor awaits before the respawn.
//
// Sections: tuning and state | actions | motor events | engine hooks | internals.
#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/lib/core/FoundObject.h"
#include "game/parkour/control/BaseController.h"

namespace engine {
class Joystick;
class Transform;
}  // namespace engine
class ILevelDriver;
class IPlayerHud;

class PlayerController : public BaseController {
public:
    static constexpr float CHANGE_SKIN_FX_TIME = 0.1f;  // s the effect plays before the new model shows
    static constexpr float MIN_AXIS_LENGTH = 1e-5f;     // camera axes shorter than this count as zero
    static constexpr const char* DIE_EVENT = "die";
    static constexpr const char* NO_CHECKPOINT = "na";

    // --- tuning and state ---
    engine::TemplateRef changeSkinFxTemplate;      // the skin-change effect (set on the template)
    engine::Ref<engine::GameObject> changeSkinFx;  // made from the template on first use, reused
    engine::Ref<engine::Joystick> joystick;        // the HUD's stick; empty reads engine::Input::Stick()
    // The main camera, held through its object (a transform cannot be held safely on its own);
    // its transform is what steering reads. Empty steers along the world axes.
    engine::Ref<engine::GameObject> cameraTransform;
    float moveX = 0;  // last stick values, -1..1
    float moveZ = 0;
    int dieCount = 0;  // deaths since the last lose-popup decision; -1: skip after the respawn

    // --- actions ---
    // Jumps when the level allows it and no popup is open. The press is handed to the motor's
    // input and kept there until the motor's next step takes it, so a press between two steps
    // is never lost.
    void Jump();
    // Turns a stick value into the motor's input, relative to the camera, as every frame does
    // with the HUD's stick; called from a simulation step, the input is that step's (the
    // autopilot steers so). A locked motor keeps the input it had; a popup in front holds it.
    void Move(engine::Vector2 stick);
    // Rebuilds the model with the player's current skins after `delay` seconds, behind a puff.
    engine::SequenceHandle ChangeSkinWithFx(float delay);

    // --- motor events ---
    bool IsPlayerController() const override { return true; }
    void PlaySound(const std::string& clip) override;
    void OnReachCheckpoint(bool isNew) override;
    void OnDie(const std::string& why, bool canRevive) override;
    void OnRecoverComplete() override;
    void OnReachGoal() override;
    engine::Sequence CheckAndShowLosePopup() override;

    // --- engine hooks ---
    void Awake() override;
    void Update() override;

protected:
    CharacterSkin* CreateCharacter() override;

private:
    engine::Sequence ChangeSkinSequence(float delay);
    void Steer();
    // Asked at every jump: found once and kept (a whole-scene search each time allocated).
    ILevelDriver* Level();
    static IPlayerHud* Hud();

    Bramble::FoundObject<ILevelDriver> levelDriver;
};
