// Reading a scene or template file into a blueprint. Sections: the file's shape; objects and
// their keys; template instances and their expansion; the JSON parser; the entry point.
#include "engine/assets/internal/Compiler.h"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/JsonLimits.h"

namespace engine::assets_internal {
namespace {

// These two lists only feed the messages. The keys really accepted are the branches in Object and
// Instance, so a new key has to be added in both places.
const char* const OBJECT_KEYS = "name, id, tag, layer, active, transform, components, children";
const char* const INSTANCE_KEYS = "template, name, id, transform";

// Fills one blueprint from one parsed file. SceneFile or TemplateFile must run first: they walk
// the JSON through Object, which recurses into children and hands template instances to Instance
// and Expand. CheckFields then runs over the finished nodes. Problems are appended to the shared
// error list and the walk goes on with the next key or sibling, so one run can report many
// mistakes; the caller decides by the list's growth whether the blueprint is usable.
class Compiler {
public:
    Compiler(Blueprint& bp, Loader& loader, std::vector<std::string>& errors, const std::string& file)
        : bp_(bp), loader_(loader), errors_(errors), ctx_(file, errors) {
        ctx_.SetLoader(&loader);
        // Scope 0 has to exist before any object is read, since Link and RegisterId write to
        // scopes[0] directly.
        bp_.scopes.push_back(ScopeDesc{file, {}, {}, {}});
    }

    void SceneFile(const Json& doc) {
        if (!doc.is_object()) {
            Error("", "a scene file holds an object with \"objects\", found " + Kind(doc));
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") Error("", "unknown key \"" + it.key() + "\" (expected: objects)");
        }
        auto objects = doc.find("objects");
        // A scene without "objects" is valid and simply has no roots.
        if (objects == doc.end()) return;
        if (!objects->is_array()) {
            Error("", "\"objects\" must be an array, found " + Kind(*objects));
            return;
        }
        // Parent -1 marks a top-level object. The null default name means that a plain object in a
        // scene must bring its own name.
        for (const Json& o : *objects) Object(o, -1, "", nullptr);
    }

    void TemplateFile(const Json& doc, const std::string& defaultRootName) {
        if (!doc.is_object()) {
            Error("", "a template file holds its root object, found " + Kind(doc));
            return;
        }
        Object(doc, -1, "", &defaultRootName);
    }

    // Every field of the components this file wrote (copies of templates were checked with
    // their own file).
    void CheckFields() {
        // Runs after the whole tree is read, because a field may refer to an object that stands
        // later in the file.
        BlueprintContext ctx(bp_, 0, errors_, &loader_, &bp_, nullptr);
        for (size_t i = 0; i < bp_.nodes.size(); ++i) {
            const NodeDesc& node = bp_.nodes[i];
            // Expanded nodes have scope 1 or higher, as Expand shifts them by the number of scopes
            // already present, which is at least 1.
            if (node.scope != 0) continue;
            ctx.SetObjectPath(bp_.PathOf(static_cast<int>(i)));
            // There is no live component yet, hence the null object; Build calls the same reader
            // with a real one.
            for (const ComponentDesc& c : node.components) ReadComponentFields(c, nullptr, ctx);
        }
    }

private:
    static std::string Kind(const Json& j) { return JsonNode::Wrap(&j).KindName(); }

    void Error(const std::string& objectPath, const std::string& message) {
        ctx_.SetObjectPath(objectPath);
        ctx_.Error(message);
    }

    // Reads one value with the field readers, so messages match those of component fields.
    template <class T>
    bool Read(const Json& j, const char* key, const std::string& path, T& value) {
        // The codec reports through ctx_, which writes to this same list, so a longer list
        // afterwards means the value was bad.
        size_t before = errors_.size();
        ctx_.SetObjectPath(path);
        ctx_.PushMember(key);
        FieldCodec<T>::Read(JsonNode::Wrap(&j), value, ctx_);
        ctx_.Pop();
        return errors_.size() == before;
    }

