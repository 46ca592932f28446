// Sections: creation | actions | motor events | lose popup | skin change | steering.
#include "game/parkour/control/PlayerController.h"

#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Joystick.h"
#include "game/data/RefData.h"
#include "game/parkour/control/ControllerServices.h"
#include "game/parkour/control/ILevelDriver.h"
#include "game/parkour/control/ILosePopup.h"
#include "game/parkour/control/IPlayerHud.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/ICheckpoint.h"
#include "game/services/Analytics.h"
#include "game/services/AudioManager.h"
#include "game/services/Haptics.h"
#include "game/services/PopupState.h"
#include "game/skins/CharacterSkin.h"

using engine::Vector2;
using engine::Vector3;

// ---- creation ------------------------------------------------------------------------------

void PlayerController::Awake() {
    // The base call comes first and builds and binds the model. After it, only empty references
    // are filled, so a joystick set by content wins over the HUD's. `Move` looks for the camera
    // again if there is none yet.
    BaseController::Awake();
    if (!cameraTransform) {
        if (engine::Camera* cam = engine::Camera::Main()) cameraTransform = &cam->GetGameObject();
    }
    if (!joystick) {
        if (IPlayerHud* hud = Hud()) joystick = hud->GetJoystick();
    }
}

// Shared by `Awake` and the skin change. It neither stores nor binds the model; the callers do, so
// a failed build returns null and leaves the current skin and motor binding untouched.
CharacterSkin* PlayerController::CreateCharacter() {
    CharacterSkin* model = CharacterSkin::Create(std::nullopt, &GetTransform());
    if (!model) return nullptr;
    CharacterMotor* m = Motor();
    model->StartGame(m ? m->moveSpeed : model->petSpeed);
    return model;
}

ILevelDriver* PlayerController::Level() {
    return levelDriver.Get();
}

IPlayerHud* PlayerController::Hud() {
    // Searched again at each call and not kept, so callers must handle null.
    return engine::FindObjectOfType<IPlayerHud>();
}

// ---- actions -------------------------------------------------------------------------------

void PlayerController::Jump() {
    ILevelDriver* level = Level();
    if (level && !level->CanJump()) return;
    // A popup in front holds the player still, the jump as much as the stick.
    if (PopupState::AnyOpen()) return;
    // Only a flag is raised, so two presses before the motor's next step count as one jump.
    if (CharacterMotor* m = Motor()) m->input.jump = true;
}

// ---- motor events --------------------------------------------------------------------------

void PlayerController::PlaySound(const std::string& clip) {
    if (!clip.empty()) AudioManager::Play(clip, false);
}

void PlayerController::OnReachCheckpoint(bool) {
    // The checkpoint is read back from the motor, which must therefore have made it current before
    // it reports the event.
    ICheckpoint* cp = CurrCP();
    ILevelDriver* level = Level();
    if (cp && level) level->OnReachCheckpoint(*cp);
}

void PlayerController::OnDie(const std::string& why, bool) {
    engine::Log::Info("Player died: " + why);
    ILevelDriver* level = Level();
    if (Analytics::Connected()) {
        ICheckpoint* cp = CurrCP();
        Analytics::LogEvent(DIE_EVENT, {{"why", why},
                                        {"scene", level ? level->SceneName() : std::string()},
                                        {"cp", cp ? std::to_string(cp->Index()) : NO_CHECKPOINT}});
    }
    if (IPlayerHud* hud = Hud()) hud->SetControlUI(false);
    Haptics::Vibrate();
    if (const RefData* ref = RefData::I()) PlaySound(ref->audio.fail);
    // Counted before `CheckAndShowLosePopup` compares it. With a threshold of 2, the first death
    // gives 1 and no popup, the second gives 2 and asks for one.
    ++dieCount;
    if (level) level->OnPlayerDie();
}

void PlayerController::OnRecoverComplete() {
    if (IPlayerHud* hud = Hud()) hud->SetControlUI(true);
    // A skip chosen in the popup is carried here as -1 and acted on once the motor has recovered.
    // Setting 0 afterwards makes it happen once and starts the next count.
    if (dieCount == -1) {
        if (ILevelDriver* level = Level()) level->SkipCheckpoint();
        dieCount = 0;
    }
}

void PlayerController::OnReachGoal() {
    if (ILevelDriver* level = Level()) level->OnFinished(false);
}

// ---- lose popup ----------------------------------------------------------------------------

