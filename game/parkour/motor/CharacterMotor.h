#pragma once
// The parkour character's movement: grounding, walking, falling, jumping (with the player's
// jump buffer), spring impulses, slide and fly zones, size scaling, and the dispatch of
// contacts and trigger zones to obstacles; and the special moves: ladders and their top exit,
// ziplines, teleports, checkpoints, the fall-too-far check, death and respawn. It sits on the
// character's root next to a CharacterController and a MovingPlatformSupport; the model with
// its Animator is a child, bound by Init (which attaches an AnimatorRootMotion to it).
//
// Per simulation step (FixedUpdate, 60 Hz whatever the frame rate): take the written input,
// fall check, platform carry, then stop when LockUpdate is on; on a ladder the climbing step,
// else ground test and movement step. The timed moves start inside the step, so their waits
// count steps and the fixed clock too; the root is drawn between steps (InterpolatedTransform). Locks are
// lists of text keys: a lock is on while its list is not empty, and removing a key removes one occurrence.
// Every timed move adds its lock before its first wait and removes it at its end. The special moves live in
// CharacterMotorMoves.cpp.
//
// Sections: tuning | binding and input | jumping and springs | scaling | special moves | locks |
// properties | engine hooks | internals.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/ControllerHit.h"
#include "game/parkour/motor/MotorInput.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
}  // namespace engine
namespace engine {
class InterpolatedTransform;
}
class AnimatorRootMotion;
class ICheckpoint;
class IMotorController;
class IMotorCamera;
class IMotorLevel;
class IInteractableObj;
class IStayableObj;
class IZipline;
class MovingPlatformSupport;

class CharacterMotor : public engine::Component {
public:
    // --- tuning (set on the character template) ---
    float moveSpeed = 7;       // horizontal speed at full input, m/s
    float acceleration = 28;   // horizontal deceleration on the ground without input, m/s²
    float rotateSpeed = 360;   // turning speed toward the direction of motion, degrees/s
    float jumpHeight = 2;      // jump apex height at scale 1, m
    float gravity = -30;       // vertical acceleration at scale 1, m/s²
    float fallTimeout = 0.2f;  // time in the air (not jumping) before the fall animation, s
    int groundLayers = 0;      // layer mask of what counts as ground
    float deltaYWillDie = -5;  // fall distance below the last ground height that kills, m

    // Written by the controller, the runners or the autopilot; taken at the start of each step.
    MotorInput input;

    // Animator parameters, resolved once.
    static constexpr int ANIM_MOVE_SPEED = engine::AnimatorStringToHash("MoveSpeed");
    static constexpr int ANIM_GROUNDED = engine::AnimatorStringToHash("Grounded");
    static constexpr int ANIM_DO_JUMP = engine::AnimatorStringToHash("DoJump");
    static constexpr int ANIM_DO_FALL = engine::AnimatorStringToHash("DoFall");
    static constexpr int ANIM_DO_VICTORY = engine::AnimatorStringToHash("DoVictory");
    static constexpr int ANIM_SLIDE = engine::AnimatorStringToHash("Slide");
    static constexpr int ANIM_DO_DEAD = engine::AnimatorStringToHash("DoDead");
    static constexpr int ANIM_DO_RECOVER = engine::AnimatorStringToHash("DoRecover");
    static constexpr int ANIM_CLIMBING = engine::AnimatorStringToHash("Climbing");
    static constexpr int ANIM_CLIMB_EXIT_TOP = engine::AnimatorStringToHash("ClimbExitTop");
    static constexpr int ANIM_CLIMB_SPEED = engine::AnimatorStringToHash("ClimbSpeed");
    static constexpr int ANIM_ZIP_LINE = engine::AnimatorStringToHash("ZipLine");

    // Lock keys.
    static constexpr const char* LOCK_JUMP_ON_LADDER = "JumpOnLadder";  // input
    static constexpr const char* LOCK_TELEPORT = "Teleport";            // input
    static constexpr const char* LOCK_PLAY_VICTORY = "PlayVictory";     // update
    static constexpr const char* LOCK_GO_TO_CHECKPOINT = "GoToCheckpoint";
    static constexpr const char* LOCK_DO_ZIPLINE = "DoZipline";
    static constexpr const char* LOCK_CLIMB_EXIT_TOP = "ClimpExitTop";
    static constexpr const char* LOCK_DIE = "Die";

