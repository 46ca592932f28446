#pragma once
// The character controller's movement, on Bullet's swept capsules: push out of geometry,
// collide and slide, step up ledges. The swept capsule is the character's inflated by its
// skin, so stopping where the sweep touches keeps the real capsule a skin away from surfaces.
#include "engine/math/Vector.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/internal/ControllerState.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {

struct SweepHit {
    float fraction = 1;  // of the swept distance
    Vector3 point;       // on the surface touched
    Vector3 normal;      // facing the character
    const btCollisionObject* object = nullptr;
    int child = -1;  // compound child of a Rigidbody's shape
};

class CapsuleMover {
public:
    CapsuleMover(PhysicsWorld& world, ControllerState& state, const btCollisionObject& self,
                 const Link& selfLink, float stepOffset, float slopeLimitDegrees);

    // Moves the centre out of what the capsule overlaps (a few passes, deepest first).
    Vector3 Recover(Vector3 centre);
    // Collide and slide from `centre` by `motion`: the rise, then the horizontal part (with
    // steps), then the drop. Adds what was touched to the state's hits.
    Vector3 Slide(Vector3 centre, const Vector3& motion, CollisionFlags& flags);
    // The first solid surface the swept capsule meets going from `from` to `to`.
    bool Sweep(const Vector3& from, const Vector3& to, SweepHit& hit) const;

private:
    enum class Pass { Up, Side, Down };
    Vector3 SlidePass(Vector3 centre, const Vector3& motion, Pass pass, CollisionFlags& flags,
                      float& travelled);
    bool TryStep(Vector3& centre, const Vector3& horizontal, CollisionFlags& flags, float& travelled);
    // Whether a short ray from `above` metres over the point just to the `side` of `point`
    // finds walkable ground: the face, not the edge, a sweep touched.
    bool WalkableFaceBelow(const Vector3& point, const Vector3& side, float above) const;
    Vector3 Clip(const Vector3& v, const Vector3& n);
    bool Walkable(const Vector3& n) const { return n.y >= minWalkableY_; }
    bool Steep(const Vector3& n) const;
    float FootY(const Vector3& centre) const { return centre.y - 0.5f * state_.worldHeight; }
    void Record(const SweepHit& hit, float travelled);

    PhysicsWorld& world_;
    ControllerState& state_;
    const btCollisionObject& self_;
    const Link& selfLink_;
    float stepOffset_;
    float minWalkableY_;  // cos(slope limit)
    Vector3 planes_[3];   // surfaces met in this Move, for creases
    int planeCount_ = 0;
    bool standing_ = false;  // on walkable ground: may step up
    bool stepped_ = false;   // this Move stepped up a ledge
};

}  // namespace engine::detail
