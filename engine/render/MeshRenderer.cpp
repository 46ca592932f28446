/*
 * Answers the renderer's questions about one object: which mesh to draw, with what surface values,
 * where it stands and how big a box it fills. Surface lays the property block over the material
 * and cleans the result, while Pose caches its matrices against the transform's hierarchy stamp.
 * WorldBounds builds on ResolvedMesh and reads the transform afresh on each call. Enabling and
 * disabling the component adds it to and takes it from the registry of mesh renderers.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TransformMatrix.h"

namespace engine {
namespace {

struct SurfaceIds {
    int color = Shader::PropertyToID(PROPERTY_COLOR);
    int fade = Shader::PropertyToID(PROPERTY_FADE);
    int scaleTile = Shader::PropertyToID(PROPERTY_SCALE_TILE);
    int emissive = Shader::PropertyToID(PROPERTY_EMISSIVE_INTENSITY);
};

const SurfaceIds& Ids() {
    static const SurfaceIds ids;
    return ids;
}

// Below this the eye cannot tell the surface is there; skip it.
constexpr float INVISIBLE_ALPHA = 0.004f;

}  // namespace

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    meshKind = MeshKind::Custom;
}

const Mesh* MeshRenderer::ResolvedMesh() const {
    if (meshKind == MeshKind::Custom) return mesh.get();
    // Asked for every renderer every frame: the shared primitives without a reference count's
    // traffic (they live as long as the program).
    // One entry per kind, filled from the one table of primitives (Custom stays empty).
    static const std::array<const Mesh*, MESH_KIND_COUNT> primitives = [] {
        std::array<const Mesh*, MESH_KIND_COUNT> table{};
        for (int k = 0; k < MESH_KIND_COUNT; ++k) table[k] = Mesh::Primitive(static_cast<MeshKind>(k)).get();
        return table;
    }();
    const int index = static_cast<int>(meshKind);
    // A kind outside the enum's range, such as a bad number cast to MeshKind, gives null instead
    // of reading past the table.
    return index >= 0 && index < static_cast<int>(std::size(primitives)) ? primitives[index] : nullptr;
}

SurfaceParams MeshRenderer::Surface() const {
    const Material& m = material ? *material : materialAsset ? *materialAsset : *Material::Default();
    const SurfaceIds& ids = Ids();
    SurfaceParams s;
    s.color = block_.HasColor(ids.color) ? block_.GetColor(ids.color) : m.color;
    s.fade = block_.HasFloat(ids.fade) ? block_.GetFloat(ids.fade) : m.fade;
    s.scaleTile = block_.HasFloat(ids.scaleTile) ? block_.GetFloat(ids.scaleTile) : m.scaleTile;
    s.emissiveIntensity = block_.HasFloat(ids.emissive) ? block_.GetFloat(ids.emissive) : m.emissiveIntensity;
    s.tileContrast = m.tileContrast;
    s.tilePattern = m.tilePattern;
    s.flowSpeed = std::isfinite(m.flowSpeed) ? m.flowSpeed : 0;
    s.smoothness = m.smoothness;
    s.unlit = m.unlit;
    // Bad values (NaN from a broken tween, fades outside 0..1) must not poison the frame.
    if (!std::isfinite(s.fade)) s.fade = 1;
    // NaN has to be replaced before this clamp: fmax would turn it into 0 and hide the object,
    // whereas 1 keeps it visible.
    s.fade = std::fmin(std::fmax(s.fade, 0.0f), 1.0f);
    if (!std::isfinite(s.scaleTile) || s.scaleTile < 0) s.scaleTile = 0;
    if (!std::isfinite(s.emissiveIntensity) || s.emissiveIntensity < 0) s.emissiveIntensity = 0;
    float alpha = s.color.a * s.fade;
    // Both flags follow the combined alpha: colour alpha 0.5 with fade 0.5 gives 0.25, transparent
    // but still drawn, while 0.003 sets both flags.
    s.invisible = alpha < INVISIBLE_ALPHA;
    s.transparent = m.transparent || alpha < 1.0f;
    return s;
}

const RendererPose& MeshRenderer::Pose() const {
    const uint64_t stamp = GetTransform().HierarchyStamp();
    // poseKnown_ covers the first call, when poseStamp_ still holds its initial 0 and might match
    // by chance. The reference returned points into this object, so a later call after a move
    // changes what it shows.
    if (poseKnown_ && stamp == poseStamp_) return pose_;
    const Matrix4x4 m = LocalToWorldMatrix(GetTransform());
    pose_.model = m;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale, where the
    // model matrix would tilt them.
    const Matrix4x4 n = m.Inverse().Transpose();
    const float columns[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1),
                              n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
    std::copy(columns, columns + 9, pose_.normalMatrix);
    const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                      m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                      m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    // Each negative scale flips the determinant's sign: (-1, 1, 1) gives a negative one, (-1, -1,
    // 1) a positive one.
    pose_.mirrored = det < 0;
    float best = 0;
    // The length of a column is the scale along that axis, so scales 1, 2 and 3 give 3.
    for (int col = 0; col < 3; ++col)
        best =
            std::max(best, std::sqrt(m(0, col) * m(0, col) + m(1, col) * m(1, col) + m(2, col) * m(2, col)));
    pose_.maxScale = best;
    poseStamp_ = stamp;
    poseKnown_ = true;
    return pose_;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* m = ResolvedMesh();
    Bounds local = m ? m->GetBounds() : Bounds{};
    Matrix4x4 world = LocalToWorldMatrix(GetTransform());
    Vector3 center = world.MultiplyPoint3x4(local.center);
    // The extents of a transformed box: the absolute matrix applied to the local extents.
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // A box with extents 1, 1, 1 turned 45 degrees about z gets an x extent of 0.707 + 0.707 =
        // 1.414. Without the absolute values, terms of opposite sign would cancel and the box
        // would come out too small.
        e[row] = std::fabs(world(row, 0)) * local.extents.x + std::fabs(world(row, 1)) * local.extents.y +
                 std::fabs(world(row, 2)) * local.extents.z;
    }
    return Bounds::FromCenterExtents(center, e);
}

void MeshRenderer::OnEnable() {
    RenderRegistry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry<MeshRenderer>::Remove(this);
}

}  // namespace engine
