// Sections: names | set-up | rival hooks | each frame | choosing a task | task sequences |
// the stuck rule and the theft's end.
#include "game/steal/SmAIController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/data/SkinType.h"
#include "game/lib/core/Fu.h"
#include "game/lib/core/Utils.h"
#include "game/skins/CharacterSkin.h"
#include "game/steal/Monster.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/steal/WorldLabels.h"

using engine::Vector2;
using engine::Vector3;

namespace {

float Now() {
    return engine::Time::GetTime();
}

Vector3 PositionOf(const engine::Component& c) {
    return c.GetTransform().Position();
}

}  // namespace

// ---- names ---------------------------------------------------------------------------------

std::string TaskName(SmAITask task) {
    switch (task) {
        case SmAITask::Idle:
            return "Idle";
        case SmAITask::MoveRandom:
            return "MoveRandom";
        case SmAITask::CollectMoney:
            return "CollectMoney";
        case SmAITask::BuyMonster:
            return "BuyMonster";
        case SmAITask::StealMonster:
            return "StealMonster";
        case SmAITask::LockRoom:
            return "LockRoom";
        case SmAITask::Attack:
            return "Attack";
        case SmAITask::Escape:
            return "Escape";
    }
    return "Idle";
}

std::string AITypeName(StealAIType type) {
    switch (type) {
        case StealAIType::Poor:
            return "Poor";
        case StealAIType::Normal:
            return "Normal";
        case StealAIType::Rich:
            return "Rich";
    }
    return "Normal";
}

// A character takes precedence over a monster and a monster over a room, as a task can have
// several targets at once: a hunt sets both the thief and the stolen monster.
std::string SmAIController::TargetName() const {
    if (targetCharacter) return targetCharacter->DisplayName();
    if (targetMonster) return targetMonster->GetGameObject().Name();
    if (targetRoom) return targetRoom->GetGameObject().Name();
    return "";
}

// ---- set-up --------------------------------------------------------------------------------

StealAIType SmAIController::TypeFromLook(int characterId, int backpackId, int petId) {
    // The character decides first, so a low one is Poor whatever it wears: character 2 with a pet
    // is Poor, character 5 with a pet is Rich, and character 5 with neither pet nor backpack is
    // Normal.
    if (characterId <= 2) return StealAIType::Poor;
    if (petId > 0 || backpackId > 0) return StealAIType::Rich;
    return StealAIType::Normal;
}

CharacterSkin* SmAIController::CreateCharacter() {
    // Without a randomLook callback the rival gets an empty model with a bare CharacterSkin.
    if (randomLook) return randomLook(GetTransform());
    auto* model = engine::GameObject::Create("Model", &GetTransform());
    return model->AddComponent<CharacterSkin>();
}

