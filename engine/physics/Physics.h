#pragma once
// Queries against the collision world and its global settings. Every query takes a layer mask
// (bit n selects layer n) and a choice about trigger colliders. Positions are world space, m.
//
// The world follows the transforms of static and kinematic colliders once per physics step
// and before the first query of a frame, looking only at what moved (or was added, or was
// marked with Collider::TuningChanged()); SyncTransforms() looks at every collider and makes a
// query see a transform moved earlier in the same frame.
#include <limits>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = ~0;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // --- queries ---
    // The closest hit along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (its closest hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
        int layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; the first collider it would touch. Colliders the sphere
    // already overlaps at the origin are hit at distance 0 only when the sweep moves into them.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider overlaps (or touches) the sphere.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider overlapping the sphere, in a stable order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- collision filtering ---
    // Stops (or restores) collisions and trigger events between two colliders; a character
    // controller counts as a collider. The setting ends with either collider.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // The layer collision matrix: colliders on these layers neither collide nor trigger.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // --- settings ---
    static Vector3 Gravity();  // m/s², default (0, -9.81, 0)
    static void SetGravity(const Vector3& g);
    // What UseGlobal means for queries; default true.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // --- stepping ---
    // Moves static and kinematic colliders to where their transforms are now.
    static void SyncTransforms();
    // Runs one physics step of `step` seconds now (the frame loop does this at 50 Hz).
    static void Simulate(float step);
};

}  // namespace engine
