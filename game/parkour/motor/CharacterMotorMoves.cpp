// CharacterMotor's special moves: everything that takes the character out of ordinary running.
// Sections: level and camera | fall check | death and respawn | checkpoints | teleport |
// zipline | ladders | root motion and platforms.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/automation/EventLog.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/lib/core/FoundObject.h"
#include "game/parkour/motor/AnimatorRootMotion.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/FindInterface.h"
#include "game/parkour/motor/ICheckpoint.h"
#include "game/parkour/motor/IMotorCamera.h"
#include "game/parkour/motor/IMotorController.h"
#include "game/parkour/motor/IMotorLevel.h"
#include "game/parkour/motor/IZipline.h"
#include "game/parkour/motor/MovingPlatformSupport.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Seconds the camera takes to swing back behind the character after a jump in place.
constexpr float CAMERA_RESET_TIME = 0.5f;
// Before this long on a ladder the top exit waits, so a short grab still plays the climb, s.
constexpr float LADDER_EXIT_MIN_TIME = 0.25f;
constexpr float LADDER_EXIT_ANIM_TIME = 0.75f;
// The top exit's own moves give up after this long, whatever is in the way, s.
constexpr float LADDER_EXIT_BUDGET = 0.383f;
constexpr float ZIPLINE_ALIGN_TIME = 0.1f;
constexpr float ZIPLINE_GRAB_TIME = 0.75f;
constexpr float ZIPLINE_LET_GO_TIME = 1.417f;

}  // namespace

// ---- level and camera ----------------------------------------------------------------------

IMotorLevel* CharacterMotor::Level() {
    // Kept while it stands: the search goes through every component of the loaded scenes
    // (close to a millisecond in a level) and each death and respawn of every runner asks.
    static Bramble::FoundObject<IMotorLevel> level;
    return level.Get();
}

void CharacterMotor::FindSceneServices() {
    Level();
    engine::Ref<engine::Component> host;
    Camera(host);
}

IMotorCamera* CharacterMotor::Camera(engine::Ref<engine::Component>& host) {
    // Cached through its component: a scene change destroys the camera and the next call finds
    // the new one.
    static engine::Ref<engine::Component> cachedHost;
    static IMotorCamera* cached = nullptr;
    if (!cachedHost) {
        cached = engine::FindObjectOfType<IMotorCamera>();
        cachedHost = dynamic_cast<engine::Component*>(cached);
        if (!cachedHost) cached = nullptr;
    }
    host = cachedHost;
    return cached;
}

engine::Sequence CharacterMotor::ResetCamera(float duration) {
    engine::Ref<engine::Component> host;
    IMotorCamera* camera = Camera(host);
    if (!camera) {
        // Without a follow camera the move still takes the reset's time, so input and locks
        // behave the same in every scene.
        co_await engine::WaitSeconds(duration);
        co_return;
    }
    camera->DoReset(duration);
    auto resetting = [&host, camera] { return host && camera->IsResetting(); };
    co_await engine::WaitWhile(resetting);
}

void CharacterMotor::LockCamera(bool locked) {
    engine::Ref<engine::Component> host;
    if (IMotorCamera* camera = Camera(host)) camera->SetLock(locked);
}

// ---- fall check ----------------------------------------------------------------------------

void CharacterMotor::FallCheck() {
    if (isDead) return;
    float y = GetTransform().Position().y;
    if (isGrounded || inFlyZone || IsClimbing()) {
        lastGroundY = y;
    } else if (y < lastGroundY + deltaYWillDie * std::max(scale, 1.0f)) {
        StartDying(DIE_FALL_TOO_FAR);
    }
}

// ---- death and respawn ---------------------------------------------------------------------

void CharacterMotor::StartDying(const std::string& why) {
    if (isDead) return;
    DieAndRespawn(why);
}

void CharacterMotor::StartDyingIn(const engine::GameObject& zone) {
    if (isDead || !initialised) return;
    // Made in the kept string: a death in play builds no reason of its own.
    dyingWhy.assign("DeadZone-").append(zone.Name());
    DieAndRespawn(dyingWhy);
}

engine::SequenceHandle CharacterMotor::DieAndRespawn(const std::string& why) {
    if (!initialised || isDead) return {};
    if (&why != &dyingWhy) dyingWhy.assign(why);
    // The sequence reads the reason before its first wait, so the kept string serves it.
    return StartSequence(DieAndRespawnSequence());
}

