#pragma once
// Constants shared across the parkour game.
#include <array>

namespace Const {
// The order in which character skins are offered at checkpoints.
inline constexpr std::array<int, 11> SKIN_OFFER_ID = {2, 1, 5, 3, 6, 7, 4, 10, 11, 12, 13};
// The character skin of the seventh daily gift.
inline constexpr int MYSTERY_SKIN = 8;
inline constexpr const char* MAIN_GAME_SCENE = "CourseWorld";
// Shared waits of timed sequences, in seconds.
inline constexpr float WAIT_1S = 1.0f;
inline constexpr float WAIT_0D1S = 0.1f;
}  // namespace Const
