#pragma once
// Scene files: content/scenes/NAME.json, a tree of objects (and template instances) that
// becomes the contents of a Scene. A file is read and checked completely before anything is
// created, so a bad file creates nothing.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class ContentLibrary;

namespace assets_internal {
struct Blueprint;
}

// A scene file that passed every check.
class CompiledScene {
public:
    CompiledScene(std::string name, std::shared_ptr<const assets_internal::Blueprint> blueprint)
        : name_(std::move(name)), blueprint_(std::move(blueprint)) {}
    const std::string& Name() const { return name_; }
    const assets_internal::Blueprint& Blueprint() const { return *blueprint_; }

private:
    std::string name_;
    std::shared_ptr<const assets_internal::Blueprint> blueprint_;
};

// Creates the scene's objects in `scene`: objects and fields first, references next, then
// Awake/OnEnable once everything is in place.
bool BuildScene(const CompiledScene& compiled, Scene& scene, std::vector<std::string>& errors);

// Reads, checks and builds scenes/NAME.json of `library` into `scene`. False with the
// messages joined by newlines when the file does not load; nothing is created then.
bool LoadSceneFile(ContentLibrary& library, const std::string& name, Scene& scene, std::string& error);
// The same with the default library.
bool LoadSceneFile(const std::string& name, Scene& scene, std::string& error);

// The messages one per line, each only once.
std::string JoinErrors(const std::vector<std::string>& errors);

}  // namespace engine
