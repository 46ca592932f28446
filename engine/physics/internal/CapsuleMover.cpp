// Sections: sweeps · recovery · slide · step up · clipping.
#include "engine/physics/internal/CapsuleMover.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Convert.h"

namespace engine::detail {
namespace {

constexpr int MAX_SLIDES = 5;            // sweeps per Move before the rest of the motion is dropped
constexpr int MAX_RECOVERIES = 4;        // push-out passes per Move
constexpr float GAP = CONTACT_GAP;       // stop this short of a surface (beyond the skin), m
constexpr float MIN_APPROACH = 1e-3f;    // motions closer to parallel than this graze a surface
constexpr float MIN_MOVE = 1e-5f;        // shorter motions are done, m
constexpr float RECOVER_SLOP = 0.0001f;  // overlap of the probe (skin and gap included) left alone, m
constexpr float SIDE_Y = 0.05f;          // |normal.y| below this is a wall (Sides)

Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0, v.z};
}

// How far to go toward a hit to stop GAP short of its surface. Keeping that gap matters:
// a sweep that starts within Bullet's 1 mm contact tolerance of a surface reports a hit at
// once even when it runs along the surface.
float StopDistance(float length, float fraction, const Vector3& dir, const Vector3& normal) {
    float into = -Vector3::Dot(dir, normal);
    float back = GAP / std::max(into, 0.2f);
    return std::max(0.0f, fraction * length - back);
}

