#pragma once
// A NavMeshAgent's working state: where it stands on which mesh, its corridor of polygons to
// the destination, the corners ahead and its simulated velocity. The component's methods and
// the per-frame step both go through here.
#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class NavMeshAgent;
}

namespace engine::detail {

struct NavMeshData;

struct NavAgentState {
    explicit NavAgentState(NavMeshAgent& owner);

    NavMeshAgent& agent;
    std::shared_ptr<NavMesh> mesh;  // the mesh it stands on; null while off the mesh
    dtPathCorridor corridor;        // position on the mesh and the polygons to the path's end
    bool hasPath = false;           // the corridor leads somewhere
    bool wantsPath = false;         // a destination is kept: planned again after a move to another mesh
    Vector3 destination;            // as asked
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    Vector3 velocity;  // m/s

    // Derived from the corridor when `dirty`: the corners ahead (the agent's own position not
    // included) and the path length through them.
    std::vector<Vector3> corners;
    float remaining = 0;
    bool dirty = true;

    Vector3 offMeshPosition;  // off the mesh with updatePosition off: the last position written
    bool hasOffMeshPosition = false;
    Vector3 writtenPosition;  // the transform position the last step wrote
    bool wroteTransform = false;
    bool warnedOffMesh = false;
    int registryIndex = -1;

    bool Placed() const { return mesh != nullptr; }
    Vector3 Surface() const;  // simulated position on the mesh surface
    Vector3 Current() const;  // nextPosition: on the mesh plus baseOffset, or where it was put
    Vector3 Offset() const;   // baseOffset as a vector

    // Follows NavMesh::Active(): leaves a mesh that is no longer active and stands on the new one.
    void EnsureCurrent();
    // Stands on the active mesh at the point nearest `position` (transform space, baseOffset
    // included); plans again when a destination is kept.
    bool Place(const Vector3& position);
    void Detach();
    bool Plan(const Vector3& target);
    void ClearPath();
    void MoveTo(const Vector3& position);
    bool WarpTo(const Vector3& position);
    void Refresh();
    // The velocity the path asks for; Desired() is it, or the avoiding one while avoiding.
    Vector3 PathDesired() const;
    Vector3 Desired() const;
    Vector3 avoided;  // the last step's avoiding velocity
    bool avoiding = false;
    void Step(float deltaTime);

    Vector3 PlacementExtents() const;
    Vector3 DestinationExtents() const;

private:
    NavMeshData& Data() const;
    void WriteTransform();
    std::vector<dtPolyRef> scratch_;
    std::vector<Vector3> straight_;
};

}  // namespace engine::detail