void SmAIController::Init(SmRoom* myRoom) {
    agent = GetComponent<engine::NavMeshAgent>();
    if (agent) {
        // The agent only plans the path; the motor moves the body. Update turns the agent's wish
        // into motor input and reports the real position back.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    SmBaseController::Init(myRoom);
    // The agent plans at the motor's speed, so its desired velocity divided by that speed gives
    // the share of full movement Update needs.
    if (agent && Motor()) agent->speed = Motor()->MoveSpeed();

    auto idOf = [this](SkinType kind) {
        // A missing skin or part counts as id 0, so a rival without a known character comes out as
        // Poor.
        if (!skin) return 0;
        auto it = skin->ids.find(kind);
        return it == skin->ids.end() ? 0 : it->second;
    };
    type = TypeFromLook(idOf(SkinType::Character), idOf(SkinType::Backpack), idOf(SkinType::Pet));
    switch (type) {
        case StealAIType::Poor:
            money = engine::Random::Range(1000, 3000);
            break;
        case StealAIType::Normal:
            money = engine::Random::Range(2000, 5000);
            break;
        case StealAIType::Rich:
            money = engine::Random::Range(6000, 12000);
            break;
    }
    SmRoom* home = Room();
    // Only a Rich rival gets the higher floor setting, and it is set before the random slots for
    // its first monsters are drawn.
    if (home) home->SetMaxFloor(type == StealAIType::Rich ? 1 : 0);
    int n = 0;
    switch (type) {
        case StealAIType::Poor:
            n = engine::Random::Range(1, 3);
            break;
        case StealAIType::Normal:
            n = engine::Random::Range(2, 5);
            break;
        case StealAIType::Rich:
            n = engine::Random::Range(6, 12);
            break;
    }
    SmMap* map = SmMap::I();
    if (home && map) {
        const std::vector<int> slots = home->GetRandomSlotId(n);
        for (int slotId : slots) {
            MonsterRarity rarity = MonsterRarity::Common;
            if (type == StealAIType::Normal)
                rarity = engine::Random::Value() > 0.7f ? MonsterRarity::Rare : MonsterRarity::Epic;
            else if (type == StealAIType::Rich)
                rarity = engine::Random::Value() > 0.7f ? MonsterRarity::Legendary : MonsterRarity::Mythic;
            const std::vector<int>& species = map->SpeciesOf(rarity);
            // When no species has the drawn rarity, the slot stays empty and the rival starts with
            // fewer monsters than drawn.
            if (species.empty()) continue;
            const int index = Bramble::Utils::GetRandom(species);
            MonsterVariant variant = MonsterVariant::Normal;
            if (type == StealAIType::Normal)
                variant = engine::Random::Value() > 0.7f ? MonsterVariant::Gold : MonsterVariant::Normal;
            else if (type == StealAIType::Rich)
                variant = Bramble::Utils::GetRandom<MonsterVariant>();
            map->CreateMonster(index, variant, home->GetSlot(slotId));
        }
    }
    // A random first wait, so rivals set up together do not all choose a task in the same frame.
    scanTaskInterval = engine::Random::Range(0.5f, 1.5f);
    const std::string lookName = GetGameObject().Name();
    // The object's old name is kept in brackets, which is why it is read before the new one is
    // set.
    GetGameObject().SetName(displayName + " (" + lookName + ")");
    stuckAnchor = PositionOf(*this);
    ShowName(false);
}

void SmAIController::ShowName(bool thief) {
    // Red while it runs off with someone's monster, so the player sees whom to hunt.
    const std::string text =
        thief ? "<b><color=\"red\">" + displayName + "</color></b>" : "<b>" + displayName + "</b>";
    // The label is created on the first call, made from Init; later calls only change its text.
    if (!nameLabel) {
        nameLabel =
            WorldLabelManager::Get().ShowLabel(&GetGameObject(), text, Vector3(0, NAME_HEIGHT, 0), 3.5f);
    } else {
        nameLabel->SetText(text);
    }
}

void SmAIController::OnDestroy() {
    WorldLabelManager::Hide(nameLabel);
}

// ---- rival hooks ---------------------------------------------------------------------------

void SmAIController::OnTargetRoomLocked(SmRoom& lockedRoom) {
    // Only a theft reacts here. A rival in the room for another reason is picked up by
    // CheckLockedAround.
    if (currTask != SmAITask::StealMonster) return;
    const bool inside = lockedRoom.IsPosInRoom(PositionOf(*this));
    // A room it set out to rob earlier and left long ago does not end the theft under way.
    if (!inside && targetRoom.get() != &lockedRoom) return;
    if (inside) {
        // A thief caught inside flees whether or not it carries anything. One that is outside with
        // its loot is left alone and keeps walking home.
        SetTask(SmAITask::Escape, Escape(&lockedRoom), "room locked around it");
    } else if (!Holding()) {
        Stop();
        SetIdle("target room locked");
    }
}

void SmAIController::OnMyMonsterStolen(Monster& mon) {
    // Queued before the task is asked for, because SetTask refuses an Attack while one is running.
    // The hunt under way then finds this monster in the queue when it is done with the current
    // thief.
    stolenMonsters.emplace_back(&mon);
    SetTask(SmAITask::Attack, Attack(), "monster stolen");
}

// ---- each frame ----------------------------------------------------------------------------

void SmAIController::Update() {
    // Runs first, so that a step aside that has just ended has the errand's destination back
    // before the path is read below.
    UpdateSidestep();
    SmCharacterMotor* motor = Motor();
    // Worked out afresh each frame; without an agent or a motor there is no path ahead.
    pathAhead = false;
    if (agent && motor) {
        const float left = agent->RemainingDistance();
        pathAhead = agent->HasPath() && left > agent->stoppingDistance + ARRIVED;
        if (left > agent->stoppingDistance) {
            const Vector3 desired = agent->DesiredVelocity();
            // The lower limit keeps the division below from dividing by zero when the motor
            // reports no speed.
            const float speed = std::max(motor->MoveSpeed(), 0.01f);
            // World velocity becomes a share of full speed: at speed 4, a wish of (3, 2) gives
            // (0.75, 0.5). Anything longer than 1 is cut back to length 1 below.
            moveHoriz = Vector2(desired.x / speed, desired.z / speed);
            if (moveHoriz.SqrMagnitude() > 1) moveHoriz = moveHoriz.Normalized();
        } else {
            moveHoriz = Vector2();
        }
        motor->SetMovement(moveHoriz);
        // The agent does not move the body, so it must be told where the motor has really brought
        // it; otherwise its plan would drift away from the character.
        agent->SetNextPosition(PositionOf(*this));
    }
    FollowLoot();
    CheckStuck();
    CheckLockedAround();
    // The wait runs down during a task as well, so a rival that comes back from a long errand may
    // choose again at once.
    if (scanTaskInterval > 0) {
        scanTaskInterval -= engine::Time::DeltaTime();
    } else if (currTask == SmAITask::Idle) {
        ChooseTask();
    }
}

// ---- choosing a task -----------------------------------------------------------------------

bool SmAIController::SetTask(SmAITask task, engine::Sequence sequence, const std::string& reason) {
    // A task gives way only to one later in the enum, and not to itself, so a running task is not
    // restarted. To go to a lower one, SetIdle has to come first.
    if (currTask >= task) return false;
    const SmAITask old = currTask;
    currTask = task;
    // The old sequence is stopped before the new one starts, so two of them do not steer the same
    // rival.
    StopSequence(runningTask);
    // The old task's targets are dropped here, so callers set the new ones only after this method
    // has returned true; set earlier, they would be wiped.
    targetMonster = nullptr;
    targetCharacter = nullptr;
    targetRoom = nullptr;
    hasTargetPoint = false;
    engine::EventLog::Write(
        "rival_task",
        {{"rival", displayName}, {"old", TaskName(old)}, {"new", TaskName(task)}, {"reason", reason}});
    runningTask = StartSequence(std::move(sequence));
    return true;
}

// Marks the task as over and no more: it does not stop the running sequence and leaves the targets
// until the next SetTask. The sequences call it as their last step.
void SmAIController::SetIdle(const std::string& reason) {
    if (currTask == SmAITask::Idle) return;
    engine::EventLog::Write("rival_task", {{"rival", displayName},
                                           {"old", TaskName(currTask)},
                                           {"new", TaskName(SmAITask::Idle)},
                                           {"reason", reason}});
    currTask = SmAITask::Idle;
}

Monster* SmAIController::PickCatwalkMonster() const {
    SmMap* map = SmMap::I();
    SmRoom* home = Room();
    if (!map || !home) return nullptr;
    // A tenth of what the rival is worth is the least it will spend, and its cash is the most.
    // With monsters worth 9000 and 3000 in cash it looks between 1200 and 3000 and takes the
    // dearest.
    const int64_t minPrice = (home->GetTotalMonsterPrice() + money) / 10;
    Monster* best = nullptr;
    // Oldest first: a later one of the same price does not replace it.
    for (const auto& ref : map->FreeMonsters()) {
        Monster* m = ref.get();
        // Monsters another character is already after are passed over, so rivals do not all run
        // for the same one.
        if (!m || m->Stage() != MonsterStage::Free || m->TargetedBy()) continue;
        if (m->Price() < minPrice || m->Price() > money) continue;
        if (!best || m->Price() > best->Price()) best = m;
    }
    return best;
}

void SmAIController::ChooseTask() {
    // Set before any return, so a scan that finds nothing to do is not repeated in the next frame.
    scanTaskInterval = static_cast<float>(engine::Random::Range(1, 10));
    SmRoom* home = Room();
    if (!home) return;
    // An open room comes before everything else; no other task is considered until it is locked.
    if (!home->IsLocked()) {
        SetTask(SmAITask::LockRoom, LockRoom(), "room open");
        return;
    }
    // Both stealing and buying need a place for the monster, so without a free slot the rival goes
    // straight on to the tasks below.
    if (home->GetFreeMonsterSlot()) {
        if (engine::Random::Value() < DO_STEAL_TRIGGER_RATE) {
            SmMap* map = SmMap::I();
            SmRoom* victim = map ? map->GetNearestStealableRoom(*this) : nullptr;
            if (victim) {
                for (SmMonsterSlot* slot : victim->GetSlots()) {
                    // The first slot that can be robbed and that nobody is after is taken. If
                    // there is none, the scan falls through to buying.
                    if (!slot->Stealable() || slot->CurrMonster()->TargetedBy()) continue;
                    if (SetTask(SmAITask::StealMonster, StealMonster(slot), "stealable room")) {
                        // Done only once SetTask has accepted the theft, as it clears all the
                        // targets.
                        victim->AddThief(*this);
                        targetRoom = victim;
                        targetMonster = slot->CurrMonster();
                        return;
                    }
                }
            }
        }
        if (engine::Random::Value() < DO_BUY_MONSTER_TRIGGER_RATE) {
            if (Monster* pick = PickCatwalkMonster()) {
                if (SetTask(SmAITask::BuyMonster, BuyMonster(pick), "affordable monster")) {
                    targetMonster = pick;
                    return;
                }
            }
        }
    }
    // The time is tested first, so the dice are rolled only when a visit is due. The delay counts
    // from the start of a round, not from its end.
    if (Now() - lastTimeCollectMoney > COLLECT_MONEY_DELAY &&
        engine::Random::Value() < DO_COLLECT_MONEY_TRIGGER_RATE) {
        lastTimeCollectMoney = Now();
        SetTask(SmAITask::CollectMoney, CollectMoney(), "slot visit due");
        return;
    }
    if (engine::Random::Value() < DO_RANDOM_MOVE_TRIGGER_RATE) {
        const Vector3 point = home->GetRandomPosOnSafe();
        if (SetTask(SmAITask::MoveRandom, MoveRandom(point), "wander")) {
            targetPoint = point;
            hasTargetPoint = true;
        }
    }
}

// ---- task sequences ------------------------------------------------------------------------

void SmAIController::Go(const Vector3& point) {
    // Remembered apart from the agent's own path, so that a replan or the end of a step aside can
    // send the agent there again.
    destination = point;
    hasDestination = true;
    // A step aside under way finishes first; the errand's path is planned after it.
    if (agent && (sidestepLeft <= 0 || sidestepBack)) agent->SetDestination(point);
}

void SmAIController::Stop() {
    hasDestination = false;
    // A step aside is cancelled as well; left running, it would make the next Go hold back its
    // path.
    sidestepLeft = 0;
    sidestepBack = false;
    if (agent) agent->ResetPath();
    moveHoriz = Vector2();
    pathAhead = false;
}

// Ends when the rival stops moving, which can also be because something called Stop, so callers
// that need it to have arrived must check for themselves.
engine::Sequence SmAIController::WalkTo(Vector3 point) {
    Go(point);
    // One frame lets Update read the new path before the wait below tests for movement; otherwise
    // the walk could look finished before it began.
    co_await engine::NextFrame();
    co_await engine::WaitWhile([this] { return Moving(); });
}

engine::Sequence SmAIController::MoveRandom(Vector3 point) {
    co_await WalkTo(point);
    SetIdle("arrived");
}

engine::Sequence SmAIController::LockRoom() {
    co_await engine::WaitSeconds(engine::Random::Range(1.0f, 10.0f));
    // The room is asked for after the wait and again after the walk, since it may be gone by the
    // time the sequence goes on.
    if (SmRoom* home = Room()) {
        targetRoom = home;
        co_await WalkTo(home->LockButtonPos());
        if (SmRoom* still = Room()) still->SetLock(true, LOCK_TIME);
    }
    SetIdle("room locked");
}

engine::Sequence SmAIController::CollectMoney() {
    SmRoom* home = Room();
    // The round is fixed at the start: a monster placed later is not visited. The entries are
    // references that can turn null, so a slot that disappears during the round is skipped.
    std::vector<engine::Ref<SmMonsterSlot>> visits;
    if (home) {
        for (SmMonsterSlot* slot : home->GetSlots()) {
            if (slot->HasMonster()) visits.emplace_back(slot);
        }
    }
    for (const auto& slot : visits) {
        if (!slot) continue;
        co_await WalkTo(PositionOf(*slot));
    }
    SetIdle("slots visited");
}

engine::Sequence SmAIController::BuyMonster(engine::Ref<Monster> monster) {
    // Reserved at once, so PickCatwalkMonster passes it over for the other rivals while this one
    // is on its way.
    if (monster) monster->SetTargetedBy(this);
    // An infinite start stands for no destination yet and makes the first pass of the loop call
    // Go.
    Vector3 last(std::numeric_limits<float>::infinity(), 0, std::numeric_limits<float>::infinity());
    // The chase ends when the monster is near enough, has been bought by someone else or is gone.
    // Distance is measured on the ground, leaving height out.
    while (monster && monster->Stage() == MonsterStage::Free &&
           Bramble::Fu::XZSqr(PositionOf(*this), PositionOf(*monster)) > MIN_SQR_DISTANCE_TO_BUY) {
        const Vector3 at = PositionOf(*monster);
        // The monster keeps walking, so the path is renewed, but only after it has moved far
        // enough; planning in each frame would be wasted work.
        if (!std::isfinite(last.x) || Bramble::Fu::XZSqr(at, last) > MIN_SQR_DISTANCE_TO_UPDATE) {
            Go(at);
            last = at;
        }
        co_await engine::NextFrame();
    }
    if (monster && monster->Stage() == MonsterStage::Free) monster->OnBuy(*this);
    Stop();
    // OnBuy reports nothing back and can refuse for lack of money or a slot, so the outcome is
    // read from the monster's owner.
    SetIdle(monster && monster->Owner() == this ? "bought" : "purchase gone");
}

engine::Sequence SmAIController::StealMonster(engine::Ref<SmMonsterSlot> slot) {
    if (!slot || !slot->CurrMonster()) {
        SetIdle("nothing to steal");
        co_return;
    }
    slot->CurrMonster()->SetTargetedBy(this);
    Go(PositionOf(*slot));
    co_await engine::NextFrame();
    // The approach is given up as soon as the slot can no longer be robbed, not only on arrival.
    auto approaching = [this, slot] { return Moving() && slot && slot->Stealable(); };
    co_await engine::WaitWhile(approaching);
    // The wait above ends for several reasons, so both conditions are tested again: the slot must
    // still be open to theft and the rival close to it.
    if (slot && slot->Stealable() &&
        (PositionOf(*this) - PositionOf(*slot)).SqrMagnitude() < MIN_SQR_DISTANCE_TO_STEAL) {
        Monster* mon = slot->CurrMonster();
        SmBaseController* owner = mon->Owner();
        mon->Steal(*this);
        // Steal returns nothing and may refuse, so the hand shows whether it worked.
        if (MonsterHolding() == mon) {
            // These two outlive the sequence: FollowLoot uses them to tell how the theft ended,
            // even if another task has replaced this one.
            loot = mon;
            lootOwner = owner;
            ShowName(true);
            engine::EventLog::Write("steal_start", {{"thief", displayName},
                                                    {"monster", mon->GetGameObject().Name()},
                                                    {"from", owner ? owner->DisplayName() : std::string()},
                                                    {"slot", slot->Id()}});
            co_await WalkTo(RoomGate());
        }
    }
    SetIdle(Holding() ? "walk home ended" : "steal ended");
}

engine::Sequence SmAIController::Attack() {
    // Loot of its own in hand goes home first: the agent keeps the destination it had.
    co_await engine::WaitWhile([this] { return Holding(); });
    // A short random delay gives the thief a head start.
    co_await engine::WaitSeconds(engine::Random::Range(1.0f, 3.0f));
    while (true) {
        engine::Ref<Monster> mon;
        while (!stolenMonsters.empty()) {
            engine::Ref<Monster> next = stolenMonsters.front();
            stolenMonsters.pop_front();
            // Entries that are out of date are thrown away here: a monster that was destroyed or
            // has changed owner is no longer worth a hunt. One being carried off still counts as
            // this rival's, because its slot has not changed.
            if (next && next->Owner() == this && next->GrabBy()) {
                mon = next;
                break;
            }
        }
        if (!mon) break;
        engine::Ref<SmBaseController> thief = mon->GrabBy();
        targetMonster = mon;
        targetCharacter = thief;
        Vector3 last(std::numeric_limits<float>::infinity(), 0, 0);
        // The chase lasts as long as the thief has something in its hands; after that the next
        // stolen monster in the queue is looked at.
        while (thief && thief->Holding()) {
            const Vector3 at = PositionOf(*thief);
            if (!std::isfinite(last.x) || (at - last).SqrMagnitude() > MIN_SQR_DISTANCE_TO_UPDATE) {
                Go(at);
                last = at;
            }
            SmCharacterMotor* motor = Motor();
            // A new blow waits for the last one to finish, and is struck only within reach.
            if (motor && !motor->Attacking() &&
                (at - PositionOf(*this)).SqrMagnitude() <= MIN_SQR_DISTANCE_TO_ATTACK)
                DoAttack();
            co_await engine::NextFrame();
        }
    }
    Stop();
    // The task stays Attack until the last swing is over, so no new errand is chosen in the middle
    // of it.
    co_await engine::WaitWhile([this] { return Motor() && Motor()->Attacking(); });
    SetIdle("hunt over");
}

engine::Sequence SmAIController::Escape(engine::Ref<SmRoom> room) {
    if (!room) {
        SetIdle("escape: room gone");
        co_return;
    }
    // Set here because SetTask has just cleared the targets.
    targetRoom = room;
    SmBaseController* roomOwner = room->Owner();
    engine::Log::Info(displayName + " stuck in " + (roomOwner ? roomOwner->DisplayName() : std::string()) +
                      "'s room, DoEscape!");
    Stop();
    // In the player's room the rival acts out being trapped, with blows and dashes for the gate.
    // In another rival's room it just waits a while and is then moved home.
    if (room->IsPlayerRoom()) {
        co_await PlayerRoomEscape(room);
        co_return;
    }
    co_await engine::WaitSeconds(ESCAPE_WAIT);
    // Dropped before the move, so the stolen monster does not travel home with the thief.
    if (Holding()) DropMonster();
    Teleport("escape");
    SetIdle("escaped");
}

engine::Sequence SmAIController::PlayerRoomEscape(engine::Ref<SmRoom> room) {
    SmMap* map = SmMap::I();
    engine::Ref<SmBaseController> player = map ? map->Player() : nullptr;
    targetCharacter = player;
    // Both are compared with the game clock, so the first blow and the first dash can come as soon
    // as that clock has passed their intervals.
    float lastSwing = 0, lastEscape = 0;
    while (room) {
        const Vector3 here = PositionOf(*this);
        // Without a player the distance is infinite: no blows are struck, but dashes for the gate
        // are allowed.
        const float sqrToPlayer =
            player ? (PositionOf(*player) - here).SqrMagnitude() : std::numeric_limits<float>::infinity();
        if (player && !Moving() && Motor()) Motor()->LookAt(PositionOf(*player));
        if (!Holding() && Now() - lastSwing > ESCAPE_SWING_INTERVAL &&
            sqrToPlayer <= MIN_SQR_DISTANCE_TO_ATTACK) {
            DoAttack();
            lastSwing = Now();
        }
        // A dash lasts one second and is made only while the player is far enough away; then the
        // rival stops and turns to the player again.
        if (Now() - lastEscape > ESCAPE_TRY_INTERVAL && sqrToPlayer > ESCAPE_TRY_SQR_DISTANCE) {
            Go(RoomGate());
            co_await engine::WaitSeconds(1);
            Stop();
            lastEscape = Now();
        }
        // The lock is about to open, so the rival heads for its own gate and waits out the rest
        // plus a margin. The remaining time is kept from going below zero in case the lock has
        // already run out.
        if (room && room->LockRemain() < ESCAPE_UNLOCK_SOON) {
            Go(RoomGate());
            co_await engine::WaitSeconds(static_cast<float>(std::max(room->LockRemain(), 0)) +
                                         ESCAPE_AFTER_UNLOCK);
            // Still inside after the lock should have opened means the way out failed, so it drops
            // what it holds and is moved home. Either way the escape ends here.
            if (room && room->IsPosInRoom(PositionOf(*this))) {
                Stop();
                if (Holding()) DropMonster();
                Teleport("escape");
                SmBaseController* roomOwner = room->Owner();
                engine::Log::Info(displayName + " Teleport from " +
                                  (roomOwner ? roomOwner->DisplayName() : std::string()) + "'s room!");
            }
            break;
        }
        co_await engine::NextFrame();
    }
    SetIdle("escaped");
}

void SmAIController::Teleport(const std::string& reason) {
    TeleportToMyRoom();
    sidestepLeft = 0;
    sidestepBack = false;
    // The agent keeps its own position, so it has to be moved along once the body is home;
    // otherwise it would plan from the locked room.
    if (agent) agent->Warp(PositionOf(*this));
    // The stuck rule starts afresh at the new place, so time spent trapped does not count against
    // the next walk.
    stuckAnchor = PositionOf(*this);
    stuckTime = 0;
    engine::EventLog::Write("rival_teleport", {{"rival", displayName}, {"reason", reason}});
}

// ---- the stuck rule and the theft's end ----------------------------------------------------

void SmAIController::FollowLoot() {
    // Both are tested because a destroyed monster empties the first reference while the second
    // still marks a theft that has not been reported.
    if (!loot && !lootOwner) return;
    Monster* mon = loot.get();
    if (mon && MonsterHolding() == mon) return;
    const std::string name = mon ? mon->GetGameObject().Name() : std::string("(gone)");
    const std::string from = lootOwner ? lootOwner->DisplayName() : std::string();
    // Once the monster has left the thief's hand, its owner decides: if its slot is now one of
    // this rival's, the theft succeeded.
    if (mon && mon->Owner() == this) {
        engine::EventLog::Write("steal_done", {{"thief", displayName}, {"monster", name}, {"from", from}});
    } else {
        std::string reason = "dropped";
        // A knockdown is tested first, as the monster may be back with its owner by then too, and
        // the blow is the more telling reason.
        if (Motor() && Motor()->IsDead())
            reason = "knocked down";
        else if (mon && mon->Owner() == lootOwner.get())
            reason = "returned";
        engine::EventLog::Write(
            "steal_foiled", {{"thief", displayName}, {"monster", name}, {"from", from}, {"reason", reason}});
    }
    // Clearing both makes sure each theft is reported once, and the name goes back to its usual
    // colour.
    loot = nullptr;
    lootOwner = nullptr;
    ShowName(false);
}

void SmAIController::CheckStuck() {
    const Vector3 here = PositionOf(*this);
    SmCharacterMotor* motor = Motor();
    // Standing still counts only while the rival wants to walk and is able to; being knocked down
    // or held by the motor is not being stuck.
    const bool trying = Moving() && !(motor && (motor->IsDead() || motor->LockUpdate()));
    // Progress means leaving a circle of radius STUCK_PROGRESS around the anchor, so jostling back
    // and forth on the spot does not reset the clock.
    if (!trying || Bramble::Fu::XZSqr(here, stuckAnchor) > STUCK_PROGRESS * STUCK_PROGRESS) {
        stuckAnchor = here;
        stuckTime = 0;
        nextReplan = STUCK_REPLAN;
        return;
    }
    stuckTime += engine::Time::DeltaTime();
    if (stuckTime >= nextReplan && stuckTime < STUCK_GIVE_UP) {
        // The next try moves on by one interval, so tries are spaced out. If the interval were 2
        // seconds and the limit 7, they would come at 2, 4 and 6, and at 7 the rival would give
        // up.
        nextReplan += STUCK_REPLAN;
        const bool aside = hasDestination && Sidestep();
        // When there is no way to step aside, the path to the same destination is planned again
        // from here.
        if (!aside && agent && hasDestination) agent->SetDestination(destination);
        engine::EventLog::Write("rival_stuck", {{"rival", displayName},
                                                {"task", TaskName(currTask)},
                                                {"seconds", stuckTime},
                                                {"action", aside ? "sidestep" : "replan"}});
        return;
    }
    if (stuckTime < STUCK_GIVE_UP) return;
    engine::EventLog::Write("rival_stuck", {{"rival", displayName},
                                            {"task", TaskName(currTask)},
                                            {"seconds", stuckTime},
                                            {"action", "give up"}});
    // Giving up also ends a theft: the loot is let go, and FollowLoot reports it in the next
    // frame.
    if (Holding()) DropMonster();
    Stop();
    stuckTime = 0;
    stuckAnchor = here;
    nextReplan = STUCK_REPLAN;
    // The walk it was on ends; a hunt or an escape sees the stop and carries on by its rules.
    if (currTask != SmAITask::Attack && currTask != SmAITask::Escape) {
        StopSequence(runningTask);
        SetIdle("stuck");
    }
}

bool SmAIController::Sidestep() {
    const std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Active();
    if (!agent || !mesh) return false;
    const Vector3 here = PositionOf(*this);
    // Away from the nearest other character within reach, the one most likely in the way.
    Vector3 away;
    float nearest = 9;  // squared: 3 units
    auto consider = [&](const SmBaseController* other) {
        if (!other || other == this) return;
        const Vector3 d = here - PositionOf(*other);
        const float sqr = d.x * d.x + d.z * d.z;
        // The lower bound skips a character standing on the same spot, where no direction can be
        // worked out and the division would blow up.
        if (sqr < nearest && sqr > 1e-6f) {
            nearest = sqr;
            away = Vector3(d.x, 0, d.z) / std::sqrt(sqr);
        }
    };
    if (SmMap* map = SmMap::I()) {
        consider(map->Player());
        for (const auto& ai : map->AIs()) consider(ai.get());
    }
    // A random first angle, so a second try does not test the same eight directions, which lie 45
    // degrees apart.
    const float start = engine::Random::Range(0.0f, 6.2831853f);
    Vector3 best;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int k = 0; k < 8; ++k) {
        const float angle = start + static_cast<float>(k) * 0.78539816f;
        const Vector3 dir(std::cos(angle), 0, std::sin(angle));
        engine::NavMeshHit hit;
        // Straight over the mesh: as far as it goes, when that is a real step.
        const Vector3 to = here + dir * SIDESTEP;
        const Vector3 end = mesh->Raycast(here, to, hit) ? hit.position : to;
        const float reach = Bramble::Fu::XZSqr(here, end);
        // Squared, this asks for at least twice STUCK_PROGRESS of open ground, enough for the step
        // to count as progress in CheckStuck.
        if (reach < STUCK_PROGRESS * STUCK_PROGRESS * 4) continue;
        // Longer steps score higher, and the direction away from the neighbour weighs up to 2
        // either way: a clear 1.5 units scores 3.5 straight away from it and -0.5 straight towards
        // it.
        const float score = std::sqrt(reach) + 2 * (dir.x * away.x + dir.z * away.z);
        if (score > bestScore) {
            bestScore = score;
            best = end;
        }
    }
    // The score is still infinite when all eight directions were too short; the agent then keeps
    // its path and the caller replans instead.
    if (!std::isfinite(bestScore) || !agent->SetDestination(best)) return false;
    sidestepLeft = SIDESTEP_TIME;
    sidestepBack = false;
    return true;
}

