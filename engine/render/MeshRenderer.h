#pragma once
// Draws a mesh (a primitive kind or a mesh of its own) with a shared material and optional
// per-object properties. Only active and enabled renderers draw.
#include <cstdint>
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

// The material's values with the renderer's property block applied: what the shader gets.
struct SurfaceParams {
    Color color = Color::White();
    float fade = 1;
    float scaleTile = 0;
    float emissiveIntensity = 0;
    float tileContrast = 0;
    TilePattern tilePattern = TilePattern::Tiles;
    float flowSpeed = 0;
    float smoothness = 0;
    bool unlit = false;
    // Partly see-through: drawn after the opaque pass, farthest first, without depth writes.
    bool transparent = false;
    // Nothing to draw (faded out completely or fully clear).
    bool invisible = false;

    bool operator==(const SurfaceParams&) const = default;
};

// Where a renderer's object stands, in the forms the renderer draws with.
struct RendererPose {
    Matrix4x4 model;          // object to world
    float normalMatrix[9]{};  // the inverse transpose of its 3x3 part, column by column
    bool mirrored = false;    // an odd number of negative scales
    float maxScale = 1;       // the largest axis scale (bounding spheres)
};

class MeshRenderer : public Component {
public:
    MeshKind meshKind = MeshKind::Box;   // which primitive; Custom draws `mesh`
    std::shared_ptr<Mesh> mesh;          // the mesh of its own (meshKind Custom)
    std::shared_ptr<Material> material;  // shared; null draws `materialAsset`, else default white
    AssetRef<Material> materialAsset;    // a material named in content (content/assets)
    bool castShadows = true;
    bool receiveShadows = true;

    // Sets `mesh` and switches to Custom.
    void SetMesh(std::shared_ptr<Mesh> m);
    // The mesh that draws: the own mesh for Custom, else the primitive. Null when Custom has none.
    const Mesh* ResolvedMesh() const;

    // Copies the block in (an empty block removes the overrides) and out.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    // Sets one property of the block in place (what Get, SetFloat, Set would do, without the
    // copies).
    void SetPropertyFloat(int id, float value) { block_.SetFloat(id, value); }
    void SetPropertyColor(int id, const Color& value) { block_.SetColor(id, value); }
    MaterialPropertyBlock& EditPropertyBlock() { return block_; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    SurfaceParams Surface() const;
    // The object's pose, worked out again only after its transform (or one above) changed:
    // most of a level stands still, and the renderer asks every frame.
    const RendererPose& Pose() const;
    // World-space box around the mesh (from its local bounds and the object's transform).
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPropertyBlock block_;
    mutable RendererPose pose_;
    mutable uint64_t poseStamp_ = 0;
    mutable bool poseKnown_ = false;
};

}  // namespace engine
