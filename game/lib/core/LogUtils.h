#pragma once
// Coloured log lines through the log's rich-text markup, and readable text for sequences.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Bramble {

class LogUtils {
public:
    static constexpr const char* defaultColor = "#03A9F4";

    static void Log(std::string_view msg, std::string_view color = defaultColor);
    static void LogWarning(std::string_view msg, std::string_view color = defaultColor);
    static void LogError(std::string_view msg, std::string_view color = defaultColor);
    static std::string GetTextWithColor(std::string_view text, std::string_view color = defaultColor);

    // "null" for a missing sequence; otherwise every element's text joined with ", ".
    template <class Seq>
    static std::string GetString(const Seq* input) {
        if (input == nullptr) return "null";
        std::ostringstream out;
        bool first = true;
        for (const auto& element : *input) {
            if (!first) out << ", ";
            out << element;
            first = false;
        }
        return out.str();
    }
    template <class T>
    static std::string GetString(const std::vector<T>& input) {
        return GetString(&input);
    }

    // Debug drawing exists only in the editor; the game build draws nothing.
    template <class Points, class Color>
    static void DrawPolyLine(const Points&, const Color&, float = 0) {}
};

}  // namespace Bramble
