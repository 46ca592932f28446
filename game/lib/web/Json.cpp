/*
 * Converts between engine::Value trees and JSON text. Reading goes through the nlohmann parser and
 * then FromJson. Writing has two routes: WriteJson builds a library tree with ToJson and dumps it,
 * while the AppendJson functions call each other down the value and add compact text straight to
 * the caller's string. The direct route borrows from the library where its rules matter, for
 * floating-point digits and for text that is not valid UTF-8. The ordered JSON type keeps members
 * in the order they were added.
 */
#include "game/lib/web/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace Bramble {

namespace {

using Json = nlohmann::ordered_json;

// Recurses once per nesting level, so text from outside must pass the depth check in ParseJson
// first.
engine::Value FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return engine::Value(j.get<bool>());
        case Json::value_t::number_integer:
            return engine::Value(j.get<std::int64_t>());
        // The parser gives non-negative whole numbers this type and negative ones the signed type,
        // so 5 arrives here and -5 above.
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
            // Null ends here, as does any other kind without a case of its own.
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
            // Example: 9223372036854775808 is one past the signed range, so the signed read falls
            // back to 0 while the unsigned read does not, and it is written as unsigned. A real 0
            // gives 0 from both and comes here, as does -1.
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

// Well-formed UTF-8 as the JSON writer decodes it: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        // The range allowed for the second byte; some lead bytes narrow it below. Later bytes
        // always use 80 to BF.
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // E0 followed by less than A0 would be an overlong form; ED followed by more than 9F
            // would be a surrogate, as ED A0 80 is U+D800.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            // F0 needs at least 90 to get past U+FFFF, and F4 at most 8F, since F4 8F BF BF is
            // U+10FFFF.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails before its bytes are read: E2 82 alone
        // has 2 bytes left and more is 2, so it is refused.
        if (end - p <= more) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += more + 1;
    }
    return true;
}

template <class Number>
void AppendNumber(Number n, std::string& out) {
    // Enough for 64-bit integers, whose longest forms take 20 characters, sign included. to_chars
    // adds no terminating zero, hence the append by range.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, ec == std::errc() ? end : digits);
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out) {
    if (!IsUtf8(text)) {
        // WriteJson returns the text with its quotes, so nothing more is added. It does not come
        // back here, because it goes through the library's dump.
        out += WriteJson(engine::Value(text));  // rare: the library's replacement rules
        return;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the
        // control-character test below; unsigned, they are copied as they are.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c <= 0x1F) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Also serves nested objects, called back from the Value overload. An empty object gives {}.
void AppendJson(const engine::Value::Object& members, std::string& out) {
    out += '{';
    bool first = true;
    for (const auto& member : members) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(member.key, out);
        out += ':';
        AppendJson(member.value, out);
    }
    out += '}';
}

void AppendJson(const engine::Value& v, std::string& out) {
    switch (v.GetKind()) {
        case engine::Value::Kind::Null:
            out += "null";
            return;
        case engine::Value::Kind::Bool:
            out += v.AsBool() ? "true" : "false";
            return;
        case engine::Value::Kind::Integer:
            // Only an unsigned value past the signed range fails the signed read.
            if (v.AsInteger(0) == 0 && v.AsUnsigned(0) != 0) {
                AppendNumber(v.AsUnsigned(), out);
            } else {
                AppendNumber(v.AsInteger(), out);
            }
            return;
        case engine::Value::Kind::Float: {
            double x = v.AsDouble();
            // JSON has no NaN or infinity, and the digit routine below needs a finite number. Such
            // a value therefore reads back as null, not as a float.
            if (!std::isfinite(x)) {
                out += "null";
                return;
            }
            char digits[64];
            // The library's own routine gives the shortest digits that read back to the same
            // double and keeps a whole number a float: 1.0 stays "1.0". It lives in the library's
            // detail namespace, so check it when the library is updated.
            char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, x);
            out.append(digits, end);
            return;
        }
        case engine::Value::Kind::String:
            AppendJsonString(v.AsString(), out);
            return;
        case engine::Value::Kind::Array: {
            out += '[';
            bool first = true;
            for (const engine::Value& item : v.AsArray()) {
                if (!first) out += ',';
                first = false;
                AppendJson(item, out);
            }
            out += ']';
            return;
        }
        case engine::Value::Kind::Object:
            AppendJson(v.AsObject(), out);
            return;
    }
}

// On failure error is set and out keeps its old value, since parsing throws before the assignment.
// On success error is left as it was.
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
