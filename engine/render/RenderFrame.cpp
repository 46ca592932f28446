#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

struct Plane {
    Vector3 n;
    float d = 0;
    float Distance(const Vector3& p) const { return Vector3::Dot(n, p) + d; }
};

using Frustum = std::array<Plane, 6>;

// The six clip planes of a view-projection matrix, facing inward.
Frustum FrustumPlanes(const Matrix4x4& m) {
    auto row = [&](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](const Vector4& a, const Vector4& b, float sign) {
        Vector4 v{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
        float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len <= 0) len = 1;
        return Plane{{v.x / len, v.y / len, v.z / len}, v.w / len};
    };
    return {make(r3, r0, 1),  make(r3, r0, -1), make(r3, r1, 1),
            make(r3, r1, -1), make(r3, r2, 1),  make(r3, r2, -1)};
}

bool SphereInside(const Frustum& planes, const Vector3& c, float r) {
    for (const Plane& p : planes) {
        if (p.Distance(c) < -r) return false;
    }
    return true;
}

// Below these radii on the screen (pixels) a round primitive draws its coarser forms: a 16-sided
// outline strays from the circle by under a pixel up to about 50 px, an 8-sided one up to about
// 13 px (the bounding sphere overstates the radius, which errs toward detail).
constexpr float MEDIUM_DETAIL_BELOW_PX = 40.0f;
constexpr float LOW_DETAIL_BELOW_PX = 12.0f;

int DetailLevel(float radiusPixels) {
    return radiusPixels < LOW_DETAIL_BELOW_PX ? 2 : radiusPixels < MEDIUM_DETAIL_BELOW_PX ? 1 : 0;
}

// The renderers and their objects lie apart on the heap, and a long level has thousands: the
// gathering asks for a renderer's memory (its pose among it) this many places ahead, and for its
// transform half as far ahead, once the renderer is there to say where the transform is. Most of
// the wait for memory then passes while earlier renderers are being culled.
constexpr size_t PREFETCH_RENDERER_AHEAD = 12;
constexpr size_t PREFETCH_TRANSFORM_AHEAD = 6;

void Prefetch(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(p + line);
}

void PrefetchAhead(const std::vector<MeshRenderer*>& renderers, size_t n) {
    if (n + PREFETCH_RENDERER_AHEAD < renderers.size())
        Prefetch(renderers[n + PREFETCH_RENDERER_AHEAD], sizeof(MeshRenderer));
    if (n + PREFETCH_TRANSFORM_AHEAD < renderers.size())
        Prefetch(&renderers[n + PREFETCH_TRANSFORM_AHEAD]->GetTransform(), sizeof(Transform));
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

uint64_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

// What decides whether two draws may share a batch, hashed; equal keys are compared exactly
// (SameBatch), so a collision costs a draw, never a wrong colour.
uint64_t BatchKey(const DrawItem& item) {
    const SurfaceParams& sp = item.surface;
    uint64_t h = Mix(item.mesh->Id(), (item.mirrored ? 1u : 0u) | (item.receiveShadows ? 2u : 0u) |
                                          (sp.unlit ? 4u : 0u) | (sp.transparent ? 8u : 0u));
    for (float v : {sp.color.r, sp.color.g, sp.color.b, sp.color.a, sp.fade, sp.scaleTile,
                    sp.emissiveIntensity, sp.tileContrast, sp.smoothness})
        h = Mix(h, Bits(v));
    return h;
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.mirrored == b.mirrored && a.receiveShadows == b.receiveShadows &&
           a.surface == b.surface;
}

// Cuts `draws` into runs of neighbours that `same` says may share a draw.
template <class Same>
void CutBatches(const RenderFrame& f, const std::vector<int>& draws, std::vector<DrawBatch>& out, Same same) {
    out.clear();
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
        const DrawItem& item = f.items[draws[i]];
        if (out.empty() || !same(f.items[draws[out.back().first]], item))
            out.push_back(DrawBatch{item.mesh, i, 0});
        ++out.back().count;
    }
}

// The opaque pass: draws of one batch together, nearest first, and the batches in the order of
// their nearest draw, which keeps most of the early depth test's savings of a near-to-far pass.
void BatchOpaque(RenderFrame& f) {
    std::vector<int>& draws = f.opaqueDraws;
    draws = f.opaque;
    if (!f.batching) {
        CutBatches(f, draws, f.opaqueBatches, [](const DrawItem&, const DrawItem&) { return false; });
        return;
    }
    std::sort(draws.begin(), draws.end(), [&](int a, int b) {
        const DrawItem &x = f.items[a], &y = f.items[b];
        if (x.batchKey != y.batchKey) return x.batchKey < y.batchKey;
        if (x.depth != y.depth) return x.depth < y.depth;
        return a < b;
    });
    CutBatches(f, draws, f.opaqueBatches, SameBatch);
    std::sort(f.opaqueBatches.begin(), f.opaqueBatches.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        float x = f.items[draws[a.first]].depth, y = f.items[draws[b.first]].depth;
        return x != y ? x < y : a.first < b.first;
    });
}

