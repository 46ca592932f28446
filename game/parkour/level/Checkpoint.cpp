// Sections: pose | routes | skin offers.
#include "game/parkour/level/Checkpoint.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/Const.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/ai/AIBehavior.h"

// ---- pose ----------------------------------------------------------------------------------

void Checkpoint::GetPosAndRot(engine::Vector3& position, engine::Quaternion& rotation) const {
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
}

// ---- routes --------------------------------------------------------------------------------

int Checkpoint::RouteFootprintCount(const std::string& route) {
    // A missing route gives -1 and an empty one 0; GetAIBehavior drops both.
    auto behavior = engine::Assets::Load<AIBehavior>(route);
    return behavior ? static_cast<int>(behavior->footprints.size()) : -1;
}

void Checkpoint::Start() {
    if (footprintCount) return;  // the routes are not files
    for (const std::string& route : aiBehaviors) {
        if (route.empty()) continue;
        std::vector<std::string> errors;
        engine::Assets::TryLoad<AIBehavior>(route, errors);
    }
}

// Hands out routes in rotation. The first call also removes unusable routes from `aiBehaviors`, so
// the index reported by LastAIBehaviorIdx refers to the shortened list.
const std::string& Checkpoint::GetAIBehavior() {
    // A negative position marks the first call. After it the position is no longer negative, so
    // the filtering is not repeated, and routes added later are not checked.
    if (randomAIBehaviorIdx < 0) {
        std::erase_if(aiBehaviors, [](const std::string& route) {
            if (route.empty()) return true;
            int count = footprintCount ? footprintCount(route) : RouteFootprintCount(route);
            return count <= 0;
        });
        randomAIBehaviorIdx = engine::Random::Range(0, 100);
    }
    if (aiBehaviors.empty()) {
        engine::Log::Error("No AIBehavior available for Checkpoint: " + std::to_string(index));
        lastAIBehaviorIdx = -1;
        const RefData* ref = RefData::I();
        // The method returns a reference, so the empty fallback must outlive the call.
        static const std::string none;
        return ref ? ref->defaultAIBehavior : none;
    }
    // With three usable routes and a start of 47 the picks are 2, 0, 1, 2 and so on. The remainder
    // is taken at each pick, so the start need not fit the length of the list.
    lastAIBehaviorIdx = static_cast<int>(static_cast<size_t>(randomAIBehaviorIdx) % aiBehaviors.size());
    ++randomAIBehaviorIdx;
    return aiBehaviors[static_cast<size_t>(lastAIBehaviorIdx)];
}

// ---- skin offers ---------------------------------------------------------------------------

int Checkpoint::OfferedSkinId(SkinType type, int index, int kindCount) {
    // Offers of a kind begin at its start checkpoint and repeat every seven: characters at 5, 12,
    // 19, pets at 6, 13, 20, backpacks at 7, 14, 21.
    int start = type == SkinType::Character  ? START_SHOW_CHAR_OFFER
                : type == SkinType::Pet      ? START_SHOW_PET_OFFER
                : type == SkinType::Backpack ? START_SHOW_WING_OFFER
                                             : -1;
    if (start < 0) return -1;  // faces are never offered at checkpoints
    int k = index - start;
    if (k < 0 || k % SHOW_OFFER_EVERY != 0) return -1;
    // `n` counts the offers of this kind before this one: a character at checkpoint 12 has k = 7
    // and n = 1, the second entry of SKIN_OFFER_ID. That list does not repeat, so offers end with
    // it.
    int n = k / SHOW_OFFER_EVERY;
    if (type == SkinType::Character) {
        return n < static_cast<int>(Const::SKIN_OFFER_ID.size()) ? Const::SKIN_OFFER_ID[n] : -1;
    }
    // Starts at id 1 and wraps round: with four skins the ids run 1, 2, 3, 0. Without a known
    // count it goes on rising.
    return kindCount > 0 ? (n + 1) % kindCount : n + 1;
}

