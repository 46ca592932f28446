// The non-template halves of the field readers. Sections: numbers and text; vectors, rotations
// and colours; enums; references; the read context's field path.
#include "engine/assets/FieldCodec.h"

#include <cfloat>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {

// The out array must have room for count floats. It may be partly written when a later element
// fails, so callers pass a temporary and use it only on true.
bool ReadFloats(const JsonNode& node, size_t count, float* out, const char* shape, ReadContext& ctx) {
    if (!node.IsArray() || node.size() != count) {
        ctx.Error(std::string("expected ") + shape + ", found " + node.KindName());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        JsonNode item = node[i];
        if (!item.IsNumber()) {
            ctx.Error(std::string("expected ") + shape + " of numbers, found " + item.KindName() + " at [" +
                      std::to_string(i) + "]");
            return false;
        }
        double d = item.AsDouble();
        // Tested before narrowing, since converting a double beyond the float range is undefined.
        // For example, 1e39 is refused because FLT_MAX is about 3.4e38.
        if (std::fabs(d) > FLT_MAX) {
            ctx.Error("number " + item.Dump() + " is out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

namespace codec {

// Like the other simple readers here, it reports a wrong kind and leaves value untouched, so the
// field keeps what it held before.
void ReadBool(const JsonNode& node, bool& value, ReadContext& ctx) {
    if (!node.IsBool()) {
        ctx.Error("expected a boolean, found " + node.KindName());
        return;
    }
    value = node.AsBool();
}

// Writes value only on success. The bounds are inclusive, and callers narrow them to suit the
// target type.
bool ReadInteger(const JsonNode& node, int64_t min, int64_t max, int64_t& value, ReadContext& ctx) {
    if (!node.IsNumber()) {
        ctx.Error("expected an integer, found " + node.KindName());
        return false;
    }
    // A number not stored as an integer is still accepted if it has no fraction: 3.0 passes and
    // 3.5 is refused.
    if (!node.IsInteger()) {
        double d = node.AsDouble();
        if (std::floor(d) != d) {
            ctx.Error("expected an integer, found " + node.Dump());
            return false;
        }
    }
    bool fits = false;
    int64_t v = node.AsInt64(fits);
    // The fits flag comes first because v means nothing when the number does not fit 64 bits.
    if (!fits || v < min || v > max) {
        ctx.Error("value " + node.Dump() + " is out of range [" + std::to_string(min) + ", " +
                  std::to_string(max) + "]");
        return false;
    }
    value = v;
    return true;
}

bool ReadUnsigned(const JsonNode& node, uint64_t max, uint64_t& value, ReadContext& ctx) {
    int64_t v = 0;
    // The limit is capped because a larger max would turn negative as int64_t. A max of 255 stays
    // 255, while the largest uint64_t becomes INT64_MAX; negative numbers fail the lower bound of
    // 0.
    int64_t limit = max > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(max);
    if (!ReadInteger(node, 0, limit, v, ctx)) return false;
    value = static_cast<uint64_t>(v);
    return true;
}

void ReadFloat(const JsonNode& node, float& value, ReadContext& ctx) {
    if (!node.IsNumber()) {
        ctx.Error("expected a number, found " + node.KindName());
        return;
    }
    double d = node.AsDouble();
    if (std::fabs(d) > FLT_MAX) {
        ctx.Error("number " + node.Dump() + " is out of range");
        return;
    }
    value = static_cast<float>(d);
}

void ReadDouble(const JsonNode& node, double& value, ReadContext& ctx) {
    if (!node.IsNumber()) {
        ctx.Error("expected a number, found " + node.KindName());
        return;
    }
    value = node.AsDouble();
}

void ReadString(const JsonNode& node, std::string& value, ReadContext& ctx) {
    if (!node.IsString()) {
        ctx.Error("expected a string, found " + node.KindName());
        return;
    }
    value = node.AsString();
}

void ReadVector2(const JsonNode& node, Vector2& value, ReadContext& ctx) {
    float f[2];
    if (ReadFloats(node, 2, f, "[x, y]", ctx)) value = Vector2(f[0], f[1]);
}

void ReadVector3(const JsonNode& node, Vector3& value, ReadContext& ctx) {
    float f[3];
    if (ReadFloats(node, 3, f, "[x, y, z]", ctx)) value = Vector3(f[0], f[1], f[2]);
}

void ReadEuler(const JsonNode& node, Quaternion& value, ReadContext& ctx) {
    float f[3];
    if (ReadFloats(node, 3, f, "Euler angles [x, y, z] in degrees", ctx))
        value = Quaternion::Euler(f[0], f[1], f[2]);
}

// Takes a hex string or an array of three or four numbers. Alpha is 1 when it is not given, and
// value changes only if the whole colour is valid.
void ReadColor(const JsonNode& node, Color& value, ReadContext& ctx) {
    if (node.IsString()) {
        std::string s = node.AsString();
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        float channels[4] = {0, 0, 0, 1};
        // Digits are taken in pairs after the '#'. The allowed lengths, 7 and 9, are both odd, so
        // s[i + 1] exists on every pass.
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) {
                ok = false;
                break;
            }
            // Index i is 1, 3, 5 or 7, which gives channel 0 to 3. In "#FF8000" the pair at 3 is
            // "80", so channel 1 becomes 128 / 255, about 0.502.
            channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
            return;
        }
        value = Color(channels[0], channels[1], channels[2], channels[3]);
        return;
    }
    // Array channels are passed on as written, neither divided by 255 nor held to 0..1.
    if (node.IsArray() && node.size() == 3) {
        float f[3];
        if (ReadFloats(node, 3, f, "[r, g, b]", ctx)) value = Color(f[0], f[1], f[2], 1.0f);
        return;
    }
    if (node.IsArray() && node.size() == 4) {
        float f[4];
        if (ReadFloats(node, 4, f, "[r, g, b, a]", ctx)) value = Color(f[0], f[1], f[2], f[3]);
        return;
    }
    ctx.Error("expected a colour [r, g, b, a] or \"#RRGGBB\", found " + node.KindName());
}

// Names work only for a registered enum. Integers work for both kinds, but an unregistered enum
// has just the min and max check, and its name in messages comes from the C++ type.
bool ReadEnum(const JsonNode& node, const std::type_info& type, int64_t min, int64_t max, int64_t& value,
              ReadContext& ctx) {
    const EnumType* e = ComponentRegistry::I().FindEnum(std::type_index(type));
    std::string name = e ? e->Name() : ShortName(DemangledName(type));
    if (node.IsString()) {
        std::string text = node.AsString();
        if (!e) {
            ctx.Error("enum " + name + " has no declared names; write its integer value instead of \"" +
                      text + "\"");
            return false;
        }
        if (!e->Find(text, value)) {
            ctx.Error("unknown value \"" + text + "\" of " + name + " (expected one of: " + e->NameList() +
                      ")");
            return false;
        }
        return true;
    }
    if (node.IsNumber()) {
        int64_t v = 0;
        if (!ReadInteger(node, min, max, v, ctx)) return false;
        // A registered enum accepts only declared values: if it declares 1 and 2, the combination
        // 3 is refused.
        if (e && !e->Declares(v)) {
            ctx.Error("value " + std::to_string(v) + " is not declared by " + name +
                      " (expected one of: " + e->NameList() + ")");
            return false;
        }
        value = v;
        return true;
    }
    ctx.Error("expected a name or an integer of " + name + ", found " + node.KindName());
    return false;
}

// False means there is no address to look up: without a message for null, with one for bad input.
// The address must be empty on entry, because the final check tells from its fields which keys
// were given.
bool ReadObjectAddress(const JsonNode& node, bool allowComponent, ObjectAddress& address,
                       std::string& componentType, ReadContext& ctx) {
    const char* expected =
        allowComponent ? "expected a component reference (a path, {\"path\"|\"id\", \"component\"} or null)"
                       : "expected an object reference (a path, {\"path\": ...}, {\"id\": ...} or null)";
    if (node.IsNull()) return false;
    if (node.IsString()) {
        address.path = node.AsString();
        if (address.path.empty()) {
            ctx.Error("empty object path");
            return false;
        }
        return true;
    }
    if (!node.IsObject()) {
        ctx.Error(std::string(expected) + ", found " + node.KindName());
        return false;
    }
    bool ok = true;
    for (const std::string& key : node.Keys()) {
        JsonNode v = node.Get(key);
        std::string* target = nullptr;
        if (key == "path") target = &address.path;
        if (key == "id") target = &address.id;
        // Where components are not allowed, target stays null and "component" is reported as an
        // unknown key.
        if (key == "component" && allowComponent) target = &componentType;
        if (!target) {
            ctx.Error("unknown key \"" + key + "\" in " + (allowComponent ? "a component" : "an object") +
                      " reference");
            ok = false;
            continue;
        }
        if (!v.IsString() || v.AsString().empty()) {
            ctx.Error("\"" + key + "\" of a reference must be a non-empty string, found " + v.Dump());
            ok = false;
            continue;
        }
        *target = v.AsString();
    }
    // The two sides are equal when both keys are missing or both are given, and either is an
    // error. Testing ok first avoids a second message after a bad key.
    if (ok && address.path.empty() == address.id.empty()) {
        ctx.Error("a reference needs exactly one of \"path\" and \"id\"");
        ok = false;
    }
    return ok;
}

void ReadTemplate(const JsonNode& node, TemplateRef& value, ReadContext& ctx) {
    // Cleared first, so null or a bad value leaves an empty reference and not the earlier one.
    value = TemplateRef();
    if (node.IsNull()) return;
    if (!node.IsString() || node.AsString().empty()) {
        ctx.Error("expected a template name or null, found " + node.Dump());
        return;
    }
    value = TemplateRef(ctx.ResolveTemplate(node.AsString()));
}

// False covers both null, which is allowed and gives no message, and a wrong value, which is
// reported. Name is set only on true.
bool ReadAssetName(const JsonNode& node, std::string& name, ReadContext& ctx) {
    if (node.IsNull()) return false;
    if (!node.IsString() || node.AsString().empty()) {
        ctx.Error("expected an asset name or null, found " + node.Dump());
        return false;
    }
    name = node.AsString();
    return true;
}

}  // namespace codec

// Starts from null, so the reference stays empty unless the lookup both succeeds and yields an
// object.
void FieldCodec<Ref<GameObject>>::Read(const JsonNode& n, Ref<GameObject>& v, ReadContext& ctx) {
    ObjectAddress address;
    std::string unused;
    v = nullptr;
    if (!codec::ReadObjectAddress(n, false, address, unused, ctx)) return;
    GameObject* target = nullptr;
    if (ctx.ResolveObject(address, target) && target) v = target;
}

// Points the reference at the copy of its target. A target that the remap does not know was not
// copied, and the reference keeps pointing at the original.
void FieldCodec<Ref<GameObject>>::Remap(Ref<GameObject>& v, const ObjectRemap& remap) {
    if (GameObject* target = v.get()) {
        if (Object* copy = remap.Find(target)) v = dynamic_cast<GameObject*>(copy);
    }
}

std::string ObjectAddress::Describe() const {
    return id.empty() ? "'" + path + "'" : "id '" + id + "'";
}

// Each push needs a matching Pop once the member or element is read, or later messages would name
// the wrong field.
void ReadContext::PushMember(std::string_view name) {
    path_.emplace_back(name);
}
void ReadContext::PushIndex(size_t index) {
    path_.push_back("[" + std::to_string(index) + "]");
}
void ReadContext::Pop() {
    if (!path_.empty()) path_.pop_back();
}

// Members are joined with dots and indexes attach directly: "Weapon", "slots", "[2]", "damage"
// gives "Weapon.slots[2].damage".
std::string ReadContext::FieldPath() const {
    std::string out;
    for (const std::string& part : path_) {
        if (!out.empty() && part[0] != '[') out += '.';
        out += part;
    }
    return out;
}

}  // namespace engine
