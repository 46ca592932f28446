#pragma once
// The kinds of parkour level, and what each kind allows. The values are stored in scene files.
enum class GameType { Basic = 0, Scale = 1, Lava = 2, NoJump = 3, ColorBlock = 4, RandomStage = 5 };

// What a level of one kind allows, fixed when the level starts.
struct GameTypeFlags {
    bool hasCheckpoint = true;  // progress is counted and saved per checkpoint
    bool canRevive = true;      // a dead player comes back at the checkpoint
    bool canJump = true;
    bool hasAI = true;  // runners share the course
};

// The rules of `type`; runners appear only when `maxAINumber` is at least 1. An undefined
// value gets the rules of a basic level.
GameTypeFlags FlagsOf(GameType type, int maxAINumber);

// The kind's name as scene files and the events file spell it; an undefined value reads "Basic".
const char* GameTypeName(GameType type);
