/*
 * Implements the JSON view on top of nlohmann::json, reached through an untyped pointer so that
 * the header does not need the library. A null pointer stands for a missing value, and failed
 * lookups return such a node, so lookups can be chained. The As functions skip that check and rely
 * on the caller having tested the kind.
 */
#include "engine/assets/JsonNode.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using Json = nlohmann::json;
// The cast cannot be checked, so the pointer must really come from a nlohmann::json value.
const Json* J(const void* p) {
    return static_cast<const Json*>(p);
}
}  // namespace

JsonNode::Kind JsonNode::GetKind() const {
    const Json* j = J(value_);
    if (!j) return Kind::Missing;
    switch (j->type()) {
        case Json::value_t::null:
            return Kind::Null;
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Kind::Integer;
        case Json::value_t::number_float:
            return Kind::Float;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            // Binary and discarded values end up here and read as null.
            return Kind::Null;
    }
}

std::string JsonNode::KindName() const {
    switch (GetKind()) {
        case Kind::Missing:
            return "nothing";
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "nothing";
}

bool JsonNode::AsBool() const {
    return J(value_)->get<bool>();
}

// Integers are accepted too, but beyond 2^53 they may be rounded.
double JsonNode::AsDouble() const {
    return J(value_)->get<double>();
}

// Unsigned storage is tested first because is_number_integer is also true for it.
// 9223372036854775808, one above the int64 maximum, gives fits false and 0.
int64_t JsonNode::AsInt64(bool& fits) const {
    const Json* j = J(value_);
    fits = true;
    if (j->is_number_unsigned()) {
        auto u = j->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            fits = false;
            return 0;
        }
        return static_cast<int64_t>(u);
    }
    if (j->is_number_integer()) return j->get<int64_t>();
    double d = j->get<double>();
    // The bounds lie just inside the int64 range, which keeps the cast defined; the negated test
    // also rejects NaN.
    if (!(d >= -9.2e18 && d <= 9.2e18)) {
        fits = false;
        return 0;
    }
    // The fraction is dropped with fits still true, so 2.9 gives 2; callers that need whole
    // numbers must check for themselves.
    return static_cast<int64_t>(d);
}

std::string JsonNode::AsString() const {
    return J(value_)->get<std::string>();
}

// Scalars count as 0 here, whereas the library's own size() gives 1 for them.
size_t JsonNode::size() const {
    const Json* j = J(value_);
    return j && (j->is_array() || j->is_object()) ? j->size() : 0;
}

JsonNode JsonNode::operator[](size_t index) const {
    const Json* j = J(value_);
    if (!j || !j->is_array() || index >= j->size()) return JsonNode();
    return JsonNode(&(*j)[index]);
}

// A member that is present but null yields Kind::Null, not Missing, so Has is true for it.
JsonNode JsonNode::Get(std::string_view key) const {
    const Json* j = J(value_);
    if (!j || !j->is_object()) return JsonNode();
    auto it = j->find(key);
    return it == j->end() ? JsonNode() : JsonNode(&*it);
}

// Keys come out sorted, not in file order, because nlohmann::json keeps members in a std::map.
std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> out;
    const Json* j = J(value_);
    if (!j || !j->is_object()) return out;
    for (auto it = j->begin(); it != j->end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonNode::Dump() const {
    const Json* j = J(value_);
    return j ? j->dump() : "nothing";
}

}  // namespace engine
