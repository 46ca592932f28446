/*
 * Rebuilds the navigation mesh from colliders after a scene load. Install hooks Bake to the
 * scene-loaded event; Bake collects boxes and meshes through StaticGeometry, builds from them and
 * makes the result active. The listener ignores which scene was loaded, since a bake searches for
 * objects itself.
 */
#include "engine/app/SceneNavBaker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Kept so that a second Install can remove the first listener; otherwise each load would bake
// twice.
int listenerId = 0;

// Static geometry: moving bodies and characters are not floors to plan on.
bool IsStatic(const Collider& c) {
    if (c.isTrigger || !c.IsActiveAndEnabled()) return false;
    if (c.GetComponentInParent<CharacterController>()) return false;
    Rigidbody* body = c.GetComponentInParent<Rigidbody>();
    // A kinematic body counts as static, so its collider is baked in the pose it has at that
    // moment.
    return !body || body->isKinematic;
}

}  // namespace

void SceneNavBaker::Install() {
    // Re-adding replaces the earlier listener, so this also works after SceneManager::Reset.
    SceneManager::RemoveSceneLoadedListener(listenerId);
    listenerId = SceneManager::AddSceneLoadedListener([](Scene&) { Bake(); });
}

void SceneNavBaker::Bake() {
    // Without a surface that asks for baking, the old mesh is dropped so nothing plans on the
    // floors of an earlier scene.
    NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
    if (!surface || !surface->bakeOnLoad) {
        NavMesh::SetActive(nullptr);
        return;
    }
    auto built = NavMesh::Build(StaticGeometry());
    Log::Info("Navigation mesh built: " + std::to_string(built->PolygonCount()) + " polygons in " +
              std::to_string(built->BuildMilliseconds()) + " ms");
    NavMesh::SetActive(std::move(built));
}

NavMeshBuildInput SceneNavBaker::StaticGeometry() {
    NavMeshBuildInput input;
    for (BoxCollider* box : SceneManager::FindObjectsOfType<BoxCollider>()) {
        if (!IsStatic(*box)) continue;
        const Transform& t = box->GetTransform();
        // Size is scaled per axis: (1, 1, 4) under a scale of (2, 1, 1) becomes (2, 1, 4).
        input.AddBox(t.TransformPoint(box->center), Vector3::Scale(box->size, t.LossyScale()), t.Rotation());
    }
    for (MeshCollider* mesh : SceneManager::FindObjectsOfType<MeshCollider>()) {
        if (!IsStatic(*mesh) || mesh->triangles.empty()) continue;
        const Transform& t = mesh->GetTransform();
        // A mesh that throws is logged and skipped, so the rest still gets baked.
        try {
            input.AddMesh(mesh->vertices, mesh->triangles, t.Position(), t.Rotation(), t.LossyScale());
        } catch (const std::exception& e) {
            Log::Warning("Mesh collider left out of the navigation mesh: " + mesh->GetGameObject().Path() +
                         ": " + e.what());
        }
    }
    return input;
}

}  // namespace engine
