/*
 * Fills a Sprite from a picture in TextureLibrary; the in-place overload does the work and sets
 * every field, so nothing of an earlier picture stays behind.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/TextureLibrary.h"

namespace engine {

Sprite LoadSprite(const std::string& name) {
    Sprite sprite;
    LoadSprite(name, sprite);
    return sprite;
}

void LoadSprite(const std::string& name, Sprite& sprite) {
    const Picture& picture = TextureLibrary::Load(name);
    sprite.name = picture.name.empty() ? name : picture.name;
    sprite.size = picture.size;
    sprite.texture = picture.texture;
    sprite.uvMin = Vector2(0, 0);
    sprite.uvMax = Vector2(1, 1);
}

}  // namespace engine
