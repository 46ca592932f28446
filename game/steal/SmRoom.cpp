// Sections: the parts (door, lock button, slot, floor) | the room | lock | zones.
#include "game/steal/SmRoom.h"

#include <algorithm>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/lib/core/Fu.h"
#include "game/lib/core/NumberText.h"
#include "game/steal/ISmHud.h"
#include "game/steal/Monster.h"
#include "game/steal/SmBaseController.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/WorldLabels.h"

using engine::Vector2;
using engine::Vector3;

// ---- the parts -----------------------------------------------------------------------------

void SmAuthDoor::SetOwner(SmBaseController* ownerController) {
    owner = ownerController;
    if (!ownerController) return;
    auto* character = ownerController->GetComponent<engine::CharacterController>();
    if (!character) return;
    // The door does not open for its owner. Its colliders ignore the owner's character controller,
    // one pair at a time, and go on blocking everyone else. An owner without such a controller
    // gets no exception.
    for (engine::Collider* wall : GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        engine::Physics::IgnoreCollision(wall, character, true);
    }
}

// Makes the button unusable by touch while its lights and countdown keep working. Both the button
// and the collider's object lose their tag, because the player's contact handler recognises a lock
// button by tag.
void SmLockButton::DisableTrigger() {
    GetGameObject().SetTag(SmConst::Tags::Untagged);
    if (col) {
        col->GetGameObject().SetTag(SmConst::Tags::Untagged);
        engine::Destroy(col.get());
    }
    col = nullptr;
}

void SmLockButton::SetLock(bool isLock) {
    // The red light doubles as the button's state. A repeated call with the same state ends here,
    // so a second countdown label isn't created over the first.
    if (red && red->ActiveSelf() == isLock) return;
    if (red) red->SetActive(isLock);
    if (green) green->SetActive(!isLock);
    if (!isLock) {
        WorldLabelManager::Hide(timeText);
    } else {
        // The label starts empty; SmRoom::Countdown writes the seconds into it. That is why the
        // room switches the button before it starts the countdown.
        timeText = WorldLabelManager::Get().ShowLabel(textPos ? textPos.get() : &GetGameObject(), "", {},
                                                      WorldLabelManager::BASE_SIZE);
    }
}

void SmLockButton::SetTimeText(int time) {
    if (timeText) timeText->SetText(std::to_string(time) + "s");
}

bool SmMonsterSlot::Stealable() const {
    // A monster that is arriving, being carried or fusing still occupies its slot but cannot be
    // taken from it.
    return HasMonster() && currMonster->Stage() == MonsterStage::InSlot;
}

void SmMonsterSlot::Init(SmBaseController* ownerController, int floorIdx, int idx) {
    owner = ownerController;
    // Floor 1, index 3 becomes 103. Ids stay unique within a room as long as a floor has at most
    // 100 slots.
    id = floorIdx * 100 + idx;
}

// Only records who has the slot, and hides the label when it empties; Occupy also moves the
// monster to the display spot.
void SmMonsterSlot::SetMonster(Monster* monster) {
    currMonster = monster;
    if (!monster) WorldLabelManager::Hide(text);
}

void SmMonsterSlot::Occupy(Monster& monster) {
    SetMonster(&monster);
    // Without a display object the monster stands at the slot's own position.
    const engine::Transform& display = monsterDisplay ? monsterDisplay->GetTransform() : GetTransform();
    monster.SetTransform(display.Position(), display.Rotation());
}

