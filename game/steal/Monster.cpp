// Sections: identity and economy | stages | operations | engine hooks.
#include "game/steal/Monster.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/lib/core/Fu.h"
#include "game/steal/ISmHud.h"
#include "game/steal/SmBaseController.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmMoney.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/steal/WorldLabels.h"

using engine::Vector3;
using Excel::StealModeSetting;

namespace {
// The hashes are computed at compile time, so a state is looked up by number while the game runs.
constexpr int ANIM_IDLE = engine::AnimatorStringToHash("Idle");
constexpr int ANIM_WALK = engine::AnimatorStringToHash("Walk");
constexpr const char* NO_SLOT_TEXT = "You need more monster display slots";
}  // namespace

// The switch has no default, so a value outside the enum falls through to its number: a stage of 7
// is logged as "7".
std::string StageName(MonsterStage stage) {
    switch (stage) {
        case MonsterStage::Free:
            return "Free";
        case MonsterStage::MovingToRoom:
            return "MovingToRoom";
        case MonsterStage::InSlot:
            return "InSlot";
        case MonsterStage::Grabbing:
            return "Grabbing";
        case MonsterStage::InFuse:
            return "InFuse";
    }
    return std::to_string(static_cast<int>(stage));
}

// ---- identity and economy ------------------------------------------------------------------

std::pair<int, MonsterVariant> Monster::GetIndexAndVariantFromId(int id) {
    // Diamond must be tested first, because its ids also pass the Gold test: 2003 gives (3,
    // Diamond), 1003 gives (3, Gold) and 3 stays (3, Normal). This undoes MakeId as long as
    // species indexes stay below 1000.
    if (id >= DIAMOND_ID_OFFSET) return {id - DIAMOND_ID_OFFSET, MonsterVariant::Diamond};
    if (id >= GOLD_ID_OFFSET) return {id - GOLD_ID_OFFSET, MonsterVariant::Gold};
    return {id, MonsterVariant::Normal};
}

int Monster::MakeId(int index, MonsterVariant variant) {
    switch (variant) {
        case MonsterVariant::Diamond:
            return index + DIAMOND_ID_OFFSET;
        case MonsterVariant::Gold:
            return index + GOLD_ID_OFFSET;
        default:
            return index;
    }
}

std::string Monster::GetName(int index, MonsterVariant variant) {
    std::string name;
    const auto& rows = Excel::MonsterSheet::Data();
    // A sheet that is not loaded or an index outside it leaves the species part empty; a Gold or
    // Diamond suffix is still added.
    if (rows && index >= 0 && index < static_cast<int>(rows->size()))
        name = (*rows)[static_cast<size_t>(index)].name;
    if (variant == MonsterVariant::Gold || variant == MonsterVariant::Diamond)
        name += " (" + VariantName(variant) + ")";
    return name;
}

int64_t Monster::PriceOf(const Excel::MonsterSheet& row, MonsterVariant variant) {
    switch (variant) {
        case MonsterVariant::Diamond:
            return SmMoney::Mul(row.buy, StealModeSetting::diamondBuyCostMulti);
        case MonsterVariant::Gold:
            return SmMoney::Mul(row.buy, StealModeSetting::goldBuyCostMulti);
        default:
            return row.buy;
    }
}

Monster* Monster::Create(const engine::TemplateRef& tmpl, const Vector3& pos, const engine::Quaternion& rot,
                         engine::Transform* parent) {
    if (!tmpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tmpl, pos, rot, parent);
    if (!go) return nullptr;
    // The template is copied before it can be checked, so a copy without a Monster component has
    // to be destroyed again here.
    auto* monster = go->GetComponent<Monster>();
    if (!monster) {
        engine::Log::Error("Monster template has no Monster: " + tmpl.Name());
        engine::Destroy(go);
        return nullptr;
    }
    // Remembered so that SetTransform can put the monster back under this parent when it is called
    // without one.
    monster->startParent = parent ? &parent->GetGameObject() : nullptr;
    monster->Init();
    return monster;
}

MonsterRarity Monster::Rarity() const {
    return data ? data->rarity : MonsterRarity::Common;
}

int64_t Monster::EarningSpeed() const {
    return data ? data->revenue : 0;
}

// Ownership is not stored on the monster; it follows from the slot. Changing the slot changes the
// owner, and a monster that is being carried off still belongs to its victim until its slot
// changes.
SmBaseController* Monster::Owner() const {
    return slot ? slot->Owner() : nullptr;
}

void Monster::SetTargetedBy(SmBaseController* by) {
    targetedBy = by;
}

WorldLabelFollower* Monster::Label() const {
    return label.get();
}

