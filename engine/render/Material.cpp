/*
 * Makes materials: a default built on first use and shared by its callers, so editing it shows
 * everywhere, and separate named ones.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Default() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>();
    return material;
}

std::shared_ptr<Material> Material::Create(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

}  // namespace engine
