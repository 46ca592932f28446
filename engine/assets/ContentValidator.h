#pragma once
// Checks every content file of a folder: the build list, every scene, template and reference
// asset. Nothing is created and no component code runs (scenes are checked, not built), and the
// running game's caches are left alone.
#include <string>
#include <vector>

namespace engine {

// Every problem found, one message each, naming the file, object path and field; empty when
// the content is sound.
std::vector<std::string> ValidateContent(const std::string& contentDir);

}  // namespace engine
