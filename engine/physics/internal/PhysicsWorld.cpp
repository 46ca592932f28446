// Sections: set-up and filters · colliders · bodies · joints · filtering · sync and step.
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderBody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/TriggerTracker.h"

namespace engine::detail {
namespace {

// ---------------------------------------------------------------- set-up and filters

// Keeps the broadphase pair list to what needs work: triggers with movers (trigger events) and
// solid pairs with a simulated body (contacts). Static-static pairs never exist.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    // Bullet asks this when two boxes first overlap and keeps the answer in its pair cache. A
    // later change of layer, trigger flag or ignore list is not noticed by itself, which is why
    // such changes go through Refresh.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Link* l0 = LinkOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Link* l1 = LinkOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (l0 && l1) return world->PairWanted(*l0, *l1);
        // Objects that are not ours filter by Bullet's groups.
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
};

// Contacts only where the solver needs them: trigger overlaps are tested by the trigger
// tracker, and kinematic or static pairs need no manifold.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Link* l0 = LinkOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    Link* l1 = LinkOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (l0 && l1) {
        if (l0->trigger || l1->trigger || (!l0->dynamic && !l1->dynamic)) return;
        // The cached pair was accepted under the rules of that moment. Asking again here keeps a
        // pair that is no longer wanted from producing contacts.
        if (!PhysicsWorld::I().PairWanted(*l0, *l1)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Between two linked objects these groups decide nothing, as PairFilter answers from the links. A
// controller gets its own group whether or not it counts as static.
int GroupOf(const Link& link, bool isStatic) {
    if (link.controller) return CHARACTER_GROUP;
    return isStatic ? STATIC_GROUP : DEFAULT_GROUP;
}

// A Rigidbody's drag is a per-second rate (v' = -drag v); Bullet damps by a fraction kept per
// second. Both give the same decay over one fixed step.
float DampingOf(float drag) {
    // Negative, zero, infinite and NaN drag all mean no damping, which also keeps them out of the
    // power below.
    if (!std::isfinite(drag) || drag <= 0) return 0;
    float step = Time::FixedDeltaTime();
    // With drag 2 and a step of 0.02 s, one step keeps 1 / 1.04 = 0.9615 of the speed. Over 50
    // steps that leaves 0.141, so the damping is 0.859. Bullet raises 1 - 0.859 to the power 0.02
    // and is back at 0.9615 per step.
    float keptPerStep = 1.0f / (1.0f + drag * step);
    return Mathf::Clamp(1.0f - std::pow(keptPerStep, 1.0f / step), 0.0f, 1.0f);
}

// Constant-time removal: the last entry fills the hole, so registry order is not kept. `index`
// refers to the item's own registryIndex. When the item is itself the last entry, the line that
// renumbers the moved entry writes to it too, so the -1 has to come last. An item that is not at
// its index is left alone.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item, int& index) {
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != item) return;
    list[index] = list.back();
    list[index]->registryIndex = index;
    list.pop_back();
    index = -1;
}

void EraseValue(std::vector<Link*>& list, Link* link) {
    list.erase(std::remove(list.begin(), list.end(), link), list.end());
}

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& lp, const Quaternion& lq) {
    return p == lp && q == lq;
}

}  // namespace

