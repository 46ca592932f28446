// The command line: the input split at NUL bytes into arguments. Any argument list parses or
// is refused with a message; an accepted one never asks for a run that cannot end by itself
// unless it says so (RunsUntilQuit), and its numbers are within their documented ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/LaunchOptions.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    std::vector<std::string> args{"hopscape"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (options.width < 1 || options.width > engine::LaunchOptions::MAX_SIZE || options.height < 1 ||
        options.height > engine::LaunchOptions::MAX_SIZE)
        __builtin_trap();
    if (!std::isfinite(options.fixedDt) || options.fixedDt <= 0 || options.fixedDt > 1) __builtin_trap();
    if (options.seconds != -1 &&
        !(options.seconds > 0 && options.seconds <= engine::LaunchOptions::MAX_SECONDS))
        __builtin_trap();
    if (options.frames < -1) __builtin_trap();
    return 0;
}
