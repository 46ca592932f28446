/*
 * Turns a scene name into live objects: the library compiles the file, Build creates its objects,
 * and the messages of both steps end up in one string. The build step runs only on a non-null
 * compile result.
 */
#include "engine/assets/SceneLoader.h"

#include <set>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/internal/Blueprint.h"

namespace engine {

bool BuildScene(const CompiledScene& compiled, Scene& scene, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success means it did not grow: 2 before and
    // 2 after is true, 3 after is false.
    size_t before = errors.size();
    assets_internal::Build(compiled.Blueprint(), scene, {}, errors);
    return errors.size() == before;
}

bool LoadSceneFile(ContentLibrary& library, const std::string& name, Scene& scene, std::string& error) {
    std::vector<std::string> errors;
    auto compiled = library.CompileScene(name, errors);
    if (compiled) BuildScene(*compiled, scene, errors);
    error = JoinErrors(errors);
    return errors.empty();
}

bool LoadSceneFile(const std::string& name, Scene& scene, std::string& error) {
    return LoadSceneFile(*ContentLibrary::Default(), name, scene, error);
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    // A broken template used twice reports its own messages twice; say them once.
    std::string out;
    std::set<std::string> seen;
    for (const std::string& e : errors) {
        if (seen.insert(e).second) out += (out.empty() ? "" : "\n") + e;
    }
    return out;
}

}  // namespace engine