PhysicsWorld& PhysicsWorld::I() {
    // Never destroyed: components may still leave the world while the program exits.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // The dynamics world holds raw pointers to the dispatcher, broadphase, solver and
    // configuration, so they are made first and must live as long as it does.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders refresh their boxes when they move; only active objects need it per step.
    world_->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    world_->getPairCache()->setOverlapFilterCallback(filter.get());
    // Moving the unique_ptr does not move the filter itself, so the raw pointer given to the pair
    // cache just above stays valid.
    filter_ = std::move(filter);
    triggers_ = std::make_unique<TriggerTracker>();
    // All 32 bits set: at the start every layer collides with every other.
    for (auto& mask : layerMasks_) mask = ~0u;
    Runtime::I().AddSystem(FramePhase::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
    SceneManager::AddSceneLoadedListener([this](Scene&) { Settle(); });
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& c) {
    // The record outlives a disable. RemoveCollider frees its shape and object but leaves the
    // record, and registryIndex tells whether it is registered at present.
    if (!c.body_) c.body_ = std::make_unique<ColliderBody>();
    ColliderBody& b = *c.body_;
    if (b.registryIndex >= 0) return;
    b.owner = &c;
    // Assigned in place, because Bullet's user pointer holds the address of this link. The reset
    // also drops the stamps of an earlier registration.
    b.link = Link{};
    b.link.kind = Link::Kind::Collider;
    b.link.collider = &c;
    b.link.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    b.link.layer = c.GetGameObject().Layer();
    b.link.trigger = c.isTrigger && !b.link.controller;
    // A trigger riding on a body moves with it: it counts as a mover, as characters do.
    b.link.mover = b.link.controller || (b.link.trigger && c.GetComponent<Rigidbody>());
    // Characters are kinematic from the start. Other colliders enter as static and turn kinematic
    // when SyncCollider first sees them move.
    b.kinematic = b.link.controller;
    b.attachedTo = nullptr;
    b.registryIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&b);
    // Comes before the attach or add below, since both read the finished shape.
    BuildColliderShape(b);
    // Its moves are reported from now on; the next sync describes it again, as its fields are
    // often set right after it was added.
    c.GetTransform().AddWatch();
    Queue(b);
    if (b.link.controller) controllers_.push_back(&b);

    // A solid collider joins the compound of a Rigidbody that is already registered. If the
    // Rigidbody registers later, AddBody collects the collider then, so either order of enabling
    // ends in the same state. Triggers and characters keep an object of their own.
    Rigidbody* rb = b.link.trigger || b.link.controller ? nullptr : c.GetComponent<Rigidbody>();
    if (rb && rb->state_ && rb->state_->registryIndex >= 0) {
        AttachToBody(b, *rb->state_);
    } else {
        AddStandalone(b);
    }
    // Makes the next EnsureSynced sync even if this frame was already synced.
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderBody* b = c.body_.get();
    if (!b || b->registryIndex < 0) return;
    // The collider leaves Bullet first, through the compound or its own object, so that nothing in
    // the world still points at the shape freed further down.
    if (b->attachedTo) {
        DetachFromBody(*b);
    } else {
        RemoveStandalone(*b);
    }
    EraseValue(movers_, &b->link);
    c.GetTransform().RemoveWatch();
    if (b->link.controller)
        controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), b), controllers_.end());
    if (b->queued) {
        queued_.erase(std::remove(queued_.begin(), queued_.end(), b), queued_.end());
        b->queued = false;
    }
    SwapRemove(colliders_, b, b->registryIndex);
    // Freed in order of dependence: the object points at the shape, and a mesh shape points at the
    // triangle data.
    b->object.reset();
    b->shape.reset();
    b->mesh.reset();
    dirty_ = true;
    // Last, so handlers that re-enable the collider find the world consistent.
    triggers_->Remove(c);
}

void PhysicsWorld::BuildColliderShape(ColliderBody& b) {
    Collider& c = *b.owner;
    // The description and scale kept here are what SyncCollider compares against to decide on a
    // rebuild, so they are stored even when no shape comes out.
    b.built = c.Describe();
    b.builtScale = c.GetTransform().LossyScale();
    BuiltShape built = BuildShape(b.built, b.builtScale);
    // A null shape is a valid state. AddStandalone and RebuildCompound skip it, and the collider
    // stays registered until a later change gives it a usable one.
    if (!built.shape && !built.problem.empty()) {
        Log::Warning("Collider on " + c.GetGameObject().Path() + " has no usable shape: " + built.problem);
    }
    // The old shape dies only after every Bullet object stopped pointing at it (callers
    // rebuild the compound or re-add the object right after).
    b.shape = std::move(built.shape);
    b.mesh = std::move(built.mesh);
    b.shapeOffset = built.offset;
}

btTransform PhysicsWorld::ColliderPose(const ColliderBody& b) const {
    const Transform& t = b.owner->GetTransform();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    // The offset turns with the object. At position (5, 0, 0), turned 90 degrees about z, an
    // offset of (0, 1, 0) becomes (-1, 0, 0) and the centre lies at (4, 0, 0).
    Vector3 centre = p + q * b.shapeOffset;
    // An upright shape drops the object's rotation, but its centre has still been moved by the
    // rotated offset.
    if (b.built.upright) return ToBt(centre, Quaternion::Identity());
    return ToBt(centre, q);
}

void PhysicsWorld::AddStandalone(ColliderBody& b) {
    // Callers need not check first: adding twice or adding without a shape does nothing.
    if (b.inWorld || !b.shape) return;
    if (!b.object) {
        // No mass and no motion state. Poses are pushed in by hand, from here and from MoveObject.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
        b.object = std::make_unique<btRigidBody>(info);
        b.object->setUserPointer(&b.link);
    }
    btRigidBody& o = *b.object;
    // The object is reused when the collider re-enters, so its pointer may still name the shape of
    // an earlier build. For the same reason the old flags are cleared next.
    o.setCollisionShape(b.shape.get());
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Kinematic without the static flag, so Bullet works out its velocity from its moves and
    // a moving platform carries the bodies resting on it.
    flags |= b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (b.link.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // The pose has to be set before the object is added, as Bullet computes its broadphase box on
    // entry. Equal world and interpolation poses mean the first step derives no velocity for a
    // kinematic object.
    btTransform pose = ColliderPose(b);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    world_->addRigidBody(&o, GroupOf(b.link, !b.kinematic), btBroadphaseProxy::AllFilter);
    // Bullet skips sleeping objects when it derives kinematic velocities, so a kinematic one must
    // not fall asleep.
    if (b.kinematic) o.forceActivationState(DISABLE_DEACTIVATION);
    b.link.object = &o;
    b.inWorld = true;
    // Noting the entry pose keeps the next sync from taking it for a move, which would turn a
    // static collider kinematic.
    const Transform& t = b.owner->GetTransform();
    b.lastPos = t.Position();
    b.lastRot = t.Rotation();
}

void PhysicsWorld::RemoveStandalone(ColliderBody& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.object.get());
    // The Bullet object is kept for the next entry, but a null link tells MovedSince that it has
    // no box in the world now.
    b.link.object = nullptr;
    b.inWorld = false;
}

