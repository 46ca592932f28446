#pragma once
// GLSL sources of the built-in passes and a small helper that compiles and links them. The
// sources leave out the version line: each is compiled as GLSL 3.30 on a desktop context or as
// GLSL ES 3.00 on an ES 3.0 one, with the header chosen once when the back end starts.
// Internal to the GL back end.
#include <string>

namespace engine::gl {

extern const char* const LIT_VERTEX;
extern const char* const LIT_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const SPRITE_VERTEX;
extern const char* const SPRITE_FRAGMENT;

enum class ShaderDialect { Desktop, Es };
void SetShaderDialect(ShaderDialect dialect);
ShaderDialect CurrentShaderDialect();
// The version (and, for ES, precision) lines put before every source.
const char* ShaderHeader();

// A linked program, or 0 with the compiler's log in `error`.
unsigned CompileProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace engine::gl
