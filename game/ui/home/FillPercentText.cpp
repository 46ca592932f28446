/*
 * Writes the fill amount as a rounded-down percentage, touching the text only when it changes.
 */
#include "game/ui/home/FillPercentText.h"

#include <algorithm>
#include <cmath>
#include <string>

void FillPercentText::Awake() {
    if (!label) label = GetComponent<engine::Text>();
}

void FillPercentText::LateUpdate() {
    if (!fill || !label) return;
    // 0.427 gives 42 and 0.999 gives 99; 100 needs a full bar.
    int percent = static_cast<int>(std::floor(std::clamp(fill->fillAmount, 0.0f, 1.0f) * 100.0f));
    std::string text = std::to_string(percent) + "%";
    if (label->text != text) label->text = text;
}