std::string SmMonsterSlot::InfoText(const Monster& monster, const std::string& current) {
    switch (monster.Stage()) {
        case MonsterStage::MovingToRoom:
            return "Arriving";
        case MonsterStage::InSlot: {
            std::string s =
                "Collect\n<color=\"green\">" + Bramble::Fu::ToMoneyText(monster.Money()) + "</color>";
            // The offline line appears only once that money exceeds the monster's selling price:
            // at a price of 500, an amount of 500 stays hidden and 501 is shown.
            if (monster.OfflineMoney() > monster.SellPrice()) {
                s += "\n" + Bramble::Fu::ToMoneyText(monster.OfflineMoney()) + "(Offline)";
            }
            return s;
        }
        case MonsterStage::Grabbing:
            // One stage covers both cases: the owner carrying its own monster is moving it, anyone
            // else is stealing it.
            return monster.GrabBy() == monster.Owner() ? "<color=\"yellow\">Moving</color>"
                                                       : "<color=\"red\">Stolen</color>";
        case MonsterStage::InFuse:
            return "<color=\"purple\">Fusing</color>";
        // A free monster has no text of its own, so the current text is handed back and the label
        // stays as it was.
        case MonsterStage::Free:
            break;
    }
    return current;
}

void SmMonsterSlot::RefeshInfoText() {
    // Slots of other characters never get an info label.
    if (!owner || !owner->IsPlayer()) return;
    if (!text) {
        text = WorldLabelManager::Get().ShowLabel(textDisplay ? textDisplay.get() : &GetGameObject(), "", {},
                                                  WorldLabelManager::BASE_SIZE);
    }
    // A hidden label or an empty slot is left alone; InfoText needs a monster to describe.
    if (!text || !text->GetGameObject().ActiveSelf() || !currMonster) return;
    text->SetText(InfoText(*currMonster, text->Text()));
}

void SmMonsterSlot::OnDestroy() {
    // The label is shown by WorldLabelManager rather than by the slot, so it is hidden explicitly
    // when the slot goes.
    WorldLabelManager::Hide(text);
}

void SmFloor::Init(SmBaseController* owner, int floorIdx, int maxSlotNumber) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // With a maximum of 3 on a floor of 5, slots 0 to 2 get owner and id, while 3 and 4 are
        // switched off. SmRoom::SetMaxFloor later passes over slots that are switched off. A
        // maximum of 0 switches off the whole row.
        if (maxSlotNumber < 0 || static_cast<int>(i) < maxSlotNumber) {
            slots[i]->Init(owner, floorIdx, static_cast<int>(i));
        } else {
            slots[i]->GetGameObject().SetActive(false);
        }
    }
    if (lockDoor) lockDoor->SetOwner(owner);
}

void SmFloor::SetLock(bool isLock) {
    // The door object's active flag is the lock itself: SmAuthDoor::Standing reads the same flag.
    if (lockDoor) lockDoor->GetGameObject().SetActive(isLock);
}

// ---- the room ------------------------------------------------------------------------------

void SmRoom::AddThief(SmBaseController& thief) {
    // The limit is not enforced here; Stealable applies it when a room is considered as a target.
    currThieves.emplace_back(&thief);
    RefreshNameLabel();
}

std::string SmRoom::NameLabelText() const {
    std::string text = "<b>" + roomName + "</b>";
    if (!currThieves.empty())
        text += "\n<color=\"red\">THIEVES " + std::to_string(currThieves.size()) + "/" +
                std::to_string(MAX_THIEF_NUMBER) + "</color>";
    return text;
}

void SmRoom::RefreshNameLabel() {
    if (nameLabel) nameLabel->SetText(NameLabelText());
}

engine::Transform& SmRoom::StartPoint() const {
    // Also the fallback spot for both random position methods, so it has to give a place even when
    // the scene sets none.
    return startPointAndSafeRange ? startPointAndSafeRange->GetTransform() : GetTransform();
}

Vector3 SmRoom::LockButtonPos() const {
    return lockButton ? lockButton->GetTransform().Position() : GetTransform().Position();
}

bool SmRoom::IsPlayerRoom() const {
    return owner && owner->IsPlayer();
}