    bool ReadName(const Json& j, const std::string& parentPath, std::string& name) {
        std::string where = parentPath;
        if (!Read(j, "name", where, name)) return false;
        // Object paths join names with '/', so a name containing one would read as two levels.
        if (name.empty() || name.find('/') != std::string::npos) {
            Error(where, "name: object names must be non-empty and free of '/', found \"" + name + "\"");
            return false;
        }
        return true;
    }

    void RegisterId(const Json& j, const std::string& path, int node) {
        std::string id;
        if (!Read(j, "id", path, id)) return;
        if (id.empty()) {
            Error(path, "id: must be a non-empty string");
            return;
        }
        // emplace leaves an existing entry alone, so the first object keeps the id and the message
        // can give that object's path from it->second.
        auto [it, added] = bp_.scopes[0].ids.emplace(id, node);
        if (!added) Error(path, "id: duplicate id '" + id + "' (also " + bp_.PathOf(it->second) + ")");
    }

    // Records a node with its parent, or as a root when parent is -1. Roots go into the
    // blueprint's list and into scope 0, where roots and rootNames must stay the same length and
    // order.
    void Link(int node, int parent, const std::string& name) {
        if (parent >= 0) {
            bp_.nodes[static_cast<size_t>(parent)].children.push_back(node);
        } else {
            bp_.roots.push_back(node);
            bp_.scopes[0].roots.push_back(node);
            bp_.scopes[0].rootNames.push_back(name);
        }
    }

