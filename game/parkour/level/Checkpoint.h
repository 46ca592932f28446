#pragma once
// A numbered spawn point of a parkour level, on the object of its trigger zone (tagged
// "Checkpoint"). Characters start, respawn or are sent here; runners leaving it take its
// recorded routes in turn; at fixed numbers it shows a free skin as a pick-up.
//
// Sections: offers | routes | fields | interface.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/SkinType.h"
#include "game/parkour/ai/IRunnerCheckpoint.h"
#include "game/parkour/motor/ICheckpoint.h"

// What a skin pick-up's template offers: the pick-up shows skin `id` of kind `type`.
class ISkinItem {
public:
    virtual ~ISkinItem() = default;
    virtual void CreateSkinItem(SkinType type, int id) = 0;
};

class Checkpoint : public engine::Component, public ICheckpoint, public IRunnerCheckpoint {
public:
    // --- offers: the first checkpoint of each kind's offers, and their spacing ---
    static constexpr int START_SHOW_CHAR_OFFER = 5;
    static constexpr int START_SHOW_PET_OFFER = 6;
    static constexpr int START_SHOW_WING_OFFER = 7;
    static constexpr int SHOW_OFFER_EVERY = 7;

    // --- routes: names of recorded footprint routes ---
    // Number of footprints of the named route, negative when there is no such route. Tests set
    // it; without it the route's asset (AIBehavior) is read.
    static inline std::function<int(const std::string& route)> footprintCount;
    static int RouteFootprintCount(const std::string& route);

    // --- fields ---
    std::vector<std::string> aiBehaviors;        // routes runners may follow from here
    int index = 0;                               // position in the level's list, set by the level driver
    int randomAIBehaviorIdx = -1;                // rotating pick position; negative before the first pick
    engine::Ref<engine::GameObject> charReward;  // the pick-ups shown here now, or empty
    engine::Ref<engine::GameObject> petReward;
    engine::Ref<engine::GameObject> wingReward;

    // --- interface ---
    int Index() const override { return index; }
    void GetPosAndRot(engine::Vector3& position, engine::Quaternion& rotation) const override;
    // The route for the next runner leaving here: successive calls take successive routes,
    // starting at a random one. Without usable routes, the reference data's default route.
    const std::string& GetAIBehavior() override;
    int LastAIBehaviorIdx() const override { return lastAIBehaviorIdx; }
    // Places the skin pick-ups due at this checkpoint, replacing those it shows.
    void CheckAndShowSkin();
    // Removes whichever pick-ups exist.
    void DestroyReward();
    // Makes, hidden, the pick-ups this checkpoint will offer (the level driver calls it as the
    // level starts), so that showing one in play builds nothing. Ownership is asked again when
    // the offer is due.
    void PrepareOffers();

    // Reads the routes' assets while the level loads, so the first runner leaving here in play
    // finds them read (a route that does not load is reported where it is first asked for).
    void Start() override;

    // The skin id offered of `type` at checkpoint `index`, or -1 when none is due. `kindCount`
    // is the number of skins of that kind (pets and backpacks cycle through it).
    static int OfferedSkinId(SkinType type, int index, int kindCount);

private:
    int lastAIBehaviorIdx = -1;  // where the last route handed out stands in aiBehaviors

    void ShowOffer(SkinType type, const std::string& itemTemplate, engine::Ref<engine::GameObject>& reward,
                   engine::Ref<engine::GameObject>& prepared);
    void PrepareOffer(SkinType type, const std::string& itemTemplate,
                      engine::Ref<engine::GameObject>& prepared);
    // A new pick-up of skin `id` of `type` from `itemTemplate` under this checkpoint; null when
    // it cannot be made (logged by the loader).
    engine::GameObject* MakeOffer(SkinType type, int id, const std::string& itemTemplate);
    // The offered skin's id due here, or -1 when none is due or the player owns it.
    int DueOffer(SkinType type) const;

    engine::Ref<engine::GameObject> preparedChar, preparedPet, preparedWing;  // hidden until due
};
