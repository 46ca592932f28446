#include "engine/ui/Sprite.h"

#include "engine/render/TextureLibrary.h"

namespace engine {

Sprite LoadSprite(const std::string& name) {
    Picture picture = TextureLibrary::Load(name);
    Sprite sprite;
    sprite.name = picture.name.empty() ? name : picture.name;
    sprite.size = picture.size;
    sprite.texture = picture.texture;
    return sprite;
}

}  // namespace engine
