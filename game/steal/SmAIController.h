#pragma once
// A rival player of the steal mode. It walks the map on the navigation mesh (the agent plans,
// the motor moves) and runs one task at a time: lock its room, rob another room (the player's
// first), buy from the catwalk, visit its slots, wander, hunt whoever robbed it, or escape from
// a room that locked around it. A task's value is its priority: a task replaces the running
// one only when its value is higher.
//
// Sections: types | constants | state | set-up | rival hooks | engine hooks | tasks.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/steal/SmBaseController.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine
class SmMonsterSlot;
class WorldLabelFollower;

// ---- types ---------------------------------------------------------------------------------

enum class StealAIType { Poor = 0, Normal = 1, Rich = 2 };
enum class SmAITask {
    Idle = 0,
    MoveRandom = 1,
    CollectMoney = 2,
    BuyMonster = 3,
    StealMonster = 4,
    LockRoom = 5,
    Attack = 6,
    Escape = 7,
};
std::string TaskName(SmAITask task);
std::string AITypeName(StealAIType type);

class SmAIController : public SmBaseController {
public:
    // ---- constants ----
    static constexpr float MIN_SQR_DISTANCE_TO_UPDATE = 0.04f;  // a chased target moved 0.2 units
    static constexpr float DO_STEAL_TRIGGER_RATE = 0.25f;
    static constexpr float DO_BUY_MONSTER_TRIGGER_RATE = 0.75f;
    static constexpr float DO_COLLECT_MONEY_TRIGGER_RATE = 0.5f;
    static constexpr float DO_RANDOM_MOVE_TRIGGER_RATE = 0.5f;
    static constexpr float COLLECT_MONEY_DELAY = 20;         // s between two slot visits at least
    static constexpr float MIN_SQR_DISTANCE_TO_BUY = 0.09f;  // horizontal, 0.3 units
    static constexpr float MIN_SQR_DISTANCE_TO_STEAL = 1.0f;
    static constexpr float MIN_SQR_DISTANCE_TO_ATTACK = 2.25f;  // 1.5 units
    static constexpr int LOCK_TIME = 60;                        // s a rival locks its room for
    static constexpr float ESCAPE_WAIT = 5;                     // s in another rival's room before going home
    static constexpr float ESCAPE_SWING_INTERVAL = 5;           // s between swings at the player
    static constexpr float ESCAPE_TRY_INTERVAL = 7;             // s between tries to walk out
    static constexpr float ESCAPE_TRY_SQR_DISTANCE = 9;         // the player more than 3 units away
    static constexpr float ESCAPE_UNLOCK_SOON = 4;              // s of lock left when it heads out
    static constexpr float ESCAPE_AFTER_UNLOCK = 3;             // s after the lock before the teleport
    // Stuck rule: wanting to move but covering less than STUCK_PROGRESS units for STUCK_REPLAN
    // seconds plans the path again; after STUCK_GIVE_UP seconds the errand is dropped (a theft
    // in hand is let go, so it ends rather than hanging on). Other characters are not on the
    // mesh, so a path planned again runs into the same one standing in a doorway or by a wall:
    // each replan first steps up to SIDESTEP units aside, away from the nearest character, for
    // at most SIDESTEP_TIME seconds, and only then walks the errand's path again.
    static constexpr float STUCK_PROGRESS = 0.5f;  // units
    static constexpr float STUCK_REPLAN = 2;       // s
    static constexpr float STUCK_GIVE_UP = 7;      // s
    static constexpr float SIDESTEP = 2;           // units
    static constexpr float SIDESTEP_TIME = 1.5f;   // s
    static constexpr float ARRIVED = 0.3f;         // units of path left that count as there
    static constexpr float NAME_HEIGHT = 2.5f;     // units above the feet of the name over its head

    // The random look (a model with random skin ids, naming the object); set by the shell.
    // Unset, a rival wears a bare model.
    static inline std::function<CharacterSkin*(engine::Transform& parent)> randomLook;

