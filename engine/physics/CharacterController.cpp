#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NestedLists.h"
#include "engine/core/Time.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/internal/CapsuleMover.h"
#include "engine/physics/internal/ColliderBody.h"
#include "engine/physics/internal/ControllerState.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float MIN_RADIUS = 0.001f;  // m
constexpr float MIN_SKIN = 0.001f;    // m: contacts need some slack to count as touching

// A Move's hits and the components told of them, taken out before its handlers run: a handler
// may move this controller or another again, and that Move records and tells its own. One list
// per depth of nested Moves, kept from step to step (moves happen on the main thread only).
constexpr size_t KEPT_DEPTHS = 2;  // a Move and one made from its handlers
NestedLists<detail::ControllerHitRecord>& TellingHits() {
    static NestedLists<detail::ControllerHitRecord> lists = [] {
        NestedLists<detail::ControllerHitRecord> made;
        made.Reserve(KEPT_DEPTHS, detail::ControllerState::HIT_ROOM);
        return made;
    }();
    return lists;
}
NestedLists<Ref<Component>>& TellingTargets() {
    static NestedLists<Ref<Component>> lists = [] {
        NestedLists<Ref<Component>> made;
        made.Reserve(KEPT_DEPTHS, detail::ControllerState::HIT_ROOM);
        return made;
    }();
    return lists;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rebuilds the swept capsule when the tuning or the object's scale changed.
bool RefreshCapsule(CharacterController& cc, detail::ControllerState& s) {
    Vector3 scale = cc.GetTransform().LossyScale();
    if (s.sweepShape && cc.radius == s.radius && cc.height == s.height && cc.skinWidth == s.skinWidth &&
        cc.center == s.center && scale == s.scale) {
        return false;
    }
    s.radius = cc.radius;
    s.height = cc.height;
    s.skinWidth = cc.skinWidth;
    s.center = cc.center;
    s.scale = scale;
    if (!std::isfinite(cc.radius) || !std::isfinite(cc.height) || cc.radius <= 0 || !Finite(cc.center)) {
        Log::Warning("CharacterController on " + cc.GetGameObject().Path() +
                     " has an invalid size; using the smallest capsule");
    }
    float across = std::max(std::fabs(scale.x), std::fabs(scale.z));
    float r = std::isfinite(cc.radius) ? std::fabs(cc.radius) * across : 0.0f;
    s.worldRadius = std::max(MIN_RADIUS, r);
    float h = std::isfinite(cc.height) ? std::fabs(cc.height) * std::fabs(scale.y) : 0.0f;
    s.worldHeight = std::max(h, 2.0f * s.worldRadius);
    float skin = std::isfinite(cc.skinWidth) ? cc.skinWidth : 0.0f;
    s.skin = std::clamp(skin, MIN_SKIN, std::max(MIN_SKIN, s.worldRadius));
    s.offset = Finite(cc.center) ? Vector3::Scale(cc.center, scale) : Vector3::Zero();
    float cylinder = s.worldHeight - 2.0f * s.worldRadius;
    s.sweepShape = std::make_unique<btCapsuleShape>(s.worldRadius + s.skin, cylinder);
    s.probeShape = std::make_unique<btCapsuleShape>(s.worldRadius + s.skin + detail::CONTACT_GAP, cylinder);
    s.probe.setCollisionShape(s.probeShape.get());
    s.needsRecovery = true;
    return true;
}

}  // namespace

CharacterController::CharacterController() : state_(std::make_unique<detail::ControllerState>()) {
    // The lists a Move tells its hits from get their room with the first controller, not in play.
    TellingHits();
    TellingTargets();
}

CharacterController::~CharacterController() = default;

ColliderShape CharacterController::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = std::isfinite(radius) ? std::max(MIN_RADIUS, std::fabs(radius)) : MIN_RADIUS;
    s.height = std::isfinite(height) ? std::fabs(height) : 0.0f;
    s.direction = 1;
    s.upright = true;
    return s;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    state_->needsRecovery = true;
    state_->hasLast = false;
    // A capsule (back) in play has made no move yet: a kept one must not report its last run's.
    state_->flags = CollisionFlags::None;
    state_->grounded = false;
    state_->velocity = Vector3::Zero();
}