engine::Sequence PlayerController::CheckAndShowLosePopup() {
    // Below the threshold the count is left as it is, so deaths keep adding up until a popup is
    // due.
    if (dieCount < ControllerServices::DieToShowLosePopup()) co_return;
    ILosePopup* popup = ControllerServices::showLosePopup ? ControllerServices::showLosePopup() : nullptr;
    // The popup is watched through its component, so one destroyed before a decision ends
    // the wait as a retry instead of holding the player dead for ever.
    engine::Ref<engine::Component> host = dynamic_cast<engine::Component*>(popup);
    if (!popup || !host) {
        engine::Log::Warning("Lose popup not available, respawning at the checkpoint");
        dieCount = 0;
        co_return;
    }
    // `host` is tested before `popup` is touched, because `popup` is a raw pointer that dangles
    // once the component is destroyed. Capturing by reference works since both locals live in the
    // coroutine's frame while it is suspended.
    co_await engine::WaitUntil([&] { return !host || popup->IsSkip().has_value(); });
    // The same order again: a popup that vanished gives false, which means retry.
    bool skip = host && popup->IsSkip().value_or(false);
    dieCount = skip ? -1 : 0;
}

// ---- skin change ---------------------------------------------------------------------------

engine::SequenceHandle PlayerController::ChangeSkinWithFx(float delay) {
    return StartSequence(ChangeSkinSequence(delay));
}

engine::Sequence PlayerController::ChangeSkinSequence(float delay) {
    CharacterMotor* m = Motor();
    ILevelDriver* level = Level();
    // Size is put back before the delay and only in scale levels; the level driver is told right
    // after, so it sees the motor already reset.
    if (m && level && level->IsScaleLevel()) {
        m->ResetScale();
        level->OnPlayerReset();
    }
    co_await engine::WaitSeconds(delay);
    if (!changeSkinFx && changeSkinFxTemplate) changeSkinFx = engine::Instantiate(changeSkinFxTemplate);
    if (changeSkinFx) {
        // Placed after the delay, because the player may have moved since the change was asked for
        // and a reused effect still stands where it last played.
        changeSkinFx->GetTransform().SetPosition(GetTransform().Position());
        if (auto* fx = changeSkinFx->GetComponent<engine::ParticleEffect>()) fx->Play();
    }
    co_await engine::WaitSeconds(CHANGE_SKIN_FX_TIME);
    // Keeps hold of the old model while `skin` is overwritten. It is destroyed last, after the
    // motor is bound to the new one, so the motor is not left with a destroyed model in between.
    engine::Ref<CharacterSkin> old = skin;
    CharacterSkin* fresh = CreateCharacter();
    if (!fresh) co_return;  // keep wearing the old model; the failure is logged by Create
    skin = fresh;
    BindMotor(fresh);
    if (old) {
        old->DestroyPet();
        engine::Destroy(&old->GetGameObject());
    }
}

// ---- steering ------------------------------------------------------------------------------

void PlayerController::Update() {
    Steer();
    if (engine::Input::GetButtonDown(engine::JUMP_BUTTON)) Jump();
}

namespace {
// `v` on the ground plane, unit length; zero when too short to have a direction.
Vector2 Flat(const Vector3& v) {
    // Height is dropped and the rest stretched back to length 1, so the camera's tilt does not
    // slow the character. Pitched 20° down and facing +z, forward is about (0, -0.34, 0.94); its
    // flat length 0.94 turns it into (0, 1).
    float length = std::sqrt(v.x * v.x + v.z * v.z);
    // A camera looking straight up or down has no flat forward; returning zero avoids a division
    // by zero.
    if (length < PlayerController::MIN_AXIS_LENGTH) return {};
    return {v.x / length, v.z / length};
}
}  // namespace

void PlayerController::Steer() {
    if (!Motor()) return;
    Move(joystick ? joystick->Direction() : engine::Input::Stick().Value());
}

void PlayerController::Move(Vector2 stick) {
    CharacterMotor* m = Motor();
    if (!m) return;
    // Stored before the lock check, so these follow the stick even while the motor ignores it.
    moveX = stick.x;
    moveZ = stick.y;
    if (!cameraTransform) {
        if (engine::Camera* cam = engine::Camera::Main()) cameraTransform = &cam->GetGameObject();
    }
    Vector2 f = cameraTransform ? Flat(cameraTransform->GetTransform().Forward()) : Vector2(0, 1);
    Vector2 r = cameraTransform ? Flat(cameraTransform->GetTransform().Right()) : Vector2(1, 0);
    if (m->LockInput()) return;  // a locked motor keeps the input it had
    if (!PopupState::AnyOpen()) {
        // The second component is world z. With the camera facing +x, `f` is (1, 0) and `r` is (0,
        // -1), so stick (0, 1) moves along +x and stick (1, 0) along -z.
        m->input.moveHoriz = Vector2(f.x * moveZ + r.x * moveX, f.y * moveZ + r.y * moveX);
        m->input.climb = moveZ;
    } else {
        // Zero is written rather than returning early, or the last direction would stay in the
        // input and keep the character moving behind the popup.
        m->input.moveHoriz = Vector2();
        m->input.climb = 0;
    }
}
