#pragma once
// The floating panel of the steal mode: it follows a monster, a slot or a locked gate on the
// screen and offers buy, sell and grab, steal (a rewarded ad for the rarest), place and unlock
// (a rewarded ad). UIFollower keeps a screen panel over a point of the world.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
}
class Monster;
class SmMonsterSlot;
class SmRoom;

class UIFollower : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> cam;
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> root;  // the first child, shown only while the point is on screen

    void Setup(engine::GameObject* followTarget, engine::Vector3 followOffset);
    void UpdatePosition();
    void SetActive(bool active);
    void Awake() override;
};

class SmActionUI : public UIFollower {
public:
    static constexpr const char* STEAL_PLACEMENT = "Steal_Monster";
    static constexpr const char* UNLOCK_PLACEMENT = "Steal_UnlockRoom";

    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::Text> buyPrice;
    engine::Ref<engine::GameObject> sellAndGrab;
    engine::Ref<engine::Text> sellPrice;
    engine::Ref<engine::GameObject> stealButton;
    engine::Ref<engine::GameObject> stealButtonAdsIcon;
    engine::Ref<engine::GameObject> placeButton;
    engine::Ref<engine::GameObject> unlockRoomButton;
    // The clickable parts (bound at start).
    engine::Ref<engine::Button> buyClick, sellClick, grabClick, stealClick, placeClick, unlockClick;

    static inline engine::Ref<SmActionUI> I;

    engine::Ref<Monster> TargetMonster;
    engine::Ref<SmRoom> TargetUnlockRoom;
    engine::Ref<SmMonsterSlot> nearBySlot;
    engine::Ref<Monster> monsterHolding;

    bool IsActive() const { return TargetMonster || TargetUnlockRoom || nearBySlot; }

    void ShowMonsterUI(Monster& monster);
    void SetTargetUnlockRoom(SmRoom* room);
    void HideMonsterUI();
    void ShowPlaceUI(Monster& holding, SmMonsterSlot& slot);

    void OnBuyClick();
    void OnSellClick();
    void OnPlaceClick();
    void OnGrabClick();
    void OnStealClick();
    void UnlockOtherRoom();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Sequence WatchUnlock();
    engine::SequenceHandle watchUnlock;
};
