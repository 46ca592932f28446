/*
 * Stores the descriptions of types that content can name and uses them to find, walk, read and
 * remap fields by name. Install guards what enters the list; the Find methods scan it by name
 * within a category, or by C++ type. Inherited fields are not copied into a type: FindField and
 * ForEachField follow its base links and convert the object pointer at each step.
 * ReadContext::ReadStruct and codec::RemapStruct build on these walks to handle nested structs
 * without knowing their class.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {}  // namespace

const RegisteredType& RegisteredType::BaseOf(const Base& base) const {
    const RegisteredType* found = ComponentRegistry::I().FindType(base.type);
    if (!found) {
        // A programming error: inherits<B>() names a class that never registered its fields.
        throw std::logic_error("base class " + ShortName(DemangledName(*base.info)) + " of " + name_ +
                               " is not registered");
    }
    return *found;
}

// ---- RegisteredType ----------------------------------------------------------------------

const FieldInfo* RegisteredType::FindField(std::string_view name, void** owner) const {
    // Own fields are tried before inherited ones, so a field that reuses a base's name is the one
    // found.
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    for (const Base& base : bases_) {
        // The recursive call needs the pointer converted to the base. If that base lacks the
        // field, the original is put back, since the next base's conversion must start from this
        // class and not from the base just tried.
        void* original = owner ? *owner : nullptr;
        if (owner) *owner = base.up(*owner);
        if (const FieldInfo* f = BaseOf(base).FindField(name, owner)) return f;
        if (owner) *owner = original;
    }
    return nullptr;
}

void RegisteredType::ForEachField(void* a, void* b,
                                  const std::function<void(const FieldInfo&, void*, void*)>& fn) const {
    for (const FieldInfo& f : fields_) fn(f, a, b);
    // Each base's callbacks expect a pointer to that base, which can sit at another address than
    // the derived object, hence the conversion of both pointers.
    for (const Base& base : bases_) BaseOf(base).ForEachField(base.up(a), base.up(b), fn);
}

std::vector<std::string> RegisteredType::FieldNames() const {
    std::vector<std::string> names;
    // Null objects are fine here: the base conversion passes null through and the callback reads
    // only the description.
    ForEachField(nullptr, nullptr, [&](const FieldInfo& f, void*, void*) { names.push_back(f.name); });
    return names;
}

bool RegisteredType::HasReferences() const {
    bool any = false;
    // Inherited fields count too, as the walk covers the bases.
    ForEachField(nullptr, nullptr,
                 [&](const FieldInfo& f, void*, void*) { any = any || f.remap != nullptr; });
    return any;
}

// ---- EnumType ----------------------------------------------------------------------------

bool EnumType::Find(std::string_view name, int64_t& value) const {
    for (const auto& [n, v] : values_) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

bool EnumType::Declares(int64_t value) const {
    for (const auto& entry : values_) {
        if (entry.second == value) return true;
    }
    return false;
}

std::string EnumType::NameList() const {
    std::string out;
    // The separator goes before each name but the first, so PingPong and Loop give "PingPong,
    // Loop".
    for (const auto& [n, v] : values_) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// ---- the registry ------------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::I() {
    // Built on the first call, so callers don't depend on the order in which static objects are
    // initialised.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Install(std::unique_ptr<RegisteredType> type) {
    // Compares only the type's own fields; names repeated in a base are not looked at. It runs
    // before the list is touched, so a throw leaves the registry unchanged.
    for (size_t i = 0; i < type->fields_.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (type->fields_[i].name == type->fields_[j].name)
                throw ArgumentException("field '" + type->fields_[i].name + "' registered twice",
                                        type->Name());
        }
    }
    for (const auto& old : types_) {
        bool sameClass = old->Type() == type->Type();
        // Names are unique per category, so a component and an asset may share one.
        bool sameName = old->Name() == type->Name() && old->GetCategory() == type->GetCategory();
        // Loaded content points at the first entry, so a second registration of a class keeps
        // it rather than replacing it.
        if (sameClass && sameName) return;
        // The exact repeat has returned above, so here the class comes with a different name or
        // category.
        if (sameClass) {
            throw ArgumentException("the class is already registered as '" + old->Name() + "'", type->Name());
        }
        if (sameName) {
            throw ArgumentException("the name '" + type->Name() + "' is already registered for another class",
                                    "name");
        }
    }
    // Entries are held by pointer, so addresses handed out earlier stay valid when the vector
    // grows.
    types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
    for (const auto& t : types_) {
        // The category test is what makes the downcast valid: AddComponent creates a ComponentType
        // for this category.
        if (t->GetCategory() == RegisteredType::Category::Component && t->Name() == name)
            return static_cast<const ComponentType*>(t.get());
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::FindComponent(std::type_index type) const {
    for (const auto& t : types_) {
        if (t->GetCategory() == RegisteredType::Category::Component && t->Type() == type)
            return static_cast<const ComponentType*>(t.get());
    }
    return nullptr;
}

const AssetType* ComponentRegistry::FindAsset(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->GetCategory() == RegisteredType::Category::Asset && t->Name() == name)
            return static_cast<const AssetType*>(t.get());
    }
    return nullptr;
}

const AssetType* ComponentRegistry::FindAsset(std::type_index type) const {
    for (const auto& t : types_) {
        if (t->GetCategory() == RegisteredType::Category::Asset && t->Type() == type)
            return static_cast<const AssetType*>(t.get());
    }
    return nullptr;
}

const RegisteredType* ComponentRegistry::FindType(std::type_index type) const {
    for (const auto& t : types_) {
        // No category test is needed, as Install admits a class only once across all categories.
        if (t->Type() == type) return t.get();
    }
    return nullptr;
}

const EnumType* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& t : types_) {
        if (t->GetCategory() == RegisteredType::Category::Component) names.push_back(t->Name());
    }
    return names;
}

void ComponentRegistry::Clear() {
    types_.clear();
    enums_.clear();
}

// ---- the codec's registry look-ups -------------------------------------------------------

namespace codec {

bool TypeIsA(const ComponentType& type, const std::type_info& target, bool (*probe)(void (*)())) {
    // Guards the cache, which changes even through a const type. The lock is held during the
    // probe, so a probe must not ask about the same type again.
    std::lock_guard<std::mutex> lock(type.isaMutex_);
    auto key = std::type_index(target);
    auto it = type.isa_.find(key);
    if (it != type.isa_.end()) return it->second;
    // throw_ throws a null pointer of the registered class. A handler for a base class pointer
    // catches it, so the relation can be tested without creating an object. The answer, true or
    // false, is kept per target because throwing is slow.
    bool result = probe(type.throw_);
    type.isa_[key] = result;
    return result;
}

std::string ComponentDisplayName(const std::type_info& type) {
    // Registered components show their content name; others fall back to the shortened C++ name.
    if (const ComponentType* t = ComponentRegistry::I().FindComponent(std::type_index(type)))
        return t->Name();
    return ShortName(DemangledName(type));
}

void RemapStruct(const std::type_info& type, void* value, const ObjectRemap& remap) {
    const RegisteredType* t = ComponentRegistry::I().FindType(std::type_index(type));
    // An unregistered struct is left as it is, without a message.
    if (!t) return;
    t->ForEachField(value, nullptr, [&](const FieldInfo& f, void* owner, void*) {
        // Fields that can't hold references have an empty remap, and calling an empty
        // std::function would throw.
        if (f.remap) f.remap(owner, remap);
    });
}

}  // namespace codec

void ReadContext::ReadStruct(const std::type_info& type, void* value, const JsonNode& node) {
    const RegisteredType* t = ComponentRegistry::I().FindType(std::type_index(type));
    if (!t) {
        Error("type " + ShortName(DemangledName(type)) + " is not registered (REGISTER_STRUCT)");
        return;
    }
    if (!node.IsObject()) {
        Error("expected an object of " + t->Name() + " fields, found " + node.KindName());
        return;
    }
    // The loop follows the keys in the file, so fields the file leaves out keep the value they
    // had.
    for (const std::string& key : node.Keys()) {
        // Reset for every key, because FindField may move it to a base of the struct.
        void* owner = value;
        const FieldInfo* f = t->FindField(key, &owner);
        PushMember(key);
        if (!f) {
            std::string known;
            for (const std::string& n : t->FieldNames()) known += (known.empty() ? "" : ", ") + n;
            Error("unknown field of " + t->Name() + " (known: " + (known.empty() ? "none" : known) + ")");
        } else if (owner) {
            // A null value stays null through FindField and selects the check below, which parses
            // into a scratch value, so the same walk can validate a file without an object.
            f->read(owner, node.Get(key), *this);
        } else {
            f->check(node.Get(key), *this);
        }
        Pop();
    }
}

}  // namespace engine