// The swept capsule meets solid colliders other than the character itself.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* self;
    const Link& selfLink;
    btVector3 dir;
    btVector3 sweptMin, sweptMax;
    int child = -1;
    SweepCallback(const PhysicsWorld& w, const btCollisionObject* s, const Link& l,
                  const btConvexShape& shape, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          world(w),
          self(s),
          selfLink(l),
          dir((to - from).normalized()) {
        btVector3 lo, hi;
        shape.getAabb(btTransform(btQuaternion::getIdentity(), from), sweptMin, sweptMax);
        shape.getAabb(btTransform(btQuaternion::getIdentity(), to), lo, hi);
        sweptMin.setMin(lo);
        sweptMax.setMax(hi);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        const Link* l = LinkOf(o);
        if (l ? !world.Blocks(selfLink, *l) : !o->hasContactResponse()) return false;
        // Broadphase boxes are padded by Bullet's contact threshold, so the floor under a
        // walking character always qualifies; its exact box tells that a level sweep one
        // contact gap above it cannot touch it, which spares a narrow-phase test.
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        return TestAabbAgainstAabb2(sweptMin, sweptMax, lo, hi);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Running along a surface is not running into it.
        if (n.dot(dir) > -MIN_APPROACH * n.length()) return m_closestHitFraction;
        const Link* l = LinkOf(r.m_hitCollisionObject);
        child =
            l && l->kind == Link::Kind::Body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The deepest overlap of the probe capsule with solid colliders.
struct RecoverCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* probe;
    const btCollisionObject* self;
    const Link& selfLink;
    float depth = 0;
    btVector3 push{0, 0, 0};
    RecoverCallback(const PhysicsWorld& w, const btCollisionObject* p, const btCollisionObject* s,
                    const Link& l)
        : world(w), probe(p), self(s), selfLink(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        const Link* l = LinkOf(o);
        if (!l) return o->hasContactResponse();
        return world.Blocks(selfLink, *l);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = -cp.getDistance();
        if (d <= depth) return 0;
        // The normal on B points from B toward A: the way A gets out.
        depth = d;
        push = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

struct SurfaceRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* self;
    const Link& selfLink;
    SurfaceRay(const PhysicsWorld& w, const btCollisionObject* s, const Link& l, const btVector3& from,
               const btVector3& to)
        : ClosestRayResultCallback(from, to), world(w), self(s), selfLink(l) {
        // Bullet's default ray test against convex shapes misses boxes at some points.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        const Link* l = LinkOf(o);
        return l ? world.Blocks(selfLink, *l) : o->hasContactResponse();
    }
};

}  // namespace

CapsuleMover::CapsuleMover(PhysicsWorld& world, ControllerState& state, const btCollisionObject& self,
                           const Link& selfLink, float stepOffset, float slopeLimitDegrees)
    : world_(world),
      state_(state),
      self_(self),
      selfLink_(selfLink),
      stepOffset_(std::isfinite(stepOffset) ? std::max(0.0f, stepOffset) : 0.0f),
      minWalkableY_(
          std::cos(Mathf::Clamp(std::isfinite(slopeLimitDegrees) ? slopeLimitDegrees : 45.0f, 0.0f, 90.0f) *
                   Mathf::Deg2Rad)) {}

// ---------------------------------------------------------------- sweeps

bool CapsuleMover::Sweep(const Vector3& from, const Vector3& to, SweepHit& hit) const {
    btVector3 a = ToBt(from), b = ToBt(to);
    SweepCallback cb(world_, &self_, selfLink_, *state_.sweepShape, a, b);
    world_.Bt().convexSweepTest(state_.sweepShape.get(), btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb);
    if (!cb.hasHit()) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.point = FromBt(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? FromBt(n.normalized()) : Vector3::Up();
    hit.object = cb.m_hitCollisionObject;
    hit.child = cb.child;
    return true;
}

// ---------------------------------------------------------------- recovery

Vector3 CapsuleMover::Recover(Vector3 centre) {
    btCollisionObject& probe = state_.probe;
    for (int pass = 0; pass < MAX_RECOVERIES; ++pass) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
        RecoverCallback cb(world_, &probe, &self_, selfLink_);
        world_.Bt().contactTest(&probe, cb);
        if (cb.depth <= RECOVER_SLOP || cb.push.length2() == 0) break;
        // The probe includes the contact gap: pushing it just clear leaves the gap.
        centre += FromBt(cb.push.normalized()) * cb.depth;
    }
    return centre;
}

// ---------------------------------------------------------------- slide

Vector3 CapsuleMover::Slide(Vector3 centre, const Vector3& motion, CollisionFlags& flags) {
    // Moving the parts apart keeps the horizontal speed on slopes: a single diagonal sweep
    // would spend the motor's downward hold against the slope and crawl uphill.
    float travelled = 0;
    standing_ = state_.grounded;
    if (motion.y > 0) centre = SlidePass(centre, Vector3(0, motion.y, 0), Pass::Up, flags, travelled);
    Vector3 across = Horizontal(motion);
    stepped_ = false;
    if (across.SqrMagnitude() > 0) centre = SlidePass(centre, across, Pass::Side, flags, travelled);
    // A step up ends on the ledge: no drop after it.
    if (motion.y < 0 && !stepped_)
        centre = SlidePass(centre, Vector3(0, motion.y, 0), Pass::Down, flags, travelled);
    return centre;
}

Vector3 CapsuleMover::SlidePass(Vector3 centre, const Vector3& motion, Pass pass, CollisionFlags& flags,
                                float& travelled) {
    planeCount_ = 0;
    Vector3 remaining = motion;
    for (int i = 0; i < MAX_SLIDES; ++i) {
        float length = remaining.Magnitude();
        if (length < MIN_MOVE) break;
        SweepHit hit;
        if (!Sweep(centre, centre + remaining, hit)) {
            centre += remaining;
            travelled += length;
            break;
        }
        Vector3 dir = remaining / length;
        float advance = StopDistance(length, hit.fraction, dir, hit.normal);
        centre += dir * advance;
        travelled += advance;
        Record(hit, travelled);

        const Vector3& n = hit.normal;
        if (n.y > SIDE_Y) {
            flags |= CollisionFlags::Below;
        } else if (n.y < -SIDE_Y) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
        }
        if (Walkable(n)) standing_ = true;
        // Coming down onto walkable ground ends the drop: no sliding down what one stands on.
        // Resting on an edge gives a slanted normal; the face under the capsule decides.
        if (pass == Pass::Down &&
            (Walkable(n) || WalkableFaceBelow(hit.point, Horizontal(centre - hit.point), 0.05f))) {
            break;
        }

        Vector3 leftover = dir * (length - advance);
        if (pass == Pass::Side && Steep(n) && standing_ && stepOffset_ > 0 &&
            hit.point.y - FootY(centre) <= stepOffset_) {
            Vector3 across = Horizontal(leftover);
            // Only a ledge with a walkable top is worth the three sweeps of a step: walls and
            // steep slopes are pushed against every frame.
            if (across.SqrMagnitude() > MIN_MOVE * MIN_MOVE &&
                WalkableFaceBelow(hit.point, across, stepOffset_) &&
                TryStep(centre, across, flags, travelled)) {
                break;
            }
        }
        remaining = Clip(leftover, n);
    }
    return centre;
}

// ---------------------------------------------------------------- step up

