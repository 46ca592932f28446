#pragma once
// A template (prefab): the checked contents of content/templates/NAME.json, one root object
// with its components and children. Copies are made with Instantiate (engine/assets/Instantiate.h);
// references inside the template point into each copy.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class ComponentType;
namespace assets_internal {
struct Blueprint;
}

class Template {
public:
    Template(std::string name, std::shared_ptr<const assets_internal::Blueprint> blueprint)
        : name_(std::move(name)), blueprint_(std::move(blueprint)) {}

    // The file's name (content/templates/NAME.json).
    const std::string& Name() const { return name_; }
    // The name of the root object, which copies carry with "(Clone)" after it.
    const std::string& RootName() const;

    // The registered types of the root object's components, one at a time in file order (what a
    // copy's root will carry), so callers can ask what a template is without making a copy.
    size_t RootComponentCount() const;
    const ComponentType* RootComponentType(size_t i) const;
    template <class T>
    bool RootHas() const;

    // A template of the content folder, cached; null (logged) when it does not load.
    static std::shared_ptr<const Template> Load(const std::string& name);

    const std::shared_ptr<const assets_internal::Blueprint>& Blueprint() const { return blueprint_; }

private:
    std::string name_;
    std::shared_ptr<const assets_internal::Blueprint> blueprint_;
};

}  // namespace engine

#include "engine/assets/ComponentRegistry.h"

namespace engine {
template <class T>
bool Template::RootHas() const {
    for (size_t i = 0; i < RootComponentCount(); ++i) {
        const ComponentType* type = RootComponentType(i);
        if (type && type->IsA<T>()) return true;
    }
    return false;
}
}  // namespace engine