bool SmRoom::Stealable() const {
    // A room already at MAX_THIEF_NUMBER is refused even when open. SetLock and Countdown empty
    // the list, which makes the room available again.
    if (IsLocked() || static_cast<int>(currThieves.size()) >= MAX_THIEF_NUMBER) return false;
    for (const auto& [slotId, slot] : id2ActiveSlot) {
        // One occupied slot is enough, whatever its monster's stage; SmMonsterSlot::Stealable
        // makes the finer test.
        if (slot && slot->HasMonster()) return true;
    }
    return false;
}

// Gives the room its owner, slot ids, first lock, labels and bounds. It has to run before
// SetMaxFloor, which copies the slot ids into its list and would otherwise record 0 for slots not
// yet set up.
void SmRoom::Init(SmBaseController* ownerController) {
    owner = ownerController;
    const bool player = ownerController && ownerController->IsPlayer();
    SmMap* map = SmMap::I();
    for (size_t i = 0; i < floors.size(); ++i) {
        if (!floors[i]) continue;
        // Only the player's upper floors are limited to the map's slot bonus. The ground floor and
        // the rooms of others pass -1, which keeps all their slots.
        const int n = (i > 0 && player && map) ? map->SlotBonus() : -1;
        floors[i]->Init(ownerController, static_cast<int>(i), n);
    }
    const int lockBase = map ? map->LockBaseTime() : Excel::StealModeSetting::lockBaseTime;
    engine::GameObject* nameAt = nameDisplay ? nameDisplay.get() : &GetGameObject();
    if (player) {
        roomName = PLAYER_ROOM_NAME;
        const float multi = map ? map->CashMulti() : 1.0f;
        multiLabel = WorldLabelManager::Get().ShowLabel(
            &StartPoint().GetGameObject(),
            "<b>CASH MULTI: x" + Bramble::NumberText::Format(multi, 7) + "</b>", Vector3(0, 3, 0), 5);
        // Until the tutorial is completed the player's room starts open. Afterwards it starts
        // locked for a third of the base time, in whole seconds: a base of 60 gives 20.
        if (SmData::Cache().TutorialCompleted()) SetLock(true, lockBase / 3);
    } else if (ownerController) {
        roomName = ownerController->DisplayName();
        // Rooms of other characters start with a random lock of at least a third of the base time,
        // so they tend to open at different moments.
        SetLock(true, engine::Random::Range(lockBase / 3, lockBase));
        if (lockButton) lockButton->DisableTrigger();
    }
    // Created after the owner branch because its text needs roomName. The SetLock calls above may
    // find no label yet, which RefreshNameLabel allows for.
    nameLabel = WorldLabelManager::Get().ShowLabel(nameAt, NameLabelText(), {}, 5);
    if (roomBoxBounds) {
        const engine::Transform& t = roomBoxBounds->GetTransform();
        // The box becomes a rectangle along the world axes, with z stored in the Vector2's y. A
        // centre x of 10 and a width of 8 give 6 to 14.
        const Vector3 centre = t.TransformPoint(roomBoxBounds->center);
        const Vector3 size = Vector3::Scale(roomBoxBounds->size, t.LossyScale());
        roomZoneXZMin = Vector2(centre.x - size.x / 2, centre.z - size.z / 2);
        roomZoneXZMax = Vector2(centre.x + size.x / 2, centre.z + size.z / 2);
    }
}

void SmRoom::SetMaxFloor(int idx) {
    // The highest open floor never goes down, and it stops at the last existing one: with two
    // floors, asking for 5 gives 1, and asking for 0 afterwards keeps 1.
    idx = std::max(idx, maxFloorIdx);
    maxFloorIdx = std::min(idx, static_cast<int>(floors.size()) - 1);
    // The list is rebuilt from nothing on each call, so repeating a call adds no duplicates. It
    // runs floor by floor and in slot order, an order the lookups below depend on.
    id2ActiveSlot.clear();
    for (int f = 0; f < static_cast<int>(floors.size()); ++f) {
        SmFloor* floor = floors[static_cast<size_t>(f)].get();
        if (!floor) continue;
        if (f > maxFloorIdx) {
            floor->GetGameObject().SetActive(false);
            continue;
        }
        floor->GetGameObject().SetActive(true);
        for (const auto& slot : floor->slots) {
            // Slots that SmFloor::Init switched off stay out of the list, and with that out of
            // every lookup, count and random choice made from it.
            if (slot && slot->GetGameObject().ActiveSelf()) id2ActiveSlot.emplace_back(slot->Id(), slot);
        }
    }
}