void BatchShadowCasters(RenderFrame& f) {
    std::vector<int>& draws = f.shadowDraws;
    draws.clear();
    for (int i = 0; i < static_cast<int>(f.items.size()); ++i) {
        if (f.items[i].inShadowRange) draws.push_back(i);
    }
    std::sort(draws.begin(), draws.end(), [&](int a, int b) {
        uint64_t x = f.items[a].mesh->Id(), y = f.items[b].mesh->Id();
        return x != y ? x < y : a < b;
    });
    const bool batching = f.batching;
    CutBatches(f, draws, f.shadowBatches,
               [batching](const DrawItem& a, const DrawItem& b) { return batching && a.mesh == b.mesh; });
}

}  // namespace

int RenderFrame::BatchedDrawCalls() const {
    return static_cast<int>(opaqueBatches.size() + transparentBatches.size() + shadowBatches.size());
}

int RenderFrame::BatchedTriangles() const {
    int total = 0;
    for (const std::vector<DrawBatch>* pass : {&opaqueBatches, &transparentBatches, &shadowBatches}) {
        for (const DrawBatch& b : *pass) total += b.mesh->TriangleCount() * b.count;
    }
    return total;
}

RenderFrame BuildRenderFrame(const Camera* camera, int width, int height, int shadowMapSize) {
    RenderFrame f;
    BuildRenderFrame(f, camera, width, height, shadowMapSize);
    return f;
}

