/*
 * Resolves the game's folders into one shared state and hands out references to its strings. Each
 * getter configures the defaults if nothing has been configured yet, so an override has to reach
 * Configure before the first getter, or the default folders are created as well. A later Configure
 * rewrites the same strings, and references already handed out then show the new paths.
 */
#include "engine/core/Paths.h"

#include <cstdlib>

#include "engine/core/AtomicFile.h"

namespace engine {
namespace {

struct PathState {
    bool configured = false;
    std::string data, config, state, content;
};

PathState& S() {
    static PathState s;
    return s;
}

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    // An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME, data becomes
    // /home/u/.local/share/hopscape.
    if (const char* v = std::getenv(variable); v && *v) return std::string(v) + "/hopscape";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome + "/hopscape";
}

void EnsureConfigured() {
    if (!S().configured) Paths::Configure(std::nullopt);
}

}  // namespace

void Paths::Configure(const std::optional<std::string>& dataDirOverride) {
    PathState& s = S();
    if (dataDirOverride) {
        s.data = s.config = s.state = *dataDirOverride;
    } else {
        s.data = XdgFolder("XDG_DATA_HOME", ".local/share");
        s.config = XdgFolder("XDG_CONFIG_HOME", ".config");
        s.state = XdgFolder("XDG_STATE_HOME", ".local/state");
    }
    const char* content = std::getenv("HOPSCAPE_CONTENT_DIR");
    // The data override does not reach the content folder.
    s.content = content && *content ? content : HOPSCAPE_CONTENT_DIR;
    s.configured = true;
    AtomicFile::CreateDirectories(s.data);
    AtomicFile::CreateDirectories(s.config);
    AtomicFile::CreateDirectories(s.state);
}

const std::string& Paths::PersistentDataPath() {
    EnsureConfigured();
    return S().data;
}
const std::string& Paths::ConfigPath() {
    EnsureConfigured();
    return S().config;
}
const std::string& Paths::StatePath() {
    EnsureConfigured();
    return S().state;
}
const std::string& Paths::ContentPath() {
    EnsureConfigured();
    return S().content;
}

}  // namespace engine
