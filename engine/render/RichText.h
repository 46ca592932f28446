#pragma once
// The small rich-text language of labels: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name
// (white, black, red, green, blue, yellow, orange, grey) until </color>, and <b> until </b>.
// Tags nest. A tag that is not one of these, or is not closed with '>', stays as plain text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichTextRun {
    std::string text;  // may contain '\n'
    Color color;
    bool bold = false;
};

std::vector<RichTextRun> ParseRichText(std::string_view text, const Color& baseColor, bool baseBold = false);
// The text without its tags.
std::string StripRichText(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA" (case-insensitive); false leaves `out` alone.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
