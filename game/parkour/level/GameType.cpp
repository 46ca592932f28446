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
    if (maxAINumber < 1) f.hasAI = false;
    return f;
}
