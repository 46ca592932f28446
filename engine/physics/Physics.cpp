// Sections: filters shared by the queries · rays · sphere casts · overlaps · settings.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

using detail::Link;
using detail::LinkOf;
using detail::PhysicsWorld;

// Longer queries are cut here: Bullet needs a finite end point.
constexpr float MAX_QUERY_DISTANCE = 100000.0f;
// Bullet's default ray test against convex shapes is an approximation that misses boxes at
// some points; the GJK one is exact.
constexpr unsigned RAY_FLAGS = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// ---------------------------------------------------------------- filters

bool HitsTriggers(QueryTriggerInteraction q) {
    // The global setting is read at each query, so changing it affects the next one; an explicit
    // choice overrides it.
    if (q == QueryTriggerInteraction::UseGlobal) return PhysicsWorld::I().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

// Shared by all the query callbacks as their needsCollision test, so Bullet drops a refused object
// before doing any exact shape test on it.
bool Accepts(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    const Link* l = LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!l) return false;  // not one of our colliders
    // The mask has one bit per layer: 6 is binary 110, so layers 1 and 2 pass and layer 0 does
    // not. The unsigned cast keeps the shift well defined for a mask such as -1, which takes every
    // layer.
    if (((static_cast<unsigned>(mask) >> l->layer) & 1u) == 0) return false;
    return triggers || !l->trigger;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Compound children and mesh triangles both arrive as "triangle index"; which one it is
// depends on whose object was hit.
void ReadShapeInfo(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, int& child,
                   int& triangle) {
    // -1 means "none", and both stay so when Bullet gives no shape info, as for a plain convex
    // shape.
    child = -1;
    triangle = -1;
    if (!info) return;
    const Link* l = LinkOf(object);
    if (l && l->kind == Link::Kind::Body) {
        child = info->m_triangleIndex;
    } else {
        triangle = info->m_triangleIndex;
    }
}

// Turns Bullet's result into the engine's hit. The child index lets the world pick the right
// collider when one body carries several; the collider is null when it finds none, so callers
// check it.
RaycastHit MakeHit(const btCollisionObject* object, int child, int triangle, const btVector3& point,
                   const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.collider = PhysicsWorld::I().ResolveCollider(object, child);
    hit.point = detail::FromBt(point);
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    hit.normal = detail::FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.triangleIndex = triangle;
    return hit;
}

// ---------------------------------------------------------------- rays

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    int mask;
    bool triggers;
    int child = -1, triangle = -1;
    ClosestRay(const btVector3& from, const btVector3& to, int mask_, bool triggers_)
        : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_) {
        // Added to the flags rather than assigned, so those already set by the base class remain.
        m_flags |= RAY_FLAGS;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The base class keeps the object, point and normal but not the shape info. Bullet reports
        // only hits no farther than the closest so far, so overwriting the indices each time
        // leaves those of the final hit.
        ReadShapeInfo(r.m_collisionObject, r.m_localShapeInfo, child, triangle);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects hits along the whole ray, in no particular order; the caller sorts them.
struct AllRays : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    int mask;
    bool triggers;
    std::vector<RaycastHit> hits;  // the closest per collider
    AllRays(const btVector3& from_, const btVector3& to_, int mask_, bool triggers_)
        : from(from_), to(to_), mask(mask_), triggers(triggers_) {
        m_flags |= RAY_FLAGS;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        int child, triangle;
        ReadShapeInfo(r.m_collisionObject, r.m_localShapeInfo, child, triangle);
        // Only the rotation is applied to a local normal, because a direction must not be moved by
        // the object's position.
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at the start to 1 at the end: on a 10 m ray, 0.25 is a hit at
        // 2.5 m.
        btVector3 point = from.lerp(to, r.m_hitFraction);
        float distance = (to - from).length() * r.m_hitFraction;
        RaycastHit hit = MakeHit(r.m_collisionObject, child, triangle, point, normal, distance);
        // An object with no collider to name is skipped, and the search goes on unchanged.
        if (!hit.collider) return m_closestHitFraction;
        // A ray can cross several triangles of one mesh or several parts of one collider. Hits at
        // 4 m and then 2 m leave a single entry, the one at 2 m.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (same == hits.end()) {
            hits.push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
        // Nothing here lowers this value from its initial 1. Returning the hit's own fraction
        // would let Bullet skip farther triangles, and with them farther hits.
        return m_closestHitFraction;  // keep going: every hit counts
    }
};

