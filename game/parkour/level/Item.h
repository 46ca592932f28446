#pragma once
// A skin pick-up on the course: a still model of one character, pet or backpack skin, placed by
// a checkpoint. The human player running into it is offered the skin for a rewarded video;
// earning it unlocks and wears the skin and rebuilds the player's model at once. A pick-up met
// in the air (in mid-jump, as a jump is taken, in an air stream) makes its offer once the
// character has landed: the offer takes the controls, and taking them in the air would drop
// the player short of the landing.
//
// Sections: hooks | fields | interface | engine hooks.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/SkinType.h"
#include "game/parkour/level/Checkpoint.h"

class CharacterMotor;

class Item : public engine::Component, public ISkinItem {
public:
    static constexpr const char* UNLOCK_WITHOUT_CONFIRM_KEY = "unlock_skin_without_confirm";
    static constexpr bool UNLOCK_WITHOUT_CONFIRM_DEFAULT = false;
    static constexpr const char* REWARD_REASON = "UnlockSkinInGame";
    static constexpr float REWARD_CHANGE_DELAY = 0.2f;  // s before the new model shows after a video

    // --- hooks: services beyond the parkour code, set by the application shell ---
    // Opens the unlock-skin popup for `item` (it asks the player and runs the video itself);
    // empty shows nothing.
    static inline std::function<void(Item& item)> showUnlockSkinPopup;
    // Rebuilds the steal mode's player after `delay` seconds; used where no parkour player exists.
    static inline std::function<void(float delay)> changeStealSkin;
    // Forgets every hook (tests, a fresh run).
    static void ResetHooks();

    // --- fields ---
    engine::Ref<engine::GameObject> modelContainer;  // where the skin's model is placed (set on the template)
    SkinType type = SkinType::Character;             // the skin offered
    int id = 0;

    // --- interface ---
    // Shows skin `skinId` of kind `skinType`, replacing whatever model the container held.
    void CreateSkinItem(SkinType skinType, int skinId) override;
    // Owns and wears the skin, saves the profile, rebuilds the player after `delay` seconds and
    // removes the pick-up.
    void UnlockAndChangeSkin(SkinType skinType, int skinId, float delay);
    // The analytics detail of the offer: the kind's name and the id, as "Pet6".
    static std::string RewardDetail(SkinType skinType, int skinId);

    // --- engine hooks ---
    // A pick-up for a skin the player already owns goes away.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Offer();
    // Jumping, falling, about to jump or carried by an air stream.
    static bool InTheAir(const CharacterMotor& motor);
    engine::Sequence OfferOnLanding(engine::Ref<CharacterMotor> motor);

    engine::SequenceHandle landingOffer;  // an offer waiting for the landing: one at a time
};
