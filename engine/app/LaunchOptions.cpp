/*
 * Turns the argument list into a LaunchOptions by looking up each argument in one table, whose
 * rows hold the help text and the function that checks and stores the value. Number, Text and
 * Switch build those functions from a pointer to the field; --monkey and --set bring their own. A
 * function reports failure through a non-empty message, and parsing stops at the first one.
 * LaunchHelp walks the same table, so a new row reaches both the parser and the full help.
 */
#include "engine/app/LaunchOptions.h"

#include "engine/core/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

// Succeeds only when the whole text is a number. An integer followed by other text, such as "12x",
// may leave 12 in `out` and still return false, so callers parse into a local and copy it on
// success.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // Finite numbers only: "nan" and "inf" would make limits that never end a run.
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // strtod skips leading blanks and reads an empty text as 0 with `end` on the terminator,
        // so both cases need their own test. The cast keeps isspace defined for bytes above 127.
        if (text.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) ||
            !std::isfinite(v))
            return false;
        // The range is tested as a double, before narrowing: 1e39 is finite here but beyond the
        // largest float, about 3.4e38.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars takes no leading blanks or plus sign, and no minus for an unsigned type, so
        // `--seed -1` is refused. A value too large for T comes back as an error in `ec`, not
        // wrapped.
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

// One option: its names, the value it takes (none for a switch), its line of help, and what it
// does with the value. `apply` returns an error message, empty when the value is good.
struct Option {
    const char* name;
    const char* alias;  // a short form, or null
    // Being null or not also tells the parser whether to take a value for this option.
    const char* value;  // the value's name in the help, or null for a switch
    const char* help;
    std::function<std::string(const std::string& value, LaunchOptions& out)> apply;
};

// Builds the `apply` of a numeric option. `check` returns the reason a value is bad, worded to
// follow the option's name: `--frames -5` gives "--frames must be 0 or more, got -5". The field is
// written only after parsing and check have both passed, so a refused value leaves the earlier one
// in place.
template <class T>
std::function<std::string(const std::string&, LaunchOptions&)> Number(
    T LaunchOptions::*field, const char* name, std::function<std::string(T)> check = {}) {
    return [field, name, check](const std::string& v, LaunchOptions& out) -> std::string {
        T parsed{};
        if (!ParseNumber(v, parsed)) return std::string(name) + ": not a number: " + v;
        if (check) {
            std::string why = check(parsed);
            if (!why.empty()) return std::string(name) + " " + why + ", got " + v;
        }
        out.*field = parsed;
        return "";
    };
}

// An empty value is refused, so `--scene=` is an error and a field set through here holds at least
// one character.
std::function<std::string(const std::string&, LaunchOptions&)> Text(
    std::optional<std::string> LaunchOptions::*field, const char* name) {
    return [field, name](const std::string& v, LaunchOptions& out) -> std::string {
        if (v.empty()) return std::string(name) + " needs a value";
        out.*field = v;
        return "";
    };
}

// The value is ignored because the parser has already refused one given to a switch. Repeating a
// switch changes nothing.
std::function<std::string(const std::string&, LaunchOptions&)> Switch(bool LaunchOptions::*field) {
    return [field](const std::string&, LaunchOptions& out) -> std::string {
        out.*field = true;
        return "";
    };
}

// A check for Number: 1 and 8192 pass with an empty message, 0 and 8193 get the reason.
std::string Size(int v) {
    return v >= 1 && v <= LaunchOptions::MAX_SIZE ? ""
                                                  : "must be 1 to " + std::to_string(LaunchOptions::MAX_SIZE);
}