// Checks a query's input and gives its end points and the length used; on false the outputs are
// not set.
bool RayEnds(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones. An infinite distance passes and is cut below.
    if (!Finite(origin) || !Finite(direction) || direction.SqrMagnitude() == 0 || !(maxDistance > 0))
        return false;
    length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    from = detail::ToBt(origin);
    // The direction need not be a unit vector: (0, 0, 5) with a length of 10 ends 10 m away. This
    // is what lets callers compute distance as length times hit fraction.
    to = detail::ToBt(origin + direction.Normalized() * length);
    return true;
}

// ---------------------------------------------------------------- overlaps

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    bool firstOnly;
    Collider* first = nullptr;     // the first one found (all a yes-or-no question needs)
    std::vector<Collider*> found;  // every one, once, unless firstOnly
    SphereOverlap(const btCollisionObject* probe_, int mask_, bool triggers_, bool firstOnly_)
        : probe(probe_), mask(mask_), triggers(triggers_), firstOnly(firstOnly_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // After the first find, the remaining candidates are turned away before their exact shape
        // test.
        if (firstOnly && first) return false;
        return Accepts(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A distance of 0 counts as touching, and a negative one is the depth of overlap.
        if (cp.getDistance() > 0) return 0;  // near, not touching
        // Bullet may hand over the pair in either order, and each index belongs to its own side.
        // Taking the wrong one would resolve the probe instead of the collider.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::I().ResolveCollider(other, probeFirst ? index1 : index0);
        if (!c) return 0;
        if (!first) first = c;
        // One collider can give several contact points, so it is added only if not yet listed.
        if (!firstOnly && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        // Bullet's contact test ignores the returned value, so it cannot be used to stop the
        // search.
        return 0;
    }
};

// Whether anything the mask and trigger choice take overlaps the sphere; every such collider
// in `all` when given (the yes-or-no question allocates nothing).
bool Overlap(const Vector3& position, float radius, int mask, QueryTriggerInteraction q,
             std::vector<Collider*>* all) {
    // A radius of 0 is allowed and tests a point. NaN fails the first radius comparison and
    // infinity the second check. The caller's list is left untouched on refusal.
    if (!Finite(position) || !(radius >= 0) || !std::isfinite(radius)) return false;
    PhysicsWorld& world = PhysicsWorld::I();
    // The sync must come before the test, or the answer could rest on poses older than the latest
    // transform changes.
    world.EnsureSynced();
    // The sphere and probe live on the stack and are never added to the world. The probe only
    // points at the sphere, so the sphere must last as long as the test.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(position)));
    SphereOverlap cb(&probe, mask, HitsTriggers(q), all == nullptr);
    world.Bt().contactTest(&probe, cb);
    if (all) {
        // Sorting by instance ID makes the order independent of how Bullet happened to visit the
        // objects.
        std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        *all = std::move(cb.found);
    }
    return cb.first != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- ray queries

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length;
    // Refused input and a miss both leave the caller's hit as it was.
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
    PhysicsWorld& world = PhysicsWorld::I();
    world.EnsureSynced();
    ClosestRay cb(from, to, layerMask, HitsTriggers(triggers));
    world.Bt().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // The hit is written before its collider is checked, so its contents count only when this
    // returns true. With a length of 20 m and a fraction of 0.25, the distance is 5 m.
    hit = MakeHit(cb.m_collisionObject, cb.child, cb.triangle, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  length * cb.m_closestHitFraction);
    return hit.collider != nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The full query still runs; only its details are dropped.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return {};
    PhysicsWorld& world = PhysicsWorld::I();
    world.EnsureSynced();
    AllRays cb(from, to, layerMask, HitsTriggers(triggers));
    world.Bt().rayTest(from, to, cb);
    // Nearest first, with equal distances ordered by instance ID so that the result is repeatable.
    // The colliders can be used unchecked because the callback stored no hit without one.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return cb.hits;
}

// ---------------------------------------------------------------- sphere casts

namespace {
// The sweep's counterpart of ClosestRay, without the ray flags, which do not apply to a moving
// shape.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    int mask;
    bool triggers;
    int child = -1, triangle = -1;
    ClosestSweep(const btVector3& from, const btVector3& to, int mask_, bool triggers_)
        : ClosestConvexResultCallback(from, to), mask(mask_), triggers(triggers_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Saved here for the same reason as with rays: the base class does not keep the shape
        // info.
        ReadShapeInfo(r.m_hitCollisionObject, r.m_localShapeInfo, child, triangle);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A zero, negative, NaN or infinite radius turns the cast into a plain ray instead of failing.
    if (!(radius > 0) || !std::isfinite(radius))
        return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    btVector3 from, to;
    float length;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
    PhysicsWorld& world = PhysicsWorld::I();
    world.EnsureSynced();
    btSphereShape sphere(radius);
    ClosestSweep cb(from, to, layerMask, HitsTriggers(triggers));
    // Both ends use the identity rotation, since a sphere looks the same however it is turned.
    world.Bt().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return false;
    // The distance is how far the sphere's centre travelled, not how far away the contact point
    // is. A sphere of radius 0.5 sent straight at a wall 10 m away reports about 9.5, while the
    // point lies on the wall.
    hit = MakeHit(cb.m_hitCollisionObject, cb.child, cb.triangle, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  length * cb.m_closestHitFraction);
    return hit.collider != nullptr;
}

// ---------------------------------------------------------------- overlaps

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Passing no list selects the mode that stops at the first overlap.
    return Overlap(position, radius, layerMask, triggers, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // Starts empty and stays so when the position or radius is refused.
    std::vector<Collider*> all;
    Overlap(position, radius, layerMask, triggers, &all);
    return all;
}

// ---------------------------------------------------------------- filtering and settings

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // The null checks precede the equality test, so two nulls throw rather than pass as the same
    // collider.
    if (!a) throw ArgumentNullException("a");
    if (!b) throw ArgumentNullException("b");
    if (a == b) return;
    PhysicsWorld::I().SetIgnored(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // Unlike the setter, the getter accepts null and answers that nothing is ignored.
    if (!a || !b) return false;
    return PhysicsWorld::I().IsIgnored(a, b);
}

namespace {
void CheckLayer(int layer, const char* name) {
    // A layer is a bit position in a 32-bit mask, so 0 and 31 are the last valid values at either
    // end.
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException(name, "Layer numbers must be between 0 and 31.");
}
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both layers are checked before the world is touched, so a bad second one changes nothing.
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    // The world stores whether layers collide, the opposite of ignoring, so the flag is flipped
    // here and again in the getter.
    PhysicsWorld::I().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    return !PhysicsWorld::I().LayersCollide(layer1, layer2);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::I().Gravity();
}

void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::I().SetGravity(g);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::I().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    // Matters only to queries that ask for UseGlobal.
    PhysicsWorld::I().queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
    // Also picks up tuning edited in place without TuningChanged(), which an ordinary sync can
    // pass over.
    PhysicsWorld::I().SyncTransforms();
}

void Physics::Simulate(float step) {
    // The step is handed on without a range check, so zero or negative values reach the world as
    // given.
    PhysicsWorld::I().Step(step);
}

}  // namespace engine