    // Overwrites just the keys that are present. A plain object keeps the NodeDesc defaults for
    // the rest, while an instance keeps its template's values: with only "position" given, the
    // template's rotation and scale remain.
    void Transform(const Json& j, const std::string& path, NodeDesc& node) {
        if (!j.is_object()) {
            Error(path, "transform: expected an object with position, rotation and scale, found " + Kind(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string key = "transform." + it.key();
            if (it.key() == "position") {
                Read(*it, key.c_str(), path, node.position);
            } else if (it.key() == "rotation") {
                Read(*it, key.c_str(), path, node.rotation);
            } else if (it.key() == "scale") {
                Read(*it, key.c_str(), path, node.scale);
            } else {
                Error(path, key + ": unknown key (expected: position, rotation, scale)");
            }
        }
    }

    void Components(const Json& list, const std::string& path, int node) {
        if (!list.is_array()) {
            Error(path, "components: expected an array, found " + Kind(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            std::string where = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                Error(path, where + ": expected an object with \"type\", found " + Kind(c));
                continue;
            }
            ComponentDesc desc;
            // Gathers the result over all keys, so a component with several mistakes gets a
            // message for each and is left out at the end.
            bool ok = true;
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") {
                    std::string type;
                    if (!Read(*it, (where + ".type").c_str(), path, type)) {
                        ok = false;
                        continue;
                    }
                    desc.type = ComponentRegistry::I().FindComponent(type);
                    if (!desc.type) {
                        Error(path, where + ": unknown component type '" + type + "'");
                        ok = false;
                    } else if (!desc.type->CanCreate()) {
                        Error(path,
                              where + ": component type '" + type + "' is abstract and cannot be placed");
                        ok = false;
                    }
                } else if (key == "enabled") {
                    // Read stands before ok so that it still runs, and reports, when an earlier
                    // key has already failed.
                    ok = Read(*it, (where + ".enabled").c_str(), path, desc.enabled) && ok;
                } else if (key == "fields") {
                    if (!it->is_object()) {
                        Error(path, where + ".fields: expected an object, found " + Kind(*it));
                        ok = false;
                    } else {
                        // Points into the parsed document instead of copying. The blueprint's
                        // documents list owns that document and must hold it as long as the node
                        // is used.
                        desc.fields = &*it;
                    }
                } else {
                    Error(path, where + ": unknown key \"" + key + "\" (expected: type, enabled, fields)");
                    ok = false;
                }
            }
            // Checked after the loop, which only sees keys that exist; a "type" with a bad value
            // has had its message there.
            if (!c.contains("type")) {
                Error(path, where + ": missing \"type\"");
                ok = false;
            }
            // From here on desc.type is non-null and can be created, which Build relies on when it
            // calls Create without a test.
            if (ok) bp_.nodes[static_cast<size_t>(node)].components.push_back(desc);
        }
    }

    // One object and its subtree; returns its node or -1.
    int Object(const Json& j, int parent, const std::string& parentPath, const std::string* defaultName) {
        if (!j.is_object()) {
            Error(parentPath, "expected an object, found " + Kind(j));
            return -1;
        }
        // Decided before the name is looked at, because an instance may omit it and take the name
        // of the template's root.
        if (j.contains("template")) return Instance(j, parent, parentPath);

        std::string name;
        auto nameIt = j.find("name");
        if (nameIt == j.end() && defaultName) {
            name = *defaultName;
        } else if (nameIt == j.end()) {
            Error(parentPath, "an object without \"name\"");
            return -1;
        } else if (!ReadName(*nameIt, parentPath, name)) {
            return -1;
        }
        // A root "Car" has the path "Car", and its child "Wheel" has "Car/Wheel".
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // A child of an object at depth 99 gets 100 and is accepted; one level further gives 101
        // and is refused. As this comes before the children are visited, it also bounds the
        // recursion.
        const int depth = parent >= 0 ? bp_.nodes[static_cast<size_t>(parent)].depth + 1 : 1;
        if (depth > MAX_OBJECT_DEPTH) {
            Error(parentPath, "objects nest deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
            return -1;
        }
        if (!Room(path, 1)) return -1;

        // The node is appended before its children are read, which gives the
        // parents-before-children order that Build needs.
        int index = static_cast<int>(bp_.nodes.size());
        bp_.nodes.emplace_back();
        bp_.nodes.back().name = name;
        bp_.nodes.back().parent = parent;
        bp_.nodes.back().depth = depth;
        bp_.maxDepth = std::max(bp_.maxDepth, depth);
        Link(index, parent, name);

        // Children wait until the other keys are done. Reading them appends to bp_.nodes, which
        // may move the nodes, so no NodeDesc reference may be in use across that call; index stays
        // valid.
        const Json* children = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            NodeDesc& node = bp_.nodes[static_cast<size_t>(index)];
            // Handled above; the empty branch keeps it from being reported as unknown.
            if (key == "name") {
            } else if (key == "id") {
                RegisterId(*it, path, index);
            } else if (key == "tag") {
                Read(*it, "tag", path, node.tag);
            } else if (key == "layer") {
                // Read into a local first, so a number outside the range never reaches the node.
                int layer = 0;
                if (Read(*it, "layer", path, layer)) {
                    if (layer < 0 || layer > 31) {
                        Error(path, "layer: must lie in 0..31, found " + std::to_string(layer));
                    } else {
                        node.layer = layer;
                    }
                }
            } else if (key == "active") {
                Read(*it, "active", path, node.active);
            } else if (key == "transform") {
                Transform(*it, path, node);
            } else if (key == "components") {
                Components(*it, path, index);
            } else if (key == "children") {
                children = &*it;
            } else {
                Error(path, "unknown key \"" + key + "\" (expected: " + OBJECT_KEYS + ")");
            }
        }
        if (children) {
            if (!children->is_array()) {
                Error(path, "children: expected an array, found " + Kind(*children));
            } else {
                // The returned index is not needed: a child that fails has added its message, and
                // its siblings are still read.
                for (const Json& c : *children) Object(c, index, path, nullptr);
            }
        }
        return index;
    }

    // A template instance: a copy of the template's tree with the root's name and transform
    // optionally replaced.
    int Instance(const Json& j, int parent, const std::string& parentPath) {
        std::string templateName;
        // The const operator[] needs the key to exist, which Object has checked before calling.
        if (!Read(j["template"], "template", parentPath, templateName) || templateName.empty()) {
            if (templateName.empty()) Error(parentPath, "template: expected a template name");
            return -1;
        }
        // Kept apart from errors_ so that the line naming the place of the instance comes first
        // and the template's own messages follow it.
        std::vector<std::string> inner;
        std::shared_ptr<const Template> tmpl = loader_.LoadTemplate(templateName, inner);
        // When the template did not load, its file name stands in, so the message still has a path
        // to show.
        std::string name = tmpl ? tmpl->RootName() : templateName;
        auto nameIt = j.find("name");
        if (nameIt != j.end() && !ReadName(*nameIt, parentPath, name)) return -1;
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!tmpl) {
            Error(path, "template '" + templateName + "' does not load");
            for (auto& e : inner) errors_.push_back(std::move(e));
            return -1;
        }

        const Blueprint& placed = *tmpl->Blueprint();
        // An instance at the top level has parent depth 0. Under a parent at depth 98, a template
        // 2 levels deep reaches 100 and fits, while one of 3 levels reaches 101 and is refused.
        const int parentDepth = parent >= 0 ? bp_.nodes[static_cast<size_t>(parent)].depth : 0;
        if (parentDepth + placed.maxDepth > MAX_OBJECT_DEPTH) {
            Error(path, "template '" + templateName + "' nests objects deeper than " +
                            std::to_string(MAX_OBJECT_DEPTH) + " levels here");
            return -1;
        }
        // The whole template is counted before Expand copies anything, so a refused instance
        // leaves the node list unchanged.
        if (!Room(path, placed.nodes.size(), &templateName)) return -1;
        int root = Expand(placed, parent);
        // Renames just this copy's node. The copied scope keeps the root name from the template's
        // file in rootNames, so the template's own view of its tree does not change.
        bp_.nodes[static_cast<size_t>(root)].name = name;
        bp_.templates[templateName] = tmpl;
        Link(root, parent, name);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "template" || key == "name") {
            } else if (key == "id") {
                // The id goes into scope 0, the placing file. Ids written inside the template stay
                // in the copied scope, so two copies of one template do not clash.
                RegisterId(*it, path, root);
            } else if (key == "transform") {
                Transform(*it, path, bp_.nodes[static_cast<size_t>(root)]);
            } else {
                Error(path,
                      "unknown key \"" + key + "\" of a template instance (expected: " + INSTANCE_KEYS + ")");
            }
        }
        return root;
    }

    // Whether `adding` more objects stay within MAX_BLUEPRINT_OBJECTS; reports it once if not.
    bool Room(const std::string& path, size_t adding, const std::string* templateName = nullptr) {
        // With 199990 objects present, a template of 20 makes 200010 and is refused, while one of
        // 10 reaches exactly 200000 and fits. Later refusals add no message, but the first one is
        // enough to make Compile fail.
        const size_t total = bp_.nodes.size() + adding;
        if (total <= MAX_BLUEPRINT_OBJECTS) return true;
        if (!overLimit_) {
            std::string what = templateName ? "placing template '" + *templateName + "' (" +
                                                  std::to_string(adding) + " objects)"
                                            : std::string("this object");
            Error(path, "too many objects: " + what + " makes " + std::to_string(total) +
                            ", above the limit of " + std::to_string(MAX_BLUEPRINT_OBJECTS) +
                            " per scene or template");
        }
        overLimit_ = true;
        return false;
    }

    // Appends a template's tree under `parent`; its scopes keep their own names and ids.
    int Expand(const Blueprint& t, int parent) {
        const int parentDepth = parent >= 0 ? bp_.nodes[static_cast<size_t>(parent)].depth : 0;
        // Both offsets are taken before anything is appended. With 10 nodes and 2 scopes present,
        // the template's node 3 becomes 13 and its scope 0 becomes 2.
        int nodeOffset = static_cast<int>(bp_.nodes.size());
        int scopeOffset = static_cast<int>(bp_.scopes.size());
        for (const ScopeDesc& s : t.scopes) {
            ScopeDesc copy = s;
            for (int& r : copy.roots) r += nodeOffset;
            for (auto& [id, n] : copy.ids) n += nodeOffset;
            bp_.scopes.push_back(std::move(copy));
        }
        for (const NodeDesc& n : t.nodes) {
            NodeDesc copy = n;
            // Depths in the template start at 1, so under a parent at depth 3 its root gets 4.
            copy.depth = n.depth + parentDepth;
            bp_.maxDepth = std::max(bp_.maxDepth, copy.depth);
            // The template's root hangs under the given parent. The opposite link, from parent to
            // child, is left to Link, which the caller runs afterwards.
            copy.parent = n.parent < 0 ? parent : n.parent + nodeOffset;
            for (int& c : copy.children) c += nodeOffset;
            copy.scope += scopeOffset;
            bp_.nodes.push_back(std::move(copy));
        }
        // The copied components still point into the template's documents, so this blueprint must
        // share their ownership.
        bp_.documents.insert(bp_.documents.end(), t.documents.begin(), t.documents.end());
        // Map insert keeps entries whose key is already present.
        bp_.templates.insert(t.templates.begin(), t.templates.end());
        bp_.assets.insert(t.assets.begin(), t.assets.end());
        // front() is valid because Compile returns a template's blueprint only when it has exactly
        // one root.
        return nodeOffset + t.roots.front();
    }

    Blueprint& bp_;
    Loader& loader_;
    std::vector<std::string>& errors_;
    // One context serves the whole walk. Error and Read set its object path anew each time, so
    // nothing may rely on the path left by an earlier call.
    FileContext ctx_;
    bool overLimit_ = false;
};

}  // namespace

