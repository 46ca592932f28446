// Sections: helpers | binding and input | step | grounding | jumping | springs | movement |
// scaling | locks | contacts and zones. The special moves are in CharacterMotorMoves.cpp.
#include "game/parkour/motor/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/automation/EventLog.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/data/RefData.h"
#include "game/data/Tags.h"
#include "game/parkour/motor/AnimatorRootMotion.h"
#include "game/parkour/motor/FindInterface.h"
#include "game/parkour/motor/IInteractableObj.h"
#include "game/parkour/motor/IMotorController.h"
#include "game/parkour/motor/IStayableObj.h"
#include "game/parkour/motor/MovingPlatformSupport.h"

using engine::Vector2;
using engine::Vector3;

// ---- helpers -------------------------------------------------------------------------------

namespace {

// Goes at most maxDelta along the straight line and lands exactly on the target when it is nearer:
// from (3, 0) towards zero, a maxDelta of 1 gives (2, 0) and one of 4 gives zero.
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float length = d.Magnitude();
    if (length <= maxDelta || length == 0) return target;
    return current + d / length * maxDelta;
}

}  // namespace

// ---- binding and input ---------------------------------------------------------------------

void CharacterMotor::Init(engine::GameObject* modelObject, IMotorController* motorController) {
    // Both checks come before any field is written, so a failed call leaves an earlier binding as
    // it was.
    if (!modelObject) throw engine::ArgumentNullException("model");
    auto* capsule = GetComponent<engine::CharacterController>();
    if (!capsule) throw engine::ArgumentException("The character has no CharacterController.", "model");
    baseController = motorController;
    isPlayer = motorController && motorController->IsPlayerController();
    // Room taken now spares an allocation when keys and reasons are stored during play, as long as
    // they fit.
    lockInput.reserve(LOCK_ROOM);
    lockUpdate.reserve(LOCK_ROOM);
    deathReason.reserve(REASON_ROOM);
    dyingWhy.reserve(REASON_ROOM);
    model = &modelObject->GetTransform();
    anim = modelObject->GetComponentInChildren<engine::Animator>(true);
    controller = capsule;
    // The model's clips move the character only while a special move asks for it.
    engine::GameObject& animated = anim ? anim->GetGameObject() : *modelObject;
    // Reused when the same model is bound again, so that a single component receives the
    // animation's motion.
    AnimatorRootMotion* motion = animated.GetComponent<AnimatorRootMotion>();
    if (!motion) motion = animated.AddComponent<AnimatorRootMotion>();
    motion->Init(controller);
    motion->SetApplyRootMotion(false);
    rootMotion = motion;
    platformSupport = GetComponent<MovingPlatformSupport>();
    if (platformSupport) platformSupport->SetMotor(this);
    // The root moves in steps; frames in between draw it on its way.
    engine::InterpolatedTransform* drawn = GetComponent<engine::InterpolatedTransform>();
    if (!drawn) drawn = GetGameObject().AddComponent<engine::InterpolatedTransform>();
    drawnPose = drawn;
    if (initialised) {
        // A model swapped in takes the size the character has now; the capsule is already
        // scaled, so its unscaled measures stay those of the first binding.
        Resize();
        return;
    }
    // Taken at scale 1, before `initialised` is set: Resize multiplies these measures by the
    // scale, so they must not come from a capsule that is already scaled.
    groundedRadius = controller->radius * 0.75f;
    startRadius = controller->radius;
    startHeight = controller->height;
    initialised = true;
}

