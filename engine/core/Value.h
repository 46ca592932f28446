#pragma once
// A plain data value for what the engine records of a run (the fields of an events-file line,
// the sections of the state dump): null, true or false, an integer, a floating number, a
// string, an array, or an object whose keys keep the order they were first set in. Brace
// lists build them, so call sites read like the line they write:
//   EventLog::Write("checkpoint", {{"index", index}, {"is_new", isNew}});
//   return Value::Object{{"position", Value::Array{x, y, z}}, {"dead", dead}};
// Integers and floating numbers stay apart (1 is written 1, 1.0f is written 1.0). Only exact
// bools become bools: a pointer, an enum or a char does not compile, rather than turning into
// `true` on the quiet. Nested arrays and objects are named (Value::Array{..}, Value::Object{..}).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Value;
struct ValueMember;

// An object's members in the order their keys were first set. Setting a key that is already
// there replaces its value where it stands (also in a brace list: the later value wins).
class ValueObject {
public:
    using const_iterator = std::vector<ValueMember>::const_iterator;

    ValueObject() = default;
    ValueObject(std::initializer_list<ValueMember> members);

    void Set(std::string key, Value value);
    // The member's value, added as null at the end when the key is new.
    Value& operator[](std::string_view key);
    // The member's value, or null when there is no such key.
    const Value* Find(std::string_view key) const;

    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Same members in the same order.
    friend bool operator==(const ValueObject& a, const ValueObject& b);

private:
    std::vector<ValueMember> members_;
};

class Value {
public:
    using Array = std::vector<Value>;
    using Object = ValueObject;
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    // The constructors are defined below ValueMember: their bodies destroy the variant on an
    // exception, which needs ValueMember complete (clang checks that where the body stands).
    Value() = default;
    Value(std::nullptr_t);
    template <std::same_as<bool> B>
    Value(B b);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
        Value(T n);
    template <std::floating_point T>
    Value(T x);
    Value(const char* text);  // a null pointer is a null value
    Value(std::string text);
    Value(std::string_view text);
    Value(Array items);
    Value(Object members);

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsArray() const { return GetKind() == Kind::Array; }

    // Readers: the value when it is of that kind, otherwise the fallback (or an empty one).
    // AsDouble reads integers too; AsInteger reads no value past int64, AsUnsigned no negative.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInteger(std::int64_t fallback = 0) const;
    std::uint64_t AsUnsigned(std::uint64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    // An object's member or an array's element; a null value when there is none.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    // Elements of an array, members of an object, 0 for anything else.
    std::size_t size() const;

    // Same kind and contents; an integer never equals a floating number (they are written
    // differently), a signed and an unsigned integer of the same value are equal.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> data_;
};

struct ValueMember {
    std::string key;
    Value value;
};

inline Value::Value(std::nullptr_t) {}
template <std::same_as<bool> B>
Value::Value(B b) : data_(b) {}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
         !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
         !std::same_as<T, char32_t>) Value::Value(T n) {
    if constexpr (std::is_signed_v<T>) {
        data_ = static_cast<std::int64_t>(n);
    } else {
        data_ = static_cast<std::uint64_t>(n);
    }
}
template <std::floating_point T>
Value::Value(T x) : data_(static_cast<double>(x)) {}
inline Value::Value(std::string text) : data_(std::move(text)) {}
inline Value::Value(std::string_view text) : data_(std::string(text)) {}
inline Value::Value(Array items) : data_(std::move(items)) {}
inline Value::Value(Object members) : data_(std::move(members)) {}

}  // namespace engine