bool CapsuleMover::TryStep(Vector3& centre, const Vector3& horizontal, CollisionFlags& flags,
                           float& travelled) {
    // Up by the step offset (less under a ceiling), across, then down onto the ledge.
    SweepHit up;
    float rise = stepOffset_;
    if (Sweep(centre, centre + Vector3::Up() * rise, up))
        rise = StopDistance(rise, up.fraction, Vector3::Up(), up.normal);
    if (rise < MIN_MOVE) return false;
    Vector3 raised = centre + Vector3::Up() * rise;

    float length = horizontal.Magnitude();
    Vector3 forward = horizontal / length;
    SweepHit across;
    bool blocked = Sweep(raised, raised + horizontal, across);
    float advance = blocked ? StopDistance(length, across.fraction, forward, across.normal) : length;
    if (advance < MIN_MOVE) return false;
    Vector3 moved = raised + forward * advance;

    SweepHit land;
    if (!Sweep(moved, moved - Vector3::Up() * rise, land)) return false;  // no ledge: a gap
    // Landing on the ledge's edge: the face beyond it is what the character steps onto.
    if (!Walkable(land.normal) && !WalkableFaceBelow(land.point, forward, 0.05f)) return false;
    Vector3 landed = moved - Vector3::Up() * StopDistance(rise, land.fraction, Vector3::Down(), land.normal);

    centre = landed;
    stepped_ = true;
    travelled += advance;
    flags |= CollisionFlags::Below;
    if (blocked) Record(across, travelled);
    Record(land, travelled);
    return true;
}

bool CapsuleMover::WalkableFaceBelow(const Vector3& point, const Vector3& side, float above) const {
    // A capsule resting on an edge touches it with a slanted normal; the face is what a short
    // ray just beside the contact, on the given side, finds.
    if (side.SqrMagnitude() < 1e-8f) return false;
    Vector3 from = point + side.Normalized() * 0.02f + Vector3::Up() * above;
    Vector3 to = from - Vector3::Up() * (above + 0.05f);
    SurfaceRay ray(world_, &self_, selfLink_, ToBt(from), ToBt(to));
    world_.Bt().rayTest(ToBt(from), ToBt(to), ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minWalkableY_;
}

// ---------------------------------------------------------------- clipping

bool CapsuleMover::Steep(const Vector3& n) const {
    return !Walkable(n) && n.y >= -SIDE_Y;
}

Vector3 CapsuleMover::Clip(const Vector3& v, const Vector3& n) {
    Vector3 out;
    if (!Steep(n)) {
        // Walkable ground and ceilings: slide along the plane.
        out = v - n * std::min(0.0f, Vector3::Dot(v, n));
    } else {
        // Walls and slopes too steep to walk hold the character without lifting it: the
        // horizontal part loses what goes into them, a fall slides down along them.
        Vector3 nh = Horizontal(n);
        nh = nh.SqrMagnitude() > 0 ? nh.Normalized() : n;
        Vector3 h = Horizontal(v);
        float into = Vector3::Dot(h, nh);
        if (into < 0) h -= nh * into;
        Vector3 vertical(0, v.y, 0);
        float down = Vector3::Dot(vertical, n);
        if (down < 0) vertical -= n * down;
        out = h + vertical;
    }
    for (int i = 0; i < planeCount_; ++i) {
        const Vector3& p = planes_[i];
        if (Vector3::Dot(out, p) >= -1e-6f) continue;
        Vector3 crease = Vector3::Cross(p, n);
        float cl = crease.Magnitude();
        if (cl < 1e-4f) {
            out -= p * Vector3::Dot(out, p);  // the same plane again
            continue;
        }
        crease = crease / cl;
        out = crease * Vector3::Dot(out, crease);
        // Two slopes too steep to walk must not lift the character along their crease.
        if (Steep(p) && Steep(n) && out.y > std::max(0.0f, v.y) + 1e-6f) return Vector3::Zero();
        for (int k = 0; k < planeCount_; ++k) {
            if (k != i && Vector3::Dot(out, planes_[k]) < -1e-6f) return Vector3::Zero();  // a corner
        }
        break;
    }
    if (planeCount_ < 3) {
        planes_[planeCount_++] = n;
    } else {
        planes_[0] = planes_[1];
        planes_[1] = planes_[2];
        planes_[2] = n;
    }
    return out;
}

void CapsuleMover::Record(const SweepHit& hit, float travelled) {
    Collider* c = world_.ResolveCollider(hit.object, hit.child);
    if (!c) return;
    for (const auto& h : state_.hits) {
        if (h.collider.get() == c) return;
    }
    state_.hits.push_back({Ref<Collider>(c), hit.point, hit.normal, travelled});
}

}  // namespace engine::detail