void CharacterMotor::Unbind() {
    // Has to run before the fields below are cleared, because Resize needs the controller, the
    // model and `initialised`.
    if (initialised) {
        scale = 1;
        Resize();  // the capsule's measures of the first binding
    }
    if (platformSupport) {
        platformSupport->Clear();
        platformSupport->SetMotor(nullptr);
    }
    if (rootMotion) rootMotion->Init(nullptr);  // the model may go to another character
    input = MotorInput{};
    baseController = nullptr;
    anim = nullptr;
    controller = nullptr;
    model = nullptr;
    initialised = false;
    isPlayer = false;
    groundedRadius = startRadius = startHeight = 0;
    velocityXZ = inputHoriz = slideXZVelocity = Vector2::Zero();
    velocityY = -2;
    inputClimb = 0;
    lastGroundY = -3.40282347e+38f;
    inFlyZone = false;
    slideXZForward.reset();
    fallTimeoutDelta = 0;
    springJumpForce = fallStuckEscapeDir = Vector3::Zero();
    springJumpForceLength = 0;
    reduceSpringJumpForceRunning = false;
    springDecay.reset();
    currInteractableCol.reset();
    currInteractableHost.reset();
    currInteractableObj = nullptr;
    currStayableCol.reset();
    currStayableHost.reset();
    currStayableObj = nullptr;
    fallStuck = false;
    // A start value for the search for the lowest contact: a hit has to lie below it to be taken.
    lowestHitPointY = 100000;
    scaleCheckStart = scaleCheckLength = 0;
    currLadder.reset();
    enterLadderTime = ladderMinY = ladderMaxY = 0;
    currCPHost.reset();
    currCP = nullptr;
    rootMotion.reset();
    platformSupport.reset();
    drawnPose.reset();
    jumpRising = false;
    jumpFromY = jumpApexY = 0;
    scale = 1;
    ignoreGravity = false;
    isGrounded = isJumping = isDead = false;
    deathReason.clear();
    dyingWhy.clear();
    lockInput.clear();
    lockUpdate.clear();
}

// Under a lock the previous input is kept, not zeroed. The jump off a ladder relies on this: it
// locks input and then writes its own push into inputHoriz.
void CharacterMotor::SetMovement(Vector2 moveHoriz, float climb) {
    if (LockInput()) return;
    inputHoriz = moveHoriz;
    inputClimb = climb;
}

void CharacterMotor::Move(const Vector3& motion) {
    if (controller) controller->Move(motion);
}

void CharacterMotor::StopMove() {
    // Input forced in under a lock is left alone; only the velocity built from it is cleared, and
    // the next movement step builds it anew.
    if (!LockInput()) {
        inputHoriz = Vector2::Zero();
        inputClimb = 0;
    }
    velocityY = -2;
    velocityXZ = Vector2::Zero();
    jumpRising = false;  // a jump cut short is no jump to report
    if (anim) anim->SetFloat(ANIM_MOVE_SPEED, 0);
}

// True for a contact made while moving clearly downward, such as landing on a surface; a sideways
// bump has a y near zero and fails.
bool CharacterMotor::SurfaceHit(const engine::ControllerHit& hit) {
    return hit.moveDirection.y < -0.3f;
}

// ---- step ----------------------------------------------------------------------------------

void CharacterMotor::FixedUpdate() {
    if (!initialised) return;
    Step();
    // The move may have destroyed the support along with anything else.
    if (platformSupport) platformSupport->AfterStep();
}

// Input and jump come first, so a press acts in the same step, judged by the ground test of an
// earlier one. FallCheck and the platform update stand before the lock test and therefore also run
// for a locked character. On a ladder, ClimbStep takes the place of both the ground test and the
// normal movement.
void CharacterMotor::Step() {
    SetMovement(input.moveHoriz, input.climb);
    if (input.jump) {
        // Cleared before the request, so one press is used once even when RequestJump refuses it.
        input.jump = false;
        RequestJump();
    }
    FallCheck();
    if (platformSupport) platformSupport->DoUpdate();
    if (LockUpdate()) return;
    if (IsClimbing()) {
        ClimbStep();
        return;
    }
    GroundedCheck();
    MoveStep();
}

// ---- grounding -----------------------------------------------------------------------------

