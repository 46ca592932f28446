#pragma once
// The registry of types that content files name: components (placed on objects in scenes and
// templates), reference assets (content/assets), plain-data structs (nested values) and enums
// (read by declared name). Each type registers once, in its own .cpp:
//
//     REGISTER_COMPONENT(Obj_SpringPad, field("force", &Obj_SpringPad::force),
//                        field("target", &Obj_SpringPad::target));
//     REGISTER_COMPONENT(Obj_FastPad, inherits<Obj_SpringPad>(), field("boost", &Obj_FastPad::boost));
//     REGISTER_ASSET(AIBehavior, field("speed", &AIBehavior::speed));
//     REGISTER_STRUCT(LevelInfo, field("sceneName", &LevelInfo::sceneName));
//     REGISTER_ENUM(SkinType, Character, Backpack, Face, Pet);
//
// Linking: each macro defines a registration function (HopscapeRegister_<Name>) instead of a
// static initialiser, because a linker drops an object file of a static library that nothing
// references, and its initialiser with it. Every library that holds registrations lists them
// once in a module file, which references each function (a listed type without a registration
// fails to link) and gives the module's start-up call:
//
//     // ObstacleTypes.cpp
//     REGISTRATION_MODULE(RegisterObstacleTypes, Obj_SpringPad, Obj_FastPad, SkinType);
//
// The program calls every module function once at start-up, before content is loaded; calling
// one again is harmless. A type registered in a file but missing from its module reads as an
// unknown type in the content validator. The macros, the module and the listed types must share
// namespace, global or named (the function names are declared there; an anonymous one would hide
// them from the module); the _AS forms register a type under a plain name when its own name is
// qualified or nested:
//
//     REGISTER_ENUM_AS(MoverMode, Obj_Mover::Mode, PingPong, Loop);
//
// Sections: field descriptions; registered types; the registry; the macros.
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldCodec.h"

namespace engine {

class ComponentRegistry;

// ---- field descriptions ------------------------------------------------------------------

// One named field; `owner` points at an object of the class that declared the field.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const JsonNode& node, ReadContext& ctx)> read;
    // Reads into a scratch value, to check a file without creating anything.
    std::function<void(const JsonNode& node, ReadContext& ctx)> check;
    std::function<void(const void* from, void* to)> copy;
    // Null when the field cannot hold references.
    std::function<void(void* owner, const ObjectRemap& remap)> remap;
};

template <class C>
struct FieldDesc {
    FieldInfo info;
};

// `field("force", &Obj_SpringPad::force)`: the JSON name and the member it sets.
template <class C, class M>
FieldDesc<C> field(std::string name, M C::*member) {
    FieldDesc<C> desc;
    desc.info.name = std::move(name);
    desc.info.read = [member](void* owner, const JsonNode& node, ReadContext& ctx) {
        FieldCodec<M>::Read(node, static_cast<C*>(owner)->*member, ctx);
    };
    desc.info.check = [](const JsonNode& node, ReadContext& ctx) {
        M scratch{};
        FieldCodec<M>::Read(node, scratch, ctx);
    };
    desc.info.copy = [member](const void* from, void* to) {
        static_cast<C*>(to)->*member = static_cast<const C*>(from)->*member;
    };
    if constexpr (FieldCodec<M>::HAS_REFERENCES) {
        desc.info.remap = [member](void* owner, const ObjectRemap& remap) {
            FieldCodec<M>::Remap(static_cast<C*>(owner)->*member, remap);
        };
    }
    return desc;
}

// `inherits<Base>()`: the fields registered for Base apply as well (looked up when used, so
// the order of registration does not matter).
template <class B>
struct BaseDesc {};
template <class B>
BaseDesc<B> inherits() {
    return {};
}

// ---- registered types --------------------------------------------------------------------

class RegisteredType {
public:
    enum class Category { Component, Asset, Struct };
    virtual ~RegisteredType() = default;

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    const std::type_info& TypeInfo() const { return *info_; }
    Category GetCategory() const { return category_; }

