/*
 * Holds the GLSL text for the lit surface, shadow depth, sky and particle passes, and turns a
 * vertex and a fragment source into a linked GL program. CompileProgram sends both sources through
 * Compile, which puts the header of the current dialect in front, so the dialect has to be set
 * before programs are built. Names and types passed from a vertex stage to its fragment stage must
 * match, or linking fails. The lit and shadow passes read the position at location 0 and the model
 * matrix at location 2, so one vertex layout can feed both; that matrix fills locations 2 to 5,
 * which is why the normal matrix starts at 6.
 */
#include "engine/render/internal/GlShaders.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace engine::gl {

// --- the lit surface: colour, fade, world tiles, sun with shadow, hemisphere ambient, fog ---

const char* const LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per object: the shapes of one mesh and material are drawn as instances of one draw.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Value noise from a hash without sine (steady on every GPU), and octaves of it, for the
// fragment shaders that draw patterns and clouds.
const char* const NOISE_FUNCTIONS = R"(
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}
float FbmOctaves(vec2 p, int octaves) {
    float sum = 0.0;
    float amplitude = 0.5;
    float total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(p);
        total += amplitude;
        p = p * 2.03 + vec2(1.7, 9.2);
        amplitude *= 0.5;
    }
    return sum / total;
}
)";

// Dims uColor by the pattern, lights it unless uUnlit is 1, then adds glow and lastly fog. With
// uScaleTile 0.02 a cell is 1 metre wide; fine detail is whole up to a sixth of a cell per pixel
// and gone at half a cell. Shadow averages nine depth compares, so three fully lit taps give 1/3,
// and points outside the map count as lit. The bias grows from 0.0007 to 0.0030 as the surface
// turns away from the sun, to keep it from shadowing itself. Shoulder maps 1.0 to about 0.93; glow
// and emission come after it and can pass 1.0.
const char* const LIT_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform float uFade;
uniform float uScaleTile;
uniform float uTileContrast;
uniform int uPattern;
uniform float uFlow;
uniform float uTime;
uniform float uEmissive;
uniform float uSmoothness;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Fbm(vec2 p) { return FbmOctaves(p, 4); }

// Thin lines along a cell's edges, as wide as a pixel or a fortieth of the cell.
float Lines(vec2 f, vec2 w) {
    vec2 edge = min(f, 1.0 - f);
    vec2 line = 1.0 - smoothstep(vec2(0.0), max(w * 1.2, vec2(0.025)), edge);
    return max(line.x, line.y);
}

// The material's pattern on the world axes most facing the surface, in cells 1/(50 * uScaleTile)
// metres wide: x is the brightness it leaves of the colour, yzw the light it gives off. Fine
// detail fades out where cells get smaller than a few pixels, so distant floors do not shimmer.
vec4 Pattern(vec3 p, vec3 n) {
    if (uScaleTile <= 0.0 || uTileContrast <= 0.0) return vec4(1.0, 0.0, 0.0, 0.0);
    vec3 a = abs(n);
    bool top = a.y >= a.x && a.y >= a.z;
    vec2 uv = top ? p.xz : ((a.x >= a.z) ? p.zy : p.xy);
    uv *= uScaleTile * 50.0;
    vec2 w = max(fwidth(uv), vec2(1e-4));
    float visible = clamp(1.5 - max(w.x, w.y) * 3.0, 0.0, 1.0);
    float c = uTileContrast;
    float t = uTime * uFlow;
    float detail = 0.0;  // the fine part, faded out with distance
    float broad = 0.0;   // the coarse part, kept
    vec3 glow = vec3(0.0);
    if (uPattern == 1) {
        // Planks: boards a cell wide and four long, their ends staggered row by row.
        float row = floor(uv.y);
        vec2 q = vec2(uv.x * 0.25 + Hash(vec2(row, 3.0)), uv.y);
        vec2 cell = floor(q);
        float grain = Noise(vec2(q.x * 14.0, q.y * 2.0 + cell.x * 7.0));
        broad = 0.45 * Hash(cell);
        detail = 0.3 * grain + 0.9 * Lines(fract(q), w * vec2(0.25, 1.0));
    } else if (uPattern == 2) {
        // Bricks: rows half a cell high, every other row shifted by half a brick.
        vec2 q = vec2(uv.x, uv.y * 2.0);
        q.x += 0.5 * mod(floor(q.y), 2.0);
        broad = 0.45 * Hash(floor(q));
        detail = 0.9 * Lines(fract(q), w * vec2(1.0, 2.0));
    } else if (uPattern == 3) {
        // Warning stripes across the cells' diagonal.
        float d = abs(fract((uv.x + uv.y) * 0.5) - 0.5);
        float aa = max(w.x, w.y);
        broad = 0.9 * (1.0 - smoothstep(0.25 - aa, 0.25 + aa, d));
    } else if (uPattern == 4) {
        // Mottled: soft patches (grass, rock, sand), no grid.
        broad = 1.1 * Fbm(uv * 0.5) - 0.45;
        detail = 0.35 * Noise(uv * 3.0) - 0.15;
    } else if (uPattern == 5) {
        // Windows on the walls, a few of them lit; roofs mottled.
        if (top) {
            broad = 0.5 * Fbm(uv * 0.7) - 0.2;
        } else {
            vec2 cell = floor(uv);
            vec2 f = fract(uv);
            vec2 inside = smoothstep(vec2(0.22, 0.25) - w, vec2(0.22, 0.25) + w, f) *
                          (1.0 - smoothstep(vec2(0.78, 0.8) - w, vec2(0.78, 0.8) + w, f));
            float pane = inside.x * inside.y;
            float on = step(0.72, Hash(cell + vec2(13.0, 7.0)));
            broad = 0.85 * pane;
            glow = vec3(1.0, 0.82, 0.5) * (pane * on * 0.55 * visible);
        }
    } else if (uPattern == 6) {
        // Lava: a dark crust drifting over glowing melt, bright rivers where it cracks.
        vec2 q = uv * 0.35;
        vec2 warp = vec2(Fbm(q + vec2(t * 0.30, t * 0.20)), Fbm(q + vec2(5.2 - t * 0.25, 1.3 + t * 0.15)));
        float m = Fbm(q * 1.4 + warp * 1.8 + vec2(t * 0.1, 0.0));
        float crust = smoothstep(0.48, 0.72, m);
        float vein = 1.0 - smoothstep(0.0, 0.07, abs(m - 0.5));
        float pulse = 0.8 + 0.2 * sin(uTime * 1.9 + m * 11.0);
        broad = 0.8 * crust;
        glow = mix(uColor.rgb, vec3(1.0, 0.78, 0.28), 0.35 + 0.65 * vein) * ((1.0 - crust) * 0.55 + vein * 0.9) *
               pulse * c;
    } else if (uPattern == 7) {
        // Water: two drifting layers of ripples, light on their crests.
        float m = Fbm(uv * 0.5 + vec2(t * 0.20, t * 0.13)) + Fbm(uv * 0.9 - vec2(t * 0.17, t * 0.05));
        broad = 0.5 * (1.0 - m);
        glow = vec3(0.9, 0.97, 1.0) * (smoothstep(1.25, 1.5, m) * 0.35 * c);
    } else {
        // Tiles: alternate cells a little darker, a thin grout line round each.
        vec2 cell = floor(uv);
        detail = 0.6 * mod(cell.x + cell.y, 2.0) + 0.9 * Lines(fract(uv), w);
    }
    return vec4(1.0 - c * (broad + detail * visible), glow);
}