void PhysicsWorld::MakeKinematic(ColliderBody& b) {
    // Stays set through rebuilds and re-entries. Registering the collider anew resets it.
    b.kinematic = true;
    if (b.inWorld) {
        // Re-entering keeps the old pose as the start of its first kinematic move.
        btTransform old = b.object->getWorldTransform();
        // Bullet sorts objects into its static and moving lists, and takes their group, when they
        // are added. Changing the flag alone would leave the object in the static list.
        RemoveStandalone(b);
        AddStandalone(b);
        b.object->setWorldTransform(old);
        b.object->setInterpolationWorldTransform(old);
    }
    if (std::find(movers_.begin(), movers_.end(), &b.link) == movers_.end()) movers_.push_back(&b.link);
}

void PhysicsWorld::AttachToBody(ColliderBody& b, BodyState& body) {
    // A collider must not be in the world twice, as its own object and as part of the compound.
    RemoveStandalone(b);
    b.attachedTo = &body;
    if (std::find(body.children.begin(), body.children.end(), b.owner) == body.children.end()) {
        body.children.push_back(b.owner);
    }
    RebuildCompound(body);
}

void PhysicsWorld::DetachFromBody(ColliderBody& b) {
    BodyState* body = b.attachedTo;
    b.attachedTo = nullptr;
    if (!body) return;
    body->children.erase(std::remove(body->children.begin(), body->children.end(), b.owner),
                         body->children.end());
    // The rebuilt compound no longer holds this collider's shape. SyncCollider relies on that when
    // it replaces the shape right after detaching.
    RebuildCompound(*body);
}

void PhysicsWorld::SyncCollider(ColliderBody& b) {
    Collider& c = *b.owner;
    Transform& t = c.GetTransform();

    // Compares the component as it is now with the record. A change of filter or shape takes the
    // collider out and puts it back; a change of pose alone just moves the existing object.
    int layer = c.GetGameObject().Layer();
    bool trigger = c.isTrigger && !b.link.controller;
    bool filterChanged = layer != b.link.layer || trigger != b.link.trigger;
    ColliderShape d = c.Describe();
    const uint64_t stamp = t.HierarchyStamp();
    // An equal stamp means nothing above or at this transform has changed, so the scale last built
    // with still holds. The stamp starts at UINT64_MAX, so the first sync reads everything.
    bool moved = stamp != b.poseStamp;
    Vector3 scale = moved ? t.LossyScale() : b.builtScale;
    bool shapeChanged = !d.SameAs(b.built) || !(scale == b.builtScale);

    if (filterChanged || shapeChanged) {
        b.link.layer = layer;
        b.link.trigger = trigger;
        b.link.mover = b.link.controller || (trigger && c.GetComponent<Rigidbody>());
        BodyState* body = b.attachedTo;
        // Out of the compound and the world first: BuildColliderShape destroys the old shape, and
        // Bullet must not point at it by then.
        if (body) DetachFromBody(b);
        RemoveStandalone(b);
        if (shapeChanged) BuildColliderShape(b);
        // Chosen afresh, because a change of trigger flag moves the collider between the two
        // homes: a solid one that becomes a trigger leaves the compound for its own object, and
        // the other way round.
        Rigidbody* rb = trigger || b.link.controller ? nullptr : c.GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->state_->registryIndex >= 0) {
            AttachToBody(b, *rb->state_);
        } else {
            AddStandalone(b);
        }
    }
    // A carried collider has no pose of its own to follow. Its place in the compound is fixed and
    // SyncBody moves the whole body.
    if (b.attachedTo || !b.inWorld) return;
    if (!moved && !filterChanged && !shapeChanged) return;
    b.poseStamp = stamp;

    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    // The stamp can change while the pose does not, for example on a change of scale. A collider
    // that was re-added above also ends here, as AddStandalone has already placed it and noted its
    // pose.
    if (SamePose(p, q, b.lastPos, b.lastRot)) return;
    b.lastPos = p;
    b.lastRot = q;
    // Before the move below, so that the old pose is still the one the object re-enters with.
    if (!b.kinematic) MakeKinematic(b);
    MoveObject(*b.object, ColliderPose(b));
    b.link.movedStamp = syncStamp_;
}

// The interpolation pose is left behind on purpose: Bullet gets a kinematic object's velocity from
// the gap between the two. The box must be refreshed by hand, since the step does so just for
// active objects.
void PhysicsWorld::MoveObject(btCollisionObject& object, const btTransform& pose) {
    object.setWorldTransform(pose);
    world_->updateSingleAabb(&object);
}

