#pragma once
// Rich-text markup of labels: <b>bold</b> and <color=#RRGGBB>colour</color> (also #RRGGBBAA,
// #RGB and the common colour names), nestable. <i>, <size=N> and their closing tags are
// accepted and dropped (the labels have one face and one size). Anything else that looks like
// a tag, a closing tag with nothing open, or a colour that does not parse is shown as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichRun {
    std::string text;
    bool bold = false;
    std::optional<Color> color;  // none: the label's own colour
};

class RichText {
public:
    // The text split into runs of one style; adjacent runs of the same style are merged.
    // Without `richText` the whole string is one plain run.
    static std::vector<RichRun> Parse(std::string_view text, bool richText = true);
    // The text without its markup.
    static std::string StripTags(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; none when it does not parse.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
