#pragma once
// The read contexts of the loader: error messages that name the file, object and field, and
// reference resolution while checking a file (against its tree) and while building it (to the
// live objects).
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/internal/Blueprint.h"

namespace engine::assets_internal {

// Loads the templates and assets that a file refers to (the content library).
class Loader {
public:
    virtual ~Loader() = default;
    // Null when it does not load; `errors` then holds the target's own messages.
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& name,
                                                         std::vector<std::string>& errors) = 0;
    virtual std::shared_ptr<const void> LoadAsset(const std::type_info& type, const std::string& name,
                                                  std::vector<std::string>& errors) = 0;
};

// Messages read "file: object path: field path: message" (empty parts left out).
class FileContext : public ReadContext {
public:
    FileContext(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}
    void Error(const std::string& message) override;
    void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
    size_t ErrorCount() const { return errors_.size(); }
    std::vector<std::string>& Errors() { return errors_; }
    const std::string& File() const { return file_; }
    void SetLoader(Loader* loader) { loader_ = loader; }

    // Assets and plain data have no scene objects to point at.
    bool ResolveObject(const ObjectAddress& address, GameObject*& out) override;
    bool ResolveComponent(const ObjectAddress& address, const std::string& componentType,
                          const ComponentWanted& wanted, Component*& out) override;
    std::shared_ptr<const Template> ResolveTemplate(const std::string& name) override;
    std::shared_ptr<const void> ResolveAsset(const std::type_info& type, const std::string& name) override;

protected:
    Loader* loader_ = nullptr;

private:
    std::string file_;
    std::string objectPath_;
    std::vector<std::string>& errors_;
};

// Resolves references inside a blueprint, for one scope (the file the value was written in).
// Checking: `live` is null; templates and assets come from the loader and are recorded in the
// blueprint. Building: they come from the blueprint and references map to the live objects.
struct LiveObjects {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
};

class BlueprintContext : public FileContext {
public:
    // Checking: `record` receives the templates and assets resolved; building: `live` is set.
    BlueprintContext(const Blueprint& blueprint, int scope, std::vector<std::string>& errors, Loader* loader,
                     Blueprint* record, const LiveObjects* live);

    bool ResolveObject(const ObjectAddress& address, GameObject*& out) override;
    bool ResolveComponent(const ObjectAddress& address, const std::string& componentType,
                          const ComponentWanted& wanted, Component*& out) override;
    std::shared_ptr<const Template> ResolveTemplate(const std::string& name) override;
    std::shared_ptr<const void> ResolveAsset(const std::type_info& type, const std::string& name) override;

    // The node an address names in the current scope, or -1 (with an error).
    int FindNode(const ObjectAddress& address);

private:
    const Blueprint& blueprint_;
    Blueprint* record_;
    int scope_;
    const LiveObjects* live_;
};

// Reads one component's fields into `owner` (null: check only, into scratch values).
void ReadComponentFields(const ComponentDesc& desc, void* owner, ReadContext& ctx);

// "line 3, column 14" style position of a byte offset in a text.
std::string ParseErrorMessage(const std::string& file, const std::string& text, size_t byte,
                              const std::string& what);

}  // namespace engine::assets_internal
