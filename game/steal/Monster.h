#pragma once
// A monster of the steal mode: it walks the catwalk until someone buys it, then stands in a
// slot of its owner's room and, when the owner is the player, earns money every second up to
// 1800 seconds' worth. Its stage says what may happen to it next (buy, grab, carry, drop,
// place, steal, sell, fuse).
//
// Sections: identity and economy | stages | operations | engine hooks.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/steal/SmSheets.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine
class SmBaseController;
class SmMonsterSlot;
class WorldLabelFollower;

enum class MonsterStage { Free = 0, MovingToRoom = 1, InSlot = 2, Grabbing = 3, InFuse = 4 };
BRAMBLE_ENUM_VALUES(MonsterStage, Free, MovingToRoom, InSlot, Grabbing, InFuse)
std::string StageName(MonsterStage stage);

class Monster : public engine::Component {
public:
    static constexpr float MOVE_SPEED = 2.0f;  // units per second
    static constexpr int GOLD_ID_OFFSET = 1000;
    static constexpr int DIAMOND_ID_OFFSET = 2000;
    static constexpr float FUSE_ALPHA = 0.5f;

    // --- set on the template ---
    int index = 0;
    MonsterVariant variant = MonsterVariant::Normal;
    engine::Vector3 textOffset{0, 2.2f, 0};

    // --- identity and economy ---
    static std::pair<int, MonsterVariant> GetIndexAndVariantFromId(int id);
    static int MakeId(int index, MonsterVariant variant);
    // The species name, with " (Gold)" or " (Diamond)" for those variants.
    static std::string GetName(int index, MonsterVariant variant);
    // A copy of the template at pos/rot under parent, initialised; null for an empty template.
    static Monster* Create(const engine::TemplateRef& tmpl, const engine::Vector3& pos,
                           const engine::Quaternion& rot, engine::Transform* parent);
    // The price of a species in a variant (single precision, truncated).
    static int64_t PriceOf(const Excel::MonsterSheet& row, MonsterVariant variant);

    int Id() const { return MakeId(index, variant); }
    MonsterRarity Rarity() const;
    int64_t EarningSpeed() const;
    bool NeedWatchAdToSteal() const { return Rarity() > MonsterRarity::Epic; }
    SmBaseController* Owner() const;
    SmMonsterSlot* Slot() const { return slot.get(); }
    MonsterStage Stage() const { return stage; }
    SmBaseController* GrabBy() const { return grabBy.get(); }
    SmBaseController* TargetedBy() const { return targetedBy.get(); }
    void SetTargetedBy(SmBaseController* by);
    int64_t Price() const { return price; }
    int64_t SellPrice() const { return sellPrice; }
    int64_t MaxMoney() const { return maxMoney; }
    int64_t Money() const { return money; }
    int64_t OfflineMoney() const { return offlineMoney; }
    const std::optional<engine::Vector3>& MoveTarget() const { return moveTargetPos; }
    WorldLabelFollower* Label() const;

    // --- stages ---
    void ChangeSlot(SmMonsterSlot* newSlot);
    void ChangeStage(MonsterStage newStage);
    void SetMoveTarget(const engine::Vector3& position);
    void SetTransform(const engine::Vector3& pos, const engine::Quaternion& rot,
                      engine::Transform* parent = nullptr);
    void SetAlpha(float alpha);

    // --- operations ---
    void SetOfflineTime(int64_t seconds);
    int64_t TakeMoney();
    // Takes only the offline money (the "while you were away" credit).
    int64_t TakeOfflineMoney();
    void OnBuy(SmBaseController& by);
    void Grab(SmBaseController& by);
    void Steal(SmBaseController& by);
    void Drop();
    void PlaceToSlot(SmBaseController& by, SmMonsterSlot& slot);
    void Sell(SmBaseController& by);
    // Hides the label and destroys the monster's object.
    void Destroy();
    void RefreshSlotText() const;

    // --- engine hooks ---
    void Init();
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> startParent;
    std::optional<engine::Vector3> moveTargetPos;
    engine::Animator* anim = nullptr;
    engine::Ref<WorldLabelFollower> label;
    const Excel::MonsterSheet* data = nullptr;
    engine::Ref<SmMonsterSlot> slot;
    MonsterStage stage = MonsterStage::Free;
    engine::Ref<SmBaseController> grabBy;
    engine::Ref<SmBaseController> targetedBy;
    int64_t price = 0;
    int64_t sellPrice = 0;
    int64_t maxMoney = 0;
    int64_t money = 0;
    int64_t offlineMoney = 0;
    bool addingMoney = false;
    engine::SequenceHandle earning;

    SmMonsterSlot* CheckFreeSlot(SmBaseController& by) const;
    void Hold(SmBaseController& by);
    void StartEarning();
    engine::Sequence Earn();
    void StageError(const SmBaseController* by) const;
    bool IsPlayer(const SmBaseController* who) const;
};
