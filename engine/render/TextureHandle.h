#pragma once
// A texture the GPU back end made, as the rest of the engine and the game hold it: compared and
// tested, never looked into. Only the back end (and the code that hands its textures to the
// UI's draw lists) reads the number inside. The empty handle means no texture: headless, or a
// picture that could not be read.
#include <cstdint>

namespace engine {

class TextureHandle {
public:
    TextureHandle() = default;
    // The back end's own name for the texture (an OpenGL texture name); 0 is none.
    static TextureHandle FromBackend(std::uint64_t id) { return TextureHandle(id); }
    std::uint64_t BackendId() const { return id_; }

    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(TextureHandle a, TextureHandle b) = default;

private:
    explicit TextureHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

}  // namespace engine
