#include "game/lib/web/Json.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace Bramble {

namespace {

using Json = nlohmann::ordered_json;

engine::Value FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return engine::Value(j.get<bool>());
        case Json::value_t::number_integer:
            return engine::Value(j.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return engine::Value(j.get<std::uint64_t>());
        case Json::value_t::number_float:
            return engine::Value(j.get<double>());
        case Json::value_t::string:
            return engine::Value(j.get<std::string>());
        case Json::value_t::array: {
            engine::Value::Array items;
            items.reserve(j.size());
            for (const Json& item : j) items.push_back(FromJson(item));
            return engine::Value(std::move(items));
        }
        case Json::value_t::object: {
            engine::Value::Object members;
            for (auto it = j.begin(); it != j.end(); ++it) members.Set(it.key(), FromJson(it.value()));
            return engine::Value(std::move(members));
        }
        default:
            return engine::Value();
    }
}

Json ToJson(const engine::Value& v) {
    switch (v.GetKind()) {
        case engine::Value::Kind::Null:
            return nullptr;
        case engine::Value::Kind::Bool:
            return v.AsBool();
        case engine::Value::Kind::Integer:
            // Only an unsigned value past the signed range fails the signed read.
            if (v.AsInteger(0) == 0 && v.AsUnsigned(0) != 0) return v.AsUnsigned();
            return v.AsInteger();
        case engine::Value::Kind::Float:
            return v.AsDouble();
        case engine::Value::Kind::String:
            return v.AsString();
        case engine::Value::Kind::Array: {
            Json out = Json::array();
            for (const engine::Value& item : v.AsArray()) out.push_back(ToJson(item));
            return out;
        }
        case engine::Value::Kind::Object: {
            Json out = Json::object();
            for (const auto& member : v.AsObject()) out[member.key] = ToJson(member.value);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

bool ParseJson(std::string_view text, engine::Value& out, std::string& error) {
    // Answers come from outside: a deep one would overflow the stack in the walk below.
    if (std::string deep = engine::JsonDepthError(text); !deep.empty()) {
        error = "JSON " + deep;
        return false;
    }
    try {
        out = FromJson(Json::parse(text.begin(), text.end()));
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
}

std::string WriteJson(const engine::Value& value) {
    // Text that is not UTF-8 is written with U+FFFD rather than ending the write.
    return ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Bramble
