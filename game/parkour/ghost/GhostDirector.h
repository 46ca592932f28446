#pragma once
// Records the player's run of a level and runs the best one beside it. Added to the level
// driver's object when the level starts; it only reads the level and the player, so the run
// plays exactly as it would without it.
//
// Recording: the character's root, facing and animation state ten times a second of game
// time (and at every change of state), whatever the frame rate or the simulation step, plus
// the time each checkpoint was first reached. A run started from the level's beginning that
// reaches the goal is kept when it beats the stored ghost's time.
// Playback (when the ghost setting is on and a ghost is stored): a see-through copy with the
// player's name and best time over it. When the player comes back at a checkpoint, the ghost
// starts again from the time it passed there.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/parkour/ghost/GhostRun.h"

class CharacterMotor;
class GameManager;
class GhostPuppet;

namespace engine {
class PrimitiveCharacter;
}

class GhostDirector : public engine::Component {
public:
    static constexpr const char* SAVED_EVENT = "ghost_saved";
    // Samples reserved when recording starts: ten minutes at GhostRun::SAMPLE_INTERVAL.
    static constexpr size_t RESERVED_SAMPLES = 6000;

    // Adds a director to the level's object (once).
    static GhostDirector* Attach(GameManager& level);

    // The run being recorded and the ghost being shown (tests, the state dump).
    const GhostRun& Recording() const { return recording; }
    const std::optional<GhostRun>& Ghost() const { return ghost; }
    GhostPuppet* Puppet() const { return puppet.get(); }
    float GhostClock() const { return ghostClock; }
    float RunTime() const;

    void Start() override;
    void Update() override;
    // Quitting waits for the ghost being written, and tells of it while the event log is open.
    void OnApplicationQuit() override;

private:
    void Record(CharacterMotor& motor, float runTime);
    void Finish(CharacterMotor* motor, float runTime);
    void PlayGhost();
    void RestartGhost(int checkpoint);
    static std::string TimeText(float seconds);

    engine::Ref<GameManager> level;
    engine::Ref<engine::PrimitiveCharacter> playerBody;
    GhostRun recording;
    std::optional<GhostRun> ghost;
    engine::Ref<GhostPuppet> puppet;
    double startTime = 0;
    float nextSample = 0;
    int lastCheckpoint = 0;
    bool fromStart = true;
    bool wasDead = false;
    bool finished = false;
    float ghostClock = 0;
    float ghostOffset = 0;  // ghost clock minus run time
};
