/*
 * Turns the build list file into scene entries for the scene manager. InstallBuildList reads and
 * checks the names first, and only a list without errors goes on through SceneEntriesFor to
 * SetBuildList. Each entry holds a prepare step, which compiles the scene, and a build step, which
 * fills the scene from that result; the two share one slot, so a scene is not compiled twice for a
 * load.
 */
#include "engine/assets/BuildList.h"

#include <set>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/internal/Compiler.h"
#include "engine/core/AtomicFile.h"

namespace engine {
namespace {
const char* const BUILD_LIST_FILE = "build_list.json";
}

std::vector<std::string> ReadBuildList(ContentLibrary& library, std::vector<std::string>& errors) {
    std::vector<std::string> names;
    std::optional<std::string> text;
    try {
        text = AtomicFile::ReadText(library.Root() + "/" + BUILD_LIST_FILE);
    } catch (const std::exception& e) {
        errors.push_back(std::string(BUILD_LIST_FILE) + ": " + e.what());
        return names;
    }
    // An empty result is reported separately from a read that throws.
    if (!text) {
        errors.push_back(std::string(BUILD_LIST_FILE) + ": file not found");
        return names;
    }
    auto doc = assets_internal::ParseJson(BUILD_LIST_FILE, *text, errors);
    if (!doc) return names;
    // The caller's vector may already hold messages, so success is judged by whether this call
    // adds more.
    size_t before = errors.size();
    auto fail = [&](const std::string& message) {
        errors.push_back(std::string(BUILD_LIST_FILE) + ": " + message);
    };
    if (!doc->is_object()) {
        fail("expected an object with \"scenes\"");
        return names;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // Checking goes on after a bad key or entry, so one run reports as many problems as it
        // can.
        if (it.key() != "scenes") fail("unknown key \"" + it.key() + "\" (expected: scenes)");
    }
    auto scenes = doc->find("scenes");
    if (scenes == doc->end() || !scenes->is_array() || scenes->empty()) {
        fail("\"scenes\" must be a non-empty array of scene names");
        return {};
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const auto& s = (*scenes)[i];
        std::string where = "scenes[" + std::to_string(i) + "]: ";
        if (!s.is_string() || s.get<std::string>().empty()) {
            fail(where + "expected a scene name, found " + s.dump());
            continue;
        }
        std::string name = s.get<std::string>();
        if (!seen.insert(name).second) fail(where + "scene '" + name + "' is listed twice");
        names.push_back(name);
    }
    // The list is all or nothing because positions matter: dropping a bad middle entry of three
    // would move the third scene from index 2 to index 1.
    if (errors.size() != before) return {};
    return names;
}

std::vector<SceneEntry> SceneEntriesFor(const std::shared_ptr<ContentLibrary>& library,
                                        const std::vector<std::string>& names) {
    std::vector<SceneEntry> entries;
    for (const std::string& name : names) {
        // The check runs before the active scene goes; the build then uses what it checked.
        auto checked = std::make_shared<std::shared_ptr<const CompiledScene>>();
        SceneEntry entry;
        entry.name = name;
        // Both closures hold the library and the slot by shared pointer, so they outlive this
        // function and its caller's references.
        entry.prepare = [library, name, checked](std::string& error) {
            std::vector<std::string> errors;
            *checked = library->CompileScene(name, errors);
            error = JoinErrors(errors);
            return *checked != nullptr;
        };
        entry.build = [library, name, checked](Scene& scene, std::string& error) {
            // Taking the scene out of the slot frees it after the build and makes the next load
            // compile again instead of reusing this result.
            std::shared_ptr<const CompiledScene> compiled = std::move(*checked);
            checked->reset();
            std::vector<std::string> errors;
            // Covers a build called without a successful prepare before it.
            if (!compiled) compiled = library->CompileScene(name, errors);
            if (compiled) BuildScene(*compiled, scene, errors);
            error = JoinErrors(errors);
            // Any message fails the build, including one BuildScene adds after a successful
            // compile.
            return errors.empty();
        };
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool InstallBuildList(std::string& error) {
    return InstallBuildList(ContentLibrary::Default(), error);
}

bool InstallBuildList(const std::shared_ptr<ContentLibrary>& library, std::string& error) {
    std::vector<std::string> errors;
    std::vector<std::string> names = ReadBuildList(*library, errors);
    if (!errors.empty()) {
        error = JoinErrors(errors);
        return false;
    }
    // Reached only with no errors, so a failed read leaves the earlier list in place.
    SceneManager::SetBuildList(SceneEntriesFor(library, names));
    error.clear();
    return true;
}

}  // namespace engine