void BuildRenderFrame(RenderFrame& f, const Camera* camera, int width, int height, int shadowMapSize) {
    f.hasCamera = false;
    f.cameraPosition = Vector3::Zero();
    f.cameraRotation = Quaternion::Identity();
    f.fieldOfView = 60;
    f.nearClip = 0.3f;
    f.farClip = 1000;
    f.lightViewProjection = Matrix4x4::Identity();
    f.items.clear();
    f.opaque.clear();
    f.transparent.clear();
    f.sprites.clear();
    f.culled = 0;
    f.width = std::max(1, width);
    f.height = std::max(1, height);
    f.settings = RenderSettings::Current();
    // Wrapped, so the shaders' single-precision time keeps its fine steps in a long session.
    f.time = static_cast<float>(std::fmod(Time::TimeAsDouble(), 3600.0));
    // The quality preset bounds what the scene asks for: shadows, their reach, the view's reach
    // (the fog closes in before the far plane cuts the world off).
    const QualityPreset quality = QualitySettings::Current();
    f.settings.shadows = f.settings.shadows && quality.shadows;
    f.settings.shadowDistance = std::min(f.settings.shadowDistance, quality.shadowDistance);
    f.settings.fogEndDistance = std::min(f.settings.fogEndDistance, quality.drawDistance);
    f.settings.fogStartDistance = std::min(f.settings.fogStartDistance, quality.drawDistance * 0.6f);
    float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
    if (camera) {
        f.hasCamera = true;
        f.cameraPosition = camera->GetTransform().Position();
        f.cameraRotation = camera->GetTransform().Rotation();
        f.fieldOfView = camera->fieldOfView;
        f.nearClip = camera->nearClipPlane;
        float farthest = std::min(camera->farClipPlane, quality.drawDistance);
        f.farClip = std::max(farthest, camera->nearClipPlane + 0.01f);
    }
    f.view = Matrix4x4::View(f.cameraPosition, f.cameraRotation);
    f.projection = Matrix4x4::Perspective(f.fieldOfView, aspect, f.nearClip, f.farClip);
    f.viewProjection = f.projection * f.view;
    Vector3 forward = f.cameraRotation * Vector3::Forward();

    // The light: the scene's sun, or the settings' stand-in.
    if (Light* sun = Light::Sun()) {
        f.light = {sun->GetTransform().Forward().Normalized(), sun->color, sun->intensity, sun->shadows,
                   Mathf::Clamp01(sun->shadowStrength)};
    } else {
        Vector3 dir = f.settings.sunDirection.SqrMagnitude() > 0 ? f.settings.sunDirection.Normalized()
                                                                 : Vector3::Down();
        f.light = {dir, f.settings.sunColor, f.settings.sunIntensity, true, 0.6f};
    }
    f.shadows = f.hasCamera && f.settings.shadows && f.light.shadows && f.settings.shadowDistance > 0;

    // The shadow map covers a sphere in front of the camera. Snapping its centre to whole
    // texels keeps the shadow edges from crawling as the camera moves.
    float shadowRadius = std::max(1.0f, f.settings.shadowDistance * 0.55f);
    Vector3 focus = f.cameraPosition + forward * (f.settings.shadowDistance * 0.45f);
    Matrix4x4 lightView;
    Vector3 shadowCenter;  // in light space
    if (f.shadows) {
        Quaternion lightRot = Quaternion::LookRotation(
            f.light.direction, std::fabs(f.light.direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
        lightView = Matrix4x4::View(Vector3::Zero(), lightRot);
        Vector3 c = lightView.MultiplyPoint3x4(focus);
        float texel = 2.0f * shadowRadius / static_cast<float>(std::max(1, shadowMapSize));
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        shadowCenter = c;
        // Deep toward the light, so tall casters outside the area still throw their shadow in.
        float towardLight = shadowRadius * 4.0f;
        Matrix4x4 ortho = Matrix4x4::Ortho(c.x - shadowRadius, c.x + shadowRadius, c.y - shadowRadius,
                                           c.y + shadowRadius, c.z - towardLight, c.z + shadowRadius);
        f.lightViewProjection = ortho * lightView;
    }

    const Frustum planes = FrustumPlanes(f.viewProjection);
    // Pixels on the screen per metre across, a metre in front of the camera.
    const float pixelsPerMetre =
        static_cast<float>(f.height) / (2.0f * std::tan(f.fieldOfView * 0.5f * Mathf::Deg2Rad));
    const auto& renderers = RenderRegistry<MeshRenderer>::All();
    f.items.reserve(renderers.size());
    for (size_t n = 0; n < renderers.size(); ++n) {
        PrefetchAhead(renderers, n);
        const MeshRenderer* r = renderers[n];
        const Mesh* mesh = r->ResolvedMesh();
        if (!mesh || mesh->TriangleCount() == 0) {
            ++f.culled;
            continue;
        }
        // Where it stands first: most of a long level is out of view and out of the shadow
        // map's reach, and needs nothing more.
        const RendererPose& pose = r->Pose();
        const Vector3 center = pose.model.MultiplyPoint3x4(mesh->GetBounds().center);
        const float objectRadius = mesh->GetBounds().extents.Magnitude() * pose.maxScale;
        const bool visible = f.hasCamera && SphereInside(planes, center, objectRadius);
        bool inShadowRange = false;
        if (f.shadows && r->castShadows) {
            Vector3 l = lightView.MultiplyPoint3x4(center);
            float reach = shadowRadius + objectRadius;
            inShadowRange = std::fabs(l.x - shadowCenter.x) <= reach &&
                            std::fabs(l.y - shadowCenter.y) <= reach &&
                            l.z - objectRadius <= shadowCenter.z + shadowRadius &&
                            l.z + objectRadius >= shadowCenter.z - shadowRadius * 4.0f;
        }
        if (!visible && !inShadowRange) {
            ++f.culled;
            continue;
        }
        DrawItem item;
        item.renderer = r;
        item.mesh = mesh;
        item.surface = r->Surface();
        if (item.surface.invisible) {
            ++f.culled;
            continue;
        }
        item.castShadows = r->castShadows && !item.surface.transparent && !item.surface.unlit;
        item.inShadowRange = inShadowRange && item.castShadows;
        if (!visible && !item.inShadowRange) {
            ++f.culled;
            continue;
        }
        item.visible = visible;
        item.model = pose.model;
        item.normalMatrix = pose.normalMatrix;
        item.receiveShadows = r->receiveShadows;
        item.mirrored = pose.mirrored;
        item.depth = Vector3::Dot(center - f.cameraPosition, forward);
        if (f.lod && r->meshKind != MeshKind::Custom) {
            const float distance = std::max((center - f.cameraPosition).Magnitude(), 1e-3f);
            if (int detail = DetailLevel(objectRadius * pixelsPerMetre / distance); detail > 0)
                item.mesh = Mesh::PrimitiveAtDetail(r->meshKind, detail);
        }
        if (!item.visible) ++f.culled;
        item.batchKey = BatchKey(item);
        f.items.push_back(item);
    }
    for (int i = 0; i < static_cast<int>(f.items.size()); ++i) {
        const DrawItem& item = f.items[i];
        if (!item.visible) continue;
        (item.surface.transparent ? f.transparent : f.opaque).push_back(i);
    }
    // Near to far cuts overdraw for opaque surfaces; far to near blends see-through ones right.
    // Ties go by gathering order, as a stable sort would keep them, without its scratch buffer.
    std::sort(f.opaque.begin(), f.opaque.end(), [&](int a, int b) {
        const float x = f.items[a].depth, y = f.items[b].depth;
        return x != y ? x < y : a < b;
    });
    std::sort(f.transparent.begin(), f.transparent.end(), [&](int a, int b) {
        const float x = f.items[a].depth, y = f.items[b].depth;
        return x != y ? x > y : a < b;
    });
    BatchOpaque(f);
    if (f.batching)
        CutBatches(f, f.transparent, f.transparentBatches, SameBatch);
    else
        CutBatches(f, f.transparent, f.transparentBatches,
                   [](const DrawItem&, const DrawItem&) { return false; });
    BatchShadowCasters(f);

    if (f.hasCamera) {
        for (const ParticleEffect* fx : RenderRegistry<ParticleEffect>::All()) {
            for (const Particle& p : fx->Particles()) {
                SpriteItem s{p.position, p.Size(), p.CurrentColor(), p.additive,
                             Vector3::Dot(p.position - f.cameraPosition, forward)};
                if (s.depth <= f.nearClip || s.color.a <= 0.002f || s.size <= 0) continue;
                f.sprites.push_back(s);
            }
        }
        std::stable_sort(f.sprites.begin(), f.sprites.end(),
                         [](const SpriteItem& a, const SpriteItem& b) { return a.depth > b.depth; });
    }
}

}  // namespace engine