    // A field by name, own or inherited; `owner` (may be null) is moved to the declaring class.
    const FieldInfo* FindField(std::string_view name, void** owner = nullptr) const;
    // Every field, own first, then inherited; `a` and `b` are moved along (either may be null).
    void ForEachField(void* a, void* b, const std::function<void(const FieldInfo&, void*, void*)>& fn) const;
    std::vector<std::string> FieldNames() const;
    bool HasReferences() const;

protected:
    friend class ComponentRegistry;
    struct Base {
        std::type_index type;
        const std::type_info* info;
        void* (*up)(void*);
    };
    const RegisteredType& BaseOf(const Base& base) const;
    RegisteredType(std::string name, const std::type_info& info, Category category)
        : name_(std::move(name)), type_(info), info_(&info), category_(category) {}

    std::string name_;
    std::type_index type_;
    const std::type_info* info_;
    Category category_;
    std::vector<FieldInfo> fields_;
    std::vector<Base> bases_;
};

class ComponentType : public RegisteredType {
public:
    // Abstract classes register for their fields but cannot be placed.
    bool CanCreate() const { return create_ != nullptr; }
    Component* Create(GameObject& owner) const { return create_(owner); }
    // The component as a pointer to the registered class (what field owners expect).
    void* Cast(Component* c) const { return cast_(c); }
    template <class T>
    bool IsA() const {
        return codec::Accepts<T>(*this);
    }

private:
    friend class ComponentRegistry;
    friend bool codec::TypeIsA(const ComponentType&, const std::type_info&, bool (*)(void (*)()));
    using RegisteredType::RegisteredType;
    Component* (*create_)(GameObject&) = nullptr;
    void* (*cast_)(Component*) = nullptr;
    void (*throw_)() = nullptr;
    mutable std::mutex isaMutex_;
    mutable std::unordered_map<std::type_index, bool> isa_;
};

class AssetType : public RegisteredType {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;
    // A fresh value with the class's defaults.
    std::shared_ptr<void> Create() const { return create_(); }
    // Set when the type reads its own files (REGISTER_ASSET_LOADER): called with the file's
    // path; it throws to report a problem.
    const Loader& GetLoader() const { return loader_; }

private:
    friend class ComponentRegistry;
    using RegisteredType::RegisteredType;
    std::shared_ptr<void> (*create_)() = nullptr;
    Loader loader_;
};

class EnumType {
public:
    EnumType(std::string name, std::vector<std::pair<std::string, int64_t>> values)
        : name_(std::move(name)), values_(std::move(values)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::pair<std::string, int64_t>>& Values() const { return values_; }
    bool Find(std::string_view name, int64_t& value) const;
    bool Declares(int64_t value) const;
    std::string NameList() const;

private:
    std::string name_;
    std::vector<std::pair<std::string, int64_t>> values_;
};

// ---- the registry ------------------------------------------------------------------------

class ComponentRegistry {
public:
    static ComponentRegistry& I();

    // Registering a class again under the same name keeps the first entry; another name for
    // a registered class, or a name taken by another class, throws ArgumentException.
    template <class T, class... Descs>
    void AddComponent(std::string name, Descs... descs);
    template <class T, class... Descs>
    void AddAsset(std::string name, Descs... descs);
    // An asset class that reads its own files: `load(path)` returns the asset or throws.
    template <class T, class Load>
    void AddAssetLoader(std::string name, Load load);
    template <class T, class... Descs>
    void AddStruct(std::string name, Descs... descs);
    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values);

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const AssetType* FindAsset(std::string_view name) const;
    const AssetType* FindAsset(std::type_index type) const;
    // Any registered class with fields (component, asset or struct).
    const RegisteredType* FindType(std::type_index type) const;
    const EnumType* FindEnum(std::type_index type) const;
    std::vector<std::string> ComponentNames() const;

    // Forgets everything (tests). Content loaded before points at the old entries: clear the
    // content libraries as well.
    void Clear();

private:
    ComponentRegistry() = default;
    void Install(std::unique_ptr<RegisteredType> type);
    template <class T, class... Descs>
    static void Describe(RegisteredType& type, Descs&... descs);
    template <class T, class C>
    static void AddDesc(RegisteredType& type, FieldDesc<C>& desc);
    template <class T, class B>
    static void AddDesc(RegisteredType& type, BaseDesc<B>&);

    std::vector<std::unique_ptr<RegisteredType>> types_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumType>> enums_;
};