void CharacterMotor::GroundedCheck() {
    // The sphere sits at the root, which is the foot of the capsule since Resize puts the
    // capsule's centre half its height above. Trigger zones do not count as ground.
    bool grounded = engine::Physics::CheckSphere(GetTransform().Position(), GroundedRadius(), groundLayers,
                                                 engine::QueryTriggerInteraction::Ignore);
    if (grounded != isGrounded) {
        isGrounded = grounded;
        if (grounded) {
            if (const RefData* ref = RefData::I()) PlayClip(ref->audio.landing);
            // Cleared only on the change from air to ground. In a jump's first steps the sphere
            // may still touch the floor, but without a change of state the jump stays marked.
            isJumping = false;
        } else {
            fallTimeoutDelta = fallTimeout;
        }
        if (anim) anim->SetBool(ANIM_GROUNDED, grounded);
    }
    // A jump holds the countdown, so the fall animation belongs to walking off an edge. It fires
    // once, in the step where the counter passes zero.
    if (!isGrounded && !isJumping && fallTimeoutDelta > 0) {
        fallTimeoutDelta -= engine::Time::DeltaTime();
        if (fallTimeoutDelta <= 0 && anim) anim->SetTrigger(ANIM_DO_FALL);
    }
}

void CharacterMotor::PlayClip(const std::string& clip) {
    // Sounds go through the controller, so a character bound without one is silent.
    if (baseController) baseController->PlaySound(clip);
}

// ---- jumping -------------------------------------------------------------------------------

bool CharacterMotor::RequestJump() {
    if (!initialised || LockInput() || LockUpdate()) return false;
    if (IsClimbing()) {
        // Off the ladder backward: the backward push holds for the first half second.
        AddInputLock(LOCK_JUMP_ON_LADDER);
        LeaveLadder();
        Vector3 back = -GetTransform().Forward();
        // Written directly because SetMovement ignores input while the lock just added is on.
        inputHoriz = Vector2(back.x, back.z);
        // Called without a ground test, as the character hangs on the ladder.
        DoJump();
        StartSequence(UnlockInputLater(LOCK_JUMP_ON_LADDER, 0.5f));
        return true;
    }
    if (isGrounded) {
        DoJump();
        return true;
    }
    // False means only that no jump started now: for the human player the buffer may still start
    // one on landing. Other characters lose the request.
    if (isPlayer) StartSequence(JumpBuffer());
    return false;
}