// The table is built on the first call and kept for the rest of the run, so the pointers Find
// returns into it stay good. Row order is the order of the help.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--headless", nullptr, nullptr, "run without a window, at a fixed frame time",
         Switch(&LaunchOptions::headless)},
        {"--scene", nullptr, "NAME", "open this scene of the build list first (default: the start-up scene)",
         Text(&LaunchOptions::scene, "--scene")},
        {"--data-dir", nullptr, "DIR", "keep the saved data, settings and logs in DIR",
         Text(&LaunchOptions::dataDir, "--data-dir")},
        {"--seed", nullptr, "N", "seed of the game's random numbers (default 1)",
         Number(&LaunchOptions::seed, "--seed")},
        {"--fixed-dt", nullptr, "S", "seconds per frame when headless (default 1/60)",
         Number<float>(
             &LaunchOptions::fixedDt, "--fixed-dt",
             [](float v) { return v > 0 && v <= 1 ? "" : "must be above 0 and at most 1 second"; })},
        {"--script", nullptr, "FILE",
         "play an automation script (engine/automation/Script.h lists its commands)",
         Text(&LaunchOptions::script, "--script")},
        {"--events", nullptr, "FILE", "write the run's events as JSON lines",
         Text(&LaunchOptions::events, "--events")},
        {"--frames", nullptr, "N", "stop after N frames",
         Number<int>(&LaunchOptions::frames, "--frames",
                     [](int v) { return v >= 0 ? "" : "must be 0 or more"; })},
        {"--seconds", nullptr, "S", "stop after S seconds of game time",
         Number<float>(&LaunchOptions::seconds, "--seconds",
                       [](float v) {
                           // The limit is cast to a whole number for the message, which then reads
                           // 604800 without decimals.
                           return v > 0 && v <= LaunchOptions::MAX_SECONDS
                                      ? ""
                                      : "must be above 0 and at most " +
                                            std::to_string(static_cast<long>(LaunchOptions::MAX_SECONDS));
                       })},
        {"--screenshot", nullptr, "FILE", "write a PNG of the last frame",
         Text(&LaunchOptions::screenshot, "--screenshot")},
        {"--width", nullptr, "W", "window (or offscreen picture) width in pixels (default 1280)",
         Number<int>(&LaunchOptions::width, "--width", Size)},
        {"--height", nullptr, "H", "window (or offscreen picture) height in pixels (default 720)",
         Number<int>(&LaunchOptions::height, "--height", Size)},
        {"--autopilot", nullptr, nullptr, "let the autopilot play the level",
         Switch(&LaunchOptions::autopilot)},
        {"--gles", nullptr, nullptr,
         "draw through an OpenGL ES 3.0 context, as phones have, not desktop OpenGL 3.3 (also: --set "
         "render.api=gles)",
         Switch(&LaunchOptions::gles)},
        {"--monkey", nullptr, "SEED",
         "let a monkey play: random taps, stick, jumps and drags, invariants checked",
         [](const std::string& v, LaunchOptions& out) -> std::string {
             // The field is an optional, which Number's plain member pointer does not fit, so the
             // seed is parsed into a local first. A seed of 0 still counts as given.
             uint64_t seed = 0;
             if (!ParseNumber(v, seed)) return "--monkey: not a number: " + v;
             out.monkey = seed;
             return "";
         }},
        {"--record", nullptr, "FILE", "write every input of the run as a script to replay",
         Text(&LaunchOptions::record, "--record")},
        {"--set", nullptr, "KEY=VALUE", "override a setting for this run (may be repeated)",
         [](const std::string& v, LaunchOptions& out) -> std::string {
             // Only the first equals sign splits, so `a=b=c` sets key `a` to `b=c`. An equals sign
             // in first place means there is no key; an empty value is left for
             // Settings::CheckValue to judge.
             auto eq = v.find('=');
             if (eq == std::string::npos || eq == 0) return "--set expects KEY=VALUE, got: " + v;
             if (std::string why = Settings::CheckValue(v.substr(0, eq), v.substr(eq + 1)); !why.empty())
                 return "--set " + why;
             // Overrides are appended in command-line order, and a repeated key keeps all its
             // entries.
             out.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
             return "";
         }},
        {"--verbose", "-v", nullptr, "print information lines too, not only warnings and errors",
         Switch(&LaunchOptions::verbose)},
        {"--help", "-h", nullptr, "show this help and exit", Switch(&LaunchOptions::help)},
        {"--version", "-V", nullptr, "show the version and exit", Switch(&LaunchOptions::version)},
    };
    return options;
}

// Names match exactly, with no abbreviations; null means the option is unknown.
const Option* Find(const std::string& name) {
    for (const Option& o : Options())
        if (name == o.name || (o.alias && name == o.alias)) return &o;
    return nullptr;
}

}  // namespace

// Options take effect in the order given, so a later one overwrites an earlier one of the same
// name, except --set, which collects. After a failure `out` keeps whatever the arguments before
// the bad one had set.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long forms are split at the equals sign; `-v=1` is looked up whole and is unknown.
        // For `--set=render.api=gles` the cut at the first sign leaves `render.api=gles` as the
        // value.
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        const Option* option = Find(name);
        if (!option) {
            error = arg.rfind("-", 0) == 0 ? "unknown option: " + arg : "unexpected argument: " + arg;
            return false;
        }
        std::string value;
        if (option->value) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is taken even if it starts with a dash, so a negative number
                // reaches the option's own range check. Advancing `i` keeps it from being read
                // again as an option.
                value = argv[++i];
            } else {
                error = name + " needs a value (" + option->value + ")";
                return false;
            }
        } else if (inlineValue) {
            error = name + " takes no value";
            return false;
        }
        error = option->apply(value, out);
        if (!error.empty()) return false;
    }
    // Both fields start at -1 and their checks refuse negative values, so 0 or more means the
    // option was given. Testing after the loop makes the order of the two irrelevant.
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
           "       [--width W --height H] [--autopilot] [--monkey SEED] [--record FILE] [--set "
           "KEY=VALUE]...\n"
           "       [--verbose] [--help] [--version]\n"
           "       " +
           program + " validate [CONTENT_DIR]\n";
}

// Builds the help from the table plus the scene names, each shown with its index in `scenes`.
std::string LaunchHelp(const std::string& program, const std::vector<std::string>& scenes) {
    std::string out = LaunchUsage(program) + "\nOptions (a value may also be written --opt=value):\n";
    for (const Option& o : Options()) {
        std::string left = "  " + std::string(o.name);
        if (o.alias) left += ", " + std::string(o.alias);
        if (o.value) left += " " + std::string(o.value);
        // The descriptions start at column 26: "  --scene NAME" has 14 characters and gets 12
        // blanks. A left part of 26 or more puts its description on the next line, indented to the
        // same column.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "\n" + std::string(26, ' ');
        out += left + o.help + "\n";
    }
    out += "  validate [CONTENT_DIR]  check every scene, template and asset, then exit\n";
    out += "\nScenes, in build order (index 0 first):\n ";
    if (scenes.empty()) out += " (the build list does not read)";
    for (size_t i = 0; i < scenes.size(); ++i) out += " " + std::to_string(i) + ":" + scenes[i];
    out +=
        "\n\nExamples:\n"
        "  " +
        program +
        "                     start the game in a window, at the loading screen\n"
        "  " +
        program +
        " --headless --scene CourseWorld --autopilot --seconds 60 --events run.jsonl\n"
        "                                 let the autopilot play the main course for a minute\n";
    return out;
}

}  // namespace engine
