/*
 * Finds a hint's animation state name by a switch over the enum; with no default case, an
 * undefined number drops to the last return.
 */
#include "game/parkour/level/TutorialType.h"

const char* TutorialAnimName(TutorialType type) {
    switch (type) {
        case TutorialType::Move:
            return "Move";
        case TutorialType::Jump:
            return "Jump";
        case TutorialType::ScaleUp:
            return "ScaleUp";
        case TutorialType::ScaleDown:
            return "ScaleDown";
        case TutorialType::ChangeView:
            return "ChangeView";
    }
    return "";
}
