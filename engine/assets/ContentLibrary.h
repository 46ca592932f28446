#pragma once
// One content folder (scenes/, templates/, assets/) and the templates and reference assets
// loaded from it, each read and checked once and then shared. The game uses the default
// library (the content folder of Paths); the validator makes its own so that checking another
// folder leaves the running game's caches alone. Not thread-safe: load from the main thread.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class CompiledScene;
class Template;

class ContentLibrary {
public:
    explicit ContentLibrary(std::string root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // The library of Paths::ContentPath(), made on first use.
    static const std::shared_ptr<ContentLibrary>& Default();
    // Points the default at another library (tests, tools); null goes back to the content folder.
    static void SetDefault(std::shared_ptr<ContentLibrary> library);

    const std::string& Root() const;

    // Each returns null with the messages in `errors` when the file does not load. A failed
    // file is remembered with its messages until Clear.
    std::shared_ptr<const Template> LoadTemplate(const std::string& name, std::vector<std::string>& errors);
    std::shared_ptr<const void> LoadAsset(const std::type_info& type, const std::string& name,
                                          std::vector<std::string>& errors);
    template <class T>
    std::shared_ptr<const T> LoadAsset(const std::string& name, std::vector<std::string>& errors) {
        return std::static_pointer_cast<const T>(LoadAsset(typeid(T), name, errors));
    }
    // An asset of whatever type its file declares ("$type", else the file's name).
    bool CheckAsset(const std::string& name, std::vector<std::string>& errors);
    // A scene file read and checked, ready to build; scenes are not cached.
    std::shared_ptr<const CompiledScene> CompileScene(const std::string& name,
                                                      std::vector<std::string>& errors);

    // Forgets every cached template and asset (copies already made keep theirs).
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