engine::Sequence CharacterMotor::DieAndRespawnSequence() {
    co_await Die();
    IMotorLevel* level = Level();
    if (level && !level->CanRevive()) co_return;  // the level ends; the "Die" lock stays

    DoReset();
    if (isPlayer) engine::EventLog::Write("respawn", {{"index", currCP ? currCP->Index() : -1}});
    co_await engine::NextFrame();
    if (isPlayer) {
        engine::Ref<engine::Component> host;
        if (IMotorCamera* camera = Camera(host)) camera->DoReset(CAMERA_RESET_TIME);
        co_await engine::WaitSeconds(0.25f);
    }
    isDead = false;
    if (anim) anim->SetTrigger(ANIM_DO_RECOVER);
    co_await engine::WaitSeconds(RECOVER_ANIM_TIME);
    RemoveLock(LOCK_DIE);
    if (baseController) baseController->OnRecoverComplete();
}

engine::Sequence CharacterMotor::Die() {
    if (isDead) co_return;
    isDead = true;
    deathReason = dyingWhy;
    IMotorLevel* level = Level();
    bool canRevive = !level || level->CanRevive();
    if (isPlayer && engine::EventLog::IsOpen()) engine::EventLog::Write("die", {{"why", deathReason}});
    if (baseController) baseController->OnDie(deathReason, canRevive);
    AddLock(LOCK_DIE);
    if (anim) anim->SetTrigger(ANIM_DO_DEAD);
    co_await engine::WaitSeconds(DIE_ANIM_TIME);
    if (isPlayer && baseController) co_await baseController->CheckAndShowLosePopup();
}

void CharacterMotor::DoReset() {
    engine::Transform& root = GetTransform();
    if (currCP && currCPHost) {
        Vector3 position;
        Quaternion rotation;
        currCP->GetPosAndRot(position, rotation);
        root.SetPositionAndRotation(position + Vector3(0, 0.5f, 0), rotation);
        Jumped();
    } else {
        engine::Log::Warning("No checkpoint to reset " + GetGameObject().Name() +
                             " to; it stays where it is");
    }
    scale = 1;
    Resize();
    LeaveLadder();
    ForgetPlatform();
    if (anim) {
        anim->ResetTrigger(ANIM_DO_JUMP);
        anim->ResetTrigger(ANIM_DO_FALL);
    }
    StopMove();
    if (anim) anim->SetBool(ANIM_GROUNDED, true);
    isGrounded = true;
    isJumping = false;
    fallTimeoutDelta = fallTimeout;
    lastGroundY = root.Position().y;
    if (isPlayer) {
        if (IMotorLevel* level = Level()) level->OnPlayerReset();
    }
}

// ---- checkpoints ---------------------------------------------------------------------------

ICheckpoint* CharacterMotor::CurrCP() const {
    return currCPHost ? currCP : nullptr;
}

void CharacterMotor::ReachCheckpoint(engine::Collider& zone) {
    engine::Ref<engine::Component> host;
    ICheckpoint* checkpoint = FindInterface<ICheckpoint>(zone.GetGameObject(), host);
    if (!checkpoint) return;
    ICheckpoint* previous = CurrCP();
    bool isNew = !previous || checkpoint->Index() > previous->Index();
    currCP = checkpoint;
    currCPHost = host;
    if (isPlayer) engine::EventLog::Write("checkpoint", {{"index", checkpoint->Index()}, {"is_new", isNew}});
    if (baseController) baseController->OnReachCheckpoint(isNew);
    ForgetPlatform();
}

void CharacterMotor::GoToCheckpoint(ICheckpoint& checkpoint) {
    auto* host = dynamic_cast<engine::Component*>(&checkpoint);
    if (!host) throw engine::ArgumentException("A checkpoint must be a component.", "checkpoint");
    currCP = &checkpoint;
    currCPHost = host;
    AddLock(LOCK_GO_TO_CHECKPOINT);
    StartSequence(GoToCheckpointSequence());
}

engine::Sequence CharacterMotor::GoToCheckpointSequence() {
    DoReset();
    co_await engine::NextFrame();
    if (anim) {
        anim->Rebind();
        anim->Update(0.0f);
    }
    if (isPlayer) co_await ResetCamera(CAMERA_RESET_TIME);
    RemoveLock(LOCK_GO_TO_CHECKPOINT);
}

