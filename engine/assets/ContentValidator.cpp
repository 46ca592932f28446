/*
 * Checks a content folder by loading it through a library of its own and collecting the messages.
 * Scene names in the build list are compared with the files on disk, then the scenes, templates
 * and assets found there are loaded in turn. All steps add to one list, from which repeated
 * messages are removed at the end.
 */
#include "engine/assets/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/BuildList.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/SceneLoader.h"

namespace engine {
namespace {

// Names of the *.json files of a content subfolder, sorted.
std::vector<std::string> JsonFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code instead of exceptions, a missing subfolder simply gives no names.
    if (!std::filesystem::is_directory(folder, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> ValidateContent(const std::string& contentDir) {
    ContentLibrary library(contentDir);
    std::vector<std::string> errors;

    std::vector<std::string> listed = ReadBuildList(library, errors);
    std::vector<std::string> scenes = JsonFiles(contentDir + "/scenes");
    for (const std::string& name : listed) {
        // The binary search relies on JsonFiles returning sorted names.
        if (!std::binary_search(scenes.begin(), scenes.end(), name))
            errors.push_back("build_list.json: scene '" + name + "' has no file scenes/" + name + ".json");
    }
    for (const std::string& name : scenes) library.CompileScene(name, errors);
    for (const std::string& name : JsonFiles(contentDir + "/templates")) library.LoadTemplate(name, errors);
    for (const std::string& name : JsonFiles(contentDir + "/assets")) library.CheckAsset(name, errors);

    // A broken template shows up once in its own right and again in each file that uses it.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& e : errors) {
        // The set takes its copy before the string is moved out, and first occurrences keep their
        // order.
        if (seen.insert(e).second) unique.push_back(std::move(e));
    }
    return unique;
}

}  // namespace engine