bool PhysicsWorld::MovedSince(const btVector3& aabbMin, const btVector3& aabbMax, uint64_t sinceStamp) const {
    for (const Link* l : movers_) {
        // Strictly newer: with sinceStamp 7, a move made in sync 7 is old news and one made in
        // sync 8 counts.
        if (l->movedStamp <= sinceStamp || !l->object) continue;
        const btBroadphaseProxy* proxy = l->object->getBroadphaseHandle();
        // Compares boxes, not shapes, so it may answer yes for something that is near but not
        // touching.
        if (proxy && TestAabbAgainstAabb2(aabbMin, aabbMax, proxy->m_aabbMin, proxy->m_aabbMax)) return true;
    }
    return false;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    Link* l = LinkOf(object);
    if (!l) return nullptr;
    if (l->kind == Link::Kind::Collider) return l->collider;
    // shapeOwners runs parallel to the compound's children, so a child index from Bullet finds its
    // collider. An index of -1 or one out of range falls back to the first owner, and a body
    // without shapes gives null.
    const auto& owners = l->body->shapeOwners;
    if (childIndex >= 0 && childIndex < static_cast<int>(owners.size())) return owners[childIndex];
    return owners.empty() ? nullptr : owners.front();
}

// ---------------------------------------------------------------- bodies

btTransform PhysicsWorld::BodyPose(const BodyState& s) const {
    // The body sits at the object's origin, which Bullet takes as the centre of mass. Collider
    // offsets go into the compound, not into this pose.
    const Transform& t = s.owner->GetTransform();
    return ToBt(t.Position(), t.Rotation());
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
    BodyState& s = *rb.state_;
    if (s.registryIndex >= 0) return;
    s.owner = &rb;
    s.link = Link{};
    s.link.kind = Link::Kind::Body;
    s.link.body = &s;
    s.link.mover = true;
    s.link.layer = rb.GetGameObject().Layer();
    // Makes ConfigureBody apply every setting to the new Bullet body, whatever the state remembers
    // from an earlier one.
    s.configured = false;
    s.children.clear();
    s.shapeOwners.clear();
    s.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 and the empty compound are placeholders. RebuildCompound below puts in the
    // real shape and, through ConfigureBody, the real mass.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.compound.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.link);
    s.registryIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&s);

    // The solid colliders already on the object become the body's shape; its triggers stay
    // apart but now move with a body.
    for (Collider* c : rb.GetGameObject().GetComponents<Collider>()) {
        ColliderBody* cb = c->body_.get();
        if (!cb || cb->registryIndex < 0 || cb->link.controller) continue;
        if (cb->link.trigger) {
            cb->link.mover = true;
            // The trigger's existing pairs were filtered while it did not count as a mover, so it
            // has to enter the broadphase again.
            if (cb->inWorld) Refresh(*cb->object, cb->link);
            continue;
        }
        // Attached by hand instead of through AttachToBody, so that the compound is built once
        // after the loop and not once per collider.
        RemoveStandalone(*cb);
        cb->attachedTo = &s;
        s.children.push_back(c);
    }
    btTransform pose = BodyPose(s);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.lastPos = rb.GetTransform().Position();
    s.lastRot = rb.GetTransform().Rotation();
    // The body is not in the world yet, so this just builds and configures. It also sets
    // s.kinematic, which the activation state below depends on.
    RebuildCompound(s);
    world_->addRigidBody(s.body.get(), GroupOf(s.link, false), btBroadphaseProxy::AllFilter);
    s.body->forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    s.link.object = s.body.get();
    s.inWorld = true;
    // Velocities stored in the state are applied once the body is set up, and the flags are
    // cleared so they do not act again on a later registration.
    if (s.hasVelocity) s.body->setLinearVelocity(ToBt(s.velocity));
    if (s.hasAngularVelocity) s.body->setAngularVelocity(ToBt(s.angularVelocity));
    s.hasVelocity = s.hasAngularVelocity = false;
    dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* s = rb.state_.get();
    if (!s || s->registryIndex < 0) return;
    // Constraints refer directly to the Bullet bodies, so they have to go before the body does.
    DropJointsOf(s->body.get());
    if (s->inWorld) world_->removeRigidBody(s->body.get());
    s->inWorld = false;
    s->link.object = nullptr;
    EraseValue(movers_, &s->link);
    SwapRemove(bodies_, s, s->registryIndex);
    // Its colliders stay and become static.
    std::vector<Collider*> children;
    // Swapped out so the state's list is empty before the colliders get their own objects. One
    // that had turned kinematic before it was carried still has that flag and enters as kinematic.
    children.swap(s->children);
    s->shapeOwners.clear();
    for (Collider* c : children) {
        ColliderBody* cb = c->body_.get();
        if (!cb) continue;
        cb->attachedTo = nullptr;
        AddStandalone(*cb);
    }
    for (Collider* c : rb.GetGameObject().GetComponents<Collider>()) {
        ColliderBody* cb = c->body_.get();
        if (!cb || cb->registryIndex < 0 || !cb->link.trigger) continue;
        // Without the body this trigger no longer counts as a mover, and Refresh drops the pairs
        // that depended on it.
        cb->link.mover = false;
        if (cb->inWorld) Refresh(*cb->object, cb->link);
    }
    // The body points at the compound, so it goes first.
    s->body.reset();
    s->compound.reset();
    dirty_ = true;
}