void Checkpoint::CheckAndShowSkin() {
    const RefData* ref = RefData::I();
    if (!ref) {
        engine::Log::Error("RefData not ready, no skin offer at Checkpoint: " + std::to_string(index));
        return;
    }
    ShowOffer(SkinType::Character, ref->charItem, charReward, preparedChar);
    ShowOffer(SkinType::Pet, ref->petItem, petReward, preparedPet);
    ShowOffer(SkinType::Backpack, ref->wingItem, wingReward, preparedWing);
}

// Missing reference data is passed over silently here; CheckAndShowSkin logs it when the offers
// are due.
void Checkpoint::PrepareOffers() {
    const RefData* ref = RefData::I();
    if (!ref) return;
    PrepareOffer(SkinType::Character, ref->charItem, preparedChar);
    PrepareOffer(SkinType::Pet, ref->petItem, preparedPet);
    PrepareOffer(SkinType::Backpack, ref->wingItem, preparedWing);
}

// Uses RefData without a null test, so callers must have checked it, as CheckAndShowSkin and
// PrepareOffers do.
int Checkpoint::DueOffer(SkinType type) const {
    int count = static_cast<int>(RefData::I()->GetSkinInfos(type).size());
    int id = OfferedSkinId(type, index, count);
    return id < 0 || UserData::Cache().IsOwned(type, id) ? -1 : id;
}

void Checkpoint::PrepareOffer(SkinType type, const std::string& itemTemplate,
                              engine::Ref<engine::GameObject>& prepared) {
    // An offer already prepared is kept, so repeated calls do not pile up hidden pick-ups.
    if (prepared) return;
    int id = DueOffer(type);
    if (id < 0) return;
    // Quietly: a template that does not load is reported when the offer is due, as before.
    std::vector<std::string> ignored;
    // Tried first because MakeOffer goes through Template::Load, which would log the failure.
    if (!engine::ContentLibrary::Default()->LoadTemplate(itemTemplate, ignored)) return;
    engine::GameObject* item = MakeOffer(type, id, itemTemplate);
    if (!item) return;
    // Being inactive is what ShowOffer looks for when it takes the prepared pick-up over.
    item->SetActive(false);
    prepared = item;
}

engine::GameObject* Checkpoint::MakeOffer(SkinType type, int id, const std::string& itemTemplate) {
    auto tpl = engine::Template::Load(itemTemplate);
    if (!tpl) return nullptr;  // Load logs the missing template
    engine::GameObject* item = engine::Instantiate(*tpl, &GetTransform());
    if (!item) return nullptr;
    // ISkinItem is not a component type, so the components are cast one by one. The first that
    // implements it receives the skin, and the search stops there.
    for (engine::Component* c : item->GetComponents<engine::Component>()) {
        if (auto* skinItem = dynamic_cast<ISkinItem*>(c)) {
            skinItem->CreateSkinItem(type, id);
            break;
        }
    }
    return item;
}

void Checkpoint::ShowOffer(SkinType type, const std::string& itemTemplate,
                           engine::Ref<engine::GameObject>& reward,
                           engine::Ref<engine::GameObject>& prepared) {
    // Asked again because the player may have come to own the skin since PrepareOffer. With
    // nothing due the method leaves before touching a pick-up already shown.
    int id = DueOffer(type);
    if (id < 0) return;
    if (reward) engine::Destroy(reward.get());
    reward.reset();
    // Falls through to building a new pick-up when none was prepared, when it has been destroyed,
    // or when something else has already activated it.
    if (engine::GameObject* item = prepared.get(); item && !item->ActiveSelf()) {
        // Shown as a new pick-up would be: the checkpoint's last child, starting now.
        prepared.reset();
        item->GetTransform().SetAsLastSibling();
        item->SetActive(true);
        reward = item;
        return;
    }
    // May store null when the pick-up cannot be made; the old one is gone by then.
    reward = MakeOffer(type, id, itemTemplate);
}

void Checkpoint::DestroyReward() {
    // Goes through pointers to the fields so the reset clears the members themselves. Prepared
    // pick-ups that are still hidden are left alone.
    for (engine::Ref<engine::GameObject>* reward : {&charReward, &petReward, &wingReward}) {
        if (*reward) engine::Destroy(reward->get());
        reward->reset();
    }
}