SmMonsterSlot* SmRoom::GetFreeMonsterSlot() const {
    // The first free slot in list order wins, so lower floors fill up before higher ones.
    for (const auto& [slotId, slot] : id2ActiveSlot) {
        if (slot && !slot->HasMonster()) return slot.get();
    }
    return nullptr;
}

SmMonsterSlot* SmRoom::GetSlot(int slotId) const {
    for (const auto& [key, slot] : id2ActiveSlot) {
        if (key == slotId) return slot.get();
    }
    // Null for an unknown id, and also for a slot on a floor that isn't open.
    return nullptr;
}

std::vector<SmMonsterSlot*> SmRoom::GetSlots() const {
    std::vector<SmMonsterSlot*> out;
    for (const auto& [key, slot] : id2ActiveSlot) {
        if (slot) out.push_back(slot.get());
    }
    return out;
}

std::vector<int> SmRoom::GetRandomSlotId(int number) const {
    std::vector<std::pair<float, int>> keyed;
    // Each id gets a random sort key, which shuffles the list without repeating an id. Asking for
    // more than there are returns them all; zero or less returns none.
    for (const auto& [key, slot] : id2ActiveSlot) keyed.emplace_back(engine::Random::Value(), key);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (const auto& [k, id] : keyed) {
        if (static_cast<int>(out.size()) >= number) break;
        out.push_back(id);
    }
    return out;
}

int64_t SmRoom::GetTotalMonsterPrice() const {
    int64_t total = 0;
    for (SmMonsterSlot* slot : GetSlots()) {
        if (Monster* m = slot->CurrMonster()) total += m->Price();
    }
    return total;
}

bool SmRoom::IsPosInRoom(const Vector3& pos) const {
    // Height is ignored and the edges count as inside. The zone's y holds world z, hence the
    // comparison with pos.z.
    return roomZoneXZMin.x <= pos.x && pos.x <= roomZoneXZMax.x && roomZoneXZMin.y <= pos.z &&
           pos.z <= roomZoneXZMax.y;
}

std::vector<SmAuthDoor*> SmRoom::Doors() const {
    std::vector<SmAuthDoor*> out;
    for (const auto& floor : floors) {
        if (floor && floor->lockDoor) out.push_back(floor->lockDoor.get());
    }
    return out;
}

// ---- lock ----------------------------------------------------------------------------------

