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

    Kind kind() const;
    // "a string", "an array", ... for messages.
    std::string KindName() const;

    bool IsMissing() const { return kind() == Kind::Missing; }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Float; }
    bool IsInteger() const { return kind() == Kind::Integer; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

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
