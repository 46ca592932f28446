#pragma once
// A picture for images: a name (how content refers to it), its size in pixels, and the
// texture the renderer made for it. Headless there is no texture, and images draw their colour.
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/TextureHandle.h"

namespace engine {

struct Sprite {
    std::string name;
    Vector2 size;           // pixels; an image's native size
    TextureHandle texture;  // the renderer's texture; empty headless
    Vector2 uvMin{0, 0};    // the sprite's part of the texture: top-left ...
    Vector2 uvMax{1, 1};    // ... and bottom-right, in texture coordinates

    bool IsEmpty() const { return name.empty() && !texture; }
};

// The whole of picture `name` of content/textures (TextureLibrary) as a sprite; a picture that
// cannot be read gives a sprite of that name with no size and no texture.
Sprite LoadSprite(const std::string& name);
// The same into `sprite`, whose name keeps its room: an image that changes its picture again
// and again (a popup shown for one skin after another) builds no new name each time.
void LoadSprite(const std::string& name, Sprite& sprite);

inline bool operator==(const Sprite& a, const Sprite& b) {
    return a.name == b.name && a.texture == b.texture && a.uvMin == b.uvMin && a.uvMax == b.uvMax;
}

}  // namespace engine
