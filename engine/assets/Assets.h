#pragma once
// Reference assets: typed plain data in content/assets/NAME.json, registered with
// REGISTER_ASSET (or REGISTER_ASSET_LOADER) and read-only at run time. Each is read once and
// shared:
//
//     std::shared_ptr<const AIBehavior> easy = Assets::Load<AIBehavior>("AI_Easy");
//
// The file is an object of the type's fields; "$type" may name the type (the validator needs
// it when the file's name is not the type's name).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"

namespace engine {

class Assets {
public:
    // Null (and logged) when the file does not load.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& name) {
        std::vector<std::string> errors;
        auto asset = ContentLibrary::Default()->LoadAsset<T>(name, errors);
        if (!asset) LogFailure(name, errors);
        return asset;
    }
    // The same without logging: the messages go to `errors`.
    template <class T>
    static std::shared_ptr<const T> TryLoad(const std::string& name, std::vector<std::string>& errors) {
        return ContentLibrary::Default()->LoadAsset<T>(name, errors);
    }

private:
    static void LogFailure(const std::string& name, const std::vector<std::string>& errors);
};

}  // namespace engine
