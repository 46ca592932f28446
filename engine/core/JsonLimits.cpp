/*
 * Scans the raw bytes once, tracking only string state and bracket depth.
 */
#include "engine/core/JsonLimits.h"

namespace engine {

std::string JsonDepthError(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so in "a\"[" the inner quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "nested deeper than " + std::to_string(maxDepth) + " levels at byte " +
                       std::to_string(i);
        } else if (c == ']' || c == '}') {
            // A stray closer leaves depth at 0, so "]][" still opens level 1.
            if (depth > 0) --depth;
        }
    }
    return "";
}

}  // namespace engine