std::string Blueprint::PathOf(int node) const {
    std::string path;
    // Climbs from the node to its root and puts each name in front: "Bolt", then "Wheel/Bolt",
    // then "Car/Wheel/Bolt". A parent of -1 ends the loop.
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        path = path.empty() ? nodes[static_cast<size_t>(n)].name
                            : nodes[static_cast<size_t>(n)].name + "/" + path;
    }
    return path;
}

std::shared_ptr<const Json> ParseJson(const std::string& file, const std::string& text,
                                      std::vector<std::string>& errors) {
    // Nesting is measured on the raw text, so a file that is too deep is turned away before a JSON
    // tree is built.
    if (std::string deep = JsonDepthError(text); !deep.empty()) {
        errors.push_back(file + ": malformed JSON: " + deep);
        return nullptr;
    }
    try {
        return std::make_shared<const Json>(Json::parse(text));
    } catch (const Json::parse_error& e) {
        // parse_error derives from std::exception, so it must be caught first; its byte offset is
        // what lets the message point into the text.
        errors.push_back(ParseErrorMessage(file, text, e.byte, e.what()));
    } catch (const std::exception& e) {
        errors.push_back(file + ": malformed JSON: " + e.what());
    }
    return nullptr;
}

std::shared_ptr<Blueprint> Compile(FileKind kind, const std::string& file, const std::string& text,
                                   const std::string& defaultRootName, Loader& loader,
                                   std::vector<std::string>& errors) {
    // Taken before parsing, so messages already in the caller's list do not count as failures of
    // this file.
    size_t before = errors.size();
    auto doc = ParseJson(file, text, errors);
    if (!doc) return nullptr;
    auto bp = std::make_shared<Blueprint>();
    // Stored before the walk starts, since the components will point into this document.
    bp->documents.push_back(doc);
    try {
        Compiler compiler(*bp, loader, errors, file);
        if (kind == FileKind::Scene) {
            compiler.SceneFile(*doc);
        } else {
            compiler.TemplateFile(*doc, defaultRootName);
            // Reported only when nothing else failed, because a root that was rejected has already
            // explained itself.
            if (bp->roots.size() != 1 && errors.size() == before)
                errors.push_back(file + ": a template needs one root object");
        }
        // Runs even after errors in the tree, so field mistakes in the objects that were read
        // appear in the same pass.
        compiler.CheckFields();
    } catch (const std::exception& e) {
        // A registration mistake (a base class that never registered) surfaces here.
        errors.push_back(file + ": " + e.what());
    }
    // Any new message discards the blueprint, so callers get either a fully checked one or null.
    if (errors.size() != before) return nullptr;
    return bp;
}

}  // namespace engine::assets_internal
