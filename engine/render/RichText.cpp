#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::white()},
        {"black", Color::black()},
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"yellow", Color::yellow()},
        {"orange", Color(1, 0.5f, 0, 1)},
        {"grey", Color(0.5f, 0.5f, 0.5f, 1)},
        {"gray", Color(0.5f, 0.5f, 0.5f, 1)},
    };
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

std::vector<RichTextRun> ParseRichText(std::string_view text, const Color& baseColor, bool baseBold) {
    std::vector<RichTextRun> runs;
    std::vector<Color> colors{baseColor};
    int boldDepth = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        bool bold = baseBold || boldDepth > 0;
        // Neighbours with the same style join, so measuring and drawing see fewer pieces.
        if (!runs.empty() && runs.back().bold == bold && runs.back().color == colors.back()) {
            runs.back().text += current;
        } else {
            runs.push_back({current, colors.back(), bold});
        }
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                Color c;
                if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (ParseHexColor(value, c) || NamedColor(value, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        handled = false;
                    }
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichTextRun& run : ParseRichText(text, Color::white())) out += run.text;
    return out;
}

}  // namespace engine
