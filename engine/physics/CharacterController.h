#pragma once
// A capsule character moved with collision: collide-and-slide on swept capsules. It slides
// along walls and slopes, steps up ledges no higher than stepOffset, will not climb slopes
// steeper than slopeLimit, pushes itself out of geometry it starts in, and reports every
// collider it touches (OnControllerColliderHit, once per collider per Move). It applies no
// gravity: the motor decides the motion and the controller moves and reports.
//
// The capsule stays upright whatever the object's rotation. It keeps `skinWidth` (and 2 mm
// more) of clearance from what it touches; contacts within the skin count as touching, so a
// character resting on a floor reports Below on every downward move. A move is done as its
// rise, then its horizontal part (where steps happen), then its drop. Flags come from the
// contact normals: Below for anything under the capsule's lower half (floors, edges, slopes
// too steep to stand on), Above for ceilings, Sides for walls.
#include <memory>

#include "engine/core/RootMotion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

namespace detail {
struct ControllerState;
}

class CharacterController : public Collider, public IRootMotionTarget {
public:
    CharacterController();
    ~CharacterController() override;

    // Tuning; each may change at run time (the capsule is rebuilt on the next Move).
    float radius = 0.5f;       // m
    float height = 2.0f;       // end to end, m (at least twice the radius)
    Vector3 center;            // capsule centre relative to the object's origin, m
    float skinWidth = 0.08f;   // clearance kept from surfaces, m
    float stepOffset = 0.3f;   // highest ledge climbed without jumping, m
    float slopeLimit = 45.0f;  // steepest walkable slope, degrees

    // Moves by `motion` (world, m) with collision and returns which sides touched something.
    CollisionFlags Move(const Vector3& motion);

    // The last Move's results; none (not grounded, no flags, no velocity) since the capsule was
    // last enabled.
    bool IsGrounded() const;                   // the last Move touched something below
    CollisionFlags GetCollisionFlags() const;  // of the last Move
    Vector3 Velocity() const;                  // actual displacement of the last Move / frame time, m/s

    // Root motion from an animator: the displacement is a Move, the rotation turns the object.
    void ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) override;

    ColliderShape Describe() const override;
    void OnEnable() override;

private:
    std::unique_ptr<detail::ControllerState> state_;
};

}  // namespace engine
