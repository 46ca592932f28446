#pragma once
// The build list of scenes as content: content/build_list.json names the scenes in order
// (index 0 start-up, 1 home, 2 the first basic level, then the rest):
//
//     { "scenes": ["Startup", "Home", "Level1"] }
//
// Each entry is backed by content/scenes/NAME.json. A load reads and checks the file before
// the active scene is replaced, so a bad file leaves the current scene standing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class ContentLibrary;

// Scene names of the build list file; empty with messages when it does not read.
std::vector<std::string> ReadBuildList(ContentLibrary& library, std::vector<std::string>& errors);

// Entries whose builders load the named scene files of `library`.
std::vector<SceneEntry> SceneEntriesFor(const std::shared_ptr<ContentLibrary>& library,
                                        const std::vector<std::string>& names);

// Reads the build list of `library` (the default library without one) and hands it to
// SceneManager::SetBuildList. False (with the messages, the current list kept) when the
// file does not read.
bool InstallBuildList(std::string& error);
bool InstallBuildList(const std::shared_ptr<ContentLibrary>& library, std::string& error);

}  // namespace engine