template <class T, class C>
void ComponentRegistry::AddDesc(RegisteredType& type, FieldDesc<C>& desc) {
    static_assert(std::is_base_of_v<C, T>, "field of a class that is not this type or one of its bases");
    FieldInfo info = std::move(desc.info);
    if constexpr (!std::is_same_v<C, T>) {
        // The member belongs to a base: adjust the owner pointer before handing it on.
        auto read = std::move(info.read);
        info.read = [read](void* o, const JsonNode& n, ReadContext& ctx) {
            read(static_cast<C*>(static_cast<T*>(o)), n, ctx);
        };
        auto copy = std::move(info.copy);
        info.copy = [copy](const void* f, void* t) {
            copy(static_cast<const C*>(static_cast<const T*>(f)), static_cast<C*>(static_cast<T*>(t)));
        };
        if (info.remap) {
            auto remap = std::move(info.remap);
            info.remap = [remap](void* o, const ObjectRemap& r) {
                remap(static_cast<C*>(static_cast<T*>(o)), r);
            };
        }
    }
    type.fields_.push_back(std::move(info));
}

template <class T, class B>
void ComponentRegistry::AddDesc(RegisteredType& type, BaseDesc<B>&) {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                  "inherits<B>() needs a base class of the type");
    type.bases_.push_back({std::type_index(typeid(B)), &typeid(B), [](void* p) -> void* {
                               return p ? static_cast<B*>(static_cast<T*>(p)) : nullptr;
                           }});
}

template <class T, class... Descs>
void ComponentRegistry::Describe(RegisteredType& type, Descs&... descs) {
    (AddDesc<T>(type, descs), ...);
}

template <class T, class... Descs>
void ComponentRegistry::AddComponent(std::string name, Descs... descs) {
    static_assert(std::is_base_of_v<Component, T>, "REGISTER_COMPONENT needs a Component class");
    std::unique_ptr<ComponentType> type(
        new ComponentType(std::move(name), typeid(T), RegisteredType::Category::Component));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        type->create_ = [](GameObject& owner) -> Component* { return owner.AddComponent<T>(); };
    }
    type->cast_ = [](Component* c) -> void* { return c ? static_cast<T*>(c) : nullptr; };
    type->throw_ = [] { throw static_cast<T*>(nullptr); };
    Describe<T>(*type, descs...);
    Install(std::move(type));
}

template <class T, class... Descs>
void ComponentRegistry::AddAsset(std::string name, Descs... descs) {
    static_assert(std::is_default_constructible_v<T>, "reference assets need a default constructor");
    std::unique_ptr<AssetType> type(
        new AssetType(std::move(name), typeid(T), RegisteredType::Category::Asset));
    type->create_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    Describe<T>(*type, descs...);
    Install(std::move(type));
}

template <class T, class Load>
void ComponentRegistry::AddAssetLoader(std::string name, Load load) {
    std::unique_ptr<AssetType> type(
        new AssetType(std::move(name), typeid(T), RegisteredType::Category::Asset));
    type->loader_ = [load](const std::string& path) -> std::shared_ptr<void> {
        std::shared_ptr<T> asset = load(path);
        return asset;
    };
    Install(std::move(type));
}

template <class T, class... Descs>
void ComponentRegistry::AddStruct(std::string name, Descs... descs) {
    std::unique_ptr<RegisteredType> type(
        new RegisteredType(std::move(name), typeid(T), RegisteredType::Category::Struct));
    Describe<T>(*type, descs...);
    Install(std::move(type));
}

template <class E>
void ComponentRegistry::AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "REGISTER_ENUM needs an enumeration");
    std::vector<std::pair<std::string, int64_t>> list;
    for (const auto& [n, v] : values) list.emplace_back(n, static_cast<int64_t>(v));
    enums_[std::type_index(typeid(E))] = std::make_unique<EnumType>(std::move(name), std::move(list));
}

}  // namespace engine

// ---- the macros --------------------------------------------------------------------------

#define HOPSCAPE_REG_PARENS ()
#define HOPSCAPE_REG_EXPAND(...) \
    HOPSCAPE_REG_EXPAND3(HOPSCAPE_REG_EXPAND3(HOPSCAPE_REG_EXPAND3(HOPSCAPE_REG_EXPAND3(__VA_ARGS__))))
#define HOPSCAPE_REG_EXPAND3(...) \
    HOPSCAPE_REG_EXPAND2(HOPSCAPE_REG_EXPAND2(HOPSCAPE_REG_EXPAND2(HOPSCAPE_REG_EXPAND2(__VA_ARGS__))))
#define HOPSCAPE_REG_EXPAND2(...) \
    HOPSCAPE_REG_EXPAND1(HOPSCAPE_REG_EXPAND1(HOPSCAPE_REG_EXPAND1(HOPSCAPE_REG_EXPAND1(__VA_ARGS__))))
