// A player's settings.json and prefs.json: read as the game reads them at start-up, then
// every kind of value looked up. Bad files are logged and skipped, never fatal.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Settings.h"

namespace {

// Opening with "wb" truncates, so nothing of a longer earlier input is left behind a shorter one.
void Put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the folder is made, the log silenced and the
    // paths set before the first file is written; later inputs write into the same folder.
    static const std::string folder = [] {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/hopscape-fuzz-settings-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        engine::Log::SetEnabled(false);
        engine::Paths::Configure(std::string(made ? made : "/tmp"));
        return std::string(made ? made : "/tmp");
    }();
    Put(engine::Paths::ConfigPath() + "/settings.json", data, size);
    engine::Settings::Load();
    for (const char* key :
         {"application_id", "device.memory_mb", "render.msaa", "input.stick_dead_zone", "test_reward"}) {
        (void)engine::Settings::GetString(key, "");
        (void)engine::Settings::GetInt(key, 0);
        (void)engine::Settings::GetDouble(key, 0);
        (void)engine::Settings::GetBool(key, false);
    }
    Put(engine::Prefs::FilePath(), data, size);
    engine::Prefs::Reload();
    (void)engine::Prefs::GetInt("MusicEnable", 1);
    (void)engine::Prefs::GetString("name", "");
    // Clears away a .bad file beside the prefs, so none is carried into the next input. When there
    // is none, the failed removal is ignored.
    std::remove((engine::Prefs::FilePath() + ".bad").c_str());
    return 0;
}