// Keeps colours as they are up to 0.8 and rolls brighter ones off smoothly, so a white block in
// full sun keeps its shading instead of clipping flat.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}

float Shadow(vec3 n) {
    if (uShadows == 0 || uReceiveShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float facing = max(dot(n, -uLightDirection), 0.0);
    float bias = mix(0.0030, 0.0007, facing);
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 pattern = Pattern(vWorld, n);
    vec3 base = uColor.rgb * max(pattern.x, 0.0);
    vec3 color;
    if (uUnlit == 1) {
        color = base;
    } else {
        float facing = max(dot(n, -uLightDirection), 0.0);
        float lit = facing * mix(1.0 - uShadowStrength, 1.0, Shadow(n));
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPosition - vWorld);
        vec3 h = normalize(v - uLightDirection);
        float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 80.0, uSmoothness)) * uSmoothness * 0.45 * lit;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.10;
        color = Shoulder(base * (ambient + uLightColor * lit) + uLightColor * highlight + uAmbientSky * rim);
    }
    color += uColor.rgb * uEmissive + pattern.yzw;
    if (uFog == 1) {
        float d = length(uCameraPosition - vWorld);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, uColor.a * uFade);
}
)";

// --- depth only, for the shadow map ---

const char* const SHADOW_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// Depth is written without any output from this stage, so the body stays empty. It still has to
// exist: CompileProgram compiles and attaches both stages, and OpenGL ES does not link a drawing
// program without a fragment shader.
const char* const SHADOW_FRAGMENT = R"(
void main() {}
)";

// --- the sky: a gradient over the view direction, with a soft sun ---

const char* const SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn only where the depth buffer is still clear.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// SKY_VERTEX builds one triangle from vertex numbers 0 to 2 with corners (-1,-1), (3,-1) and
// (-1,3), which covers the screen without a vertex buffer. Each pixel is unprojected at the near
// and far planes, and the difference is the view direction, so no camera position is needed.
// uSunDirection points away from the sun, hence the minus signs. A cloud cover of 0.4 puts the
// threshold at 0.6, with full density from 0.8. Adding 0.08 to y keeps the division finite at the
// horizon, and the length test avoids normalising a zero vector when the sun is straight overhead.
const char* const SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform float uCloudScale;
uniform float uCloudSpeed;
uniform float uTime;
out vec4 fragColor;
float Fbm(vec2 p) { return FbmOctaves(p, 5); }

