#include "game/parkour/level/Item.h"

#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextureLibrary.h"
#include "game/data/RefData.h"
#include "game/data/SkinType.h"
#include "game/data/Tags.h"
#include "game/data/UserData.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/IMotorController.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"
#include "game/skins/CharacterSkin.h"

namespace {

const std::string UNLOCK_WITHOUT_CONFIRM = Item::UNLOCK_WITHOUT_CONFIRM_KEY;  // made once, at start-up

// Runners wear the "Player" tag too, so the tag alone does not tell the human player apart:
// the character's motor (or, without one, its controller) says whom it carries.
bool IsHumanPlayer(const engine::GameObject& object) {
    if (object.Tag() != Tags::Player) return false;
    if (auto* motor = object.GetComponent<CharacterMotor>()) return motor->IsPlayer();
    for (engine::Component* c : object.GetComponents<engine::Component>()) {
        if (auto* controller = dynamic_cast<IMotorController*>(c)) return controller->IsPlayerController();
    }
    return false;
}

}  // namespace

void Item::ResetHooks() {
    showUnlockSkinPopup = nullptr;
    changeStealSkin = nullptr;
}

std::string Item::RewardDetail(SkinType skinType, int skinId) {
    return SkinTypeName(skinType) + std::to_string(skinId);
}

void Item::CreateSkinItem(SkinType skinType, int skinId) {
    type = skinType;
    id = skinId;
    if (!modelContainer) {
        engine::Log::Error("Item has no modelContainer: " + GetGameObject().Name());
        return;
    }
    engine::Transform& container = modelContainer->GetTransform();
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < container.ChildCount(); ++i) old.push_back(&container.GetChild(i)->GetGameObject());
    // Now rather than at the end of the frame: the new model must be the container's only child.
    for (engine::GameObject* child : old) engine::DestroyImmediate(child);

    const RefData* ref = RefData::I();
    if (!ref) {
        engine::Log::Error("RefData not ready, no model for Item: " + RewardDetail(type, id));
        return;
    }
    const SkinInfo& info = ref->GetSkinInfo(type, id);
    // The offer shows the skin's picture: read now, with the pick-up (prepared ones while the
    // level loads), rather than in the frame the player runs into it.
    engine::TextureLibrary::Load(info.avatar);
    const std::string& model = info.model;
    if (model.empty()) return;  // a skin without a model (the empty backpack) shows nothing
    auto tpl = engine::Template::Load(model);
    if (!tpl) return;  // Load logs the missing template
    engine::GameObject* copy = engine::Instantiate(*tpl, &container);
    if (!copy) return;
    // The pick-up shows a still model: nothing dresses or animates it.
    if (auto* skin = copy->GetComponent<CharacterSkin>()) engine::DestroyImmediate(skin);
    copy->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    copy->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    copy->GetTransform().SetLocalScale(engine::Vector3::One());
}

void Item::Start() {
    if (UserData::Cache().IsOwned(type, id)) engine::Destroy(&GetGameObject());
}

void Item::OnTriggerEnter(engine::Collider& other) {
    if (!IsHumanPlayer(other.GetGameObject())) return;
    auto* motor = other.GetGameObject().GetComponent<CharacterMotor>();
    if (motor && InTheAir(*motor)) {
        if (!landingOffer.IsRunning()) landingOffer = StartSequence(OfferOnLanding(motor));
        return;
    }
    Offer();
}

bool Item::InTheAir(const CharacterMotor& motor) {
    // A press waiting for the motor's next step is a jump already taken; an air stream lifts
    // the character off the ground it may still stand on.
    return motor.IsJumping() || !motor.IsGrounded() || motor.input.jump || motor.IgnoreGravity() ||
           motor.InFlyZone();
}

engine::Sequence Item::OfferOnLanding(engine::Ref<CharacterMotor> motor) {
    auto waiting = [&motor] { return motor && !motor->IsDead() && InTheAir(*motor); };
    co_await engine::WaitWhile(waiting);
    // A fall that ends in a respawn takes the run back: the pick-up waits for the next touch.
    if (motor && !motor->IsDead()) Offer();
}

void Item::Offer() {
    bool withoutConfirm = RemoteValues::GetBool(UNLOCK_WITHOUT_CONFIRM, UNLOCK_WITHOUT_CONFIRM_DEFAULT);
    if (!withoutConfirm) {
        if (showUnlockSkinPopup) showUnlockSkinPopup(*this);
        return;
    }
    // The video can outlast the pick-up (a respawn clears the checkpoint's offers).
    engine::Ref<Item> self(this);
    SkinType offeredType = type;
    int offeredId = id;
    bool offered = RewardedVideo::Show(
        [self, offeredType, offeredId] {
            if (self) self->UnlockAndChangeSkin(offeredType, offeredId, REWARD_CHANGE_DELAY);
        },
        REWARD_REASON, RewardDetail(type, id));
    if (!offered) engine::Log::Error("UIManager missing, no video for Item: " + RewardDetail(type, id));
}

void Item::UnlockAndChangeSkin(SkinType skinType, int skinId, float delay) {
    UserData& user = UserData::Cache();
    user.UnlockSkin(skinType, skinId, true);
    try {
        user.Save();
    } catch (const engine::FileError& e) {
        // The skin stays owned for this run and is written with the next save.
        engine::Log::Error(std::string("Could not save the unlocked skin: ") + e.what());
    }
    if (auto* player = engine::FindObjectOfType<PlayerController>()) {
        player->ChangeSkinWithFx(delay);
    } else if (changeStealSkin) {
        changeStealSkin(delay);
    }
    engine::Destroy(&GetGameObject());
}