void Monster::Init() {
    anim = GetComponentInChildren<engine::Animator>(true);
    const auto& rows = Excel::MonsterSheet::Data();
    if (rows && !rows->empty()) {
        // An index outside the sheet is pulled to the nearest row: with 12 rows, -1 reads row 0
        // and 50 reads row 11. The pointer leads into the sheet's own rows, so they must stay in
        // place while monsters live.
        data = &(*rows)[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(rows->size()) - 1))];
    }
    if (!data) {
        engine::Log::Error("Array MonsterSheet is not initialized.");
        return;
    }
    // The price comes first because the sell price is worked out from it, and the name is set
    // before the label text below reads it back from the object.
    price = PriceOf(*data, variant);
    GetGameObject().SetName(GetName(index, variant));
    sellPrice = SmMoney::Mul(price, StealModeSetting::sellPriceRate);
    // The most a monster can hold from online earning: at 5 a second and a limit of 1800 seconds
    // it stops at 9000.
    maxMoney = SmMoney::Mul(data->revenue, static_cast<int64_t>(StealModeSetting::maxOnlineEarningTime));
    // White stands in when no map is there to give the rarity's colour.
    std::string hex = "FFFFFF";
    if (SmMap* map = SmMap::I()) hex = map->RarityHex(Rarity());
    const std::string text = GetGameObject().Name() + "\n" + "<color=#" + hex + ">" + RarityName(Rarity()) +
                             "</color>\n" + "<color=\"yellow\">" + Bramble::Fu::NumberToKMB(data->revenue) +
                             "/s</color>\n<color=\"green\">" + Bramble::Fu::NumberToKMB(price) + "</color>";
    label =
        WorldLabelManager::Get().ShowLabel(&GetGameObject(), text, textOffset, WorldLabelManager::BASE_SIZE);
}

// ---- stages --------------------------------------------------------------------------------

void Monster::ChangeSlot(SmMonsterSlot* newSlot) {
    if (!newSlot) {
        engine::Log::Error("New slot is null!");
        return;
    }
    if (newSlot->HasMonster()) {
        engine::Log::Error("Slot already has a monster!");
        return;
    }
    if (newSlot == slot.get()) return;
    if (SmMonsterSlot* old = slot.get()) {
        // The old slot is emptied before the new one is filled, so the monster is not listed in
        // two slots.
        old->SetMonster(nullptr);
        // Uncollected online money does not pass to a new owner; a move within the same owner's
        // room keeps it.
        if (old->Owner() != newSlot->Owner()) money = 0;
    }
    newSlot->SetMonster(this);
    slot = newSlot;
}

// Applies what a stage brings with it but does not check whether the change is allowed; the
// operations below do that. For the stages that use a slot, ChangeSlot has to come first.
void Monster::ChangeStage(MonsterStage newStage) {
    stage = newStage;
    switch (newStage) {
        case MonsterStage::InFuse:
            if (slot) slot->Occupy(*this);
            SetAlpha(FUSE_ALPHA);
            RefreshSlotText();
            break;
        case MonsterStage::InSlot:
            SetAlpha(1);
            // Full opacity is restored here because the monster may come from InFuse, where it was
            // faded.
            moveTargetPos.reset();
            if (slot) slot->Occupy(*this);
            // From now on it is reached through its slot.
            for (engine::Collider* own : GetGameObject().GetComponents<engine::Collider>())
                engine::Destroy(own);
            if (anim && anim->HasState(0, ANIM_IDLE)) anim->Play(ANIM_IDLE);
            StartEarning();
            RefreshSlotText();
            break;
        case MonsterStage::MovingToRoom:
            // The owner is found through the slot, so without a slot the monster gets no target
            // and does not start walking.
            if (SmBaseController* owner = Owner()) SetMoveTarget(owner->RoomGate());
            break;
        case MonsterStage::Free:
        case MonsterStage::Grabbing:
            break;
    }
}

void Monster::SetMoveTarget(const Vector3& position) {
    moveTargetPos = position;
    if (anim && anim->HasState(0, ANIM_WALK)) anim->Play(ANIM_WALK);
}

void Monster::SetTransform(const Vector3& pos, const engine::Quaternion& rot, engine::Transform* parent) {
    engine::Transform& t = GetTransform();
    if (!parent) {
        // Without a parent, pos and rot are world values and the monster returns under the parent
        // it was created with; with a parent they are local to it.
        t.SetParent(startParent ? &startParent->GetTransform() : nullptr, true);
        t.SetPosition(pos);
        t.SetRotation(rot);
    } else {
        t.SetParent(parent, false);
        t.SetLocalPosition(pos);
        t.SetLocalRotation(rot);
    }
}

