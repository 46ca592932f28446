// Sections: placement · planning · derived values · moving · the step.
#include "engine/nav/internal/NavAgentState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshData.h"

namespace engine::detail {
namespace {

// Within this of the path's end (m) the agent has arrived and its path ends.
constexpr float ARRIVE_DISTANCE = 0.01f;
// Corners closer than this (m, across) are passed already; steering at them would jitter.
constexpr float CORNER_REACHED = 0.01f;
// The corridor shortcuts towards the corner after next when it can see that far, in radii.
constexpr float OPTIMIZE_RANGE_RADII = 30.0f;

// A mesh without polygons counts as no mesh, so callers have one case to handle and never query an
// empty one.
std::shared_ptr<NavMesh> UsableActive() {
    auto active = NavMesh::Active();
    return active && !active->empty() ? active : nullptr;
}

float FlatDistanceSqr(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

NavAgentState::NavAgentState(NavMeshAgent& owner) : agent(owner) {
    corridor.init(MAX_PATH_POLYS);
}

NavMeshData& NavAgentState::Data() const {
    return mesh->data();
}
Vector3 NavAgentState::Offset() const {
    return Vector3::Up() * agent.baseOffset;
}
Vector3 NavAgentState::Surface() const {
    return ToVector(corridor.getPos());
}

Vector3 NavAgentState::Current() const {
    if (Placed()) return Surface() + Offset();
    // Off the mesh, the transform says where the agent is unless the agent does not drive it.
    if (!agent.updatePosition && hasOffMeshPosition) return offMeshPosition;
    return agent.GetTransform().Position();
}

// Floors of 1 m keep small agents placeable: radius 0.3 and height 2 give 1 across and 2 up,
// radius 0.8 gives 1.6 across.
Vector3 NavAgentState::PlacementExtents() const {
    float across = std::max(2.0f * agent.radius, 1.0f);
    return {across, std::max(agent.height, 1.0f), across};
}

// Searches wider than placement once the radius exceeds 0.25, so a destination may lie further off
// the mesh than the agent itself may.
Vector3 NavAgentState::DestinationExtents() const {
    float across = std::max(4.0f * agent.radius, 1.0f);
    return {across, std::max(agent.height, 1.0f), across};
}

// ---------------------------------------------------------------- placement

void NavAgentState::EnsureCurrent() {
    auto active = UsableActive();
    // Also the quick way out when there is no usable mesh and the agent stands on none: both
    // pointers are null.
    if (mesh == active) return;
    // Has to be read before Detach(), which drops the mesh and so makes Current() answer from the
    // transform or the off-mesh position instead.
    const Vector3 where = Current();
    Detach();
    if (active) Place(where);
    if (!Placed() && !agent.updatePosition) {
        offMeshPosition = where;
        hasOffMeshPosition = true;
    }
}

bool NavAgentState::Place(const Vector3& position) {
    auto active = UsableActive();
    if (!active) return false;
    Vector3 nearest;
    // `position` includes baseOffset; the mesh is searched at the height of the surface below it.
    dtPolyRef ref = active->data().Nearest(position - Offset(), PlacementExtents(), nearest);
    if (!ref) return false;
    mesh = active;
    corridor.reset(ref, Ptr(nearest));
    hasPath = false;
    hasOffMeshPosition = false;
    warnedOffMesh = false;
    dirty = true;
    // The reset corridor holds just the polygon stood on, so a kept destination needs a new plan.
    // If that fails the agent still counts as placed, and `wantsPath` stays set for the next
    // placement.
    if (wantsPath) Plan(destination);
    return true;
}

// Leaves `wantsPath` and `destination` alone, which is what lets Place() resume the journey on
// another mesh. The corridor still holds polygons of the old mesh, so check Placed() before using
// it.
void NavAgentState::Detach() {
    mesh.reset();
    hasPath = false;
    corners.clear();
    remaining = 0;
    dirty = true;
}

// ---------------------------------------------------------------- planning

bool NavAgentState::Plan(const Vector3& target) {
    if (!Placed()) return false;
    const NavMeshData& data = Data();
    Vector3 end;
    dtPolyRef endRef = data.Nearest(target, DestinationExtents(), end);
    if (!endRef) return false;
    Vector3 pathEnd;
    NavMeshPathStatus planned =
        data.PlanPath(corridor.getFirstPoly(), Surface(), endRef, end, scratch_, pathEnd);
    // The state is untouched up to here apart from the scratch buffer, so a failed plan leaves an
    // earlier path in force.
    if (planned == NavMeshPathStatus::Invalid) return false;
    corridor.setCorridor(Ptr(pathEnd), scratch_.data(), static_cast<int>(scratch_.size()));
    status = planned;
    // Keeps the point as asked, not `pathEnd`: after a partial path, a later plan on another mesh
    // aims at the real destination again.
    destination = target;
    hasPath = true;
    wantsPath = true;
    dirty = true;
    return true;
}

void NavAgentState::ClearPath() {
    hasPath = false;
    wantsPath = false;
    corners.clear();
    remaining = 0;
    // Shrinks the corridor to the polygon underfoot, so the agent keeps its position while the way
    // ahead is forgotten.
    if (Placed()) corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    dirty = true;
}

// ---------------------------------------------------------------- derived values

void NavAgentState::Refresh() {
    if (!dirty) return;
    dirty = false;
    corners.clear();
    remaining = 0;
    if (!Placed() || !hasPath) return;
    const Vector3 here = Surface();
    Data().StraightPath(here, ToVector(corridor.getTarget()), corridor.getPath(), corridor.getPathCount(),
                        straight_);
    // The first point is the agent's own position.
    if (straight_.size() > 1) corners.assign(straight_.begin() + 1, straight_.end());
    Vector3 from = here;
    for (const Vector3& c : corners) {
        remaining += Vector3::Distance(from, c);
        from = c;
    }
    // Arrival is noticed here, not in the movement code. A straight path of a single point leaves
    // `remaining` at 0 and ends the same way.
    if (remaining <= ARRIVE_DISTANCE) {
        ClearPath();
        // ClearPath() marks the values stale, yet the empty corners and zero length it leaves are
        // already right.
        dirty = false;
    }
}

Vector3 NavAgentState::Desired() const {
    const Vector3 wanted = PathDesired();
    // A zero wish wins over avoidance, so an agent that was stopped or has arrived is not pushed
    // along by the avoiding velocity.
    if (!agent.avoidOthers || !avoiding || wanted.SqrMagnitude() == 0) return wanted;
    return avoided;
}

Vector3 NavAgentState::PathDesired() const {
    if (!Placed() || !hasPath || agent.isStopped || corners.empty()) return {};
    const float free = remaining - agent.stoppingDistance;
    if (free <= ARRIVE_DISTANCE) return {};
    const Vector3 here = Surface();
    // Falls back to the last corner when the agent is within reach of them all, seen from above.
    const Vector3* next = &corners.back();
    for (const Vector3& c : corners) {
        if (FlatDistanceSqr(c, here) > CORNER_REACHED * CORNER_REACHED) {
            next = &c;
            break;
        }
    }
    Vector3 direction = (*next - here).Normalized();
    float wanted = std::max(agent.speed, 0.0f);
    // The speed from which `acceleration` can still brake to rest over `free`, v = sqrt(2ad): at 8
    // m/s² with 1 m left that is 4 m/s, with 0.25 m left 2 m/s.
    if (agent.autoBraking)
        wanted = std::min(wanted, std::sqrt(2.0f * std::max(agent.acceleration, 0.0f) * free));
    return direction * wanted;
}

// ---------------------------------------------------------------- moving

void NavAgentState::MoveTo(const Vector3& position) {
    EnsureCurrent();
    if (!Placed()) {
        if (agent.updatePosition) {
            agent.GetTransform().SetPosition(position);
        } else {
            offMeshPosition = position;
            hasOffMeshPosition = true;
        }
        Place(position);
        return;
    }
    const Vector3 wanted = position - Offset();
    const NavMeshData& data = Data();
    // Slides over connected polygons towards the wanted point and stops at the mesh's borders, so
    // the result may fall short of it; the check below measures by how much.
    corridor.movePosition(Ptr(wanted), data.query.get(), &data.filter);
    dirty = true;
    const Vector3 got = Surface();
    // The mesh could not lead there (a teleport, a fall to another floor, a jump over a gap):
    // stand at the mesh point nearest the wanted one instead, and plan again from there.
    const float across = std::max(2.0f * agent.radius, 1.0f);
    const bool strayed = FlatDistanceSqr(got, wanted) > across * across ||
                         std::fabs(got.y - wanted.y) > std::max(agent.height, 1.0f);
    if (!strayed) return;
    Vector3 nearest;
    dtPolyRef ref = data.Nearest(wanted, PlacementExtents(), nearest);
    // Jumps only if that gets strictly closer. Otherwise the agent stays where the slide ended,
    // with its corridor and path intact.
    if (!ref || Vector3::Distance(nearest, wanted) >= Vector3::Distance(got, wanted)) return;
    corridor.reset(ref, Ptr(nearest));
    hasPath = false;
    if (wantsPath) Plan(destination);
}

bool NavAgentState::WarpTo(const Vector3& position) {
    EnsureCurrent();
    auto active = UsableActive();
    if (!active) return false;
    Vector3 nearest;
    dtPolyRef ref = active->data().Nearest(position - Offset(), PlacementExtents(), nearest);
    if (!ref) return false;
    // All lookups that can fail lie above, so a refused warp does not cancel the path. From here
    // the destination is dropped, and unlike MoveTo() the warp also zeroes the velocity.
    wantsPath = false;
    Detach();
    mesh = active;
    corridor.reset(ref, Ptr(nearest));
    velocity = {};
    hasOffMeshPosition = false;
    warnedOffMesh = false;
    if (agent.updatePosition) WriteTransform();
    return true;
}

void NavAgentState::WriteTransform() {
    Transform& t = agent.GetTransform();
    t.SetPosition(Surface() + Offset());
    // Read back rather than copied from the value set: Step() compares exactly, and any rounding
    // inside the transform would otherwise pass for an outside move.
    writtenPosition = t.Position();
    wroteTransform = true;
}

// ---------------------------------------------------------------- the step

void NavAgentState::Step(float deltaTime) {
    EnsureCurrent();
    Transform& t = agent.GetTransform();
    // Off the mesh, placement is tried again on each step, so an agent joins as soon as a mesh
    // comes within reach.
    if (!Placed() && !Place(Current())) {
        velocity = {};
        return;
    }
    // Something else moved the transform since the last step: the agent goes with it.
    if (agent.updatePosition && wroteTransform && t.Position() != writtenPosition) MoveTo(t.Position());
    if (!Placed()) return;

    if (deltaTime > 0) {
        // Comes before Desired(), which reads the corners and remaining length, and may end the
        // path on arrival.
        Refresh();
        const Vector3 desired = Desired();
        Vector3 change = desired - velocity;
        // Limits speeding up, braking and turning alike: acceleration 8 over a 0.02 s step changes
        // the velocity by at most 0.16 m/s. Without a path the desired velocity is zero, so the
        // agent slows at this rate too.
        const float maxChange = std::max(agent.acceleration, 0.0f) * deltaTime;
        if (change.Magnitude() > maxChange) change = change.Normalized() * maxChange;
        velocity += change;

        Vector3 move = velocity * deltaTime;
        const float length = move.Magnitude();
        if (hasPath && length > 0) {
            const float free = remaining - agent.stoppingDistance;
            if (corners.size() == 1 && length >= remaining) {
                // The end is the next corner and this step would pass it: stop on it.
                move = corners.back() - Surface();
                velocity = {};
            } else if (agent.autoBraking && free > 0 && length >= free) {
                // Shortens the step to end at the stopping distance: with 0.05 m free and a step
                // of 0.08 m, the move is scaled by 0.625.
                move = move * (free / length);
                velocity = {};
            }
        }
        if (move.SqrMagnitude() > 0) {
            const NavMeshData& data = Data();
            corridor.movePosition(Ptr(Surface() + move), data.query.get(), &data.filter);
            if (hasPath && !corners.empty()) {
                // The corners still date from before this move, as they are rebuilt only by the
                // next Refresh(); with a single corner left, that one is used.
                const Vector3& ahead = corners[std::min<size_t>(1, corners.size() - 1)];
                corridor.optimizePathVisibility(Ptr(ahead),
                                                OPTIMIZE_RANGE_RADII * std::max(agent.radius, 0.1f),
                                                data.query.get(), &data.filter);
            }
            dirty = true;
        }

        if (agent.updateRotation) {
            Vector3 facing(velocity.x, 0, velocity.z);
            // Near standstill the velocity gives no usable direction, so the agent turns to where
            // it wants to go; if that is also below 0.001 m/s, the rotation stays as it is.
            if (facing.SqrMagnitude() < 1e-6f) facing = Vector3(desired.x, 0, desired.z);
            if (facing.SqrMagnitude() >= 1e-6f) {
                Quaternion target = Quaternion::LookRotation(facing);
                t.SetRotation(
                    Quaternion::RotateTowards(t.Rotation(), target, agent.angularSpeed * deltaTime));
            }
        }
    }

    if (agent.updatePosition) {
        WriteTransform();
    } else {
        // Forgets the old written position, so that switching updatePosition back on does not read
        // the transform's place as an outside move; the agent writes its own position instead.
        wroteTransform = false;
    }
}

}  // namespace engine::detail
