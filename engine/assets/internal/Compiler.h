#pragma once
// Turns the text of a scene or template file into a checked blueprint: the object tree, the
// component types, the field values and every reference, all checked before anything exists.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/internal/Blueprint.h"
#include "engine/assets/internal/Contexts.h"

namespace engine::assets_internal {

enum class FileKind { Scene, Template };

// Null with messages when the text is not JSON (line and column in the message).
std::shared_ptr<const Json> ParseJson(const std::string& file, const std::string& text,
                                      std::vector<std::string>& errors);

// `file` names the file in messages ("scenes/Level1.json"). A template's root may leave out
// its name, which is then `defaultRootName`. Null when any check failed; `errors` says why.
std::shared_ptr<Blueprint> Compile(FileKind kind, const std::string& file, const std::string& text,
                                   const std::string& defaultRootName, Loader& loader,
                                   std::vector<std::string>& errors);

}  // namespace engine::assets_internal