void PhysicsWorld::RebuildCompound(BodyState& s) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.children.size()));
    s.shapeOwners.clear();
    // Read from the component, because s.kinematic still holds the old value until ConfigureBody
    // runs below.
    bool dynamic = !s.owner->isKinematic;
    for (Collider* c : s.children) {
        ColliderBody& cb = *c->body_;
        if (!cb.shape) continue;
        if (dynamic && cb.built.kind == ColliderShape::Kind::Mesh) {
            if (!cb.warnedMesh) {
                Log::Warning("MeshCollider on a dynamic Rigidbody does not collide: " +
                             c->GetGameObject().Path());
                cb.warnedMesh = true;
            }
            continue;
        }
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(cb.shapeOffset)),
                                cb.shape.get());
        // Added just for children that made it into the compound. Skipped ones must not appear, or
        // ResolveCollider would name the wrong collider for a child index.
        s.shapeOwners.push_back(c);
    }
    // With inWorld false, ApplyMass below does not take the body out and put it back itself. This
    // method re-adds it once, with the new box and mass.
    bool wasIn = s.inWorld;
    if (wasIn) {
        world_->removeRigidBody(s.body.get());
        s.inWorld = false;
    }
    // The body is given the new compound before the assignment below destroys the old one.
    s.body->setCollisionShape(compound.get());
    s.compound = std::move(compound);
    // Mass and inertia follow the new shape.
    s.configured = false;
    ConfigureBody(s);
    if (wasIn) {
        world_->addRigidBody(s.body.get(), GroupOf(s.link, false), btBroadphaseProxy::AllFilter);
        s.body->forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        s.inWorld = true;
    }
}

void PhysicsWorld::ApplyMass(BodyState& s, float mass, bool kinematic) {
    btRigidBody& body = *s.body;
    // Bullet sorts bodies into static and moving lists when they enter the world.
    bool wasIn = s.inWorld;
    if (wasIn) world_->removeRigidBody(&body);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) {
        // Bullet marks a body of zero mass as static in this call, so the flags have to be set
        // after it.
        body.setMassProps(0, btVector3(0, 0, 0));
        // Kinematic without the static flag, so Bullet works out its velocity from its moves.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // For a mass of 10 this gives 1 on each axis, the same as 0.4 * 10 * 0.5 * 0.5 for a solid
        // ball.
        btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a 0.5 m ball when shapeless
        if (s.compound->getNumChildShapes() > 0) s.compound->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    s.mass = mass;
    s.kinematic = kinematic;
    // The filter reads this flag while the body is being added, so it must be up to date before
    // addRigidBody below.
    s.link.dynamic = !kinematic;
    if (kinematic) {
        // Kinematic bodies are listed so that MovedSince finds them; simulated ones are taken off
        // the list.
        if (std::find(movers_.begin(), movers_.end(), &s.link) == movers_.end()) movers_.push_back(&s.link);
    } else {
        EraseValue(movers_, &s.link);
    }
    if (wasIn) world_->addRigidBody(&body, GroupOf(s.link, false), btBroadphaseProxy::AllFilter);
    // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, and a body turned
    // dynamic would then stay awake for good.
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
}

