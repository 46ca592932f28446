#pragma once
// "Why did I die": the player's last seconds kept in a ring buffer of poses, and after a death
// (when the setting is on) played back on a see-through copy from a camera placed beside the
// fall or the obstacle, with the cause named. A tap, Escape, Return or the controller's A or B
// ends it early.
//
// It only watches the motor: the death, the lose popup and the respawn run on their own
// clocks exactly as without it, and the replay runs on real time so a paused game cannot hold
// it. The level's camera keeps following the player underneath; the replay's camera only draws
// in its place while the replay shows.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/parkour/ghost/GhostRun.h"

class Obj_FallingRock;

class CharacterMotor;
class GhostPuppet;
namespace engine {
class Camera;
class GameObject;
class PrimitiveCharacter;
class Text;
}  // namespace engine

// The cause shown for a death reason of the motor ("FallTooFar", "DeadZone-<zone>"), given
// whether a falling rock touched the player in the last seconds.
std::string DeathCauseText(const std::string& why, bool hitByRock);

class DeathReplay : public engine::Component {
public:
    static constexpr float WINDOW = 3.0f;  // s of game time kept and replayed
    static constexpr float SAMPLE_SPACING = 1.0f / 30;
    static constexpr size_t STATE_ROOM = 16;    // animation states named before the list grows
    static constexpr float PLAY_SPEED = 1.6f;   // 3 s fit in the time before the controls return
    static constexpr float HOLD_AT_END = 0.3f;  // s of real time on the last pose
    static constexpr float ROCK_REACH = 1.3f;   // m from the root that counts as a rock's hit
    static constexpr const char* FELL_TOO_FAR = "Fell too far";
    static constexpr const char* HIT_BY_ROCK = "Hit by a rock";
    static constexpr const char* LAVA = "Lava";
    static constexpr const char* SKIP_TEXT = "Tap to skip";
    static constexpr const char* START_EVENT = "death_replay";
    static constexpr const char* END_EVENT = "death_replay_end";
    // Every death's named cause, replay or not, in the event log and to analytics. Its own
    // event, so the "die" event keeps the parameters its readers expect.
    static constexpr const char* CAUSE_EVENT = "death_cause";

    // The buffer's poses, oldest first (tests).
    const std::vector<GhostSample>& Buffer() const { return buffer; }
    bool Playing() const { return playing; }
    const std::string& Cause() const { return cause; }
    // The poses being replayed, and how far into them the replay is (s of recorded time).
    const std::vector<GhostSample>& Replayed() const { return replayed.samples; }
    float ReplayClock() const { return clock; }

    void Skip();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Sample(CharacterMotor& motor);
    void Begin(const std::string& why);
    void Stop(bool skipped);
    void Build();
    void PlaceCamera();
    bool SkipPressed() const;
    bool RockNear(const engine::Vector3& position);

    std::vector<GhostSample> buffer;  // oldest first; its room is reused as poses age out
    float lastRockTime = -1000;
    std::vector<engine::Ref<engine::Component>> rocks;
    float rocksFoundAt = -1000;
    std::string cause;
    bool wasDead = false;
    bool playing = false;
    float clock = 0;
    float hold = 0;
    GhostRun replayed;
    engine::Ref<engine::PrimitiveCharacter> body;
    engine::Ref<GhostPuppet> puppet;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::GameObject> cameraObject;
    engine::Ref<engine::Camera> levelCamera;  // untagged while the replay draws
    std::string levelCameraTag;
};
