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

const char* const LIT_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform float uFade;
uniform float uScaleTile;
uniform float uTileContrast;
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

// Tiles on the world axes most facing the surface: 1/(50 * uScaleTile) metres wide, with
// alternate tiles a little darker and a thin grout line. It fades out where tiles get smaller
// than a few pixels, so distant floors do not shimmer.
float Tiles(vec3 p, vec3 n) {
    if (uScaleTile <= 0.0 || uTileContrast <= 0.0) return 1.0;
    vec3 a = abs(n);
    vec2 uv = (a.y >= a.x && a.y >= a.z) ? p.xz : ((a.x >= a.z) ? p.zy : p.xy);
    uv *= uScaleTile * 50.0;
    vec2 cell = floor(uv);
    float checker = mod(cell.x + cell.y, 2.0);
    vec2 f = fract(uv);
    vec2 w = max(fwidth(uv), vec2(1e-4));
    vec2 edge = min(f, 1.0 - f);
    vec2 line = 1.0 - smoothstep(vec2(0.0), max(w * 1.2, vec2(0.025)), edge);
    float grout = max(line.x, line.y);
    float shade = 1.0 - uTileContrast * (0.6 * checker + 0.9 * grout);
    float visible = clamp(1.5 - max(w.x, w.y) * 3.0, 0.0, 1.0);
    return mix(1.0, shade, visible);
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
    vec3 base = uColor.rgb * Tiles(vWorld, n);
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
    color += uColor.rgb * uEmissive;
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

const char* const SHADOW_FRAGMENT = R"(
void main() {}
)";

// --- the sky: a gradient over the view direction, with a soft sun ---

const char* const SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, pow(-y, 0.45));
    float s = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (pow(s, 700.0) * 1.2 + pow(s, 24.0) * 0.22 + pow(s, 4.0) * 0.06);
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
constexpr const char* ES_HEADER =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";

ShaderDialect dialect = ShaderDialect::Desktop;

unsigned Compile(GLenum type, const char* source, std::string& error) {
    // A source that names its own version still gets the context's.
    if (std::strncmp(source, "#version", 8) == 0) {
        const char* eol = std::strchr(source, '\n');
        source = eol ? eol + 1 : "";
    }
    const char* parts[2] = {ShaderHeader(), source};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void SetShaderDialect(ShaderDialect d) {
    dialect = d;
}

ShaderDialect CurrentShaderDialect() {
    return dialect;
}

const char* ShaderHeader() {
    return dialect == ShaderDialect::Es ? ES_HEADER : DESKTOP_HEADER;
}

unsigned CompileProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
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
