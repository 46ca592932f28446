#pragma once
// What a field reader needs from the loader: error reporting that names the file, object and
// field, and resolution of references to objects, components, templates and assets.
//
// The loader reads every file twice with the same readers: once to check it (nothing is created,
// references resolve against the file's tree) and once to build it (references resolve to the
// live objects). Readers write into the value they are given either way.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class ComponentType;
class GameObject;
class Object;
class Template;

// Where an object reference points, as written in a file: a slash-separated path of names
// from the top of the file, or an object id. Exactly one is set.
struct ObjectAddress {
    std::string path;
    std::string id;
    std::string Describe() const;
};

// Which component types a component reference accepts.
struct ComponentWanted {
    bool (*accepts)(const ComponentType& type);
    std::string typeName;  // for messages
};

class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Reports a problem with the value being read. The message gets the file, the object path
    // and the field path in front of it.
    virtual void Error(const std::string& message) = 0;

    // The field path of messages: "points[2].speed".
    void PushMember(std::string_view name);
    void PushIndex(size_t index);
    void Pop();

    // Each resolver reports its own error and returns false (or null) when the reference does
    // not resolve. `out` is the live target when building and null when only checking.
    virtual bool ResolveObject(const ObjectAddress& address, GameObject*& out) = 0;
    // An empty `componentType` takes the first component of the object that `wanted` accepts.
    virtual bool ResolveComponent(const ObjectAddress& address, const std::string& componentType,
                                  const ComponentWanted& wanted, Component*& out) = 0;
    virtual std::shared_ptr<const Template> ResolveTemplate(const std::string& name) = 0;
    // A reference asset of a registered type; null when it does not load.
    virtual std::shared_ptr<const void> ResolveAsset(const std::type_info& type, const std::string& name) = 0;

    // A value of a registered plain-data type, read member by member.
    void ReadStruct(const std::type_info& type, void* value, const class JsonNode& node);

protected:
    std::string FieldPath() const;

private:
    std::vector<std::string> path_;
};

// Original-to-copy table used when a live object is cloned: references into the cloned
// subtree move to the copies, the rest stay.
class ObjectRemap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
