#pragma once
// How the interface saves the profile after a change the player made: a disk that refuses the
// write is logged and play goes on; the change stays in the profile and is written by the next
// save that succeeds.
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/data/UserData.h"

inline bool SaveProfile(const char* what) {
    try {
        UserData::Cache().Save();
        return true;
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Saving the profile failed (") + what + "): " + e.what());
        return false;
    }
}