    static constexpr float JUMP_BUFFER_TIME = 0.2f;     // s a press in the air waits for ground
    static constexpr float MAX_SCALE = 10;              // growth cap without a ceiling above
    static constexpr float DIE_ANIM_TIME = 0.767f;      // length of the death animation, s
    static constexpr float RECOVER_ANIM_TIME = 0.867f;  // length of the recovery animation, s

    // Death reasons handed to the controller.
    static constexpr const char* DIE_FALL_TOO_FAR = "FallTooFar";
    static constexpr const char* DIE_DEAD_ZONE_PREFIX = "DeadZone-";  // + the zone's object name

    // --- binding and input ---
    // Binds the model's Animator and the root's CharacterController. `baseController` may be
    // null (an undriven character). A null model is a programming error.
    void Init(engine::GameObject* model, IMotorController* baseController);
    // Back to a motor that was never bound, its capsule at the template's size: what a kept
    // character body does before it is bound to its next model (Init), so nothing of the last
    // run (locks, velocity, checkpoint, ladder, platform, scale, death) carries over. Call it
    // while the object is inactive: its sequences have ended with its activity.
    void Unbind();
    // Ignored while LockInput is on.
    void SetMovement(engine::Vector2 moveHoriz, float inputClimb);
    // Moves the capsule at once, with collision (air-force zones).
    void Move(const engine::Vector3& motion);
    // Clears the input (unless LockInput) and all velocity.
    void StopMove();
    // True when the move that touched the surface went downward.
    static bool SurfaceHit(const engine::ControllerHit& hit);

    // --- jumping and springs ---
    // Jumps when grounded; in the air the player's press waits up to JUMP_BUFFER_TIME for
    // ground. Returns whether it jumped now.
    bool RequestJump();
    // An impulse in m/s added to the motion; decays linearly to zero in one second.
    void SpringJump(const engine::Vector3& force);

    // --- scaling ---
    void SetScaleRange(float min, float max);
    // Growth is capped by the free height above; returns the resulting scale.
    float TrySetScale(float newScale);
    void ResetScale();
    float GetMaxScale() const;

    // --- special moves ---
    // Puts the character back at `checkpoint`, which becomes current.
    void GoToCheckpoint(ICheckpoint& checkpoint);
    // Puts the character at the destination's pose at once; input is locked while the camera
    // turns back behind it.
    void Teleport(const engine::Transform& destination);
    // Rides `zipline` hanging from `handle`, handed back to the zipline (IZipline::ReleaseHandle)
    // when the ride is over.
    engine::SequenceHandle DoZipline(IZipline& zipline, engine::GameObject& handle);
    // Dies, then comes back at the current checkpoint when the level allows it. Ignored while
    // dead.
    engine::SequenceHandle DieAndRespawn(const std::string& why);
    // The checkpoint the character comes back to; null before the first one.
    ICheckpoint* CurrCP() const;

    // --- locks ---
    void AddLock(const std::string& key);     // update lock, once per key
    void RemoveLock(const std::string& key);  // one occurrence
    void AddInputLock(const std::string& key);
    void RemoveInputLock(const std::string& key);
    // Final: the level is over.
    void PlayVictory();

    // --- properties ---
    bool IsPlayer() const { return isPlayer; }
    float Scale() const { return scale; }
    bool IgnoreGravity() const { return ignoreGravity; }
    void SetIgnoreGravity(bool value) { ignoreGravity = value; }
    bool IsGrounded() const { return isGrounded; }
    bool IsJumping() const { return isJumping; }
    bool IsDead() const { return isDead; }
    // The reason of the last death ("FallTooFar", "DeadZone-<zone>"); empty before any.
    const std::string& DeathReason() const { return deathReason; }
    bool IsClimbing() const { return currLadder.get() != nullptr; }
    bool InFlyZone() const { return inFlyZone; }
    float LastGroundY() const { return lastGroundY; }
    engine::Collider* CurrLadder() const { return currLadder.get(); }
    bool LockInput() const { return !lockInput.empty(); }
    bool LockUpdate() const { return !lockUpdate.empty(); }
    bool HasMoveInput() const { return inputHoriz.SqrMagnitude() > 0.001f; }
    float MoveSpeed() const { return moveSpeed; }
    float JumpHeight() const { return jumpHeight * scale; }
    float GroundedRadius() const { return groundedRadius * scale; }
    float Gravity() const { return gravity * scale; }
    engine::CharacterController* Controller() const { return controller; }
    engine::Animator* Anim() const { return anim; }
    AnimatorRootMotion* RootMotion() const { return rootMotion.get(); }
    MovingPlatformSupport* PlatformSupport() const { return platformSupport.get(); }

