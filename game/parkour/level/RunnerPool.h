#pragma once
// The footprint runners of a level where the dead come back, kept instead of built anew: a
// runner arriving mid-run is dressed from what the level built as it started, and a runner
// that leaves is parked for the next one. It keeps `count` runner bodies (copies of the runner
// template, which wake when first lent) and `count` copies of every model a runner may draw
// (each character skin, backpack and pet; one copy for each runner that may wear it at once),
// all under one inactive object. Building draws no random numbers: the spawner still draws
// each runner's place and look when it arrives.
//
// A body taken back is stripped of its look and its run (motor unbound, route forgotten); a
// model lent again is at its template's pose, its animator at the controller's defaults.
//
// Sections: building | lending | giving back | internals.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/data/SkinType.h"
#include "game/parkour/ai/BaseAIController.h"

class RunnerPool : public engine::Component {
public:
    static constexpr const char* HOLDER_NAME = "RunnerPool";

    // --- building ---
    // Builds `count` bodies of the runner template `templateName` and `count` copies of every
    // character, backpack and pet model of the reference data, parked. False when the template
    // does not load or is no runner, or no character model builds: nothing is kept, and
    // runners are made (and their failures reported) as before.
    bool Build(const std::string& templateName, int count);
    const std::string& TemplateName() const { return templateName; }

    // --- lending ---
    bool HasFreeBody() const;
    // A parked body at `position`/`rotation` wearing `look` and named after it, taken into play
    // (active, a root of the scene). Null when no body is free. A model missing from the pool
    // is built as CharacterSkin::Create builds it.
    BaseAIController* Lend(const BaseAIController::Look& look, const engine::Vector3& position,
                           const engine::Quaternion& rotation);

    // --- giving back ---
    // Takes `ai`'s body back at the end of this frame, where a destroyed runner would go. False
    // when it is none of this pool's bodies in play.
    bool GiveBack(BaseAIController& ai);

    // Parked bodies, and parked models of skin `id` of `type` (tests).
    int FreeBodies() const;
    int FreeModels(SkinType type, int id) const;

private:
    struct Body {
        engine::Ref<engine::GameObject> object;
        engine::Ref<BaseAIController> ai;
        bool used = false;       // has been in play: it woke, and its motor is bound from now on
        bool out = false;        // in play (or on its way back)
        bool returning = false;  // to be parked at the end of the frame
    };
    // A model's local pose as its template makes it.
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
    };
    using Shelf = std::vector<engine::Ref<engine::GameObject>>;

    engine::GameObject* BuildModel(SkinType type, int id);
    // Uses everything built once, so that lending it in play grows no list.
    void WarmUp();
    // The lowest id of `type` with a parked model (from 1 for parts); -1 without one.
    int FirstKept(SkinType type) const;
    // Parks `model` on its shelf, or destroys it when the shelf is full or missing.
    void Keep(SkinType type, int id, engine::GameObject& model);
    engine::GameObject* Take(SkinType type, int id);
    engine::Sequence ParkAtEndOfFrame(size_t body);
    void Park(size_t body);

    std::string templateName;
    int count = 0;
    engine::Ref<engine::GameObject> holder;
    std::vector<Body> bodies;
    // shelves[kind][id]: the parked models; homes[kind][id]: their pose.
    std::array<std::vector<Shelf>, SKIN_TYPES.size()> shelves;
    std::array<std::vector<Pose>, SKIN_TYPES.size()> homes;
};