void PhysicsWorld::ConfigureBody(BodyState& s) {
    Rigidbody& rb = *s.owner;
    btRigidBody& body = *s.body;
    // Bullet reads zero mass as immovable, so zero, negative and non-finite masses become a very
    // light body of 0.001 instead.
    float mass = std::isfinite(rb.mass) && rb.mass > 0 ? rb.mass : 1e-3f;
    bool kinematic = rb.isKinematic;

    // RebuildCompound clears `configured` and calls this method again, which then applies
    // everything, so there is nothing left to do here.
    if (s.configured && kinematic != s.kinematic) {
        // A mesh child collides only while the body is kinematic: the shape changes too.
        RebuildCompound(s);
        return;
    }
    bool fresh = !s.configured;
    if (fresh || mass != s.mass) ApplyMass(s, mass, kinematic);
    if (fresh || s.gravity != rb.useGravity) {
        s.gravity = rb.useGravity;
        int flags = body.getFlags();
        // The flag is needed besides the gravity value: Bullet hands the world's gravity to a
        // dynamic body without it whenever the body is added, and bodies here are re-added often.
        body.setFlags(rb.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY)
                                    : (flags | BT_DISABLE_WORLD_GRAVITY));
        body.setGravity(rb.useGravity && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
    if (fresh || s.drag != rb.drag || s.angularDrag != rb.angularDrag) {
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    }
    if (fresh || s.constraints != rb.constraints) {
        s.constraints = rb.constraints;
        unsigned c = static_cast<unsigned>(rb.constraints);
        // A frozen axis gets factor 0 and a free one 1, so freezing just position Y gives a linear
        // factor of (1, 0, 1).
        auto free = [c](RigidbodyConstraints f) { return (c & static_cast<unsigned>(f)) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
    }
    s.configured = true;
}

void PhysicsWorld::SyncBody(BodyState& s) {
    Rigidbody& rb = *s.owner;
    int layer = rb.GetGameObject().Layer();
    ConfigureBody(s);
    if (layer != s.link.layer) {
        s.link.layer = layer;
        Refresh(*s.body, s.link);
    }
    Transform& t = rb.GetTransform();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    if (!SamePose(p, q, s.lastPos, s.lastRot)) {
        s.lastPos = p;
        s.lastRot = q;
        btTransform pose = ToBt(p, q);
        s.body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, from which Bullet derives the speed
        // it passes on to what it touches.
        if (s.kinematic) {
            s.link.movedStamp = syncStamp_;
        } else {
            // Moved by game code (a reset): a jump, not a motion with speed.
            s.body->setInterpolationWorldTransform(pose);
            s.body->activate(true);
        }
        world_->updateSingleAabb(s.body.get());
    }
    // Last, so pushes meet the body with its current mass and pose.
    ApplyPending(s);
}

void PhysicsWorld::ApplyPending(BodyState& s) {
    // Pushes on a kinematic body are thrown away, not saved up for when it becomes dynamic.
    if (s.kinematic) {
        s.force = s.torque = s.impulse = s.angularImpulse = Vector3::Zero();
        return;
    }
    btRigidBody& body = *s.body;
    bool any = false;
    // Forces gather in Bullet until the next step and act over its length, while impulses change
    // the velocity at once. On a mass of 2, a force of 10 over 0.02 s adds 0.1 m/s; an impulse of
    // 10 adds 5 m/s.
    if (s.force.SqrMagnitude() > 0) body.applyCentralForce(ToBt(s.force)), any = true;
    if (s.torque.SqrMagnitude() > 0) body.applyTorque(ToBt(s.torque)), any = true;
    if (s.impulse.SqrMagnitude() > 0) body.applyCentralImpulse(ToBt(s.impulse)), any = true;
    if (s.angularImpulse.SqrMagnitude() > 0) body.applyTorqueImpulse(ToBt(s.angularImpulse)), any = true;
    if (any) body.activate(true);
    s.force = s.torque = s.impulse = s.angularImpulse = Vector3::Zero();
}

void PhysicsWorld::WriteBack() {
    for (BodyState* s : bodies_) {
        // Sleeping bodies have not moved, and kinematic ones follow their transform rather than
        // lead it.
        if (!s->inWorld || s->kinematic || !s->body->isActive()) continue;
        const btTransform& pose = s->body->getWorldTransform();
        Transform& t = s->owner->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back from the transform, not from Bullet, because SyncBody compares with what the
        // transform returns. A rounding difference would otherwise look like a move by game code
        // and reset the interpolation pose.
        s->lastPos = t.Position();
        s->lastRot = t.Rotation();
    }
}

// Leaving and re-entering the world is what makes the broadphase forget its pairs and filter them
// again. The activation state is carried over, so a sleeping body stays asleep.
void PhysicsWorld::Refresh(btRigidBody& object, const Link& link) {
    if (!object.getBroadphaseHandle()) return;
    bool isStatic = object.isStaticObject();
    int state = object.getActivationState();
    world_->removeRigidBody(&object);
    world_->addRigidBody(&object, GroupOf(link, isStatic), btBroadphaseProxy::AllFilter);
    if (!isStatic) object.forceActivationState(state);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so they get the new value here and are
    // woken to react to it.
    for (BodyState* s : bodies_) {
        if (s->inWorld && s->gravity && !s->kinematic) {
            s->body->setGravity(ToBt(g));
            s->body->activate(true);
        }
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (!j.state_) j.state_ = std::make_unique<JointState>();
    JointState& s = *j.state_;
    if (s.registryIndex >= 0) return;
    s.owner = &j;
    s.registryIndex = static_cast<int>(joints_.size());
    joints_.push_back(&s);
    // Just registers the hinge. SyncJoint builds the constraint once the bodies it needs are in
    // the world.
    dirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    JointState* s = j.state_.get();
    if (!s || s->registryIndex < 0) return;
    DropJoint(*s);
    SwapRemove(joints_, s, s->registryIndex);
}

void PhysicsWorld::DropJoint(JointState& j) {
    if (!j.constraint) return;
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = j.bodyB = nullptr;
}

void PhysicsWorld::DropJointsOf(const btRigidBody* body) {
    for (JointState* j : joints_) {
        // The joint stays registered, and a later SyncJoint builds it again if its bodies come
        // back.
        if (j->constraint && (j->bodyA == body || j->bodyB == body)) DropJoint(*j);
    }
}

void PhysicsWorld::SyncJoint(JointState& j) {
    HingeJoint& h = *j.owner;
    Rigidbody* own = h.GetComponent<Rigidbody>();
    BodyState* a = own && own->state_ && own->state_->inWorld ? own->state_.get() : nullptr;
    // A connected body that is gone leaves the hinge on the world; one that is only switched
    // off holds the hinge back until it returns.
    Rigidbody* other = h.connectedBody.get();
    BodyState* b = other && other->state_ && other->state_->inWorld ? other->state_.get() : nullptr;

    bool sameTuning = j.connected == other && j.anchor == h.anchor && j.axis == h.axis &&
                      j.useLimits == h.useLimits && j.limits.min == h.limits.min &&
                      j.limits.max == h.limits.max;
    // The Bullet bodies are compared as well as the settings, since a Rigidbody that was removed
    // and added again has a new one.
    if (j.constraint &&
        (!sameTuning || !a || j.bodyA != a->body.get() || j.bodyB != (b ? b->body.get() : nullptr))) {
        DropJoint(j);
    }
    // Nothing to do when the constraint is still good, and nothing to build while the hinge's own
    // body or a connected one is out of the world.
    if (j.constraint || !a || (other && !b)) return;

    Vector3 axisLocal = h.axis.SqrMagnitude() > 0 ? h.axis.Normalized() : Vector3::Right();
    // Bullet bodies carry no scale, so it goes into the pivot: anchor (0, 1, 0) under scale (1, 2,
    // 1) becomes (0, 2, 0).
    btVector3 pivotA = ToBt(Vector3::Scale(h.anchor, own->GetTransform().LossyScale()));
    btVector3 axisA = ToBt(axisLocal);
    if (b) {
        const btTransform& ta = a->body->getWorldTransform();
        const btTransform& tb = b->body->getWorldTransform();
        // The same world point seen from the other body, so the hinge starts without a gap. With
        // unrotated bodies at x = 0 and x = 3, pivot (1, 0, 0) on the first is (-2, 0, 0) on the
        // second. The axis is a direction, so it takes the rotations alone; the transpose is the
        // inverse.
        btVector3 pivotB = tb.invXform(ta * pivotA);
        btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
        j.constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, pivotA, pivotB, axisA, axisB);
    } else {
        j.constraint = std::make_unique<btHingeConstraint>(*a->body, pivotA, axisA);
    }
    if (h.useLimits) j.constraint->setLimit(h.limits.min * Mathf::Deg2Rad, h.limits.max * Mathf::Deg2Rad);
    // The true turns off collisions between the two hinged bodies, which often overlap at the
    // hinge.
    world_->addConstraint(j.constraint.get(), true);
    a->body->activate(true);
    j.bodyA = a->body.get();
    j.bodyB = b ? b->body.get() : nullptr;
    j.connected = other;
    j.anchor = h.anchor;
    j.axis = h.axis;
    j.useLimits = h.useLimits;
    j.limits = h.limits;
}

// ---------------------------------------------------------------- filtering

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Keeps the shifts and array indices in 0 to 31; layer 33 wraps to 1.
    a &= 31;
    b &= 31;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Written both ways so the order of the layers does not matter: for 3 and 5, mask 3 gets
        // bit 5 and mask 5 gets bit 3.
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Pairs already made were filtered under the old matrix.
    for (ColliderBody* c : colliders_) {
        if (c->inWorld && (c->link.layer == a || c->link.layer == b)) Refresh(*c->object, c->link);
    }
    for (BodyState* s : bodies_) {
        if (s->inWorld && (s->link.layer == a || s->link.layer == b)) Refresh(*s->body, s->link);
    }
}

void PhysicsWorld::SetIgnored(Collider& a, Collider& b, bool ignore) {
    const Collider* pa = &a;
    const Collider* pb = &b;
    std::pair<const Collider*, const Collider*> key =
        pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa);
    // The key is ordered by address, so (a, b) and (b, a) are one entry. An unchanged set skips
    // the costly re-entry below.
    bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
    if (!changed) return;
    // Pairs already made were filtered without this entry.
    for (Collider* c : {&a, &b}) {
        ColliderBody* cb = c->body_.get();
        if (!cb || cb->registryIndex < 0) continue;
        // A carried collider has no pairs of its own, so the body that carries it is refreshed.
        if (cb->attachedTo && cb->attachedTo->inWorld) {
            Refresh(*cb->attachedTo->body, cb->attachedTo->link);
        } else if (cb->inWorld) {
            Refresh(*cb->object, cb->link);
        }
    }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (ignored_.empty()) return false;
    return ignored_.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

void PhysicsWorld::ForgetCollider(const Collider* c) {
    // The keys are plain addresses. An entry left behind could apply to a new collider that
    // happens to get the same address.
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        it = (it->first == c || it->second == c) ? ignored_.erase(it) : std::next(it);
    }
}