void SmAIController::UpdateSidestep() {
    if (sidestepLeft <= 0) return;
    const float dt = engine::Time::DeltaTime();
    // A step aside has two parts: the way out, which ends on arrival or when its time is up, and a
    // short way back, during which Go may set a path again.
    if (!sidestepBack) {
        const bool there = !agent || agent->RemainingDistance() <= agent->stoppingDistance + ARRIVED;
        if (there || sidestepLeft <= dt) {
            // Back onto the errand's path, with a moment for the agent to steer along it.
            sidestepBack = true;
            sidestepLeft = 0.25f;
            if (agent && hasDestination) agent->SetDestination(destination);
            // Leaving here keeps this frame's time from being taken off the quarter second just
            // set.
            return;
        }
    }
    sidestepLeft -= dt;
    if (sidestepLeft <= 0) {
        sidestepLeft = 0;
        sidestepBack = false;
    }
}

void SmAIController::CheckLockedAround() {
    // Without this the check would ask for a new escape in each frame the rival is trapped.
    if (currTask == SmAITask::Escape) return;
    SmMap* map = SmMap::I();
    if (!map) return;
    const Vector3 here = PositionOf(*this);
    for (const auto& room : map->rooms) {
        // Its own room is left out: being locked in at home is no reason to flee.
        if (!room || room.get() == Room() || !room->IsLocked() || !room->IsPosInRoom(here)) continue;
        // Locked in with the doors shut: it escapes as a thief caught inside does.
        SetTask(SmAITask::Escape, Escape(room.get()), "inside a locked room");
        return;
    }
}