void Monster::SetAlpha(float alpha) {
    for (engine::MeshRenderer* rend : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::MaterialPropertyBlock block;
        // The block is read before it is changed, so other values already set on the renderer
        // survive the fade.
        rend->GetPropertyBlock(block);
        block.SetFloat("_Fade", alpha);
        rend->SetPropertyBlock(block);
    }
}

void Monster::RefreshSlotText() const {
    if (slot) slot->RefeshInfoText();
}

// ---- operations ----------------------------------------------------------------------------

void Monster::SetOfflineTime(int64_t seconds) {
    // A clock set back since the last save pays nothing; it never takes money away.
    float t = static_cast<float>(seconds);
    t = std::clamp(t, 0.0f, static_cast<float>(StealModeSetting::maxOfflineEarningTime));
    // This replaces the earlier offline amount instead of adding to it. At 5 a second, 120 seconds
    // away give 600.
    offlineMoney = SmMoney::Mul(EarningSpeed(), static_cast<int64_t>(t));
    if (stage == MonsterStage::InSlot) RefreshSlotText();
}

// Empties both the online and the offline money and returns the sum; crediting it to someone is
// the caller's part.
int64_t Monster::TakeMoney() {
    const int64_t total = SmMoney::Add(money, offlineMoney);
    money = 0;
    offlineMoney = 0;
    RefreshSlotText();
    // Earn ends once the money is full, so it has to be started again after emptying. If it is
    // still running, this call does nothing.
    StartEarning();
    return total;
}

int64_t Monster::TakeOfflineMoney() {
    const int64_t taken = offlineMoney;
    offlineMoney = 0;
    RefreshSlotText();
    return taken;
}

bool Monster::IsPlayer(const SmBaseController* who) const {
    return who && who->IsPlayer();
}

// Returns null both when the character has no room and when the room has no free slot. The message
// is shown for the player alone, so rivals fail silently.
SmMonsterSlot* Monster::CheckFreeSlot(SmBaseController& by) const {
    SmRoom* room = by.Room();
    SmMonsterSlot* free = room ? room->GetFreeMonsterSlot() : nullptr;
    if (!free && by.IsPlayer()) ISmHud::Toast(NO_SLOT_TEXT);
    return free;
}

void Monster::OnBuy(SmBaseController& by) {
    // Two buyers can reach the same monster; the first purchase moves it out of Free, and the
    // second ends here without paying.
    if (stage != MonsterStage::Free) return;
    if (by.Money() < price) {
        if (by.IsPlayer()) {
            if (ISmHud* hud = ISmHud::Find()) hud->ShowAddMoneyPopup();
        }
        return;
    }
    // The slot is looked for before money is taken, so a full room costs the buyer nothing.
    SmMonsterSlot* free = CheckFreeSlot(by);
    if (!free) return;
    by.ChangeMoney(-price);
    // The slot must be set before the stage, because MovingToRoom takes its target from the owner,
    // who is known through the slot.
    ChangeSlot(free);
    ChangeStage(MonsterStage::MovingToRoom);
    if (by.IsPlayer()) SmData::SaveMonster();
    RefreshSlotText();
    if (SmMap* map = SmMap::I()) map->RemoveFree(this);
    targetedBy = nullptr;
    engine::EventLog::Write("buy", {{"monster", GetGameObject().Name()},
                                    {"id", Id()},
                                    {"price", price},
                                    {"by", by.DisplayName()},
                                    {"slot", free->Id()}});
}

// Shared by Grab and Steal. The slot is left as it is, so the owner stays the same, and Earn pays
// nothing while the stage is Grabbing.
void Monster::Hold(SmBaseController& by) {
    ChangeStage(MonsterStage::Grabbing);
    grabBy = &by;
    by.SetMonsterHolding(this);
    RefreshSlotText();
    targetedBy = nullptr;
}

void Monster::StageError(const SmBaseController* by) const {
    engine::Log::Error("Stage error name=" + GetGameObject().Name() + " stage=" + StageName(stage) +
                       " by=" + (by ? by->GetGameObject().Name() : std::string()));
}

void Monster::Grab(SmBaseController& by) {
    if (stage != MonsterStage::InSlot || by.Holding() || Owner() != &by) {
        StageError(&by);
        return;
    }
    Hold(by);
}

void Monster::Steal(SmBaseController& by) {
    if (stage != MonsterStage::InSlot || Owner() == &by) {
        StageError(&by);
        return;
    }
    // A thief needs room for the loot before lifting it; otherwise the monster stays where it is.
    if (!CheckFreeSlot(by)) return;
    SmBaseController* owner = Owner();
    Hold(by);
    // Told after Hold, so that the owner already finds the thief in GrabBy when it starts the
    // hunt.
    if (owner) owner->OnMyMonsterStolen(*this);
}

