// Sections: look | motor events | level | input.
#include "game/parkour/ai/BaseAIController.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/data/RefData.h"
#include "game/data/SkinType.h"
#include "game/lib/core/FoundObject.h"
#include "game/parkour/ai/IRunnerLevel.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/skins/CharacterSkin.h"

// ---- look ----------------------------------------------------------------------------------

std::vector<int> BaseAIController::RandomSkinIds(const std::vector<int>& counts) {
    Look given{};
    for (size_t i = 0; i < given.size() && i < counts.size(); ++i) given[i] = counts[i];
    Look look = RandomLook(given);
    return std::vector<int>(look.begin(), look.end());
}

BaseAIController::Look BaseAIController::RandomLook(const Look& counts) {
    auto count = [&counts](SkinType type) { return counts[static_cast<size_t>(type)]; };
    Look ids{};
    ids[static_cast<size_t>(SkinType::Character)] = engine::Random::Range(0, count(SkinType::Character));
    for (SkinType part : {SkinType::Backpack, SkinType::Pet}) {
        // Drawn in kind order (backpack before pet), so a seed gives the same crowd every run.
        // With a single skin of a kind there is nothing but the plain one to wear.
        if (engine::Random::Value() >= PART_SKIN_CHANCE && count(part) > 1)
            ids[static_cast<size_t>(part)] = engine::Random::Range(1, count(part));
    }
    return ids;
}

BaseAIController::Look BaseAIController::SkinCounts() {
    Look counts{};
    if (const RefData* ref = RefData::I()) {
        for (SkinType type : {SkinType::Character, SkinType::Backpack, SkinType::Face, SkinType::Pet})
            counts[static_cast<size_t>(type)] = static_cast<int>(ref->GetSkinInfos(type).size());
    }
    return counts;
}

void BaseAIController::NameAfter(engine::GameObject& object, const Look& look) {
    // Written into a buffer: a short name then stays in the string itself.
    char name[64];
    std::snprintf(name, sizeof name, "%s%d_%d_%d_%d", NAME_PREFIX, look[0], look[1], look[2], look[3]);
    object.SetName(name);
}

CharacterSkin* BaseAIController::CreateRandomCharacter(engine::Transform& parent) {
    Look ids = RandomLook(SkinCounts());
    NameAfter(parent.GetGameObject(), ids);
    return CharacterSkin::Create(std::vector<int>(ids.begin(), ids.end()), &parent, true);
}

CharacterSkin* BaseAIController::CreateCharacter() {
    if (skin) return skin.get();
    return CreateRandomCharacter(GetTransform());
}

void BaseAIController::Wear(CharacterSkin* model, bool awake) {
    skin = model;
    if (awake) BindMotor(model);
}

// ---- motor events --------------------------------------------------------------------------

void BaseAIController::OnDie(const std::string&, bool canRevive) {
    if (!canRevive) Remove(REMOVED_DIED);
}

void BaseAIController::OnReachGoal() {
    Remove(REMOVED_GOAL);
}

// ---- level ---------------------------------------------------------------------------------

IRunnerLevel* BaseAIController::Level() {
    // One for every runner: the search goes through every component of the loaded scenes, and
    // each runner that came in paid it again at its first checkpoint.
    static Bramble::FoundObject<IRunnerLevel> level;
    return level.Get();
}

void BaseAIController::Remove(const std::string& reason) {
    if (IRunnerLevel* l = Level()) {
        l->RemoveAI(*this, reason);
    } else {
        engine::Destroy(&GetGameObject());
    }
}

// ---- input ---------------------------------------------------------------------------------

void BaseAIController::SetInput(engine::Vector2 horizontal, float climb) {
    CharacterMotor* m = Motor();
    if (!m || m->LockInput()) return;
    m->input.moveHoriz = horizontal;
    m->input.climb = climb;
}

void BaseAIController::Stop() {
    CharacterMotor* m = Motor();
    if (!m) return;
    SetInput({}, 0);
    m->StopMove();
}
