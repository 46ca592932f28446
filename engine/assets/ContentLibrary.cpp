// The content library. Sections: cache entries; templates (with cycle detection); assets (the
// registry's fields or the type's own reader); the public wrappers.
#include "engine/assets/ContentLibrary.h"

#include <exception>
#include <map>
#include <optional>
#include <typeindex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/assets/internal/Compiler.h"
#include "engine/assets/internal/Contexts.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeName.h"

namespace engine {

using assets_internal::Json;

namespace {

// A new entry starts as Loading and is settled to Ready or Failed when its read returns. A request
// that finds an entry still Loading is treated as a circular reference, because the file is being
// read further up the call stack.
enum class State { Loading, Ready, Failed };

struct TemplateEntry {
    State state = State::Loading;
    std::shared_ptr<const Template> value;
    std::vector<std::string> errors;
};

// The value is held as void, so type records what it really is. Entries are keyed by name alone:
// one file has one entry, bound to the type it was first read as.
struct AssetEntry {
    State state = State::Loading;
    std::type_index type = typeid(void);
    std::string typeName;
    std::shared_ptr<const void> value;
    std::vector<std::string> errors;
};

// Default and SetDefault both work on this one slot, hence the return by reference. As a static
// inside the function it is constructed on the first call, so start-up order between source files
// does not matter.
std::shared_ptr<ContentLibrary>& DefaultSlot() {
    static std::shared_ptr<ContentLibrary> library;
    return library;
}

bool ValidName(const std::string& name) {
    // Names are file names inside the content folder, never paths out of it.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

// Being a Loader itself, this object is handed to the compiler and to the field readers.
// References inside a file come back to the two overrides below and share the same caches and the
// same loading stack.
struct ContentLibrary::Impl : assets_internal::Loader {
    std::string root;
    std::map<std::string, TemplateEntry> templates;
    std::map<std::string, AssetEntry> assets;
    std::vector<std::string> loading;  // files being read, outermost first, for cycle messages

    // Lists only the files that form the loop. With a, b and c being read and c asking for b, the
    // chain starts at b and gives "b -> c -> b"; a is left out because it merely leads there.
    std::string Cycle(const std::string& file) const {
        std::string chain;
        bool inCycle = false;
        for (const std::string& f : loading) {
            inCycle = inCycle || f == file;
            if (inCycle) chain += f + " -> ";
        }
        return chain + file;
    }

    // The text of a content file; nullopt with a message when it is missing or unreadable.
    std::optional<std::string> ReadFile(const std::string& relative, std::vector<std::string>& errors) const {
        // A missing file comes back as an empty optional and other failures as exceptions. Both
        // end as a message plus nullopt, so callers have a single failure to test.
        try {
            auto text = AtomicFile::ReadText(root + "/" + relative);
            if (!text) errors.push_back(relative + ": file not found");
            return text;
        } catch (const std::exception& e) {
            errors.push_back(relative + ": " + e.what());
            return std::nullopt;
        }
    }

    // Answers from the cache if it can. Otherwise it enters the name as Loading, compiles the
    // file, which may call back here for other templates, and then settles the entry as Ready or
    // Failed.
    std::shared_ptr<const Template> LoadTemplate(const std::string& name,
                                                 std::vector<std::string>& errors) override {
        // A compiled template is handed out without building its file name.
        if (auto ready = templates.find(name);
            ready != templates.end() && ready->second.state == State::Ready)
            return ready->second.value;
        std::string file = "templates/" + name + ".json";
        if (!ValidName(name)) {
            errors.push_back("invalid template name '" + name + "'");
            return nullptr;
        }
        auto it = templates.find(name);
        if (it != templates.end()) {
            switch (it->second.state) {
                case State::Ready:
                    return it->second.value;
                case State::Failed:
                    // A failed file is not read again. Its stored messages are repeated for each
                    // request, so every file that uses it reports the cause.
                    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
                    return nullptr;
                case State::Loading:
                    errors.push_back(file + ": circular reference: " + Cycle(file));
                    return nullptr;
            }
        }
        // The entry must exist, as Loading, before Compile runs. Without it a template that refers
        // to itself would recurse without end instead of reaching the circular reference case
        // above.
        TemplateEntry& entry = templates[name];  // map entries stay put while others are added
        loading.push_back(file);
        // Messages of this read are gathered apart from the caller's list, which may already hold
        // those of other files. Only these are stored with a failed entry.
        std::vector<std::string> own;
        std::shared_ptr<assets_internal::Blueprint> bp;
        if (auto text = ReadFile(file, own)) {
            bp = assets_internal::Compile(assets_internal::FileKind::Template, file, *text, name, *this, own);
        }
        loading.pop_back();
        if (bp) {
            entry.state = State::Ready;
            entry.value = std::make_shared<Template>(name, std::move(bp));
            return entry.value;
        }
        entry.state = State::Failed;
        entry.errors = own;
        errors.insert(errors.end(), own.begin(), own.end());
        return nullptr;
    }

    std::shared_ptr<const void> LoadAsset(const std::type_info& type, const std::string& name,
                                          std::vector<std::string>& errors) override {
        // The type is looked up before the cache is touched, so a request with an unregistered
        // type leaves no entry behind and the name can still be loaded with the right one.
        const AssetType* assetType = ComponentRegistry::I().FindAsset(std::type_index(type));
        if (assetType && ValidName(name)) {
            // A loaded asset is handed out without building its file name.
            auto ready = assets.find(name);
            // The type has to match as well as the name: the LoadAsset template in the header
            // casts the void pointer straight to T, and a value of another type would be used as
            // something it is not.
            if (ready != assets.end() && ready->second.state == State::Ready &&
                ready->second.type == std::type_index(type))
                return ready->second.value;
        }
        std::string file = "assets/" + name + ".json";
        if (!assetType) {
            errors.push_back(file + ": " + ShortName(DemangledName(type)) +
                             " is not a registered asset type");
            return nullptr;
        }
        if (!ValidName(name)) {
            errors.push_back("invalid asset name '" + name + "'");
            return nullptr;
        }
        auto it = assets.find(name);
        if (it != assets.end()) {
            AssetEntry& e = it->second;
            switch (e.state) {
                case State::Ready:
                    // A matching type has already returned above, so what remains is a request for
                    // the wrong type. It gets a message, while the entry stays Ready for its own
                    // type.
                    if (e.type == std::type_index(type)) return e.value;
                    errors.push_back(file + ": the asset is a " + e.typeName + ", not a " +
                                     assetType->Name());
                    return nullptr;
                // The type is not compared here. Once a file has failed, it gives the same
                // messages whichever registered type is asked for.
                case State::Failed:
                    errors.insert(errors.end(), e.errors.begin(), e.errors.end());
                    return nullptr;
                case State::Loading:
                    errors.push_back(file + ": circular reference: " + Cycle(file));
                    return nullptr;
            }
        }
        AssetEntry& done = assets[name];
        done.type = std::type_index(type);
        done.typeName = assetType->Name();
        loading.push_back(file);
        std::vector<std::string> own;
        std::shared_ptr<void> value = Read(*assetType, file, own);
        loading.pop_back();
        // Both tests are needed. Read returns the object even when some of its fields were
        // rejected, so a non-null value alone does not mean success.
        if (value && own.empty()) {
            done.state = State::Ready;
            done.value = std::move(value);
            return done.value;
        }
        done.state = State::Failed;
        done.errors = own;
        errors.insert(errors.end(), own.begin(), own.end());
        return nullptr;
    }

    // A type with its own loader gets the full path and does the whole job. For other types the
    // file is parsed as JSON and each key is matched to a registered field of a newly created
    // object.
    std::shared_ptr<void> Read(const AssetType& type, const std::string& file,
                               std::vector<std::string>& errors) {
        if (type.GetLoader()) {
            try {
                // Checked first so that a missing file gives the same message as ReadFile,
                // whatever the type's loader would do with the path.
                if (!AtomicFile::Exists(root + "/" + file)) {
                    errors.push_back(file + ": file not found");
                    return nullptr;
                }
                auto value = type.GetLoader()(root + "/" + file);
                if (!value) errors.push_back(file + ": the asset's reader returned nothing");
                return value;
            } catch (const std::exception& e) {
                errors.push_back(file + ": " + e.what());
                return nullptr;
            }
        }
        auto text = ReadFile(file, errors);
        if (!text) return nullptr;
        auto doc = assets_internal::ParseJson(file, *text, errors);
        if (!doc) return nullptr;
        assets_internal::FileContext ctx(file, errors);
        ctx.SetLoader(this);
        if (!doc->is_object()) {
            ctx.Error("an asset file holds an object of fields, found " +
                      JsonNode::Wrap(doc.get()).KindName());
            return nullptr;
        }
        // "$type" is optional here, but when present it must be a string equal to the registered
        // name. The message uses dump because the value may be of any JSON kind.
        auto declared = doc->find("$type");
        if (declared != doc->end() &&
            (!declared->is_string() || declared->get<std::string>() != type.Name())) {
            ctx.Error("the file declares \"$type\" " + declared->dump() + " but is read as " + type.Name());
            return nullptr;
        }
        std::shared_ptr<void> value = type.Create();
        try {
            JsonNode node = JsonNode::Wrap(doc.get());
            // The type name is the root of the field path, so a problem in field "damage" of a
            // type "Weapon" is located as "Weapon.damage".
            ctx.PushMember(type.Name());
            for (const std::string& key : node.Keys()) {
                if (key == "$type") continue;
                // FindField receives the address of owner and may change it, so the field is read
                // through the pointer it leaves there and not through value. It is set back to the
                // whole object for each key.
                void* owner = value.get();
                const FieldInfo* f = type.FindField(key, &owner);
                ctx.PushMember(key);
                // An unknown key is reported without ending the loop, so one read can list several
                // bad fields.
                if (!f) {
                    std::string known;
                    for (const std::string& n : type.FieldNames()) known += (known.empty() ? "" : ", ") + n;
                    ctx.Error("unknown field of " + type.Name() +
                              " (known: " + (known.empty() ? "none" : known) + ")");
                } else {
                    f->read(owner, node.Get(key), ctx);
                }
                ctx.Pop();
            }
        } catch (const std::exception& e) {
            // The remaining keys are skipped and the partly filled object is still returned; the
            // message added here is what makes LoadAsset reject it.
            errors.push_back(file + ": " + e.what());
        }
        return value;
    }
};

ContentLibrary::ContentLibrary(std::string root) : impl_(std::make_unique<Impl>()) {
    impl_->root = std::move(root);
}

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
ContentLibrary::~ContentLibrary() = default;

// The reference is to the slot itself, so it follows a later SetDefault. Copy the pointer to hold
// on to one particular library.
const std::shared_ptr<ContentLibrary>& ContentLibrary::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_shared<ContentLibrary>(Paths::ContentPath());
    return slot;
}

void ContentLibrary::SetDefault(std::shared_ptr<ContentLibrary> library) {
    DefaultSlot() = std::move(library);
}

const std::string& ContentLibrary::Root() const {
    return impl_->root;
}

std::shared_ptr<const Template> ContentLibrary::LoadTemplate(const std::string& name,
                                                             std::vector<std::string>& errors) {
    return impl_->LoadTemplate(name, errors);
}

std::shared_ptr<const void> ContentLibrary::LoadAsset(const std::type_info& type, const std::string& name,
                                                      std::vector<std::string>& errors) {
    return impl_->LoadAsset(type, name, errors);
}

// The file is read here only to learn its type; LoadAsset then does the real check and caches the
// result. An "assets/Weapon.json" without "$type" is looked up as type "Weapon".
bool ContentLibrary::CheckAsset(const std::string& name, std::vector<std::string>& errors) {
    std::string file = "assets/" + name + ".json";
    std::string typeName = name;
    // The type is the file's "$type" when it is a JSON object that says so, else its name.
    if (auto text = impl_->ReadFile(file, errors)) {
        try {
            // The depth is checked before parsing, and the exception shares the path of a parse
            // error: its text is dropped and typeName keeps the file's name.
            if (!JsonDepthError(*text).empty()) throw std::runtime_error("too deep");
            Json doc = Json::parse(*text);
            if (doc.is_object() && doc.contains("$type") && doc["$type"].is_string()) {
                typeName = doc["$type"].get<std::string>();
            }
        } catch (const std::exception&) {
            // Reported by the reader below, with its position.
        }
    } else {
        return false;
    }
    const AssetType* type = ComponentRegistry::I().FindAsset(typeName);
    if (!type) {
        errors.push_back(file + ": no registered asset type '" + typeName +
                         "' (name the type with \"$type\" or after the file)");
        return false;
    }
    // The caller's list may already hold messages of other files, so only growth during this call
    // counts as a failure.
    size_t before = errors.size();
    return LoadAsset(type->TypeInfo(), name, errors) != nullptr && errors.size() == before;
}

// Messages go straight to the caller, as there is no entry to store them in. Templates used by the
// scene are loaded through impl_ and stay cached for the next one.
std::shared_ptr<const CompiledScene> ContentLibrary::CompileScene(const std::string& name,
                                                                  std::vector<std::string>& errors) {
    std::string file = "scenes/" + name + ".json";
    if (!ValidName(name)) {
        errors.push_back("invalid scene name '" + name + "'");
        return nullptr;
    }
    auto text = impl_->ReadFile(file, errors);
    if (!text) return nullptr;
    auto bp = assets_internal::Compile(assets_internal::FileKind::Scene, file, *text, "", *impl_, errors);
    if (!bp) return nullptr;
    return std::make_shared<const CompiledScene>(name, std::move(bp));
}

// Failed entries go too, so a corrected file is read again. Do not call this during a load:
// LoadTemplate and LoadAsset hold references into these maps while they read.
void ContentLibrary::Clear() {
    impl_->templates.clear();
    impl_->assets.clear();
}

}  // namespace engine
