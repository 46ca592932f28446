/*
 * Converts data values to ordered JSON by mutual recursion: the object overload walks the members
 * and converts each value, and the value overload hands nested objects back to it.
 */
#include "engine/core/internal/ValueJson.h"

#include <limits>

namespace engine {

nlohmann::ordered_json ToJson(const Value::Object& object) {
    // Created as an object up front, so one without members is written {} and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const ValueMember& m : object) out[m.key] = ToJson(m.value);
    return out;
}

nlohmann::ordered_json ToJson(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return value.AsBool();
        // For a negative number AsUnsigned gives its fallback 0, which fails the test below, so it
        // leaves through AsInteger.
        case Value::Kind::Integer:
            // Only values past int64 need the unsigned form; the text is the same either way.
            if (value.AsUnsigned() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return value.AsUnsigned();
            return value.AsInteger();
        case Value::Kind::Float:
            return value.AsDouble();
        case Value::Kind::String:
            return value.AsString();
        case Value::Kind::Array: {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const Value& item : value.AsArray()) out.push_back(ToJson(item));
            return out;
        }
        case Value::Kind::Object:
            return ToJson(value.AsObject());
    }
    return nullptr;
}

}  // namespace engine
