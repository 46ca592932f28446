#pragma once
// Brings a level's runners in, as the level driver's `startRunners` hook: where the dead come
// back (basic levels, the random stage) a repeating sequence on the driver keeps up to
// `maxAINumber` footprint runners, one at a time 1 to 5 s apart; elsewhere all of them start
// at once: colour-block runners on the board's start points, or footprint runners that in a
// lava level take the level checkpoint's route at once.
//
// Runners pass through each other and the player: a crowd at a checkpoint would otherwise wedge
// itself together.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"

class BaseAIController;
class GameManager;

class RunnerSpawner {
public:
    static constexpr float MIN_SPAWN_WAIT = 1;  // s before each new runner, drawn uniformly ...
    static constexpr float MAX_SPAWN_WAIT = 5;  // ... up to this
    static constexpr float RECOUNT_TIME = 1;    // s between looks at a level that is full
    static constexpr float PLACE_SPREAD = 1;    // m either way a runner lands off its spot (x, z)
    static constexpr const char* SPAWN_EVENT = "runner_spawn";

    // The hook: starts the runners of `level` (which has runners, GameManager::HasAI).
    static void StartRunners(GameManager& level);
    // One footprint runner at the player's checkpoint, or at the next one when the player is
    // nearer to that; added to the level's runners. Null (logged) when it cannot be made.
    static BaseAIController* SpawnFollowStep(GameManager& level);
    // Where a new footprint runner stands before the spread is added.
    static void PlaceOf(GameManager& level, engine::Vector3& position, engine::Quaternion& rotation);

private:
    static engine::Sequence Spawner(GameManager& level);
    static BaseAIController* Spawn(GameManager& level, const std::string& templateName,
                                   const engine::Vector3& position, const engine::Quaternion& rotation);
};