bool PhysicsWorld::LinksIgnored(const Link& a, const Link& b) const {
    if (ignored_.empty()) return false;
    // A link stands for one collider or for those in a body's compound. One ignored pair among
    // them is enough to make the two objects ignore each other, as Bullet pairs whole objects.
    auto each = [](const Link& l, auto&& visit) {
        if (l.kind == Link::Kind::Collider) return visit(static_cast<const Collider*>(l.collider));
        for (const Collider* c : l.body->shapeOwners) {
            if (visit(c)) return true;
        }
        return false;
    };
    return each(
        a, [&](const Collider* x) { return each(b, [&](const Collider* y) { return IsIgnored(x, y); }); });
}

bool PhysicsWorld::PairWanted(const Link& a, const Link& b) const {
    if (!LayersCollide(a.layer, b.layer)) return false;
    // A trigger needs a mover on either side, so a character meeting a trigger passes. Two solids
    // need a simulated one, so a kinematic platform against a static floor makes no pair.
    if (a.trigger || b.trigger) {
        if (!a.mover && !b.mover) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    return !LinksIgnored(a, b);
}

bool PhysicsWorld::Blocks(const Link& self, const Link& other) const {
    // Unlike PairWanted this does not ask for a mover or a simulated body, so static geometry
    // blocks a kinematic object although the two have no Bullet pair.
    if (other.trigger || !LayersCollide(self.layer, other.layer)) return false;
    return !LinksIgnored(self, other);
}

// ---------------------------------------------------------------- sync and step

void PhysicsWorld::SyncTransforms() {
    // Raised before the colliders are visited, so moves found in this sync carry a number newer
    // than those of earlier ones.
    ++syncStamp_;
    // Everything is visited: what moved or was queued needs no second look.
    Transform::TakeMoved(moved_);
    for (ColliderBody* b : queued_) b->queued = false;
    queued_.clear();
    // Syncing may rebuild shapes but never adds or removes registry entries.
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    FinishSync();
}

void PhysicsWorld::Queue(ColliderBody& b) {
    if (b.queued) return;
    b.queued = true;
    queued_.push_back(&b);
}

void PhysicsWorld::QueueCollider(Collider& c) {
    if (c.body_ && c.body_->registryIndex >= 0) Queue(*c.body_);
}

void PhysicsWorld::QueueSubtree(Transform& t) {
    // The watch counts prune the walk: branches without a registered collider are not entered.
    // When a parent and its child are both reported as moved, the queued flag keeps a collider
    // from being listed twice.
    if (t.Watches() > 0) {
        for (const auto& component : t.GetGameObject().Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c && c->body_ && c->body_->registryIndex >= 0) Queue(*c->body_);
        }
    }
    for (Transform* child : t.Children()) {
        if (child->WatchedInSubtree()) QueueSubtree(*child);
    }
}

