/*
 * Steps through UTF-8 text by whole characters. CharLength decides where each character ends, and
 * the other functions build on it. Inside the text it returns at least 1, so their loops always
 * advance, even over malformed bytes.
 */
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine::utf8 {

size_t CharLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    // A character cut off by the end counts as what is left: E2 82 at the end gives 2, not 3.
    n = std::min(n, text.size() - at);
    // A lead byte without its continuation bytes counts alone.
    for (size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

size_t CountChars(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) ++count;
    return count;
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && text.size() - i < 4) --i;
    // For "a" followed by A9, i steps back to 0, but CharLength gives 1 against 2 bytes, so only
    // A9 goes.
    if (CharLength(text, i) != text.size() - i) i = text.size() - 1;  // stray continuation byte
    text.erase(i);
}

std::string_view Prefix(std::string_view text, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < text.size(); ++n) i += CharLength(text, i);
    return text.substr(0, i);
}

}  // namespace engine::utf8