void Monster::Drop() {
    if (stage != MonsterStage::Grabbing || !grabBy) {
        StageError(grabBy.get());
        return;
    }
    // The slot was kept during the carry, so changing the stage is enough to occupy it again. The
    // carrier's hand is not emptied here; PlaceToSlot does that itself after calling this.
    ChangeStage(MonsterStage::InSlot);
    targetedBy = nullptr;
}

void Monster::PlaceToSlot(SmBaseController& by, SmMonsterSlot& target) {
    // The carrier must already be the owner, so a stolen monster, still in its victim's name, is
    // refused here.
    if (stage != MonsterStage::Grabbing || Owner() != &by) {
        StageError(&by);
        return;
    }
    if (&target == slot.get()) {
        Drop();
    } else {
        ChangeSlot(&target);
        ChangeStage(MonsterStage::InSlot);
        if (by.IsPlayer()) SmData::SaveMonster();
    }
    by.SetMonsterHolding(nullptr);
}

void Monster::Sell(SmBaseController& by) {
    if (stage != MonsterStage::InSlot || Owner() != &by) {
        StageError(&by);
        return;
    }
    by.ChangeMoney(sellPrice);
    // The id is read before the slot is let go, because the log entry below still needs it.
    const int slotId = slot ? slot->Id() : -1;
    if (slot) slot->SetMonster(nullptr);
    slot = nullptr;
    // Saved once the slot is empty, so the sold monster no longer sits in it at that moment.
    if (by.IsPlayer()) SmData::SaveMonster();
    engine::EventLog::Write("sell", {{"monster", GetGameObject().Name()},
                                     {"id", Id()},
                                     {"price", sellPrice},
                                     {"by", by.DisplayName()},
                                     {"slot", slotId}});
    Destroy();
}

void Monster::Destroy() {
    WorldLabelManager::Hide(label);
    engine::Destroy(&GetGameObject());
}

void Monster::StartEarning() {
    // One running sequence is enough; a second one would pay the same monster twice each second.
    if (addingMoney) return;
    SmMap* map = SmMap::I();
    SmBaseController* owner = Owner();
    // Only the player's monsters earn this way; for a rival's monster the call ends here.
    if (!map || !owner || owner != map->Player()) return;
    addingMoney = true;
    earning = StartSequence(Earn());
}

engine::Sequence Monster::Earn() {
    while (true) {
        if (money >= maxMoney) {
            // Cleared before the sequence ends, or StartEarning would take it for still running
            // and the monster would stop earning for good.
            addingMoney = false;
            co_return;
        }
        // While the monster is carried or in the fuse the loop keeps ticking without paying, and
        // goes on paying once it is back in a slot.
        if (slot && stage == MonsterStage::InSlot) {
            // The last payment is cut to fit: with a limit of 9000, 8998 plus 5 becomes 9000.
            money = std::min(maxMoney, SmMoney::Add(money, EarningSpeed()));
            RefreshSlotText();
        }
        co_await engine::WaitSeconds(1);
    }
}

// ---- engine hooks --------------------------------------------------------------------------

void Monster::Update() {
    if (!moveTargetPos) return;
    engine::Transform& t = GetTransform();
    const Vector3 target = *moveTargetPos;
    // The step is scaled by the frame time: at 2 units a second, a frame of 0.02 seconds moves it
    // 0.04 units, and MoveTowards does not pass the target.
    t.SetPosition(Bramble::Fu::MoveTowards(t.Position(), target, MOVE_SPEED * engine::Time::DeltaTime()));
    // The target is taken at the monster's own height, so it turns without tilting; a direction
    // close to zero is skipped because it gives no facing.
    Vector3 look = Vector3(target.x, t.Position().y, target.z) - t.Position();
    if (look.SqrMagnitude() > 1e-8f) t.SetRotation(engine::Quaternion::LookRotation(look));
    // Compared squared: 0.01 means within 0.1 units of the target.
    if ((t.Position() - target).SqrMagnitude() >= 0.01f) return;
    moveTargetPos.reset();
    if (stage == MonsterStage::MovingToRoom) {
        ChangeStage(MonsterStage::InSlot);
    } else if (stage == MonsterStage::Free) {
        // A monster still Free at the end of its walk found no buyer, so it leaves the map's list
        // and is destroyed.
        if (SmMap* map = SmMap::I()) map->RemoveFree(this);
        Destroy();
    }
}

void Monster::OnDestroy() {
    // Hidden here too, because the object can be destroyed without going through Destroy.
    WorldLabelManager::Hide(label);
    // The slot is emptied only if it still holds this monster, so one that has taken its place is
    // not thrown out.
    if (slot && slot->CurrMonster() == this) slot->SetMonster(nullptr);
}