void SmRoom::SetLock(bool isLock, int time) {
    if (isLock && doorLockRemain > 0) return;  // a lock is never extended or restarted
    for (const auto& floor : floors) {
        if (floor) floor->SetLock(isLock);
    }
    if (lockButton) lockButton->SetLock(isLock);
    const std::string ownerName = owner ? owner->DisplayName() : std::string();
    if (isLock) {
        // Set before the countdown starts, which would otherwise find no time left and unlock at
        // once. It also means that thieves told below already see the new remaining time.
        doorLockRemain = time;
        StopSequence(countdownUnlockSequence);
        countdownUnlockSequence = StartSequence(Countdown());
        // Copies: a thief that reacts may change the list.
        std::vector<engine::Ref<SmBaseController>> thieves = currThieves;
        // The thieves are told before the list is emptied at the end, since afterwards nobody
        // would be left to tell.
        for (const auto& thief : thieves) {
            if (thief) thief->OnTargetRoomLocked(*this);
        }
        SmMap* map = SmMap::I();
        if (owner && !owner->IsPlayer() && map && map->Player()) {
            // A player standing inside another character's room as it locks is offered the way
            // home on the HUD.
            if (IsPosInRoom(map->Player()->GetTransform().Position())) {
                if (ISmHud* hud = ISmHud::Find()) hud->SetReturnHomeButton(*this);
            }
        }
        engine::EventLog::Write("lock",
                                {{"room", GetGameObject().Name()}, {"owner", ownerName}, {"time", time}});
    } else if (doorLockRemain > 0) {
        // Reached only while time remains, so unlocking an open room logs no event. The countdown
        // is stopped first, or it would later report a second unlock.
        StopSequence(countdownUnlockSequence);
        doorLockRemain = -1;
        engine::EventLog::Write("unlock",
                                {{"room", GetGameObject().Name()}, {"owner", ownerName}, {"early", true}});
    }
    currThieves.clear();
    RefreshNameLabel();
}

engine::Sequence SmRoom::Countdown() {
    while (true) {
        // Tested before each wait. A lock of 3 shows 3s, 2s and 1s for a second each, and the
        // fourth pass finds 0 and opens the room. A time of zero or less opens it on the first
        // pass.
        if (doorLockRemain <= 0) {
            const std::string ownerName = owner ? owner->DisplayName() : std::string();
            engine::EventLog::Write(
                "unlock", {{"room", GetGameObject().Name()}, {"owner", ownerName}, {"early", false}});
            // SetLock(false) would stop this very sequence; do its work here instead.
            for (const auto& floor : floors) {
                if (floor) floor->SetLock(false);
            }
            if (lockButton) lockButton->SetLock(false);
            currThieves.clear();
            RefreshNameLabel();
            RefreshNameLabel();
            co_return;
        }
        if (lockButton) lockButton->SetTimeText(doorLockRemain);
        --doorLockRemain;
        co_await engine::WaitSeconds(1);
    }
}

// ---- zones ---------------------------------------------------------------------------------

std::vector<SmRoom::Zone> SmRoom::BuildZones(engine::GameObject* holder) {
    std::vector<Zone> zones;
    if (!holder) return zones;
    for (engine::BoxCollider* box : holder->GetComponents<engine::BoxCollider>()) {
        const engine::Transform& t = box->GetTransform();
        // Centre and size are converted to world units, and the size is halved so that RandomIn
        // can go the same distance to either side.
        zones.push_back({t.TransformPoint(box->center), Vector3::Scale(box->size, t.LossyScale()) * 0.5f});
    }
    return zones;
}

Vector3 SmRoom::RandomIn(const std::vector<Zone>& zones) {
    if (zones.empty()) return {};
    // Each zone is equally likely whatever its area. Both callers deal with an empty list
    // themselves, by using the start point.
    const Zone& z = zones[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zones.size())))];
    // Only x and z vary; the height is that of the zone's centre.
    return Vector3(engine::Random::Range(z.centre.x - z.half.x, z.centre.x + z.half.x), z.centre.y,
                   engine::Random::Range(z.centre.z - z.half.z, z.centre.z + z.half.z));
}

Vector3 SmRoom::GetRandomPosOnSafe() {
    // Zones are built on first use and then kept, so moving the holder later has no effect on
    // them. As long as none are found, the next call tries again.
    if (safeZones.empty()) safeZones = BuildZones(startPointAndSafeRange.get());
    if (safeZones.empty()) return StartPoint().Position();
    return RandomIn(safeZones);
}

Vector3 SmRoom::GetRandomPosForSteal() {
    // Works as in GetRandomPosOnSafe, but with the area where thieves wait.
    if (stealZones.empty()) stealZones = BuildZones(waitForStealRange.get());
    if (stealZones.empty()) return StartPoint().Position();
    return RandomIn(stealZones);
}
