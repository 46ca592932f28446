#pragma once
// A clean header: ImGui, SDL_Event, nlohmann::json and btVector3 in comments are words only.
#include <cstdint>
#include <vector>

#include "engine/core/Value.h"

/* A block comment naming GLuint
   and dtNavMesh over two lines */
namespace engine {

struct Image {};  // Im followed by a small letter is ours
class IMotor {};
inline const char* TEXT = "ImDrawList, SDL_Init and curl_easy_init in a string";
inline const char QUOTE = '"';
inline int srcRect = 0, debt = 0;  // rc and dt inside a word

}  // namespace engine
