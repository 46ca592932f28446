#include "engine/app/LaunchOptions.h"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

}  // namespace

bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto number = [&](auto& target) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseNumber(v, target)) {
                error = arg + ": not a number: " + v;
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (arg == "--autopilot") {
            out.autopilot = true;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            out.script = v;
        } else if (arg == "--events") {
            if (!value(v)) return false;
            out.events = v;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            out.record = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (arg == "--seed") {
            if (!number(out.seed)) return false;
        } else if (arg == "--fixed-dt") {
            if (!number(out.fixedDt)) return false;
            if (out.fixedDt <= 0 || out.fixedDt > 1) {
                error = "--fixed-dt must be above 0 and at most 1 second";
                return false;
            }
        } else if (arg == "--frames") {
            if (!number(out.frames)) return false;
        } else if (arg == "--seconds") {
            if (!number(out.seconds)) return false;
        } else if (arg == "--width") {
            if (!number(out.width)) return false;
        } else if (arg == "--height") {
            if (!number(out.height)) return false;
        } else if (arg == "--set") {
            if (!value(v)) return false;
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set expects KEY=VALUE, got: " + v;
                return false;
            }
            out.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    if (out.frames >= 0 && out.seconds >= 0) {
        error = "--frames and --seconds exclude each other";
        return false;
    }
    return true;
}

std::string LaunchUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--scene NAME] [--data-dir DIR] [--seed N] [--fixed-dt S]\n"
           "       [--script FILE] [--events FILE] [--frames N | --seconds S] [--screenshot FILE]\n"
           "       [--width W --height H] [--autopilot] [--record FILE] [--set KEY=VALUE]...\n"
           "       [--help] [--version]\n"
           "       " + program + " validate [CONTENT_DIR]\n";
}

}  // namespace engine
