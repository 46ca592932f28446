#pragma once
// A read-only view of one value of a parsed JSON document. Field readers see content through
// this view so the JSON library stays inside engine/assets. A view is only valid while the
// document it came from is alive (the loader keeps it for as long as anything reads it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonNode {
public:
    enum class Kind { Missing, Null, Bool, Integer, Float, String, Array, Object };

    JsonNode() = default;
    // Wraps a value of the JSON library; only engine/assets makes these.
    static JsonNode Wrap(const void* value) { return JsonNode(value); }

    Kind GetKind() const;
    // "a string", "an array", ... for messages.
    std::string KindName() const;

    bool IsMissing() const { return GetKind() == Kind::Missing; }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Float; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // The value itself; call only after checking the kind.
    bool AsBool() const;
    double AsDouble() const;
    // Integers that do not fit report `fits` false.
    int64_t AsInt64(bool& fits) const;
    std::string AsString() const;

    // Arrays and objects: number of elements or members.
    size_t size() const;
    JsonNode operator[](size_t index) const;
    // Object members; a missing member reads as Kind::Missing.
    JsonNode Get(std::string_view key) const;
    bool Has(std::string_view key) const { return !Get(key).IsMissing(); }
    std::vector<std::string> Keys() const;

    // Compact text of the value, for messages.
    std::string Dump() const;

private:
    explicit JsonNode(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

}  // namespace engine
