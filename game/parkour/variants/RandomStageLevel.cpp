/*
 * Builds a course from randomly drawn stage templates and returns its checkpoints. Init filters
 * out empty pool entries, takes a shuffled order from DrawOrder and places each stage where the
 * one before it ended. The goal goes in after the last stage. Missing pieces are logged and the
 * build carries on.
 */
#include "game/parkour/variants/RandomStageLevel.h"

#include <algorithm>
#include <numeric>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/RefData.h"
#include "game/lib/core/Utils.h"
#include "game/parkour/level/Checkpoint.h"

using engine::Quaternion;
using engine::Vector3;

// Sorts the indices by random keys, which leaves each index in the result exactly once. Keys 0.7,
// 0.2 and 0.5 give the order 1, 2, 0.
std::vector<size_t> RandomStageLevel::DrawOrder(size_t poolSize) {
    std::vector<float> keys(poolSize);
    for (float& key : keys) key = engine::Random::Value();
    std::vector<size_t> order(poolSize);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

std::vector<Checkpoint*> RandomStageLevel::Init() {
    // Cleared so that a repeated Init reports only its own draw; stages laid earlier are not
    // removed here.
    laid.clear();
    std::vector<size_t> usable;
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i]) {
            usable.push_back(i);
        } else {
            engine::Log::Error("RandomStageLevel: stage " + std::to_string(i) + " of the pool is empty");
        }
    }
    std::vector<size_t> order = DrawOrder(usable.size());
    // A negative stageMaxNumber is raised to 0 before the cast, which would otherwise turn it into
    // a huge count.
    size_t count = std::min(usable.size(), static_cast<size_t>(std::max(stageMaxNumber, 0)));
    if (count < static_cast<size_t>(std::max(stageMaxNumber, 0))) {
        engine::Log::Error("RandomStageLevel: the pool holds " + std::to_string(usable.size()) +
                           " stages, fewer than stageMaxNumber " + std::to_string(stageMaxNumber));
    }

    std::vector<Checkpoint*> checkpoints;
    Vector3 place;  // the world origin: the first stage's entry
    for (size_t k = 0; k < count; ++k) {
        // The order indexes the usable list, not the pool: if pool entry 1 is empty, usable is 0,
        // 2, 3 and a drawn 1 means pool entry 2.
        const engine::TemplateRef& stage = stages[usable[order[k]]];
        engine::GameObject* made = engine::Instantiate(stage, place, Quaternion::Identity(), &GetTransform());
        laid.push_back(stage.Name());
        // The name is already recorded, but the place stays, so the next stage starts at the same
        // point.
        if (!made) continue;
        engine::Transform* cpAt = Bramble::Utils::RecursiveFindChild(made->GetTransform(), CHECKPOINT_NAME);
        Checkpoint* cp = cpAt ? cpAt->GetGameObject().GetComponent<Checkpoint>() : nullptr;
        if (cp) {
            checkpoints.push_back(cp);
        } else {
            engine::Log::Error("Stage: " + stage.Name() + " no Checkpoint");
        }
        if (engine::Transform* target =
                Bramble::Utils::RecursiveFindChild(made->GetTransform(), TARGET_NAME)) {
            place = target->Position();
        } else {
            engine::Log::Error("Stage: " + stage.Name() + " no Target");
        }
    }
    const RefData* ref = RefData::I();
    // The goal does not depend on the stages; with none laid it stands at the world origin.
    auto goal = ref && !ref->goal.empty() ? engine::Template::Load(ref->goal) : nullptr;
    if (goal) {
        engine::Instantiate(*goal, place, Quaternion::Identity(), &GetTransform());
    } else {
        engine::Log::Error("RandomStageLevel: no goal template");
    }
    return checkpoints;
}