// ---- teleport ------------------------------------------------------------------------------

void CharacterMotor::Teleport(const engine::Transform& destination) {
    AddInputLock(LOCK_TELEPORT);
    GetTransform().SetPositionAndRotation(destination.Position(), destination.Rotation());
    Jumped();
    ForgetPlatform();
    StartSequence(TeleportSequence());
}

engine::Sequence CharacterMotor::TeleportSequence() {
    // The follow camera belongs to the player: a runner using a teleporter must not swing it
    // round. Every character keeps its input locked for the same time.
    if (isPlayer) {
        co_await ResetCamera(CAMERA_RESET_TIME);
    } else {
        co_await engine::WaitSeconds(CAMERA_RESET_TIME);
    }
    RemoveInputLock(LOCK_TELEPORT);
}

// ---- zipline -------------------------------------------------------------------------------

void IZipline::ReleaseHandle(engine::GameObject& handle) {
    engine::Destroy(&handle);
}

namespace {

// Hands the ridden handle back to its zipline when the ride is over, and as well when the ride
// is cut short (the rider destroyed or switched off on the line), so no handle stays hanging
// where the ride stopped. Without the zipline the handle goes.
class HandleReturn {
public:
    HandleReturn(engine::Ref<engine::Component> ziplineHost, IZipline* zipline,
                 engine::Ref<engine::GameObject> handle)
        : host_(std::move(ziplineHost)), zipline_(zipline), handle_(std::move(handle)) {}
    HandleReturn(const HandleReturn&) = delete;
    HandleReturn& operator=(const HandleReturn&) = delete;
    ~HandleReturn() { Return(); }

    void Return() {
        engine::GameObject* handle = handle_.get();
        handle_.reset();
        if (!handle) return;
        if (host_) {
            zipline_->ReleaseHandle(*handle);
        } else {
            engine::Destroy(handle);
        }
    }

private:
    engine::Ref<engine::Component> host_;
    IZipline* zipline_;
    engine::Ref<engine::GameObject> handle_;
};

}  // namespace

engine::SequenceHandle CharacterMotor::DoZipline(IZipline& zipline, engine::GameObject& handle) {
    auto* host = dynamic_cast<engine::Component*>(&zipline);
    if (!host) throw engine::ArgumentException("A zipline must be a component.", "zipline");
    return StartSequence(ZiplineSequence(host, &zipline, &handle));
}

engine::Sequence CharacterMotor::ZiplineSequence(engine::Ref<engine::Component> ziplineHost,
                                                 IZipline* zipline, engine::Ref<engine::GameObject> handle) {
    AddLock(LOCK_DO_ZIPLINE);
    HandleReturn handBack(ziplineHost, zipline, handle);
    engine::Transform& root = GetTransform();
    if (handle) {
        // In steps, as every other move of the root.
        engine::Tweens::RotateQuaternion(root, handle->GetTransform().Rotation(), ZIPLINE_ALIGN_TIME)
            ->SetFixedStep();
        auto move = engine::Tweens::Move(root, handle->GetTransform().Position(), ZIPLINE_ALIGN_TIME);
        move->SetFixedStep();
        co_await move->WaitForCompletion();
    }
    SetApplyRootMotion(true);
    if (anim) anim->SetBool(ANIM_ZIP_LINE, true);
    co_await engine::WaitSeconds(ZIPLINE_GRAB_TIME);

    SetApplyRootMotion(false);
    if (ziplineHost && handle) co_await zipline->DOMove(handle->GetTransform(), *this);

    SetApplyRootMotion(true);
    if (anim) anim->SetBool(ANIM_ZIP_LINE, false);
    co_await engine::WaitSeconds(ZIPLINE_LET_GO_TIME);

    handBack.Return();
    SetApplyRootMotion(false);
    RemoveLock(LOCK_DO_ZIPLINE);
}

// ---- ladders -------------------------------------------------------------------------------