    // --- engine hooks ---
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerHit& hit) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Looks up the level and its follow camera now, as the level starts: each is a search of
    // the whole scene, which the first climb, death or respawn would otherwise pay for.
    static void FindSceneServices();

private:
    void Step();
    void GroundedCheck();
    void DoJump();
    void MoveStep();
    void Resize();
    void PlayClip(const std::string& clip);
    engine::Sequence JumpBuffer();
    engine::Sequence SpringDecay();
    // Special moves (CharacterMotorMoves.cpp).
    void FallCheck();
    void StartDying(const std::string& why);
    // Dies in a dead zone: the reason names the zone.
    void StartDyingIn(const engine::GameObject& zone);
    // The death's reason is dyingWhy, set by DieAndRespawn just before.
    engine::Sequence DieAndRespawnSequence();
    engine::Sequence Die();
    void DoReset();
    engine::Sequence GoToCheckpointSequence();
    engine::Sequence TeleportSequence();
    engine::Sequence ZiplineSequence(engine::Ref<engine::Component> ziplineHost, IZipline* zipline,
                                     engine::Ref<engine::GameObject> handle);
    void TryEnterLadder(const engine::ControllerHit& hit);
    void ClimbStep();
    void LeaveLadder();
    engine::Sequence ClimbExitTop();
    engine::Sequence UnlockInputLater(std::string key, float seconds);
    void ReachCheckpoint(engine::Collider& zone);
    void SetApplyRootMotion(bool active);
    void ForgetPlatform();
    // The root jumped (a respawn, a teleport): drawn at once where it is now.
    void Jumped();
    // The camera follows the player only; these do nothing for other characters' own calls.
    engine::Sequence ResetCamera(float duration);
    static void LockCamera(bool locked);
    static IMotorLevel* Level();
    // The level's follow camera, with its component in `host`; null when the scene has none.
    static IMotorCamera* Camera(engine::Ref<engine::Component>& host);

    IMotorController* baseController = nullptr;
    engine::Animator* anim = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Transform* model = nullptr;
    bool initialised = false;
    bool isPlayer = false;

    float groundedRadius = 0;
    float startRadius = 0;
    float startHeight = 0;
    engine::Vector2 velocityXZ;
    float velocityY = -2;
    engine::Vector2 inputHoriz;
    float inputClimb = 0;
    float lastGroundY = -3.40282347e+38f;
    bool inFlyZone = false;
    std::optional<engine::Vector2> slideXZForward;
    engine::Vector2 slideXZVelocity;
    float fallTimeoutDelta = 0;
    engine::Vector3 springJumpForce;
    float springJumpForceLength = 0;
    bool reduceSpringJumpForceRunning = false;
    engine::SequenceHandle springDecay;
    engine::Ref<engine::Collider> currInteractableCol;
    engine::Ref<engine::Component> currInteractableHost;  // keeps currInteractableObj honest
    IInteractableObj* currInteractableObj = nullptr;
    engine::Ref<engine::Collider> currStayableCol;
    engine::Ref<engine::Component> currStayableHost;
    IStayableObj* currStayableObj = nullptr;
    bool fallStuck = false;
    engine::Vector3 fallStuckEscapeDir;
    float lowestHitPointY = 100000;
    float scaleCheckStart = 0;
    float scaleCheckLength = 0;
    engine::Ref<engine::Collider> currLadder;
    float enterLadderTime = 0;
    float ladderMinY = 0;
    float ladderMaxY = 0;
    engine::Ref<engine::Component> currCPHost;  // keeps currCP honest
    ICheckpoint* currCP = nullptr;
    engine::Ref<AnimatorRootMotion> rootMotion;
    engine::Ref<MovingPlatformSupport> platformSupport;
    engine::Ref<engine::InterpolatedTransform> drawnPose;

    // The player's jump under way: where it left the ground and the highest point so far.
    bool jumpRising = false;
    float jumpFromY = 0;
    float jumpApexY = 0;

    float scale = 1;
    bool ignoreGravity = false;
    bool isGrounded = false;
    bool isJumping = false;
    bool isDead = false;
    std::string deathReason;
    std::string dyingWhy;  // the reason of the death being started, kept for its room
    std::vector<std::string> lockInput;
    std::vector<std::string> lockUpdate;
    static constexpr size_t LOCK_ROOM = 8;     // locks held at once before the lists grow
    static constexpr size_t REASON_ROOM = 64;  // a death's reason ("DeadZone-" and the zone's name)
};
