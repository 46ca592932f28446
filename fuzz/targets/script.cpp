// An automation script: parsed, each command written back and parsed again to the same
// command; a refusal quotes the line short and in printable characters only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptError error;
    auto commands = engine::ParseScript(text, error);
    if (!commands) {
        if (error.message.size() > 2500) __builtin_trap();  // two quotes of 120 characters, escaped
        for (char c : error.message)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                __builtin_trap();
        return 0;
    }
    for (const engine::ScriptCommand& c : *commands) {
        const std::string line = engine::FormatScriptCommand(c);
        engine::ScriptError again;
        auto reparsed = engine::ParseScript(line + "\n", again);
        if (!reparsed || reparsed->size() != 1 || (*reparsed)[0].op != c.op) __builtin_trap();
    }
    return 0;
}
