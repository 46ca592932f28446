#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps to how far its
// value has travelled. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween always
// starts and lands on its authored values; Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The curve a tween gets unless told otherwise.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased progress for progress `t`; `t` outside [0, 1] is clamped.
float EvaluateEase(Ease ease, float t);

// The curve's name as authored in content ("OutQuad"), and back; nullopt for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