bool CharacterController::IsGrounded() const {
    return state_->grounded;
}

CollisionFlags CharacterController::GetCollisionFlags() const {
    return state_->flags;
}

Vector3 CharacterController::Velocity() const {
    return state_->velocity;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    detail::ControllerState& s = *state_;
    detail::ColliderBody* body = PhysicsBody();
    if (!IsActiveAndEnabled() || !body || body->registryIndex < 0 || !body->inWorld)
        return CollisionFlags::None;
    detail::PhysicsWorld& world = detail::PhysicsWorld::I();
    world.EnsureSynced();
    if (RefreshCapsule(*this, s)) world.SyncNow(*this);

    Transform& t = GetTransform();
    Vector3 root = t.Position();
    Quaternion rot = t.Rotation();
    Vector3 offset = rot * s.offset;
    Vector3 centre = root + offset;

    // Push out first when something may have moved into the capsule: a teleport, a resize, or
    // a moving collider near it since the last check.
    if (!s.hasLast || !(centre == s.lastCenter)) s.needsRecovery = true;
    if (!s.needsRecovery && world.SyncStamp() != s.checkedStamp) {
        Vector3 reach(s.worldRadius + s.skin, 0.5f * s.worldHeight + s.skin, s.worldRadius + s.skin);
        if (world.MovedSince(detail::ToBt(centre - reach), detail::ToBt(centre + reach), s.checkedStamp)) {
            s.needsRecovery = true;
        }
    }
    s.checkedStamp = world.SyncStamp();

    Vector3 wanted = motion;
    if (!Finite(wanted)) {
        Log::Warning("CharacterController.Move on " + GetGameObject().Path() +
                     " got a motion that is not a number");
        wanted = Vector3::Zero();
    }

    s.hits.clear();
    CollisionFlags flags = CollisionFlags::None;
    detail::CapsuleMover mover(world, s, *body->object, body->link, stepOffset, slopeLimit);
    if (s.needsRecovery) {
        centre = mover.Recover(centre);
        s.needsRecovery = false;
    }
    centre = mover.Slide(centre, wanted, flags);

    Vector3 newRoot = centre - offset;
    if (!(newRoot == root)) t.SetPosition(newRoot);
    world.MoveObject(*body->object, btTransform(btQuaternion::getIdentity(), detail::ToBt(centre)));
    body->lastPos = t.Position();
    body->lastRot = rot;
    s.lastCenter = body->lastPos + offset;
    s.hasLast = true;
    float dt = Time::DeltaTime();
    s.velocity = dt > 0 ? (body->lastPos - root) / dt : Vector3::Zero();
    s.flags = flags;
    s.grounded = HasFlag(flags, CollisionFlags::Below);

    if (s.hits.empty()) return flags;
    // Handlers run after the move is complete; they may move, disable or destroy anything,
    // this controller included.
    NestedLists<detail::ControllerHitRecord>::Lease hitsLease(TellingHits());
    std::vector<detail::ControllerHitRecord>& hits = hitsLease.List();
    hits.swap(s.hits);  // a Move from a handler records into the room handed back
    Ref<CharacterController> self(this);
    NestedLists<Ref<Component>>::Lease targetsLease(TellingTargets());
    std::vector<Ref<Component>>& targets = targetsLease.List();
    for (const auto& c : GetGameObject().Components()) targets.emplace_back(c.get());
    float total = wanted.Magnitude();
    Vector3 direction = total > 0 ? wanted / total : Vector3::Zero();
    for (const auto& record : hits) {
        if (!record.collider) continue;
        ControllerHit hit;
        hit.controller = this;
        hit.collider = record.collider.get();
        hit.point = record.point;
        hit.normal = record.normal;
        hit.moveDirection = direction;
        hit.moveLength = record.moveLength;
        for (auto& target : targets) {
            Component* c = target.get();
            if (c && c->IsActiveAndEnabled() && record.collider) c->OnControllerColliderHit(hit);
            if (!self) return flags;
        }
    }
    return flags;
}

void CharacterController::ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) {
    Move(deltaPosition);
    if (!(deltaRotation == Quaternion::Identity()))
        GetTransform().SetRotation(deltaRotation * GetTransform().Rotation());
}

}  // namespace engine