#define HOPSCAPE_REG_EXPAND1(...) __VA_ARGS__
// Calls macro(extra, item) for each item.
#define HOPSCAPE_REG_FOR_EACH(macro, extra, ...) \
    __VA_OPT__(HOPSCAPE_REG_EXPAND(HOPSCAPE_REG_FOR_EACH_HELPER(macro, extra, __VA_ARGS__)))
#define HOPSCAPE_REG_FOR_EACH_HELPER(macro, extra, first, ...) \
    macro(extra, first) __VA_OPT__(HOPSCAPE_REG_FOR_EACH_AGAIN HOPSCAPE_REG_PARENS(macro, extra, __VA_ARGS__))
#define HOPSCAPE_REG_FOR_EACH_AGAIN() HOPSCAPE_REG_FOR_EACH_HELPER

#define HOPSCAPE_REG_FUNCTION(Id) HopscapeRegister_##Id
#define HOPSCAPE_REG_BODY_USING \
    using ::engine::field;      \
    using ::engine::inherits;

#define REGISTER_COMPONENT_AS(Id, Type, ...)                                 \
    void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry & registry) { \
        HOPSCAPE_REG_BODY_USING                                              \
        registry.AddComponent<Type>(#Id __VA_OPT__(, ) __VA_ARGS__);         \
    }                                                                        \
    static_assert(true)
#define REGISTER_COMPONENT(Type, ...) REGISTER_COMPONENT_AS(Type, Type __VA_OPT__(, ) __VA_ARGS__)

#define REGISTER_ASSET_AS(Id, Type, ...)                                     \
    void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry & registry) { \
        HOPSCAPE_REG_BODY_USING                                              \
        registry.AddAsset<Type>(#Id __VA_OPT__(, ) __VA_ARGS__);             \
    }                                                                        \
    static_assert(true)
#define REGISTER_ASSET(Type, ...) REGISTER_ASSET_AS(Type, Type __VA_OPT__(, ) __VA_ARGS__)

// An asset class with its own reader: `Load` is callable as std::shared_ptr<Type>(path).
#define REGISTER_ASSET_LOADER_AS(Id, Type, Load)                             \
    void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry & registry) { \
        registry.AddAssetLoader<Type>(#Id, Load);                            \
    }                                                                        \
    static_assert(true)
#define REGISTER_ASSET_LOADER(Type, Load) REGISTER_ASSET_LOADER_AS(Type, Type, Load)

#define REGISTER_STRUCT_AS(Id, Type, ...)                                    \
    void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry & registry) { \
        HOPSCAPE_REG_BODY_USING                                              \
        registry.AddStruct<Type>(#Id __VA_OPT__(, ) __VA_ARGS__);            \
    }                                                                        \
    static_assert(true)
#define REGISTER_STRUCT(Type, ...) REGISTER_STRUCT_AS(Type, Type __VA_OPT__(, ) __VA_ARGS__)

#define HOPSCAPE_REG_ENUM_VALUE(Type, value) {#value, Type::value},
#define REGISTER_ENUM_AS(Id, Type, ...)                                                                   \
    void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry & registry) {                              \
        registry.AddEnum<Type>(#Id, {HOPSCAPE_REG_FOR_EACH(HOPSCAPE_REG_ENUM_VALUE, Type, __VA_ARGS__)}); \
    }                                                                                                     \
    static_assert(true)
#define REGISTER_ENUM(Type, ...) REGISTER_ENUM_AS(Type, Type, __VA_ARGS__)

#define HOPSCAPE_REG_DECLARE(unused, Id) void HOPSCAPE_REG_FUNCTION(Id)(::engine::ComponentRegistry&);
#define HOPSCAPE_REG_CALL(registry, Id) HOPSCAPE_REG_FUNCTION(Id)(registry);
#define REGISTRATION_MODULE(FunctionName, ...)                          \
    HOPSCAPE_REG_FOR_EACH(HOPSCAPE_REG_DECLARE, ~, __VA_ARGS__)         \
    void FunctionName() {                                               \
        auto& registry = ::engine::ComponentRegistry::I();              \
        HOPSCAPE_REG_FOR_EACH(HOPSCAPE_REG_CALL, registry, __VA_ARGS__) \
    }                                                                   \
    static_assert(true)