void CharacterMotor::TryEnterLadder(const engine::ControllerHit& hit) {
    if (IsClimbing() || LockUpdate() || !controller) return;
    if (std::abs(hit.normal.y) > 0.01f) return;
    // Only a touch on one of the ladder's faces counts; an edge is an ordinary wall.
    Vector3 local = Quaternion::Inverse(hit.collider->GetTransform().Rotation()) * hit.normal;
    if (std::abs(local.x) > 0.01f && std::abs(local.z) > 0.01f) return;
    engine::Bounds bounds = hit.collider->GetBounds();
    engine::Transform& root = GetTransform();
    if (bounds.Max().y < root.Position().y + controller->height) return;  // too short to climb
    ladderMaxY = bounds.Max().y;
    ladderMinY = bounds.Min().y;
    currLadder = hit.collider;
    enterLadderTime = engine::Time::GetTime();
    if (anim) anim->SetBool(ANIM_CLIMBING, true);
    SetApplyRootMotion(true);
    root.SetRotation(Quaternion::LookRotation(Vector3(-hit.normal.x, 0, -hit.normal.z)));
    isJumping = false;
    // The run-up ends at the rungs: left over, it would carry a character that steps off at the
    // foot straight back onto the ladder.
    velocityXZ = engine::Vector2::Zero();
}

void CharacterMotor::ClimbStep() {
    float y = GetTransform().Position().y;
    float rate = inputClimb > 0 ? 1.0f : (y > ladderMinY ? (inputClimb < 0 ? -1.0f : 0.0f) : 0.0f);
    if (anim) anim->SetFloat(ANIM_CLIMB_SPEED, rate);
    if (inputClimb < 0 && controller->IsGrounded()) {
        // Down at the foot of the ladder: step off it backward.
        LeaveLadder();
        inputClimb = -1;
        controller->Move(-GetTransform().Forward() * moveSpeed * engine::Time::DeltaTime());
    } else if (inputClimb > 0 && ladderMaxY < y + 0.9f * controller->height) {
        StartSequence(ClimbExitTop());
    }
}

void CharacterMotor::LeaveLadder() {
    if (!IsClimbing()) return;
    if (anim) anim->SetBool(ANIM_CLIMBING, false);
    currLadder.reset();
    SetApplyRootMotion(false);
}

engine::Sequence CharacterMotor::ClimbExitTop() {
    AddLock(LOCK_CLIMB_EXIT_TOP);
    if (isPlayer) LockCamera(true);
    StopMove();
    float onLadder = engine::Time::GetTime() - enterLadderTime;
    if (onLadder < LADDER_EXIT_MIN_TIME) co_await engine::WaitSeconds(LADDER_EXIT_MIN_TIME - onLadder);
    if (anim) anim->SetBool(ANIM_CLIMBING, false);
    currLadder.reset();
    if (anim) anim->SetTrigger(ANIM_CLIMB_EXIT_TOP);
    co_await engine::WaitSeconds(LADDER_EXIT_ANIM_TIME);

    // Over the edge: up to the top, then a capsule diameter on, within a fixed budget. These
    // moves place the root directly: the capsule would catch on the ladder's lip.
    SetApplyRootMotion(false);
    engine::Transform& root = GetTransform();
    float budget = LADDER_EXIT_BUDGET;
    while (root.Position().y < ladderMaxY && budget > 0) {
        Vector3 p = root.Position();
        root.SetPosition(
            Vector3::MoveTowards(p, Vector3(p.x, ladderMaxY, p.z), moveSpeed * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
        budget -= engine::Time::DeltaTime();
    }
    Vector3 target = root.Position() + root.Forward() * 2 * controller->radius;
    auto horizontalGap = [&] {
        Vector3 d = target - root.Position();
        return d.x * d.x + d.z * d.z;
    };
    while (horizontalGap() > 0.0001f && budget > 0) {
        root.SetPosition(
            Vector3::MoveTowards(root.Position(), target, moveSpeed * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
        budget -= engine::Time::DeltaTime();
    }
    if (budget > 0) co_await engine::WaitSeconds(budget);
    if (isPlayer) LockCamera(false);
    RemoveLock(LOCK_CLIMB_EXIT_TOP);
}

engine::Sequence CharacterMotor::UnlockInputLater(std::string key, float seconds) {
    co_await engine::WaitSeconds(seconds);
    RemoveInputLock(key);
}

// ---- root motion and platforms ------------------------------------------------------------

void CharacterMotor::SetApplyRootMotion(bool active) {
    if (rootMotion) rootMotion->SetApplyRootMotion(active);
}

void CharacterMotor::ForgetPlatform() {
    if (platformSupport) platformSupport->Clear();
}

void CharacterMotor::Jumped() {
    if (drawnPose) drawnPose->Teleported();
}
