#pragma once
// Just enough UTF-8 for labels and text fields: step over whole characters, so wrapping,
// backspace and character limits never cut one in half.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Bytes of the character that starts at text[at] (1 for a stray byte); 0 at the end.
size_t CharLength(std::string_view text, size_t at);
size_t CountChars(std::string_view text);
// Removes the last character; nothing when empty.
void PopBack(std::string& text);
// The first `maxChars` characters.
std::string_view Prefix(std::string_view text, size_t maxChars);

}  // namespace engine::utf8
