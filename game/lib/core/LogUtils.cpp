/*
 * Wraps a message in colour markup, then hands it to the engine log at info, warning or error
 * level.
 */
#include "game/lib/core/LogUtils.h"

#include "engine/core/Log.h"

namespace Bramble {

// Both views are copied into the returned string, so they need to stay valid only during the call.
std::string LogUtils::GetTextWithColor(std::string_view text, std::string_view color) {
    std::string out = "<color=";
    out += color;
    out += ">";
    out += text;
    out += "</color>";
    return out;
}

void LogUtils::Log(std::string_view msg, std::string_view color) {
    engine::Log::Info(GetTextWithColor(msg, color));
}

void LogUtils::LogWarning(std::string_view msg, std::string_view color) {
    engine::Log::Warning(GetTextWithColor(msg, color));
}

void LogUtils::LogError(std::string_view msg, std::string_view color) {
    engine::Log::Error(GetTextWithColor(msg, color));
}

}  // namespace Bramble
