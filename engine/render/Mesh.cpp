#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::atomic<uint64_t> nextMeshId{1};

struct Builder {
    std::vector<Vector3> v, n;
    std::vector<uint32_t> i;

    uint32_t Add(const Vector3& p, const Vector3& normal) {
        v.push_back(p);
        n.push_back(normal);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }

    // A flat grid on the plane through `center` spanned by the half extents `u` and `v`; its
    // front is cross(u, v).
    void QuadGrid(const Vector3& center, const Vector3& u, const Vector3& w, int cells) {
        Vector3 normal = Vector3::Cross(u, w).Normalized();
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int y = 0; y <= cells; ++y) {
            for (int x = 0; x <= cells; ++x) {
                float fx = 2.0f * x / cells - 1.0f, fy = 2.0f * y / cells - 1.0f;
                Add(center + u * fx + w * fy, normal);
            }
        }
        uint32_t row = static_cast<uint32_t>(cells + 1);
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                uint32_t p00 = base + y * row + x, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
                Tri(p00, p10, p01);
                Tri(p10, p11, p01);
            }
        }
    }

    // A surface of revolution around y. Each profile row is a radius, a height and the normal's
    // (radial, vertical) parts; rows run top to bottom so the front faces outward. Triangles
    // that would collapse on the axis are left out.
    struct Row {
        float radius, y, normalRadial, normalY;
    };
    void Lathe(const std::vector<Row>& rows, int segments) {
        uint32_t base = static_cast<uint32_t>(v.size());
        uint32_t ring = static_cast<uint32_t>(segments + 1);  // the seam is doubled
        for (const Row& r : rows) {
            for (int s = 0; s <= segments; ++s) {
                float phi = 2.0f * Mathf::PI * s / segments;
                float c = std::cos(phi), sn = std::sin(phi);
                Add({r.radius * c, r.y, r.radius * sn},
                    Vector3(r.normalRadial * c, r.normalY, r.normalRadial * sn).Normalized());
            }
        }
        for (size_t k = 0; k + 1 < rows.size(); ++k) {
            for (int s = 0; s < segments; ++s) {
                uint32_t a = base + static_cast<uint32_t>(k) * ring + s, b = a + 1, c = a + ring, d = c + 1;
                if (rows[k].radius > 0) Tri(a, b, c);
                if (rows[k + 1].radius > 0) Tri(b, d, c);
            }
        }
    }

    std::shared_ptr<Mesh> Finish() { return Mesh::FromArrays(std::move(v), std::move(i), std::move(n)); }
};

// Rows of a sphere cap from the angle `from` to `to` (radians from the top), centred at `yOffset`.
void SphereRows(std::vector<Builder::Row>& rows, float radius, float yOffset, float from, float to,
                int steps) {
    for (int k = 0; k <= steps; ++k) {
        float theta = from + (to - from) * k / steps;
        float sr = std::sin(theta), cr = std::cos(theta);
        if (std::fabs(sr) < 1e-6f) sr = 0;  // exactly on the axis at the poles
        rows.push_back({radius * std::fabs(sr), yOffset + radius * cr, std::fabs(sr), cr});
    }
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::FromArrays(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                                       std::vector<Vector3> normals) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(normals));
    return mesh;
}

