#pragma once
// What the two level selections share: filling a list of level buttons with progress and
// online counts, and sliding between the main list and the lava list.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/home/LevelSelectorUnit.h"

namespace LevelMenus {

// The online counts: the first button shows [3000, 4500), each later one 400 fewer at the
// bottom (down to 400) and 300 fewer at the top (down to 600).
inline constexpr int ONLINE_MIN = 3000, ONLINE_MAX = 4500;
inline constexpr int ONLINE_MIN_STEP = 400, ONLINE_MAX_STEP = 300;
inline constexpr int ONLINE_MIN_FLOOR = 400, ONLINE_MAX_FLOOR = 600;
inline constexpr float SWITCH_TIME = 0.25f;  // seconds, ease-in quadratic

// Buttons that are not active in the scene are skipped and take no place in the counts.
void Fill(const std::vector<LevelSelectorUnit*>& units);

// Slides `outgoing` off to the left and `incoming` in from the right; ignored while `moving`.
// `moving` must outlive the slide (it is the owner's field; the owner's object links it).
void Switch(engine::RectTransform* outgoing, engine::RectTransform* incoming, bool& moving,
            engine::Object* owner);

}  // namespace LevelMenus