engine::Sequence CharacterMotor::JumpBuffer() {
    // The press is kept for the landing: checked in this step and in each step after, once
    // the step's grounding test has run. The locks are not tested again.
    float elapsed = 0;
    while (elapsed <= JUMP_BUFFER_TIME) {
        if (isGrounded) {
            DoJump();
            engine::Log::Info("Coyote Jump!");
            co_return;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

void CharacterMotor::DoJump() {
    // Height and gravity both shrink with the scale, so the launch speed is proportional to it. At
    // scale 0.5 the character starts at half the speed, rises half as high and takes the same time
    // to the top. Gravity must be negative for the root to exist.
    velocityY = std::sqrt(-2 * jumpHeight * scale * gravity * scale);
    if (isPlayer) {
        // The start height is also the first apex, which MoveStep then raises as the root climbs.
        jumpFromY = jumpApexY = GetTransform().Position().y;
        jumpRising = true;
    }
    if (anim) anim->SetTrigger(ANIM_DO_JUMP);
    if (const RefData* ref = RefData::I()) PlayClip(ref->audio.jump);
    isJumping = true;
}

// ---- springs -------------------------------------------------------------------------------

void CharacterMotor::SpringJump(const Vector3& force) {
    springJumpForce = force;
    // The full length becomes the decay per second, so a force fades in about one second whatever
    // its strength: 12 loses 12 per second, 5 loses 5.
    springJumpForceLength = force.Magnitude();
    // A decay under way goes on with the new force and rate.
    if (!reduceSpringJumpForceRunning || !springDecay.IsRunning()) springDecay = StartSequence(SpringDecay());
}

engine::Sequence CharacterMotor::SpringDecay() {
    // Stays true if the sequence is stopped before its last line, which is why SpringJump also
    // asks whether the sequence is running.
    reduceSpringJumpForceRunning = true;
    while (springJumpForce.SqrMagnitude() >= 1e-10f) {
        co_await engine::NextFrame();
        springJumpForce = Vector3::MoveTowards(springJumpForce, Vector3::Zero(),
                                               springJumpForceLength * engine::Time::DeltaTime());
    }
    reduceSpringJumpForceRunning = false;
}

// ---- movement ------------------------------------------------------------------------------

void CharacterMotor::MoveStep() {
    float dt = engine::Time::DeltaTime();
    engine::Transform& root = GetTransform();

    // Vertical: hold the capsule onto the ground, or fall with the fall speed capped at half the
    // scaled gravity value per second.
    if (isGrounded) {
        // An upward speed is kept, or a jump would be cancelled while the sphere still touches the
        // ground it leaves.
        if (velocityY < 0) velocityY = -0.5f * moveSpeed;
    } else if (ignoreGravity) {
        // Holds the height in the air; an upward speed is dropped as well as a fall.
        velocityY = 0;
    } else {
        // With gravity -30 and scale 0.5, the character accelerates by -15 m/s² and falls no
        // faster than -7.5 m/s.
        velocityY = std::max(0.5f * gravity * scale, velocityY + gravity * scale * dt);
    }

    // Horizontal: input sets the speed at once; without it the ground brakes and the air keeps it.
    if (HasMoveInput()) {
        velocityXZ = inputHoriz * moveSpeed;
    } else if (isGrounded) {
        velocityXZ = MoveTowards(velocityXZ, Vector2::Zero(), acceleration * dt);
    }

    // Slide: carried along the zone at moveSpeed; only the sideways part of the input remains.
    if (slideXZForward) {
        slideXZVelocity = MoveTowards(slideXZVelocity, *slideXZForward, acceleration * 0.5f);
        float length = slideXZVelocity.Magnitude();
        // A zone whose forward points straight up or down gives a zero direction, which cannot be
        // divided by.
        if (length > 0) {
            Vector2 along = slideXZVelocity / length;
            // Removes the part of the velocity that lies along the slide. With the slide along (0,
            // 1) and a velocity of (3, 4), the dot product is 4 and (3, 0) remains, so input can
            // steer but neither speed up nor brake the slide.
            Vector2 sideways = velocityXZ - along * Vector2::Dot(velocityXZ, along);
            velocityXZ = slideXZVelocity * moveSpeed + sideways;
        }
    }

    // Kept for the comparison after the move, which tells whether the height changed at all.
    float rootY = root.Position().y;
    // The spring force is added to this move only and never stored in the velocity, so its decay
    // leaves no speed behind and neither the facing nor the animation speed sees it.
    controller->Move(Vector3(velocityXZ.x + springJumpForce.x, velocityY + springJumpForce.y,
                             velocityXZ.y + springJumpForce.z) *
                     dt);

    // Wedged in the air: the move changed nothing, so push away from the lowest contact.
    if (fallStuck) {
        // Works over two steps. A step in the air that leaves the height unchanged sets the flag;
        // contacts reported while it is set are searched for the lowest one; the next step then
        // pushes away from that at three capsule radii per second, 1.2 m/s for a radius of 0.4.
        // Clearing the flag first lets later contacts reset the search.
        fallStuck = false;
        Vector3 dir =
            fallStuckEscapeDir.Magnitude() > 1e-5f ? fallStuckEscapeDir.Normalized() : Vector3::Zero();
        controller->Move(dir * 3 * controller->radius * dt);
    } else if (!isGrounded && !IsClimbing() && engine::Mathf::Approximately(rootY, root.Position().y)) {
        fallStuck = true;
    }

    if (jumpRising) {
        // The player's jump at its top: the events file shows how high jumps go.
        jumpApexY = std::max(jumpApexY, root.Position().y);
        // The first step without upward speed ends the rise, whether gravity used it up or
        // something else set it to zero.
        if (velocityY <= 0) {
            jumpRising = false;
            // Checked first: the fields are built on the heap even when no events file is open.
            if (engine::EventLog::IsOpen())
                engine::EventLog::Write("jump_apex",
                                        {{"from", jumpFromY}, {"height", jumpApexY - jumpFromY}});
        }
    }

    // A standing character has no direction to face and keeps its rotation; on a ladder the climb
    // decides the facing.
    if (velocityXZ.SqrMagnitude() >= 1e-10f && !IsClimbing()) {
        engine::Quaternion facing = engine::Quaternion::LookRotation(Vector3(velocityXZ.x, 0, velocityXZ.y));
        root.SetRotation(engine::Quaternion::RotateTowards(root.Rotation(), facing, rotateSpeed * dt));
    }

    if (anim) {
        // Speed relative to body size: at scale 0.5, 7 m/s is reported as 14, so short legs step
        // faster.
        anim->SetFloat(ANIM_MOVE_SPEED, velocityXZ.Magnitude() / scale);
        anim->SetBool(ANIM_SLIDE, slideXZForward.has_value());
    }
}

// ---- scaling -------------------------------------------------------------------------------

void CharacterMotor::SetScaleRange(float min, float max) {
    // Uses the capsule's height at the time of the call. With a height of 1.8, min 0.5 and max 2,
    // the overhead ray starts 0.9 above the root and is 3.6 long. Without a controller both become
    // zero.
    float height = controller ? controller->height : 0;
    scaleCheckStart = height * min;
    scaleCheckLength = height * max;
}

float CharacterMotor::TrySetScale(float newScale) {
    // Tested before the locks, so a bad number throws even when the change would have been
    // refused. NaN and infinity fail here too.
    if (!std::isfinite(newScale) || newScale <= 0)
        throw engine::ArgumentOutOfRangeException("newScale", "A scale must be a positive number.");
    if (!initialised || LockInput()) return scale;
    // Only growing asks for the room overhead. The size reached can be less than the one asked
    // for, so callers should read the returned scale.
    if (newScale > scale) newScale = std::min(newScale, GetMaxScale());
    scale = newScale;
    Resize();
    return scale;
}

void CharacterMotor::ResetScale() {
    // Applies whatever the input locks say and without measuring the room overhead.
    scale = 1;
    Resize();
}

float CharacterMotor::GetMaxScale() const {
    if (!initialised || startHeight <= 0) return MAX_SCALE;
    Vector3 root = GetTransform().Position();
    engine::RaycastHit hit;
    // Looks straight up from scaleCheckStart above the root for anything in the ground layers,
    // ignoring triggers.
    if (engine::Physics::Raycast(root + Vector3::Up() * scaleCheckStart, Vector3::Up(), hit, scaleCheckLength,
                                 groundLayers, engine::QueryTriggerInteraction::Ignore)) {
        // Leaves 5% of the gap free and divides by the unscaled height, so the result is an
        // absolute scale, not a factor on the present one. A ceiling 2 m above the root and a
        // start height of 1.9 give exactly 1.
        return (hit.point.y - root.y) * 0.95f / startHeight;
    }
    return MAX_SCALE;
}

void CharacterMotor::Resize() {
    if (!initialised) return;
    // Computed from the first binding's measures, so repeated calls do not add up.
    controller->radius = scale * startRadius;
    controller->height = scale * startHeight;
    // Half the height up keeps the capsule's foot on the root at every size: 1.8 at scale 0.5
    // gives a height of 0.9 and a centre at 0.45.
    controller->center = Vector3(0, controller->height / 2, 0);
    if (model) model->SetLocalScale(Vector3::One() * scale);
}

// ---- locks ---------------------------------------------------------------------------------

void CharacterMotor::AddLock(const std::string& key) {
    // A key is added once however often it is asked for, so a single RemoveLock frees it.
    if (std::find(lockUpdate.begin(), lockUpdate.end(), key) == lockUpdate.end()) lockUpdate.push_back(key);
}

void CharacterMotor::RemoveLock(const std::string& key) {
    auto it = std::find(lockUpdate.begin(), lockUpdate.end(), key);
    if (it != lockUpdate.end()) lockUpdate.erase(it);
}

void CharacterMotor::AddInputLock(const std::string& key) {
    // Unlike AddLock this keeps duplicates: two holders of the same key each need their own
    // RemoveInputLock, which takes out one entry at a time.
    lockInput.push_back(key);
}

void CharacterMotor::RemoveInputLock(const std::string& key) {
    auto it = std::find(lockInput.begin(), lockInput.end(), key);
    if (it != lockInput.end()) lockInput.erase(it);
}

void CharacterMotor::PlayVictory() {
    if (isDead) return;
    // Stops grounding and movement until the key is removed or Unbind clears the list.
    lockUpdate.push_back(LOCK_PLAY_VICTORY);
    if (anim) anim->SetTrigger(ANIM_DO_VICTORY);
}

// ---- contacts and zones --------------------------------------------------------------------

void CharacterMotor::OnControllerColliderHit(const engine::ControllerHit& hit) {
    // Gathers the escape direction for MoveStep, pointing from the lowest contact to the root.
    // While the character is not stuck, each contact resets the search, so an old direction is not
    // used again.
    if (fallStuck) {
        if (hit.point.y < lowestHitPointY) {
            lowestHitPointY = hit.point.y;
            fallStuckEscapeDir = GetTransform().Position() - hit.point;
        }
    } else {
        fallStuckEscapeDir = Vector3::Zero();
        lowestHitPointY = 100000;
    }
    if (!hit.collider) return;
    engine::GameObject& other = hit.collider->GetGameObject();
    if (other.CompareTag(Tags::Untagged)) return;
    if (other.CompareTag(Tags::DeadZone)) {
        StartDyingIn(other);
    } else if (other.CompareTag(Tags::Ladder)) {
        TryEnterLadder(hit);
    } else if (other.CompareTag(Tags::Interactable)) {
        // A character standing on an object hits it step after step; the component search runs
        // again only for another collider or when the host is gone.
        if (currInteractableCol.get() != hit.collider || !currInteractableHost) {
            currInteractableObj = FindInterface<IInteractableObj>(other, currInteractableHost);
            currInteractableCol = hit.collider;
        }
        // The interface pointer is raw, so the host reference is tested before each use to catch a
        // destroyed object.
        if (currInteractableHost && currInteractableObj) currInteractableObj->OnHit(*this, hit);
    } else if (other.CompareTag(Tags::Goal)) {
        if (baseController) baseController->OnReachGoal();
    }
}

void CharacterMotor::OnTriggerEnter(engine::Collider& zone) {
    engine::GameObject& other = zone.GetGameObject();
    if (other.CompareTag(Tags::Checkpoint)) {
        ReachCheckpoint(zone);
    } else if (other.CompareTag(Tags::DeadZone)) {
        StartDyingIn(other);
    } else if (other.CompareTag(Tags::Interactable)) {
        engine::Ref<engine::Component> host;
        IStayableObj* stayable = FindInterface<IStayableObj>(other, host);
        if (!stayable) return;
        engine::Log::Info({"Enter Stayable: ", other.Name()});
        // Recorded before OnEnter, so the callback already finds the zone as the current one.
        currStayableCol = &zone;
        currStayableHost = host;
        currStayableObj = stayable;
        stayable->OnEnter(*this);
    }
}

void CharacterMotor::OnTriggerStay(engine::Collider& zone) {
    engine::GameObject& other = zone.GetGameObject();
    if (other.CompareTag(Tags::FlyZone)) {
        inFlyZone = true;
    } else if (other.CompareTag(Tags::SlideZone)) {
        Vector3 forward = zone.GetTransform().Forward();
        Vector2 flat(forward.x, forward.z);
        // Only the horizontal heading counts. A zone facing straight up or down has none and
        // yields zero instead of a division by almost nothing.
        slideXZForward = flat.Magnitude() > 1e-5f ? flat.Normalized() : Vector2::Zero();
        slideXZVelocity = Vector2::Zero();
    }
    // Only the zone recorded on entry is served, and only while its host still exists.
    if (currStayableCol.get() == &zone && currStayableHost && currStayableObj) currStayableObj->OnStay(*this);
}

void CharacterMotor::OnTriggerExit(engine::Collider& zone) {
    engine::GameObject& other = zone.GetGameObject();
    if (other.CompareTag(Tags::FlyZone)) {
        inFlyZone = false;
    } else if (other.CompareTag(Tags::SlideZone)) {
        slideXZForward.reset();
    }
    if (currStayableCol.get() == &zone) {
        engine::Log::Info({"Exit Stayable: ", other.Name()});
        // Taken out before the references are cleared, and called after: OnExit then finds no
        // current zone, and anything it sets is not wiped afterwards. A host already destroyed
        // gets no call.
        IStayableObj* stayable = currStayableHost ? currStayableObj : nullptr;
        currStayableCol.reset();
        currStayableHost.reset();
        currStayableObj = nullptr;
        if (stayable) stayable->OnExit(*this);
    }
}
