/*
 * Turns label markup into runs of text that each have one style. Parse walks the string and asks
 * ReadTag about each '<'; a tag that applies ends the current piece and changes the bold depth or
 * the colour stack, and anything else stays in the text. ReadTag leaves colour values to
 * ParseColor, which can also be called alone. StripTags joins the runs of Parse, so both agree on
 * what counts as markup.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    Color color;
};

// ParseColor compares these with a lowercased value, so an entry with a capital letter would never
// match.
constexpr Named NAMES[] = {
    {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},          {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},       {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
};

enum class TagKind { None, BoldOpen, BoldClose, ColorOpen, ColorClose, Dropped };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    size_t length = 0;  // characters from '<' to '>' inclusive
};

// Reads the tag that starts at text[at] == '<'.
Tag ReadTag(std::string_view text, size_t at) {
    // The tag ends at the first '>', so in "<a <b>" the body is "a <b", which is no tag. Parse
    // then moves on by one character and still finds the "<b>" inside.
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return {};
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.length = close - at + 1;
    std::string lower = Lower(body);
    if (lower == "b") {
        tag.kind = TagKind::BoldOpen;
    } else if (lower == "/b") {
        tag.kind = TagKind::BoldClose;
    } else if (lower == "/color") {
        tag.kind = TagKind::ColorClose;
    } else if (lower.rfind("color=", 0) == 0) {
        std::string_view value = body.substr(6);
        // At least two characters are needed, or a lone quote would count as both the opening and
        // the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        auto c = RichText::ParseColor(value);
        // A colour that does not parse makes the whole tag unknown, so it is shown and opens
        // nothing.
        if (!c) return {};
        tag.kind = TagKind::ColorOpen;
        tag.color = *c;
    } else if (lower == "i" || lower == "/i" || lower == "/size" || lower.rfind("size=", 0) == 0) {
        tag.kind = TagKind::Dropped;
    }
    return tag.kind == TagKind::None ? Tag{} : tag;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        std::string lower = Lower(value);
        for (const auto& n : NAMES) {
            if (lower == n.name) return n.color;
        }
        return std::nullopt;
    }
    std::string_view hex = value.substr(1);
    // Digits are checked before the lambdas run, so HexDigit's -1 never enters the sums.
    for (char c : hex) {
        if (HexDigit(c) < 0) return std::nullopt;
    }
    auto byte = [&](size_t i) {
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
        return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
    };
    // Multiplying by 17 doubles the digit, as in short hex colours: 'F' gives 15 * 17 = 255 and
    // '8' gives 136, the same as "88".
    auto nibble = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
    if (hex.size() == 6) return Color(byte(0), byte(2), byte(4), 1);
    if (hex.size() == 8) return Color(byte(0), byte(2), byte(4), byte(6));
    if (hex.size() == 3) return Color(nibble(0), nibble(1), nibble(2), 1);
    return std::nullopt;
}

std::vector<RichRun> RichText::Parse(std::string_view text, bool richText) {
    std::vector<RichRun> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back({std::string(text), false, std::nullopt});
        return runs;
    }
    // Bold needs only a depth, while colours need a stack so that a closing tag brings back the
    // outer colour. In "<b>A<b>B</b>C</b>D" the depth goes 1, 2, 1, 0, giving a bold "ABC" and a
    // plain "D". The two are tracked apart, so bold and colour tags may overlap, and a tag left
    // open lasts to the end.
    int boldDepth = 0;
    std::vector<Color> colors;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        bool bold = boldDepth > 0;
        std::optional<Color> color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        if (!runs.empty() && runs.back().bold == bold && runs.back().color == color) {
            runs.back().text.append(piece);
        } else {
            runs.push_back({std::string(piece), bold, color});
        }
    };

    size_t i = 0, plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Tag tag = ReadTag(text, i);
        bool applies = tag.kind != TagKind::None && !(tag.kind == TagKind::BoldClose && boldDepth == 0) &&
                       !(tag.kind == TagKind::ColorClose && colors.empty());
        if (!applies) {
            ++i;  // shown as text
            continue;
        }
        // The text before the tag is added first, because it still has the style from before the
        // tag. Dropped tags change no style, so "a<i>b</i>c" merges back into one run.
        append(text.substr(plainStart, i - plainStart));
        switch (tag.kind) {
            case TagKind::BoldOpen:
                ++boldDepth;
                break;
            case TagKind::BoldClose:
                --boldDepth;
                break;
            case TagKind::ColorOpen:
                colors.push_back(tag.color);
                break;
            case TagKind::ColorClose:
                colors.pop_back();
                break;
            default:
                break;
        }
        i += tag.length;
        plainStart = i;
    }
    append(text.substr(plainStart));
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // Tags that Parse shows as text remain in the result.
    for (const auto& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace engine
