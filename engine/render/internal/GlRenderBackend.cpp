/*
 * Draws a prepared RenderFrame with OpenGL into an offscreen framebuffer, then resolves it to a
 * single-sampled copy that can be read back or blitted to the window. DrawWorld packs the instance
 * matrices, uploads meshes and runs the shadow, opaque, sky, see-through and sprite passes. DrawUi
 * adds ImGui on top, Resolve makes the copy, and ReadPixels and BlitToScreen work from that copy,
 * so they are called in that order. The passes share one instance buffer through a running cursor,
 * and a record of what is bound lets them skip redundant state changes. Init must have succeeded
 * before anything is drawn.
 */
#include "engine/render/internal/GlRenderBackend.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Settings.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/internal/GlShaders.h"
#include "engine/render/internal/ThreadClock.h"

// Sections: programs and uniforms, meshes on the GPU, targets, the passes, read-back.
//
// Each batch of a frame is one instanced draw: the mesh's vertices plus, per instance, the
// object's model and normal matrices from one buffer packed for the whole frame; the material
// is set once per batch.

namespace engine {
namespace {

// The lit shader's program and its uniform locations, looked up once in Init. OpaquePass sends the
// uniforms that hold for a whole frame, SetSurface those that change from batch to batch.
struct LitProgram {
    GLuint id = 0;
    GLint viewProjection, lightViewProjection, color, fade, scaleTile, tileContrast, pattern, flow, time,
        emissive, smoothness, unlit, receiveShadows, lightDirection, lightColor, ambientSky, ambientGround,
        cameraPosition, fog, fogColor, fogRange, shadows, shadowStrength, shadowTexel, shadowMap;
};

// A mesh's copy on the GPU. A zero vao means nothing has been uploaded yet; version is the
// Mesh::Version() the buffers were filled from, and lastUsed is the frame number EvictUnused
// measures age against.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

// GL_FALSE means no transpose, so the matrix must already lie in memory column by column.
void SetMatrix(GLint at, const Matrix4x4& m) {
    glUniformMatrix4fv(at, 1, GL_FALSE, m.data());
}
void SetVec3(GLint at, const Vector3& v) {
    glUniform3f(at, v.x, v.y, v.z);
}
// The scale carries a light or ambient intensity, so the values sent may go above 1.
void SetRgb(GLint at, const Color& c, float scale = 1.0f) {
    glUniform3f(at, c.r * scale, c.g * scale, c.b * scale);
}

// Meshes not drawn for this many frames leave the GPU (generated meshes come and go).
constexpr uint64_t EVICT_AFTER_FRAMES = 600;

// One instance: the model matrix (4 columns) then the normal matrix (3 columns), as the
// shaders' aModel (locations 2-5) and aNormalMatrix (6-8) read them.
constexpr int INSTANCE_FLOATS = 16 + 9;
// 25 floats of 4 bytes make 100 bytes, with the normal matrix starting at byte 64.
constexpr GLsizei INSTANCE_STRIDE = INSTANCE_FLOATS * sizeof(float);
constexpr GLuint MODEL_LOCATION = 2, NORMAL_LOCATION = 6;

// Unknown matches neither mode that SetBlend is asked for, so the next request after it goes
// through to GL.
enum class Blend { Unknown, Off, Alpha };

}  // namespace

// All the state behind the backend. Zero stands for a GL object that does not exist, and Shutdown
// relies on these defaults when it puts a fresh Impl in place of the old one.
struct GlRenderBackend::Impl {
    bool ready = false;
    bool imgui = false;
    LitProgram lit;
    GLuint shadowProgram = 0, skyProgram = 0, spriteProgram = 0;
    GLint shadowLightViewProjection = -1;
    GLint skyInverse = -1, skyTop = -1, skyHorizon = -1, skyGround = -1, skySunDirection = -1,
          skySunColor = -1, skyCloudCover = -1, skyCloudColor = -1, skyCloudScale = -1, skyCloudSpeed = -1,
          skyTime = -1;
    GLint spriteViewProjection = -1, spriteAdditive = -1;
    GLuint emptyVao = 0, spriteVao = 0, spriteVbo = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    // Side of the square shadow map in texels. It must match the texture's storage, because the
    // viewport of the shadow pass and the texel size given to the lit shader both come from it.
    int shadowSize = 2048;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, resolveFbo = 0, resolveColor = 0;
    int targetWidth = 0, targetHeight = 0, samples = 4, maxSamples = 0;
    int requestedSamples = 4;  // what the quality asks for; `samples` may be lower if refused
    // True while resolveColor holds the current frame: Resolve sets it, DrawWorld and
    // DeleteTargets clear it, and ReadPixels and BlitToScreen do nothing without it.
    bool resolved = false;
    // Keyed by Mesh::Id(). Adding entries to an unordered_map does not move the existing ones, so
    // the pointer Upload returns holds until that entry is erased.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    uint64_t frameNumber = 0;
    bool es = false;

