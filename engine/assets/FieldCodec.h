#pragma once
// How each kind of field value is read from a file and fixed up when a live object is cloned.
//
//   FieldCodec<T>::Read(node, value, ctx)   reads `node` into `value`, reporting problems to ctx
//   FieldCodec<T>::Remap(value, remap)      moves references into a cloned subtree to the copies
//   FieldCodec<T>::HAS_REFERENCES           false when Remap has nothing to do
//
// Kinds: bool; integers; float, double; std::string; enums (integer or declared name);
// Vector2 [x,y]; Vector3 [x,y,z]; Quaternion (Euler degrees [x,y,z]); Color ([r,g,b,a],
// [r,g,b], "#RRGGBB", "#RRGGBBAA"); std::vector of any kind; Ref<GameObject> and Ref<T> of a
// component type; TemplateRef; AssetRef<T>; and any class registered with REGISTER_STRUCT
// (a JSON object of its fields).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/JsonNode.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

namespace codec {

// Non-template halves of the readers (FieldCodec.cpp).
void ReadBool(const JsonNode& node, bool& value, ReadContext& ctx);
// Whole numbers in [min, max]; a number with a fraction is an error.
bool ReadInteger(const JsonNode& node, int64_t min, int64_t max, int64_t& value, ReadContext& ctx);
bool ReadUnsigned(const JsonNode& node, uint64_t max, uint64_t& value, ReadContext& ctx);
void ReadFloat(const JsonNode& node, float& value, ReadContext& ctx);
void ReadDouble(const JsonNode& node, double& value, ReadContext& ctx);
void ReadString(const JsonNode& node, std::string& value, ReadContext& ctx);
void ReadVector2(const JsonNode& node, Vector2& value, ReadContext& ctx);
void ReadVector3(const JsonNode& node, Vector3& value, ReadContext& ctx);
void ReadEuler(const JsonNode& node, Quaternion& value, ReadContext& ctx);
void ReadColor(const JsonNode& node, Color& value, ReadContext& ctx);
// Enums: a declared name (when the enum is registered) or an integer.
bool ReadEnum(const JsonNode& node, const std::type_info& type, int64_t min, int64_t max, int64_t& value,
              ReadContext& ctx);
// null -> false with no error; otherwise true when `address` was read.
bool ReadObjectAddress(const JsonNode& node, bool allowComponent, ObjectAddress& address,
                       std::string& componentType, ReadContext& ctx);
void ReadTemplate(const JsonNode& node, TemplateRef& value, ReadContext& ctx);
bool ReadAssetName(const JsonNode& node, std::string& name, ReadContext& ctx);
void RemapStruct(const std::type_info& type, void* value, const ObjectRemap& remap);

// A component type accepts T when its class is T or derives from it. Asked through a thrown
// null pointer of the registered class, which a `catch (T*)` takes exactly for public bases.
template <class T>
bool CatchesAs(void (*thrower)()) {
    try {
        thrower();
    } catch (T*) {
        return true;
    } catch (...) {
    }
    return false;
}
bool TypeIsA(const ComponentType& type, const std::type_info& target, bool (*probe)(void (*)()));
template <class T>
bool Accepts(const ComponentType& type) {
    return TypeIsA(type, typeid(T), &CatchesAs<T>);
}
std::string ComponentDisplayName(const std::type_info& type);

}  // namespace codec

// Registered plain-data classes (REGISTER_STRUCT): an object of their fields.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "field type is not a supported kind; register plain-data classes with REGISTER_STRUCT");
    static constexpr bool HAS_REFERENCES = true;  // known only at run time
    static void Read(const JsonNode& node, T& value, ReadContext& ctx) {
        ctx.ReadStruct(typeid(T), &value, node);
    }
    static void Remap(T& value, const ObjectRemap& remap) { codec::RemapStruct(typeid(T), &value, remap); }
};