void PhysicsWorld::SyncChanged() {
    ++syncStamp_;
    Transform::TakeMoved(moved_);
    for (Transform* t : moved_) QueueSubtree(*t);
    moved_.clear();
    // Characters change size in play (the motor's scale), often standing still: they are
    // looked at on every sync, as they always were.
    for (ColliderBody* b : controllers_) Queue(*b);
    // In registry order, as a sync of every collider would meet them: Bullet's object order
    // (and so the order of contacts and trigger events) stays the same.
    std::sort(queued_.begin(), queued_.end(), [](const ColliderBody* a, const ColliderBody* b) {
        return a->registryIndex < b->registryIndex;
    });
    for (ColliderBody* b : queued_) {
        b->queued = false;
        SyncCollider(*b);
    }
    queued_.clear();
    FinishSync();
}

void PhysicsWorld::FinishSync() {
    // Bodies come after colliders, whose sync may have rebuilt their compounds, and joints last,
    // because new hinges are fitted to the body poses set just before.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(*joints_[i]);
    dirty_ = false;
    syncedFrame_ = Time::FrameCount();
    syncedTime_ = Time::UnscaledTimeAsDouble();
}

void PhysicsWorld::SyncNow(Collider& c) {
    if (c.body_ && c.body_->registryIndex >= 0) SyncCollider(*c.body_);
}

void PhysicsWorld::EnsureSynced() {
    // Repeated calls within one frame cost nothing unless a collider, body or joint was added or a
    // collider or body removed. A transform moved after the sync is picked up by the next one.
    if (dirty_ || syncedFrame_ != Time::FrameCount() || syncedTime_ != Time::UnscaledTimeAsDouble()) {
        SyncChanged();
    }
}

void PhysicsWorld::Settle() {
    // First, so that new colliders and bodies are in the broadphase before it is searched.
    SyncChanged();
    // The broadphase enters a new object in its tree of moving objects and moves the ones that
    // stayed still to its tree of fixed ones a set number of pair searches later: for a whole
    // level at once that is a search over every object, which would fall in the level's second
    // step. Searching that often now does it here; nothing moves and no step is taken.
    for (int i = 0; i < btDbvtBroadphase::STAGECOUNT; ++i)
        broadphase_->calculateOverlappingPairs(dispatcher_.get());
}

void PhysicsWorld::Step(float dt) {
    SyncChanged();
    // Zero substeps makes Bullet take one step of exactly dt, with no time saved up or
    // interpolated. With dt zero the simulation is skipped, but transforms and triggers are still
    // brought up to date.
    if (dt > 0) world_->stepSimulation(dt, 0, dt);
    WriteBack();
    // After WriteBack, so that trigger events see transforms that match the simulated poses.
    triggers_->Update(*this);
}

}  // namespace engine::detail