    // The frame's instances, packed shadow casters, opaque, see-through, batch by batch; the
    // passes read them in that order.
    GLuint instanceVbo = 0;
    std::vector<float> instanceData;
    std::vector<float> blendedSprites, addedSprites;  // the particles' corners, kept from frame to frame
    size_t instanceBufferBytes = 0;
    // Index in the instance buffer of the next instance to draw. PackInstances sets it to zero and
    // DrawBatches moves it on, so a pass that is left out or run out of order would make the later
    // ones read the wrong matrices.
    int instanceCursor = 0;

    // What is bound, so switches are counted (and the redundant ones skipped).
    RenderCounters counters;
    GLuint boundProgram = 0, boundVao = 0;
    GLenum frontFace = GL_CW;
    Blend blend = Blend::Unknown;
    // False until the first SetSurface of a frame, so `surface` is not compared before it holds
    // what the shader really has.
    bool haveSurface = false;
    SurfaceParams surface;
    bool surfaceReceivesShadows = true;

    // Returns the mesh's GPU copy and marks it as used in this frame. The buffers are filled on
    // first sight or when the mesh's version has changed; otherwise this is just a lookup.
    GpuMesh* Upload(const Mesh& mesh);
    void EvictUnused();
    bool EnsureTargets(int w, int h);
    void DeleteTargets();
    void FollowQuality();
    void ResetBindings();
    void UseProgram(GLuint program);
    void BindVao(GLuint vao);
    void SetFrontFace(GLenum face);
    void SetBlend(Blend mode);
    void SetSurface(const SurfaceParams& sp, bool receiveShadows);
    void PackInstances(const RenderFrame& f);
    void UploadInstances();
    void DrawBatches(const RenderFrame& f, const std::vector<DrawBatch>& batches,
                     const std::vector<int>& draws, bool shadowPass);
    void ShadowPass(const RenderFrame& f);
    void SkyPass(const RenderFrame& f);
    void OpaquePass(const RenderFrame& f);
    void SeeThroughPass(const RenderFrame& f);
    void SpritePass(const RenderFrame& f);
};

// --- programs and uniforms ---

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {}
// Shutdown deletes GL objects, so after a successful Init the context must still be current here.
GlRenderBackend::~GlRenderBackend() {
    Shutdown();
}

int GlRenderBackend::ShadowMapSize() const {
    return impl_->shadowSize;
}
// The count in use, which drops to 0 if EnsureTargets finds that the driver refuses multisampling.
int GlRenderBackend::Samples() const {
    return impl_->samples;
}
bool GlRenderBackend::IsEs() const {
    return impl_->es;
}
const RenderCounters& GlRenderBackend::Counters() const {
    return impl_->counters;
}
// Adds time the caller measured itself. DrawWorld clears the counters, so time meant for a frame
// has to be added after that frame's DrawWorld.
void GlRenderBackend::AddDriverTime(double ms) {
    impl_->counters.driverMs += ms;
}

// Starts from an empty state, so it can be called again on a live backend. A failure fills
// `error`, returns false and leaves no GL objects behind.
bool GlRenderBackend::Init(std::string& error) {
    Shutdown();
    Impl& s = *impl_;
    s.es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. A
    // desktop 3.2 context gives 32, fails the test and is reported as "3.2".
    if (version < (s.es ? 30 : 33)) {
        error = std::string(s.es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the context has " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    gl::SetShaderDialect(s.es ? gl::ShaderDialect::Es : gl::ShaderDialect::Desktop);
    std::string why;
    // Each program is built only if the one before it succeeded. A non-zero spriteProgram
    // therefore proves that all four exist, and `why` is left with the message of the one that
    // failed.
    s.lit.id = gl::CompileProgram(gl::LIT_VERTEX, gl::LIT_FRAGMENT, why);
    if (s.lit.id) s.shadowProgram = gl::CompileProgram(gl::SHADOW_VERTEX, gl::SHADOW_FRAGMENT, why);
    if (s.shadowProgram) s.skyProgram = gl::CompileProgram(gl::SKY_VERTEX, gl::SKY_FRAGMENT, why);
    if (s.skyProgram) s.spriteProgram = gl::CompileProgram(gl::SPRITE_VERTEX, gl::SPRITE_FRAGMENT, why);
    if (!s.spriteProgram) {
        error = "shader build failed: " + why;
        Shutdown();
        return false;
    }
    LitProgram& l = s.lit;
    // A name that is not active in the program gives -1, and glUniform ignores that location
    // without an error. A misspelt name therefore shows up only as a setting that has no effect.
    auto at = [&](const char* name) { return glGetUniformLocation(l.id, name); };
    l.viewProjection = at("uViewProjection");
    l.lightViewProjection = at("uLightViewProjection");
    l.color = at("uColor");
    l.fade = at("uFade");
    l.scaleTile = at("uScaleTile");
    l.tileContrast = at("uTileContrast");
    l.pattern = at("uPattern");
    l.flow = at("uFlow");
    l.time = at("uTime");
    l.emissive = at("uEmissive");
    l.smoothness = at("uSmoothness");
    l.unlit = at("uUnlit");
    l.receiveShadows = at("uReceiveShadows");
    l.lightDirection = at("uLightDirection");
    l.lightColor = at("uLightColor");
    l.ambientSky = at("uAmbientSky");
    l.ambientGround = at("uAmbientGround");
    l.cameraPosition = at("uCameraPosition");
    l.fog = at("uFog");
    l.fogColor = at("uFogColor");
    l.fogRange = at("uFogRange");
    l.shadows = at("uShadows");
    l.shadowStrength = at("uShadowStrength");
    l.shadowTexel = at("uShadowTexel");
    l.shadowMap = at("uShadowMap");
    s.shadowLightViewProjection = glGetUniformLocation(s.shadowProgram, "uLightViewProjection");
    s.skyInverse = glGetUniformLocation(s.skyProgram, "uInverseViewProjection");
    s.skyTop = glGetUniformLocation(s.skyProgram, "uTop");
    s.skyHorizon = glGetUniformLocation(s.skyProgram, "uHorizon");
    s.skyGround = glGetUniformLocation(s.skyProgram, "uGround");
    s.skySunDirection = glGetUniformLocation(s.skyProgram, "uSunDirection");
    s.skySunColor = glGetUniformLocation(s.skyProgram, "uSunColor");
    s.skyCloudCover = glGetUniformLocation(s.skyProgram, "uCloudCover");
    s.skyCloudColor = glGetUniformLocation(s.skyProgram, "uCloudColor");
    s.skyCloudScale = glGetUniformLocation(s.skyProgram, "uCloudScale");
    s.skyCloudSpeed = glGetUniformLocation(s.skyProgram, "uCloudSpeed");
    s.skyTime = glGetUniformLocation(s.skyProgram, "uTime");
    s.spriteViewProjection = glGetUniformLocation(s.spriteProgram, "uViewProjection");
    s.spriteAdditive = glGetUniformLocation(s.spriteProgram, "uAdditive");

    glGenBuffers(1, &s.instanceVbo);
    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // read. The sky uses this empty one.
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    // The vertex array remembers the buffer and layout of each attribute, so SpritePass has only
    // to bind it and refill the buffer.
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    // That is 36 bytes a vertex, with the corner at byte 12 and the colour at byte 20. SpritePass
    // must write its floats in the same order.
    const GLsizei stride = 9 * sizeof(float);  // position 3, corner 2, colour 4
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // The shadow map: a depth texture compared in the shader (hardware filtered).
    QualityPreset quality = QualitySettings::Current();
    // A preset with no shadow map size still gets a texture, because the opaque pass binds one
    // whether or not the frame has shadows.
    s.shadowSize = quality.shadowMapSize > 0 ? quality.shadowMapSize : 2048;
    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.shadowSize, s.shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps. With only level 0 present the texture would
    // count as incomplete, so the filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns how far the reference depth is less than or equal to the stored one,
    // instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    const GLenum noColour = GL_NONE;  // glDrawBuffer is desktop only
    // There is no colour attachment, and some desktop GL versions call a framebuffer incomplete
    // while its draw or read buffer names a missing one.
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        error = "the shadow map target is not supported";
        Shutdown();
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.maxSamples = std::max(0, static_cast<int>(maxSamples));
    // The preset is held to what the driver allows: 8 samples asked for with a limit of 4 gives 4.
    s.samples = s.requestedSamples = std::clamp(quality.msaa, 0, s.maxSamples);

    // The UI is optional. With no ImGui context, or if its back end fails to start, Init still
    // succeeds and DrawUi simply returns.
    if (ImGui::GetCurrentContext()) {
        s.imgui = ImGui_ImplOpenGL3_Init(s.es ? "#version 300 es" : "#version 330 core") &&
                  ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
    // Set last, because the drawing and read-back methods take it as proof that everything above
    // exists.
    s.ready = true;
    return true;
}

// Also cleans up after an Init that stopped half way, so parts may be missing. Replacing the whole
// Impl at the end resets the sizes, counters and cached bindings along with the GL names.
void GlRenderBackend::Shutdown() {
    Impl& s = *impl_;
    if (s.imgui && ImGui::GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
    s.imgui = false;
    // Nothing was created, so no GL call is made. A backend that was never initialised can be
    // destroyed without a context.
    if (!s.ready && !s.lit.id && !s.shadowProgram && !s.skyProgram && !s.spriteProgram) return;
    for (auto& [id, m] : s.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    s.meshes.clear();
    s.DeleteTargets();
    for (GLuint p : {s.lit.id, s.shadowProgram, s.skyProgram, s.spriteProgram}) {
        if (p) glDeleteProgram(p);
    }
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    if (s.spriteVao) glDeleteVertexArrays(1, &s.spriteVao);
    if (s.spriteVbo) glDeleteBuffers(1, &s.spriteVbo);
    if (s.instanceVbo) glDeleteBuffers(1, &s.instanceVbo);
    if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
    if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
    *impl_ = Impl{};
}

// --- meshes on the GPU ---

GpuMesh* GlRenderBackend::Impl::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.Id()];
    g.lastUsed = frameNumber;
    // The vao test matters for a new entry: its version starts at 0 and could equal the mesh's own
    // before anything has been uploaded.
    if (g.vao && g.version == mesh.Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Interleaves position and normal, six floats a vertex. The mesh must have at least as many
    // normals as vertices.
    std::vector<float> data;
    data.reserve(mesh.Vertices().size() * 6);
    for (size_t i = 0; i < mesh.Vertices().size(); ++i) {
        const Vector3& p = mesh.Vertices()[i];
        const Vector3& n = mesh.Normals()[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it has to be made while g.vao is
    // bound. The draw call then finds the indices through the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // The per-instance matrices; each draw points them at its batch's part of the frame's buffer.
    for (GLuint at = MODEL_LOCATION; at < NORMAL_LOCATION + 3; ++at) {
        glEnableVertexAttribArray(at);
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex. The
        // loop covers locations 2 to 8, four model columns and three normal columns.
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
    // Keeps the record true to the unbind just above; otherwise BindVao could skip a bind that is
    // needed.
    boundVao = 0;
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    g.version = mesh.Version();
    return &g;
}

void GlRenderBackend::Impl::EvictUnused() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        // DrawWorld calls this on every 120th frame, so a mesh may outlive the limit a little. One
        // last drawn in frame 100 is kept at frame 600 (age 500) and deleted at frame 720 (age
        // 620).
        if (frameNumber - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// --- targets ---

void GlRenderBackend::Impl::DeleteTargets() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    for (GLuint rb : {sceneColor, sceneDepth, resolveColor}) {
        if (rb) glDeleteRenderbuffers(1, &rb);
    }
    // With the names and sizes at zero, the next EnsureTargets cannot take its early return and
    // builds new targets.
    sceneFbo = resolveFbo = sceneColor = sceneDepth = resolveColor = 0;
    targetWidth = targetHeight = 0;
    resolved = false;
}

bool GlRenderBackend::Impl::EnsureTargets(int w, int h) {
    // The sample count is not compared here; FollowQuality deletes the targets when it changes,
    // which leaves sceneFbo at zero.
    if (w == targetWidth && h == targetHeight && sceneFbo) return true;
    DeleteTargets();
    // Counts of 0 and 1 both take plain storage. Colour and depth must get the same count, or the
    // framebuffer is incomplete.
    auto storage = [](GLuint rb, int samplesWanted, GLenum format, int width, int height) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samplesWanted > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samplesWanted, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    // Runs at most twice. If 4 samples are refused, the second round tries 0, and a refusal then
    // returns false. The lowered count stays in `samples`, so later frames do not try the refused
    // one again.
    for (;;) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        storage(sceneColor, samples, GL_RGBA8, w, h);
        storage(sceneDepth, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        DeleteTargets();
        if (samples <= 1) return false;
        samples = 0;  // no multisampling here: draw without it rather than not at all
    }
    // A second, single-sampled target is needed because glReadPixels cannot read a multisampled
    // framebuffer and a blit from one cannot change the size.
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    storage(resolveColor, 0, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        DeleteTargets();
        return false;
    }
    // The size is recorded only once both framebuffers are complete, so after a failure the next
    // frame tries again.
    targetWidth = w;
    targetHeight = h;
    return true;
}

// --- the passes ---

void GlRenderBackend::Impl::ResetBindings() {
    // Forgets what the last frame left bound, since ImGui and other users of the context may have
    // changed it. The front face is set for real here, because SetFrontFace trusts its record from
    // then on.
    boundProgram = boundVao = 0;
    frontFace = GL_CW;
    glFrontFace(GL_CW);
    blend = Blend::Unknown;
    haveSurface = false;
}

void GlRenderBackend::Impl::UseProgram(GLuint program) {
    if (program == boundProgram) return;
    glUseProgram(program);
    boundProgram = program;
    ++counters.stateChanges;
}

void GlRenderBackend::Impl::BindVao(GLuint vao) {
    if (vao == boundVao) return;
    glBindVertexArray(vao);
    boundVao = vao;
    // Unbinding is not counted as a state change.
    if (vao) ++counters.stateChanges;
}

void GlRenderBackend::Impl::SetFrontFace(GLenum face) {
    if (face == frontFace) return;
    glFrontFace(face);
    frontFace = face;
    ++counters.stateChanges;
}

void GlRenderBackend::Impl::SetBlend(Blend mode) {
    if (mode == blend) return;
    if (mode == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that drawing over an opaque pixel leaves it opaque: a
        // source alpha of 0.25 over 1 gives 0.25 + 1 * 0.75 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    blend = mode;
    ++counters.stateChanges;
}

void GlRenderBackend::Impl::SetSurface(const SurfaceParams& sp, bool receiveShadows) {
    // glUniform writes to the program in use, so the lit program must be current when this is
    // called. A program keeps its uniforms while others are used, so the comparison still holds
    // after the sky pass.
    if (haveSurface && sp == surface && receiveShadows == surfaceReceivesShadows) return;
    haveSurface = true;
    surface = sp;
    surfaceReceivesShadows = receiveShadows;
    ++counters.stateChanges;
    glUniform4f(lit.color, sp.color.r, sp.color.g, sp.color.b, sp.color.a);
    glUniform1f(lit.fade, sp.fade);
    glUniform1f(lit.scaleTile, sp.scaleTile);
    glUniform1f(lit.tileContrast, sp.tileContrast);
    glUniform1i(lit.pattern, static_cast<GLint>(sp.tilePattern));
    glUniform1f(lit.flow, sp.flowSpeed);
    glUniform1f(lit.emissive, sp.emissiveIntensity);
    glUniform1f(lit.smoothness, sp.smoothness);
    glUniform1i(lit.unlit, sp.unlit ? 1 : 0);
    glUniform1i(lit.receiveShadows, receiveShadows ? 1 : 0);
}

// Packs every instance of the frame in the order the passes draw them. Shadow casters need only
// their model matrix.
void GlRenderBackend::Impl::PackInstances(const RenderFrame& f) {
    instanceData.clear();
    auto pack = [&](const std::vector<DrawBatch>& batches, const std::vector<int>& draws, bool normals) {
        for (const DrawBatch& b : batches) {
            // A batch is a range of `draws`, and the values there index f.items. With first 2 and
            // count 3 it takes draws[2], draws[3] and draws[4].
            for (int i = b.first; i < b.first + b.count; ++i) {
                const DrawItem& item = f.items[draws[i]];
                instanceData.insert(instanceData.end(), item.model.data(), item.model.data() + 16);
                // Nine zeros stand in where the normal matrix is absent or not wanted, so every
                // instance stays 25 floats long and the cursor arithmetic holds.
                if (normals && item.normalMatrix)
                    instanceData.insert(instanceData.end(), item.normalMatrix, item.normalMatrix + 9);
                else
                    instanceData.insert(instanceData.end(), 9, 0.0f);
            }
        }
    };
    // DrawWorld tests the same flag before the shadow pass. If only one of the two skipped the
    // casters, the opaque pass would start at the wrong instance.
    if (f.shadows) pack(f.shadowBatches, f.shadowDraws, false);
    pack(f.opaqueBatches, f.opaqueDraws, true);
    pack(f.transparentBatches, f.transparent, true);
    instanceCursor = 0;
}

void GlRenderBackend::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = instanceData.size() * sizeof(float);
    // A fresh store each frame (the driver may still read last frame's), grown in steps.
    if (bytes > instanceBufferBytes) instanceBufferBytes = std::max(bytes, instanceBufferBytes * 2);
    // The capacity at least doubles when it has to grow: from 1000 bytes, a need of 1100 gives
    // 2000 and a need of 5000 gives 5000. Passing null only reserves the space, and the used part
    // is filled in next.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferBytes), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
}

void GlRenderBackend::Impl::DrawBatches(const RenderFrame& f, const std::vector<DrawBatch>& batches,
                                        const std::vector<int>& draws, bool shadowPass) {
    // glVertexAttribPointer records whichever buffer is bound here, so nothing in the loop may
    // bind another. Upload would do so for a new or changed mesh, which is why DrawWorld uploads
    // them all beforehand.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (const DrawBatch& b : batches) {
        // The first item speaks for the whole batch, so all its items must share the same surface,
        // mirroring and shadow setting.
        const DrawItem& item = f.items[draws[b.first]];
        GpuMesh* g = Upload(*b.mesh);
        BindVao(g->vao);
        // The batch is found by byte offset instead of a base instance. With the cursor at 3 the
        // offset is 300, so the model columns start at 300, 316, 332 and 348 and the normal
        // columns at 364, 376 and 388.
        const char* base =
            reinterpret_cast<const char*>(static_cast<size_t>(instanceCursor) * INSTANCE_STRIDE);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(MODEL_LOCATION + c, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE, base + c * 16);
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(NORMAL_LOCATION + c, 3, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE,
                                  base + 64 + c * 12);
        instanceCursor += b.count;
        // The shadow pass culls nothing and has another program in use, so neither the winding nor
        // the lit uniforms matter to it.
        if (!shadowPass) {
            // A mirrored object turns its triangles around.
            SetFrontFace(item.mirrored ? GL_CCW : GL_CW);
            SetSurface(item.surface, item.receiveShadows);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++counters.drawCalls;
        if (shadowPass) ++counters.shadowDrawCalls;
        // A mesh of 36 indices has 12 triangles, so five instances add 60.
        counters.triangles += g->indexCount / 3 * b.count;
        counters.instances += b.count;
    }
}

void GlRenderBackend::Impl::ShadowPass(const RenderFrame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    // glClear leaves depth alone while depth writes are off, and an earlier sky pass may have left
    // them off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast (planes and open meshes too); the offset keeps surfaces off their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the slope of the triangle towards the light, the second is a
    // constant push.
    glPolygonOffset(1.5f, 3.0f);
    UseProgram(shadowProgram);
    SetMatrix(shadowLightViewProjection, f.lightViewProjection);
    DrawBatches(f, f.shadowBatches, f.shadowDraws, true);
    // Left on, it would shift the depth of the camera passes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The sky comes after the opaque surfaces, at the far plane behind the depth test: its clouds
// are worked out only where no surface stands in front (a software rasteriser pays for every
// pixel it shades).
void GlRenderBackend::Impl::SkyPass(const RenderFrame& f) {
    // The opaque pass leaves culling on with clockwise fronts, which would drop the sky's triangle.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to 1, which is also the depth of the far plane. A strict
    // less-than test would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    SetBlend(Blend::Off);
    UseProgram(skyProgram);
    SetMatrix(skyInverse, f.viewProjection.Inverse());
    SetRgb(skyTop, f.settings.skyTopColor);
    SetRgb(skyHorizon, f.settings.skyHorizonColor);
    SetRgb(skyGround, f.settings.skyGroundColor);
    SetVec3(skySunDirection, f.light.direction);
    SetRgb(skySunColor, f.light.color, f.light.intensity);
    glUniform1f(skyCloudCover, f.settings.cloudCover);
    SetRgb(skyCloudColor, f.settings.cloudColor);
    glUniform1f(skyCloudScale, f.settings.cloudScale);
    glUniform1f(skyCloudSpeed, f.settings.cloudSpeed);
    glUniform1f(skyTime, f.time);
    BindVao(emptyVao);
    // The empty vertex array supplies no attributes, so the shader has only the vertex number to
    // build its triangle from.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.drawCalls;
    ++counters.triangles;
}

void GlRenderBackend::Impl::OpaquePass(const RenderFrame& f) {
    const RenderSettings& rs = f.settings;
    UseProgram(lit.id);
    SetMatrix(lit.viewProjection, f.viewProjection);
    SetMatrix(lit.lightViewProjection, f.lightViewProjection);
    SetVec3(lit.lightDirection, f.light.direction);
    SetRgb(lit.lightColor, f.light.color, f.light.intensity);
    SetRgb(lit.ambientSky, rs.ambientSkyColor, rs.ambientIntensity);
    SetRgb(lit.ambientGround, rs.ambientGroundColor, rs.ambientIntensity);
    SetVec3(lit.cameraPosition, f.cameraPosition);
    glUniform1f(lit.time, f.time);
    glUniform1i(lit.fog, rs.fog ? 1 : 0);
    SetRgb(lit.fogColor, rs.fogColor);
    glUniform2f(lit.fogRange, rs.fogStartDistance, rs.fogEndDistance);
    glUniform1i(lit.shadows, f.shadows ? 1 : 0);
    glUniform1f(lit.shadowStrength, f.light.shadowStrength);
    // The size of one texel in texture coordinates, for example 1/2048. It is sent each frame
    // because FollowQuality may have changed the map.
    glUniform2f(lit.shadowTexel, 1.0f / shadowSize, 1.0f / shadowSize);
    glActiveTexture(GL_TEXTURE0);
    // Bound again each frame, since FollowQuality unbinds the texture after resizing it and ImGui
    // uses texture units as well.
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(lit.shadowMap, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    SetBlend(Blend::Off);
    DrawBatches(f, f.opaqueBatches, f.opaqueDraws, false);
}

// Over the opaque surfaces and the sky. The lit program keeps the uniforms OpaquePass set.
void GlRenderBackend::Impl::SeeThroughPass(const RenderFrame& f) {
    if (f.transparentBatches.empty()) return;
    // The sky pass has switched programs since the opaque batches were drawn.
    UseProgram(lit.id);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // See-through surfaces are tested against the opaque depth but write none, so one does not cut
    // away another drawn after it. They blend in the order the frame lists them.
    glDepthMask(GL_FALSE);
    SetBlend(Blend::Alpha);
    DrawBatches(f, f.transparentBatches, f.transparent, false);
    glDepthMask(GL_TRUE);
    // A mirrored batch at the end would leave the winding reversed.
    SetFrontFace(GL_CW);
}

void GlRenderBackend::Impl::SpritePass(const RenderFrame& f) {
    if (f.sprites.empty()) return;
    // The camera's own axes in world space, so the quads built from them face the viewer.
    Vector3 right = f.cameraRotation * Vector3::Right(), up = f.cameraRotation * Vector3::Up();
    std::vector<float>& blended = blendedSprites;
    std::vector<float>& added = addedSprites;
    blended.clear();
    added.clear();
    // Two triangles a sprite. The same -1 to 1 values place the corners and go to the shader, so a
    // sprite of size 2 reaches 1 unit from its centre along each axis.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const SpriteItem& s : f.sprites) {
        // Two lists need only two draws, whatever the mix of sprites. Within a list they keep the
        // frame's order, but the additive ones all come after the blended ones.
        std::vector<float>& out = s.additive ? added : blended;
        float half = s.size * 0.5f;
        for (const auto& c : corners) {
            Vector3 p = s.position + right * (c[0] * half) + up * (c[1] * half);
            out.insert(out.end(), {p.x, p.y, p.z, c[0], c[1], s.color.r, s.color.g, s.color.b, s.color.a});
        }
    }
    UseProgram(spriteProgram);
    SetMatrix(spriteViewProjection, f.viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blend = Blend::Unknown;  // the sprites choose their own blending
    BindVao(spriteVao);
    // The array buffer binding is not part of the vertex array, so glBufferData below needs this
    // bind to reach the sprite buffer.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    auto draw = [&](const std::vector<float>& data, bool additive) {
        if (data.empty()) return;
        glUniform1i(spriteAdditive, additive ? 1 : 0);
        // Additive sprites add their colour times alpha to what is there and leave the target's
        // alpha as it was.
        if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Both lists go through the same buffer. Each call gives it a new store, so the second
        // does not disturb data that the first draw still needs.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        // One sprite is 54 floats: divided by 9 that is 6 vertices, and by 27, below, 2 triangles.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / 9));
        ++counters.drawCalls;
        ++counters.stateChanges;
        counters.triangles += static_cast<int>(data.size() / 27);
    };
    draw(blended, false);
    draw(added, true);
    glDepthMask(GL_TRUE);
    SetBlend(Blend::Off);
}

// A quality change takes effect at the next frame: a new shadow map size or multisampling
// reallocates its target.
void GlRenderBackend::Impl::FollowQuality() {
    QualityPreset quality = QualitySettings::Current();
    // A preset without a shadow map size keeps the present one. Giving the same texture new
    // storage leaves it attached to shadowFbo.
    if (quality.shadowMapSize > 0 && quality.shadowMapSize != shadowSize) {
        shadowSize = quality.shadowMapSize;
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    int wanted = std::clamp(quality.msaa, 0, maxSamples);
    // Compared with what was last asked for, not with `samples`. If 4 had been refused and lowered
    // to 0, comparing with `samples` would rebuild the targets every frame.
    if (wanted != requestedSamples) {
        samples = requestedSamples = wanted;
        DeleteTargets();
    }
}

// Leaves the picture in sceneFbo, ready for DrawUi and Resolve. If the targets cannot be made it
// draws nothing, and with no sceneFbo those two return at once.
void GlRenderBackend::DrawWorld(const RenderFrame& frame) {
    Impl& s = *impl_;
    s.counters = {};
    if (!s.ready) return;
    const double packStart = ThreadCpuMs();
    // Comes before UploadInstances, which sends what is packed here, and sets the cursor the
    // passes start from.
    s.PackInstances(frame);
    // Meshes go up before the passes, so a new one does not disturb what the passes bind.
    for (const std::vector<DrawBatch>* pass :
         {&frame.shadowBatches, &frame.opaqueBatches, &frame.transparentBatches})
        for (const DrawBatch& b : *pass) s.Upload(*b.mesh);
    const double submitStart = ThreadCpuMs();
    s.counters.preparingMs = submitStart - packStart;
    ++s.frameNumber;
    // Before EnsureTargets, so that targets dropped by a quality change are rebuilt for this same
    // frame.
    s.FollowQuality();
    if (!s.EnsureTargets(frame.width, frame.height)) {
        s.counters.driverMs += ThreadCpuMs() - submitStart;
        return;
    }
    s.resolved = false;
    // Comes after the uploads and target changes and before the first pass, so the record of
    // bindings starts out matching GL.
    s.ResetBindings();
    s.UploadInstances();
    if (frame.shadows) s.ShadowPass(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glViewport(0, 0, frame.width, frame.height);
    // The sky pass turns depth writes off, and in a frame without see-through surfaces or sprites
    // nothing turns them back on. The depth clear below needs them.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The order matters twice: sky and blended surfaces need the opaque depth in place, and the
    // opaque and see-through batches must read the instance buffer in the order it was packed.
    s.OpaquePass(frame);
    s.SkyPass(frame);
    s.SeeThroughPass(frame);
    s.SpritePass(frame);
    // Leaves no mesh's vertex array bound, so index buffers bound by later code do not end up
    // recorded in it.
    s.BindVao(0);
    if (s.frameNumber % 120 == 0) s.EvictUnused();
    s.counters.driverMs += ThreadCpuMs() - submitStart;
}

// Draws the UI into the scene's framebuffer, so read-back and the window both show it. It belongs
// between DrawWorld and Resolve; anything drawn after Resolve is missing from the copy.
void GlRenderBackend::DrawUi(ImDrawData* data) {
    Impl& s = *impl_;
    if (!s.ready || !s.imgui || !data || !s.sceneFbo) return;
    // ImGui's back end draws one call per command, switching texture where the command does.
    ImTextureID texture = nullptr;
    // This loop only counts; the drawing happens in one call further down. A texture change is
    // counted when it differs from the previous command's, across list boundaries too.
    bool drawn = false;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (const ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            // Callbacks and empty commands draw no triangles of their own.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            ++s.counters.drawCalls;
            ++s.counters.uiDrawCalls;
            s.counters.triangles += static_cast<int>(cmd.ElemCount / 3);
            if (!drawn || cmd.GetTexID() != texture) ++s.counters.stateChanges;
            texture = cmd.GetTexID();
            drawn = true;
        }
    }
    if (drawn) ++s.counters.stateChanges;  // its program and blending
    const double start = ThreadCpuMs();
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glViewport(0, 0, s.targetWidth, s.targetHeight);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    s.counters.driverMs += ThreadCpuMs() - start;
}

// --- read-back ---

void GlRenderBackend::Resolve() {
    Impl& s = *impl_;
    if (!s.ready || !s.sceneFbo) return;
    const double start = ThreadCpuMs();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
    // Copying from a multisampled framebuffer merges each pixel's samples into one colour. GL
    // requires both rectangles to be the same size for that, so any stretching is left to
    // BlitToScreen.
    glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth, s.targetHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.resolved = true;
    s.counters.driverMs += ThreadCpuMs() - start;
}

// Gives the resolved frame as tightly packed RGBA, four bytes a pixel. Without a resolved frame it
// returns false and leaves the outputs untouched.
bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Impl& s = *impl_;
    if (!s.ready || !s.resolved) return false;
    width = s.targetWidth;
    height = s.targetHeight;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images are stored top row first.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from GL's row 2 and output row 2 from GL's row 0.
        std::copy_n(raw.begin() + static_cast<long>((height - 1 - y) * row), row,
                    rgba.begin() + static_cast<long>(y * row));
    }
    // Bytes 3, 7, 11 and so on are alpha. Setting them to 255 makes the image opaque whatever the
    // clearing and blending left there.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Stretches the whole frame over the window's framebuffer without keeping its proportions. Equal
// sizes are copied pixel for pixel, others are smoothed with linear filtering.
void GlRenderBackend::BlitToScreen(int width, int height) {
    Impl& s = *impl_;
    if (!s.ready || !s.resolved) return;
    const double start = ThreadCpuMs();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    bool same = width == s.targetWidth && height == s.targetHeight;
    glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.counters.driverMs += ThreadCpuMs() - start;
}

}  // namespace engine