    // ---- state ----
    StealAIType Type() const { return type; }
    SmAITask CurrTask() const { return currTask; }
    std::string DisplayName() const override { return displayName; }
    // Wants to walk: steering along a path, with more than ARRIVED units of it left (another
    // character in the way slows the steering to almost nothing, which is not arriving), or
    // stepping aside from something in its way (until its errand's path is under way again).
    bool Moving() const { return moveHoriz.SqrMagnitude() > 0.001f || pathAhead || sidestepLeft > 0; }
    engine::NavMeshAgent* Agent() const { return agent.get(); }
    // What the running task is after: a monster, a slot's monster, a thief or a point.
    std::string TargetName() const;
    // Seconds it has wanted to move without getting anywhere (the stuck rule's clock).
    float StuckTime() const { return stuckTime; }
    float ScanTaskInterval() const { return scanTaskInterval; }

    // ---- set-up ----
    void SetDisplayName(const std::string& name) { displayName = name; }
    void Init(SmRoom* room) override;
    // Wealth from the look's skin ids.
    static StealAIType TypeFromLook(int characterId, int backpackId, int petId);

    // ---- rival hooks ----
    void OnTargetRoomLocked(SmRoom& room) override;
    void OnMyMonsterStolen(Monster& mon) override;

    // ---- engine hooks ----
    void Update() override;

protected:
    CharacterSkin* CreateCharacter() override;

private:
    StealAIType type = StealAIType::Normal;
    SmAITask currTask = SmAITask::Idle;
    std::string displayName;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<WorldLabelFollower> nameLabel;
    float scanTaskInterval = 1;
    float lastTimeCollectMoney = 0;
    engine::Vector2 moveHoriz;
    bool pathAhead = false;  // more than ARRIVED units of its path still to walk
    engine::SequenceHandle runningTask;
    std::deque<engine::Ref<Monster>> stolenMonsters;

    // What the task is after, for the dump and the events.
    engine::Ref<Monster> targetMonster;
    engine::Ref<SmBaseController> targetCharacter;
    engine::Ref<SmRoom> targetRoom;
    engine::Vector3 targetPoint;
    bool hasTargetPoint = false;
    // The monster it carries off, followed until the theft ends.
    engine::Ref<Monster> loot;
    engine::Ref<SmBaseController> lootOwner;
    // The stuck rule's state.
    engine::Vector3 destination, stuckAnchor;
    bool hasDestination = false;
    float stuckTime = 0, nextReplan = STUCK_REPLAN;
    // s of the step aside still to walk, then of the grace while the errand's path starts
    // again (sidestepBack); 0: on the errand's path.
    float sidestepLeft = 0;
    bool sidestepBack = false;

    // ---- tasks ----
    bool SetTask(SmAITask task, engine::Sequence sequence, const std::string& reason);
    void SetIdle(const std::string& reason);
    void ChooseTask();
    Monster* PickCatwalkMonster() const;
    void Go(const engine::Vector3& point);
    void Stop();
    engine::Sequence WalkTo(engine::Vector3 point);
    engine::Sequence MoveRandom(engine::Vector3 point);
    engine::Sequence LockRoom();
    engine::Sequence CollectMoney();
    engine::Sequence BuyMonster(engine::Ref<Monster> monster);
    engine::Sequence StealMonster(engine::Ref<SmMonsterSlot> slot);
    engine::Sequence Attack();
    engine::Sequence Escape(engine::Ref<SmRoom> room);
    engine::Sequence PlayerRoomEscape(engine::Ref<SmRoom> room);
    void FollowLoot();
    void CheckStuck();
    bool Sidestep();
    void UpdateSidestep();
    void CheckLockedAround();
    void Teleport(const std::string& reason);
    void ShowName(bool thief);
    void OnDestroy() override;
};
