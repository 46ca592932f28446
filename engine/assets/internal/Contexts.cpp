/*
 * Turns the references and fields of a file into objects, or into error messages that say where
 * they went wrong. FileContext refuses scene references and asks the loader for templates and
 * assets. BlueprintContext adds lookups in one scope's tree and works in two passes: while
 * checking it records what the loader returned, and while building it reads those records and maps
 * nodes to live objects. The checking pass must therefore come first, or building finds no
 * recorded templates and assets. ReadComponentFields drives either pass, one field at a time.
 */
#include "engine/assets/internal/Contexts.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/TypeName.h"

namespace engine::assets_internal {
namespace {

// Cuts a path at each slash, so "Level/Door" gives "Level" and "Door". Empty parts clear ok but
// are still kept: "a//b" gives three parts and an empty path gives one. The result therefore has
// at least one element, which lets FindNode read parts[0].
std::vector<std::string> SplitPath(const std::string& path, bool& ok) {
    std::vector<std::string> parts;
    size_t start = 0;
    ok = true;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) ok = false;
        parts.push_back(std::move(part));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// ---- FileContext -------------------------------------------------------------------------

void FileContext::Error(const std::string& message) {
    // Starts with the file name and adds the object path and field path when they are not empty,
    // each after a colon.
    std::string text = file_;
    if (!objectPath_.empty()) text += ": " + objectPath_;
    std::string field = FieldPath();
    if (!field.empty()) text += ": " + field;
    errors_.push_back(text + ": " + message);
}

bool FileContext::ResolveObject(const ObjectAddress&, GameObject*& out) {
    // Clears the output before failing, so the caller is not left with an old pointer.
    out = nullptr;
    Error("a reference asset cannot refer to scene objects");
    return false;
}

bool FileContext::ResolveComponent(const ObjectAddress&, const std::string&, const ComponentWanted&,
                                   Component*& out) {
    out = nullptr;
    Error("a reference asset cannot refer to scene objects");
    return false;
}

std::shared_ptr<const Template> FileContext::ResolveTemplate(const std::string& name) {
    // The target's messages are gathered apart from this file's list, so that the line saying
    // which reference failed can go in front of them. Without a loader the result is null and only
    // that line is added.
    std::vector<std::string> inner;
    auto found = loader_ ? loader_->LoadTemplate(name, inner) : nullptr;
    if (!found) {
        Error("template '" + name + "' does not load");
        for (auto& e : inner) Errors().push_back(std::move(e));
    }
    return found;
}

std::shared_ptr<const void> FileContext::ResolveAsset(const std::type_info& type, const std::string& name) {
    std::vector<std::string> inner;
    auto found = loader_ ? loader_->LoadAsset(type, name, inner) : nullptr;
    if (!found) {
        Error("asset '" + name + "' does not load");
        for (auto& e : inner) Errors().push_back(std::move(e));
    }
    return found;
}

// ---- BlueprintContext --------------------------------------------------------------------

BlueprintContext::BlueprintContext(const Blueprint& blueprint, int scope, std::vector<std::string>& errors,
                                   Loader* loader, Blueprint* record, const LiveObjects* live)
    : FileContext(blueprint.scopes[static_cast<size_t>(scope)].file, errors),
      blueprint_(blueprint),
      record_(record),
      scope_(scope),
      live_(live) {
    // The base constructor takes no loader, so it is handed over here. The blueprint and the error
    // list are held by reference and must outlive this context.
    SetLoader(loader);
}

int BlueprintContext::FindNode(const ObjectAddress& address) {
    const ScopeDesc& scope = blueprint_.scopes[static_cast<size_t>(scope_)];
    // An id takes precedence over a path: when one is given, the path is not looked at, even if
    // the id is unknown.
    if (!address.id.empty()) {
        auto it = scope.ids.find(address.id);
        if (it == scope.ids.end()) {
            Error("no object with id '" + address.id + "'");
            return -1;
        }
        return it->second;
    }
    bool wellFormed = true;
    std::vector<std::string> parts = SplitPath(address.path, wellFormed);
    if (!wellFormed) {
        Error("malformed object path '" + address.path + "'");
        return -1;
    }
    int node = -1;
    // The first part is matched against the scope's own root names, which run parallel to roots.
    // With duplicate names the first one wins.
    for (size_t i = 0; i < scope.roots.size(); ++i) {
        if (scope.rootNames[i] == parts[0]) {
            node = scope.roots[i];
            break;
        }
    }
    // Each further part goes one level down. For "Level/Door/Handle", Door is sought among the
    // children of Level, then Handle among those of Door; a missing step sets node to -1 and ends
    // the walk.
    for (size_t p = 1; node >= 0 && p < parts.size(); ++p) {
        int next = -1;
        for (int child : blueprint_.nodes[static_cast<size_t>(node)].children) {
            if (blueprint_.nodes[static_cast<size_t>(child)].name == parts[p]) {
                next = child;
                break;
            }
        }
        node = next;
    }
    if (node < 0) Error("no object at path '" + address.path + "'");
    return node;
}

bool BlueprintContext::ResolveObject(const ObjectAddress& address, GameObject*& out) {
    out = nullptr;
    int node = FindNode(address);
    if (node < 0) return false;
    // While checking there are no live objects, so success leaves out null; callers must go by the
    // return value.
    if (live_) out = live_->objects[static_cast<size_t>(node)];
    return true;
}

bool BlueprintContext::ResolveComponent(const ObjectAddress& address, const std::string& componentType,
                                        const ComponentWanted& wanted, Component*& out) {
    out = nullptr;
    int node = FindNode(address);
    if (node < 0) return false;
    // Tells a misspelt type apart from a known type that this object merely lacks.
    if (!componentType.empty() && !ComponentRegistry::I().FindComponent(componentType)) {
        Error("unknown component type '" + componentType + "'");
        return false;
    }
    const NodeDesc& desc = blueprint_.nodes[static_cast<size_t>(node)];
    int index = -1;
    for (size_t i = 0; i < desc.components.size() && index < 0; ++i) {
        const ComponentType& type = *desc.components[i].type;
        // With no type named, the first component that the field accepts is taken; otherwise the
        // first one of exactly that name.
        if (componentType.empty() ? wanted.accepts(type) : type.Name() == componentType)
            index = static_cast<int>(i);
    }
    std::string where = "object " + address.Describe();
    if (index < 0) {
        Error(where + " has no " + (componentType.empty() ? wanted.typeName : componentType) + " component");
        return false;
    }
    const ComponentType& type = *desc.components[static_cast<size_t>(index)].type;
    // This can only fail for a named type, since the unnamed search has already asked accepts.
    if (!wanted.accepts(type)) {
        Error("component " + type.Name() + " of " + where + " is not a " + wanted.typeName);
        return false;
    }
    // The live table must list components in the same order as the node's description, because the
    // index found there is used here.
    if (live_) out = live_->components[static_cast<size_t>(node)][static_cast<size_t>(index)];
    return true;
}

std::shared_ptr<const Template> BlueprintContext::ResolveTemplate(const std::string& name) {
    // Building does not go back to the loader: a name that was not recorded during checking is an
    // error.
    if (live_) {
        auto it = blueprint_.templates.find(name);
        if (it != blueprint_.templates.end()) return it->second;
        Error("template '" + name + "' was not resolved when the file was checked");
        return nullptr;
    }
    auto found = FileContext::ResolveTemplate(name);
    if (found && record_) record_->templates[name] = found;
    return found;
}

std::shared_ptr<const void> BlueprintContext::ResolveAsset(const std::type_info& type,
                                                           const std::string& name) {
    // The type is part of the key, so one name used for two asset types has two separate entries.
    auto key = std::make_pair(std::type_index(type), name);
    if (live_) {
        auto it = blueprint_.assets.find(key);
        if (it != blueprint_.assets.end()) return it->second;
        Error("asset '" + name + "' was not resolved when the file was checked");
        return nullptr;
    }
    auto found = FileContext::ResolveAsset(type, name);
    if (found && record_) record_->assets[key] = found;
    return found;
}

// ---- shared helpers ----------------------------------------------------------------------

void ReadComponentFields(const ComponentDesc& desc, void* owner, ReadContext& ctx) {
    if (!desc.fields) return;
    JsonNode fields = JsonNode::Wrap(desc.fields);
    ctx.PushMember(desc.type->Name());
    for (const std::string& key : fields.Keys()) {
        // FindField gets the address of target and may change it, so the value is read into target
        // rather than owner. A null target means the value is only checked.
        void* target = owner;
        const FieldInfo* f = desc.type->FindField(key, &target);
        // Pushed before the lookup result is tested, so an unknown field's error carries its key.
        // The loop then goes on, and one read can report several bad fields.
        ctx.PushMember(key);
        if (!f) {
            std::string known;
            for (const std::string& n : desc.type->FieldNames()) known += (known.empty() ? "" : ", ") + n;
            ctx.Error("unknown field of " + desc.type->Name() +
                      " (known: " + (known.empty() ? "none" : known) + ")");
        } else if (target) {
            f->read(target, fields.Get(key), ctx);
        } else {
            f->check(fields.Get(key), ctx);
        }
        ctx.Pop();
    }
    ctx.Pop();
}

std::string ParseErrorMessage(const std::string& file, const std::string& text, size_t byte,
                              const std::string& what) {
    // The parser counts bytes from 1 and points at the last character it read.
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    // At the end of the text there is no character to point at: point just past the last one.
    if (what.find("end of input") != std::string::npos) end = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Keep the parser's explanation, without its own prefix.
    std::string detail = what;
    size_t col = detail.find("column ");
    size_t colon = col == std::string::npos ? std::string::npos : detail.find(": ", col);
    if (colon != std::string::npos) {
        detail = detail.substr(colon + 2);
    } else if (size_t bracket = detail.find("] "); bracket != std::string::npos) {
        detail = detail.substr(bracket + 2);
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + detail;
}

}  // namespace engine::assets_internal
