#pragma once
// Shader property names as small integers. Names are interned once per run: the same name
// always gives the same id, so callers resolve their ids once and keep them.
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    static int PropertyToID(std::string_view name);
    // The name behind an id; empty for an id that was never handed out.
    static const std::string& PropertyName(int id);
};

// The per-object properties the built-in surface shader reads.
inline constexpr std::string_view PROPERTY_COLOR = "_Color";           // colour, replaces the material's
inline constexpr std::string_view PROPERTY_FADE = "_Fade";             // 1 fully shown .. 0 invisible
inline constexpr std::string_view PROPERTY_SCALE_TILE = "_ScaleTile";  // world tiles of 0.02/value m; 0 none
inline constexpr std::string_view PROPERTY_EMISSIVE_INTENSITY =
    "_EmissiveIntensity";  // own light, 0 none .. 1 full colour

}  // namespace engine