void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                       std::vector<Vector3> normals) {
    if (indices.size() % 3 != 0) {
        throw ArgumentException(
            "The index count must be a multiple of 3, got " + std::to_string(indices.size()), "indices");
    }
    if (!normals.empty() && normals.size() != vertices.size()) {
        throw ArgumentException("Expected one normal per vertex: " + std::to_string(vertices.size()) +
                                    " vertices, " + std::to_string(normals.size()) + " normals",
                                "normals");
    }
    for (uint32_t index : indices) {
        if (index >= vertices.size()) {
            throw ArgumentOutOfRangeException("indices", "Index " + std::to_string(index) +
                                                             " points past the " +
                                                             std::to_string(vertices.size()) + " vertices");
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    normals_ = std::move(normals);
    if (normals_.empty()) {
        RecalculateNormals();
    } else {
        for (Vector3& n : normals_) {
            float len = n.Magnitude();
            n = len > 0 ? n / len : Vector3::Up();
        }
    }
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the area: bigger faces weigh more.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& n : normals_) {
        float len = n.Magnitude();
        n = len > 0 ? n / len : Vector3::Up();
    }
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& p : vertices_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = Bounds::FromCenterExtents((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

std::shared_ptr<Mesh> Mesh::Box() {
    Builder b;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            Vector3 u = axes[(a + 1) % 3] * 0.5f;
            Vector3 w = Vector3::Cross(n, u);  // cross(u, w) = n
            b.QuadGrid(n * 0.5f, u, w, 1);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    if (segments < 3 || rings < 2)
        throw ArgumentOutOfRangeException("segments", "A sphere needs 3 segments and 2 rings");
    Builder b;
    std::vector<Builder::Row> rows;
    SphereRows(rows, 0.5f, 0, 0, Mathf::PI, rings);
    b.Lathe(rows, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    if (segments < 3 || rings < 2)
        throw ArgumentOutOfRangeException("segments", "A capsule needs 3 segments and 2 rings");
    Builder b;
    std::vector<Builder::Row> rows;
    int half = std::max(1, rings / 2);
    // Two hemispheres 1 m apart; the doubled equator rows make the straight middle.
    SphereRows(rows, 0.5f, 0.5f, 0, Mathf::PI * 0.5f, half);
    SphereRows(rows, 0.5f, -0.5f, Mathf::PI * 0.5f, Mathf::PI, half);
    b.Lathe(rows, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    if (segments < 3) throw ArgumentOutOfRangeException("segments", "A cylinder needs 3 segments");
    Builder b;
    b.Lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}}, segments);      // top cap
    b.Lathe({{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, segments);  // side
    b.Lathe({{0.5f, -1, 0, -1}, {0, -1, 0, -1}}, segments);  // bottom cap
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Plane(int subdivisions) {
    if (subdivisions < 1)
        throw ArgumentOutOfRangeException("subdivisions", "A plane needs at least one cell");
    Builder b;
    // Front up: cross(x, -z) = +y.
    b.QuadGrid(Vector3::Zero(), Vector3(5, 0, 0), Vector3(0, 0, -5), subdivisions);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Wedge() {
    // A ramp in the unit box: full floor, full back wall at +z, slope rising from the front
    // bottom edge to the back top edge, and two triangular sides.
    Builder b;
    b.QuadGrid({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, 1);   // floor, front down
    b.QuadGrid({0, 0, 0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, 1);    // back, front +z
    b.QuadGrid({0, 0, 0}, {0.5f, 0, 0}, {0, -0.5f, -0.5f}, 1);  // slope, front up and toward -z
    for (float x : {0.5f, -0.5f}) {
        Vector3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        uint32_t front = b.Add({x, -0.5f, -0.5f}, n), backBottom = b.Add({x, -0.5f, 0.5f}, n),
                 backTop = b.Add({x, 0.5f, 0.5f}, n);
        if (x > 0)
            b.Tri(front, backTop, backBottom);
        else
            b.Tri(front, backBottom, backTop);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    if (segments < 3) throw ArgumentOutOfRangeException("segments", "A cone needs 3 segments");
    Builder b;
    // The side leans 1 out for 2 down (radius 0.5 over height 1): its normal is (2, 1) unscaled.
    b.Lathe({{0, 0.5f, 2, 1}, {0.5f, -0.5f, 2, 1}}, segments);
    b.Lathe({{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}}, segments);  // bottom cap
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::Primitive(MeshKind kind) {
    static const std::shared_ptr<const Mesh> meshes[] = {Box(),   Sphere(), Capsule(), Cylinder(),
                                                         Plane(), Wedge(),  nullptr,   Cone()};
    int index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(std::size(meshes))) return nullptr;
    return meshes[index];
}

const Mesh* Mesh::PrimitiveAtDetail(MeshKind kind, int detail) {
    using Levels = std::array<std::shared_ptr<const Mesh>, PRIMITIVE_DETAIL_LEVELS>;
    // Segment counts keep a vertex on each axis (multiples of 4) and the rings even, so the
    // coarse forms have the bounds of the full one and cull alike.
    static const std::array<Levels, MESH_KIND_COUNT> table = [] {
        std::array<Levels, MESH_KIND_COUNT> t{};
        for (int k = 0; k < MESH_KIND_COUNT; ++k) t[k].fill(Primitive(static_cast<MeshKind>(k)));
        t[static_cast<int>(MeshKind::Sphere)] = {Primitive(MeshKind::Sphere), Sphere(16, 8), Sphere(8, 4)};
        t[static_cast<int>(MeshKind::Capsule)] = {Primitive(MeshKind::Capsule), Capsule(16, 8),
                                                  Capsule(8, 4)};
        t[static_cast<int>(MeshKind::Cylinder)] = {Primitive(MeshKind::Cylinder), Cylinder(16), Cylinder(8)};
        t[static_cast<int>(MeshKind::Cone)] = {Primitive(MeshKind::Cone), Cone(16), Cone(8)};
        return t;
    }();
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= MESH_KIND_COUNT) return nullptr;
    return table[index][std::clamp(detail, 0, PRIMITIVE_DETAIL_LEVELS - 1)].get();
}

}  // namespace engine
