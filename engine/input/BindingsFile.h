#pragma once
// The player's key and controller remapping, read from a JSON file of the form
//     { "Jump": { "keys": ["Space", "W"], "buttons": [0] }, "UISubmit": { "keys": ["Return"] } }
// Each entry names a virtual button; "keys" (SDL key names) and "buttons" (controller button
// numbers) each replace that part of its default binding, and a part left out keeps the default.
// An entry that is not understood (an unknown button, an unknown key name, a button number out
// of range, a wrong type) is refused as a whole with a warning naming it; the others still apply.
#include <string>
#include <vector>

namespace engine {

struct BindingsFileResult {
    bool found = false;                // the file exists
    int applied = 0;                   // entries taken
    std::vector<std::string> refused;  // one line per entry (or file) not taken, as warned
};

// Reads `path` and remaps the buttons named in `known` (others are refused). A missing file
// changes nothing and warns nothing; a file that is not a JSON object is refused whole.
BindingsFileResult LoadBindingsFile(const std::string& path, const std::vector<std::string>& known);

// Applies bindings given as JSON text (`source` names it in the warnings).
BindingsFileResult ApplyBindingsText(const std::string& text, const std::string& source,
                                     const std::vector<std::string>& known);

}  // namespace engine
