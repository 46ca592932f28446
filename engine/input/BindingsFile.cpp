/*
 * Turns JSON text into remapped controls, checking each entry completely before any of it reaches
 * Input::RemapButton. LoadBindingsFile reads the text and passes it to ApplyBindingsText, which
 * walks the entries and has ReadKeys and ReadButtons check the two lists. Errors travel up as text
 * and end in Refuse, so one bad entry costs only itself, while unreadable or malformed text costs
 * the whole file.
 */
#include "engine/input/BindingsFile.h"

#include <SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Logs and records the same line, so the result's refused list matches the warnings.
void Refuse(BindingsFileResult& result, const std::string& line) {
    Log::Warning(line);
    result.refused.push_back(line);
}

// The keys of an entry, or an error.
std::optional<std::vector<std::string>> ReadKeys(const Json& value, std::string& error) {
    if (!value.is_array()) {
        error = "\"keys\" is not a list of key names";
        return std::nullopt;
    }
    std::vector<std::string> keys;
    for (const Json& k : value) {
        if (!k.is_string() || k.get<std::string>().empty()) {
            error = "\"keys\" holds something that is not a key name";
            return std::nullopt;
        }
        const std::string name = k.get<std::string>();
        // SDL is asked only whether the name exists. The name itself is kept, since Input tracks
        // keys by name.
        if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) {
            error = "no key is called \"" + name + "\"";
            return std::nullopt;
        }
        keys.push_back(name);
    }
    return keys;
}

std::optional<std::vector<int>> ReadButtons(const Json& value, std::string& error) {
    if (!value.is_array()) {
        error = "\"buttons\" is not a list of controller button numbers";
        return std::nullopt;
    }
    std::vector<int> buttons;
    for (const Json& b : value) {
        // The range is tested as long long, before narrowing: 4294967296 cut down to a 32-bit int
        // would pass as button 0. A number written 1.0 is not an integer here and is refused.
        if (!b.is_number_integer() || b.get<long long>() < 0 ||
            b.get<long long>() >= CONTROLLER_BUTTON_COUNT) {
            error = "\"buttons\" holds " + b.dump() + ", not a button number from 0 to " +
                    std::to_string(CONTROLLER_BUTTON_COUNT - 1);
            return std::nullopt;
        }
        buttons.push_back(b.get<int>());
    }
    return buttons;
}

}  // namespace

BindingsFileResult ApplyBindingsText(const std::string& text, const std::string& source,
                                     const std::vector<std::string>& known) {
    BindingsFileResult result;
    result.found = true;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        Refuse(result, "Key bindings " + source + " ignored, defaults kept: " + e.what());
        return result;
    }
    if (!root.is_object()) {
        Refuse(result, "Key bindings " + source + " ignored, defaults kept: the top level is not an object");
        return result;
    }
    // This JSON type sorts its members, so entries are applied and refused in name order, not in
    // the order of the file.
    for (const auto& [name, entry] : root.items()) {
        std::string prefix = "Key bindings " + source + ": \"" + name + "\" refused, its defaults kept: ";
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            Refuse(result, prefix + "no such control");
            continue;
        }
        if (!entry.is_object()) {
            Refuse(result, prefix + "not an object with \"keys\" and/or \"buttons\"");
            continue;
        }
        std::string error;
        std::optional<std::vector<std::string>> keys;
        std::optional<std::vector<int>> buttons;
        // Stays true only while every field read so far was good. The loop stops at the first bad
        // one, so error describes that field.
        bool understood = true;
        for (const auto& [field, value] : entry.items()) {
            if (field == "keys") {
                keys = ReadKeys(value, error);
                understood = understood && keys.has_value();
            } else if (field == "buttons") {
                buttons = ReadButtons(value, error);
                understood = understood && buttons.has_value();
            } else {
                error = "unknown field \"" + field + "\"";
                understood = false;
            }
            if (!understood) break;
        }
        if (understood && !keys && !buttons) {
            error = "neither \"keys\" nor \"buttons\"";
            understood = false;
        }
        // Both lists must be given and empty to be refused here. {"keys": []} alone passes,
        // because the absent buttons part keeps its current binding.
        if (understood && keys && keys->empty() && buttons && buttons->empty()) {
            // A control nothing can press would leave the player stuck.
            error = "nothing would press it";
            understood = false;
        }
        if (!understood) {
            Refuse(result, prefix + error);
            continue;
        }
        // A part that was left out goes on as nullopt, which RemapButton takes as "leave as it
        // is", unlike an empty list, which removes the bindings of that part.
        Input::RemapButton(name, std::move(keys), std::move(buttons));
        ++result.applied;
    }
    return result;
}

BindingsFileResult LoadBindingsFile(const std::string& path, const std::vector<std::string>& known) {
    std::optional<std::string> text;
    try {
        text = AtomicFile::ReadText(path);
    } catch (const std::exception& e) {
        BindingsFileResult result;
        // A read that throws still counts as found, which tells it apart from a missing file.
        result.found = true;
        Refuse(result, "Key bindings " + path + " ignored, defaults kept: " + e.what());
        return result;
    }
    // No text means no file: the default result has found false and nothing refused.
    if (!text) return {};
    BindingsFileResult result = ApplyBindingsText(*text, path, known);
    if (result.applied > 0)
        Log::Info("Key bindings: " + std::to_string(result.applied) + " taken from " + path);
    return result;
}

}  // namespace engine