void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, pow(-y, 0.45));
    float s = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (pow(s, 700.0) * 1.2 + pow(s, 24.0) * 0.22 + pow(s, 4.0) * 0.06);
    // Clouds on a layer overhead: thick where the noise rises over the cover's threshold, lit on
    // the side toward the sun, grey underneath, thinning into the haze at the horizon.
    if (y > 0.0 && uCloudCover > 0.0) {
        vec2 drift = vec2(0.004, 0.0015) * uCloudSpeed * uTime;
        vec2 p = dir.xz / (y + 0.08) * 0.9 * uCloudScale + drift;
        float d = Fbm(p);
        float edge = 1.0 - uCloudCover;
        float density = smoothstep(edge, edge + 0.2, d);
        vec2 toSun = -uSunDirection.xz;
        toSun = dot(toSun, toSun) > 1e-6 ? normalize(toSun) : vec2(0.0, 1.0);
        float lit = clamp(0.6 + (d - Fbm(p + toSun * 0.12)) * 4.0, 0.0, 1.0);
        vec3 shade = mix(uHorizon, uCloudColor * 0.68, 0.7);
        vec3 cloud = mix(shade, uCloudColor, lit) + uSunColor * pow(s, 8.0) * 0.25 * (1.0 - density);
        color = mix(color, cloud, density * smoothstep(0.0, 0.22, y) * 0.96);
    }
    fragColor = vec4(color, 1.0);
}
)";

// --- particles: round soft dots, facing the camera ---

const char* const SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance d is measured in the units of aCorner, and everything from 1.0 outward is
// discarded, which cuts the quad to a disc. Alpha is whole up to 0.25 and falls smoothly to
// nothing at 1.0, so at 0.625 half of it is left. The colour goes out without being multiplied by
// alpha, so blending has to apply the alpha itself.
const char* const SPRITE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d >= 1.0) discard;
    float alpha = vColor.a * (1.0 - smoothstep(0.25, 1.0, d));
    vec3 color = vColor.rgb;
    // A hot core; glowing dots whiten more than covering ones.
    float core = 1.0 - smoothstep(0.0, 0.45, d);
    color = mix(color, vec3(1.0), core * (uAdditive == 1 ? 0.6 : 0.3));
    fragColor = vec4(color, alpha);
}
)";

namespace {

// The first line of every stage: desktop GLSL 3.30, or GLSL ES 3.00 with the precision ES asks
// for (high everywhere: positions and the shadow compare need it).
constexpr const char* DESKTOP_HEADER = "#version 330 core\n";
// In a fragment shader GLSL ES 3.00 has no default precision for float or sampler2DShadow, so
// without these lines LIT_FRAGMENT would not compile. The version has to stay on the very first
// line, ahead of the precision statements.
constexpr const char* ES_HEADER =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";

// Read on each compile through ShaderHeader. A later change affects only shaders compiled after
// it; programs already linked keep the dialect they were built with.
ShaderDialect dialect = ShaderDialect::Desktop;

// Returns a shader object that the caller must delete, or 0 with the log in `error`. On success
// `error` is left as it was, so callers go by the return value and not by the text. Needs a
// current GL context.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    // A source that names its own version still gets the context's.
    if (std::strncmp(source, "#version", 8) == 0) {
        // GLSL allows the version line only at the start, so a second one behind the header would
        // be an error; the text up to and including the first line end is dropped. The test looks
        // at the very first character, and the sources above begin with a line break, so they pass
        // through whole. A version line with no line end leaves an empty source.
        const char* eol = std::strchr(source, '\n');
        source = eol ? eol + 1 : "";
    }
    // Fragment shaders get the noise functions after the header, so no shader repeats them.
    const char* parts[3] = {ShaderHeader(), type == GL_FRAGMENT_SHADER ? NOISE_FUNCTIONS : "", source};
    GLuint s = glCreateShader(type);
    // With null for the lengths, each of the three parts must end in a zero byte. GL joins them in
    // array order and copies the text, so the pointers need not outlive this call.
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the buffer non-empty and terminated even when GL reports a
        // log length of 0; `error` then becomes an empty string instead of reading past the end.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log.data();
        // A failed shader object still exists in GL and would leak if only 0 were returned.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Compiles nothing itself: it only selects the header that ShaderHeader hands to later compiles.
void SetShaderDialect(ShaderDialect d) {
    dialect = d;
}

ShaderDialect CurrentShaderDialect() {
    return dialect;
}

// Both headers are string literals, so the pointer stays valid for the whole run. Each ends in a
// line break, so the text put after it starts on its own line.
const char* ShaderHeader() {
    return dialect == ShaderDialect::Es ? ES_HEADER : DESKTOP_HEADER;
}

// The vertex stage is compiled first, so when both stages are broken `error` holds only the vertex
// log. The caller owns the returned program and has to delete it; a 0 leaves no GL objects behind.
unsigned CompileProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // The vertex shader is not attached to a program yet, so nothing else would free it on
        // this path.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program that holds it is
    // deleted. Doing this before the link check covers both outcomes, so the failure path below
    // has only the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // Two stages that compile alone can still fail here, for example when a fragment input has no
    // vertex output of the same name and type.
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
