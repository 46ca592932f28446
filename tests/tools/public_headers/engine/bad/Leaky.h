/*
 * Declares engine functions and a struct whose signatures and fields name third-party types
 * directly, from physics and navigation to graphics and networking.
 */
#pragma once
#include <SDL2/SDL.h>
#include <string>
#include "imgui.h"
#include "engine/good/internal/Wrapped.h"

struct ImDrawList;
namespace engine {
/* closed */ nlohmann::json Dump();
void Walk(dtNavMesh* mesh, const rcConfig& config);
struct Parts {
    btVector3 at;
    GLuint texture;
    CURL* request;
    MHD_Daemon* listener;
    EVP_CIPHER_CTX* cipher;
    const char* name = "fine"; SSL_CTX* tls;
};
}  // namespace engine
