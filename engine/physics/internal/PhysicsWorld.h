#pragma once
// The one collision world behind the physics components and queries (Bullet inside; engine
// code only). It keeps the registry of enabled colliders, bodies and hinges, follows their
// transforms, steps the simulation at the frame loop's PhysicsStep and hands trigger events
// to the TriggerTracker.
//
// Sections: registry · filtering · transforms · stepping · helpers for queries and characters.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Vector.h"
#include "engine/physics/internal/Link.h"

namespace engine {
class Collider;
class Transform;
class Rigidbody;
class HingeJoint;
}  // namespace engine

namespace engine::detail {

struct BodyState;
struct ColliderBody;
struct JointState;
class TriggerTracker;

// The Bullet collision groups our objects carry. Our own filtering ignores them; they let
// Bullet objects that are not ours (ghost objects) filter ours with group masks.
constexpr int STATIC_GROUP = btBroadphaseProxy::StaticFilter;
constexpr int DEFAULT_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int CHARACTER_GROUP = btBroadphaseProxy::CharacterFilter;

class PhysicsWorld {
public:
    // Created on first use and kept for the run (it outlives every scene).
    static PhysicsWorld& I();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& Bt() { return *world_; }

    // --- registry (from the components' OnEnable / OnDisable) ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    // --- filtering ---
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    void SetIgnored(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    // Drops the IgnoreCollision entries of a collider that is going away.
    void ForgetCollider(const Collider* c);
    bool LinksIgnored(const Link& a, const Link& b) const;
    // Whether the broadphase should keep this pair: triggers with movers, and solid pairs
    // where a simulated body needs contacts.
    bool PairWanted(const Link& a, const Link& b) const;
    // Whether `other` stops a character or body of link `self` (solid, layers, ignore list).
    bool Blocks(const Link& self, const Link& other) const;

    // --- transforms ---
    // Moves static and kinematic colliders and bodies to their transforms, rebuilds shapes
    // whose tuning changed and (re)builds hinges: every collider is described again.
    void SyncTransforms();
    // The same for what changed since the last sync: colliders whose transforms (or one above)
    // moved, new colliders, those marked with QueueCollider and every character controller,
    // then every body and hinge.
    // Colliders that did not move are not described again.
    void SyncChanged();
    // Syncs what changed once per frame (and after registry changes), before queries and
    // character moves.
    void EnsureSynced();
    // After a scene load: the sync and broadphase work the level's first steps would do for
    // every new collider, done before its first frame.
    void Settle();
    // Looks at a collider again in the next sync (its tuning was edited in place).
    void QueueCollider(Collider& c);
    void MarkDirty() { dirty_ = true; }
    // Brings one collider up to date now (a character resized in the middle of a frame).
    void SyncNow(Collider& c);
    uint64_t SyncStamp() const { return syncStamp_; }

    // --- stepping ---
    void Step(float dt);
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;

    // --- helpers for queries and characters ---
    // The collider behind a Bullet object (for a Rigidbody's compound, its child `childIndex`).
    Collider* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    // Whether a collider that followed its transform since `sinceStamp` overlaps the box.
    bool MovedSince(const btVector3& aabbMin, const btVector3& aabbMax, uint64_t sinceStamp) const;
    // Puts a standalone object at a new pose and refreshes its broadphase box.
    void MoveObject(btCollisionObject& object, const btTransform& pose);
    TriggerTracker& Triggers() { return *triggers_; }

private:
    PhysicsWorld();

    // Colliders
    void BuildColliderShape(ColliderBody& b);
    void AttachToBody(ColliderBody& b, BodyState& body);
    void DetachFromBody(ColliderBody& b);
    void AddStandalone(ColliderBody& b);
    void RemoveStandalone(ColliderBody& b);
    btTransform ColliderPose(const ColliderBody& b) const;
    void SyncCollider(ColliderBody& b);
    void Queue(ColliderBody& b);
    void QueueSubtree(Transform& t);
    void FinishSync();
    void MakeKinematic(ColliderBody& b);
    // Re-enters an object in the broadphase so its pairs are filtered afresh.
    void Refresh(btRigidBody& object, const Link& link);

    // Bodies
    void RebuildCompound(BodyState& s);
    void ConfigureBody(BodyState& s);
    void ApplyMass(BodyState& s, float mass, bool kinematic);
    void SyncBody(BodyState& s);
    void WriteBack();
    void ApplyPending(BodyState& s);
    btTransform BodyPose(const BodyState& s) const;

    // Joints
    void SyncJoint(JointState& j);
    void DropJoint(JointState& j);
    void DropJointsOf(const btRigidBody* body);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<TriggerTracker> triggers_;

    std::vector<ColliderBody*> colliders_;
    std::vector<BodyState*> bodies_;
    std::vector<JointState*> joints_;
    std::vector<Link*> movers_;               // links of colliders that have followed a moving transform
    std::vector<ColliderBody*> queued_;       // to look at in the next sync
    std::vector<ColliderBody*> controllers_;  // character controllers, looked at in every sync
    std::vector<Transform*> moved_;           // taken from the transforms' moved list

    uint32_t layerMasks_[32];
    std::set<std::pair<const Collider*, const Collider*>> ignored_;
    Vector3 gravity_{0, -9.81f, 0};

    uint64_t syncStamp_ = 0;
    bool dirty_ = true;
    int syncedFrame_ = -1;
    double syncedTime_ = -1;
};

}  // namespace engine::detail