template <class T>
struct PlainCodec {
    static constexpr bool HAS_REFERENCES = false;
    static void Remap(T&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static void Read(const JsonNode& n, bool& v, ReadContext& ctx) { codec::ReadBool(n, v, ctx); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec<T> {
    static void Read(const JsonNode& n, T& v, ReadContext& ctx) {
        if constexpr (std::is_signed_v<T>) {
            int64_t read = 0;
            if (codec::ReadInteger(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read,
                                   ctx))
                v = static_cast<T>(read);
        } else {
            uint64_t read = 0;
            if (codec::ReadUnsigned(n, std::numeric_limits<T>::max(), read, ctx)) v = static_cast<T>(read);
        }
    }
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
    static void Read(const JsonNode& n, float& v, ReadContext& ctx) { codec::ReadFloat(n, v, ctx); }
};
template <>
struct FieldCodec<double> : PlainCodec<double> {
    static void Read(const JsonNode& n, double& v, ReadContext& ctx) { codec::ReadDouble(n, v, ctx); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static void Read(const JsonNode& n, std::string& v, ReadContext& ctx) { codec::ReadString(n, v, ctx); }
};
template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
    static void Read(const JsonNode& n, Vector2& v, ReadContext& ctx) { codec::ReadVector2(n, v, ctx); }
};
template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
    static void Read(const JsonNode& n, Vector3& v, ReadContext& ctx) { codec::ReadVector3(n, v, ctx); }
};
template <>
struct FieldCodec<Quaternion> : PlainCodec<Quaternion> {
    static void Read(const JsonNode& n, Quaternion& v, ReadContext& ctx) { codec::ReadEuler(n, v, ctx); }
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static void Read(const JsonNode& n, Color& v, ReadContext& ctx) { codec::ReadColor(n, v, ctx); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec<E> {
    static void Read(const JsonNode& n, E& v, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        int64_t read = 0;
        int64_t min = static_cast<int64_t>(std::numeric_limits<U>::min());
        int64_t max = std::numeric_limits<U>::max() > static_cast<U>(std::numeric_limits<int64_t>::max())
                          ? std::numeric_limits<int64_t>::max()
                          : static_cast<int64_t>(std::numeric_limits<U>::max());
        if (codec::ReadEnum(n, typeid(E), min, max, read, ctx)) v = static_cast<E>(read);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool HAS_REFERENCES = FieldCodec<T>::HAS_REFERENCES;
    static void Read(const JsonNode& n, std::vector<T>& v, ReadContext& ctx) {
        if (!n.IsArray()) {
            ctx.Error("expected an array, found " + n.KindName());
            return;
        }
        std::vector<T> items;
        items.reserve(n.size());
        for (size_t i = 0; i < n.size(); ++i) {
            T item{};
            ctx.PushIndex(i);
            FieldCodec<T>::Read(n[i], item, ctx);
            ctx.Pop();
            items.push_back(std::move(item));
        }
        v = std::move(items);
    }
    static void Remap(std::vector<T>& v, const ObjectRemap& remap) {
        if constexpr (FieldCodec<T>::HAS_REFERENCES) {
            for (size_t i = 0; i < v.size(); ++i) {
                T item = v[i];
                FieldCodec<T>::Remap(item, remap);
                v[i] = std::move(item);
            }
        }
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr bool HAS_REFERENCES = true;
    static void Read(const JsonNode& n, Ref<GameObject>& v, ReadContext& ctx);
    static void Remap(Ref<GameObject>& v, const ObjectRemap& remap);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static_assert(std::is_base_of_v<Component, T>, "Ref fields point at GameObject or at a component type");
    static constexpr bool HAS_REFERENCES = true;
    static void Read(const JsonNode& n, Ref<T>& v, ReadContext& ctx) {
        ObjectAddress address;
        std::string componentType;
        v = nullptr;
        if (!codec::ReadObjectAddress(n, true, address, componentType, ctx)) return;
        ComponentWanted wanted{&codec::Accepts<T>, codec::ComponentDisplayName(typeid(T))};
        Component* target = nullptr;
        if (ctx.ResolveComponent(address, componentType, wanted, target) && target)
            v = dynamic_cast<T*>(target);
    }
    static void Remap(Ref<T>& v, const ObjectRemap& remap) {
        if (T* target = v.get()) {
            if (Object* copy = remap.Find(target)) v = dynamic_cast<T*>(copy);
        }
    }
};

template <>
struct FieldCodec<TemplateRef> : PlainCodec<TemplateRef> {
    static void Read(const JsonNode& n, TemplateRef& v, ReadContext& ctx) { codec::ReadTemplate(n, v, ctx); }
};

template <class T>
struct FieldCodec<AssetRef<T>> : PlainCodec<AssetRef<T>> {
    static void Read(const JsonNode& n, AssetRef<T>& v, ReadContext& ctx) {
        std::string name;
        v = AssetRef<T>();
        if (!codec::ReadAssetName(n, name, ctx)) return;
        auto asset = std::static_pointer_cast<const T>(ctx.ResolveAsset(typeid(T), name));
        if (asset) v = AssetRef<T>(name, std::move(asset));
    }
};

}  // namespace engine
