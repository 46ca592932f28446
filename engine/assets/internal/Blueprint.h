#pragma once
// The checked form of a scene or template file: a flat tree of object descriptions with their
// components and the raw field values, plus every template and asset the fields resolved to.
// Template instances are expanded into the tree, each keeping the scope (file) it was written
// in, so references resolve the same way in the template's own file and in every copy.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class ComponentType;
class Template;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::assets_internal {

using Json = nlohmann::json;

struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    const Json* fields = nullptr;  // an object, or null when the file sets none
};

struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentDesc> components;
    int scope = 0;  // the file that wrote this object
    int depth = 1;  // 1 for a root, its parent's depth + 1 below
};

// One file's view of the tree: its top-level objects under the names that file gave them,
// and its object ids.
struct ScopeDesc {
    std::string file;
    std::vector<int> roots;
    std::vector<std::string> rootNames;
    std::unordered_map<std::string, int> ids;
};

// Limits of one scene or template, templates expanded: a file of a few kilobytes must not be
// able to make billions of objects or a tree deeper than the code that walks it can follow.
constexpr size_t MAX_BLUEPRINT_OBJECTS = 200000;
constexpr int MAX_OBJECT_DEPTH = 100;

struct Blueprint {
    std::vector<std::shared_ptr<const Json>> documents;  // keep `fields` alive
    std::vector<NodeDesc> nodes;                         // parents before children
    std::vector<ScopeDesc> scopes;                       // scope 0 is the file itself
    std::vector<int> roots;
    int maxDepth = 0;  // the deepest node's depth
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets;

    std::string PathOf(int node) const;
};

struct BuildOptions {
    Transform* parent = nullptr;
    const std::string* rootName = nullptr;  // renames a single root
    const Vector3* position = nullptr;      // world pose of a single root
    const Quaternion* rotation = nullptr;
};

// Creates the objects in `scene`, sets every field, resolves references, then activates the
// roots (Awake and OnEnable run only once the whole tree is complete). Returns the roots.
std::vector<GameObject*> Build(const Blueprint& blueprint, Scene& scene, const BuildOptions& options,
                               std::vector<std::string>& errors);

}  // namespace engine::assets_internal
