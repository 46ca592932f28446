#pragma once
// GLSL 3.30 sources of the built-in passes and a small helper that compiles and links them.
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

// A linked program, or 0 with the compiler's log in `error`.
unsigned CompileProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace engine::gl
