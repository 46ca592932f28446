/*
 * Turns a level kind into its rules and its name, keeping no state. The rules start with
 * everything allowed, and each case only takes permissions away, so a kind without restrictions
 * needs no assignments.
 */
#include "game/parkour/level/GameType.h"

GameTypeFlags FlagsOf(GameType type, int maxAINumber) {
    GameTypeFlags f;
    switch (type) {
        case GameType::Basic:
        case GameType::RandomStage:
            break;
        case GameType::Scale:
            f.hasAI = false;
            break;
        // Runners stay allowed here: Lava with maxAINumber 2 keeps hasAI true.
        case GameType::Lava:
        case GameType::ColorBlock:
            f.hasCheckpoint = false;
            f.canRevive = false;
            break;
        case GameType::NoJump:
            f.canJump = false;
            f.hasAI = false;
            break;
    }
    // Only ever clears the flag: Basic with 0 loses its runners, while Scale with 2 still has
    // none.
    if (maxAINumber < 1) f.hasAI = false;
    return f;
}

const char* GameTypeName(GameType type) {
    switch (type) {
        case GameType::Basic:
            return "Basic";
        case GameType::Scale:
            return "Scale";
        case GameType::Lava:
            return "Lava";
        case GameType::NoJump:
            return "NoJump";
        case GameType::ColorBlock:
            return "ColorBlock";
        case GameType::RandomStage:
            return "RandomStage";
    }
    return "Basic";
}
