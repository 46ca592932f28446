// Sections: start | the repeating spawner | placing | making a runner.
#include "game/parkour/level/RunnerSpawner.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/data/RefData.h"
#include "game/parkour/ai/BaseAIController.h"
#include "game/parkour/ai/ColorBlockAIController.h"
#include "game/parkour/ai/FollowStepAIController.h"
#include "game/parkour/ai/IColorBlockBoard.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/RunnerPool.h"

using engine::Quaternion;
using engine::Vector3;

// ---- start ---------------------------------------------------------------------------------

void RunnerSpawner::StartRunners(GameManager& level) {
    if (!level.HasAI()) return;
    const RefData* ref = RefData::I();
    if (level.CanRevive()) {
        // Runners come and go all through the run: their bodies and looks are built now.
        level.AIs().reserve(static_cast<size_t>(std::max(level.maxAINumber, 0)));
        if (ref && !level.GetComponent<RunnerPool>())
            level.GetGameObject().AddComponent<RunnerPool>()->Build(ref->followStepAITemplate,
                                                                    level.maxAINumber);
        level.StartSequence(Spawner(level));
        return;
    }
    if (!ref) return;
    Checkpoint* cp = level.CurrCheckpoint();
    Vector3 origin;
    Quaternion rotation = Quaternion::Identity();
    if (cp) cp->GetPosAndRot(origin, rotation);
    if (level.Type() == GameType::ColorBlock) {
        IColorBlockBoard* board = level.ColorBlockBoard();
        if (!board) {
            engine::Log::Error("Colour-block level without a board: no runners");
            return;
        }
        for (int i = 0; i < level.maxAINumber; ++i) {
            BaseAIController* ai =
                Spawn(level, ref->colorBlockAITemplate, origin + board->GetRandomOffset(), rotation);
            if (auto* runner = dynamic_cast<ColorBlockAIController*>(ai)) runner->SetLevel(board);
        }
        return;
    }
    for (int i = 0; i < level.maxAINumber; ++i) SpawnFollowStep(level);
    if (level.Type() == GameType::Lava && cp) {
        // The lava levels' one route runs from the start to the goal: every runner takes it now.
        for (engine::Ref<BaseAIController>& ai : level.AIs())
            if (auto* runner = dynamic_cast<FollowStepAIController*>(ai.get())) runner->NewFootprints(cp);
    }
}

// ---- the repeating spawner -----------------------------------------------------------------

engine::Sequence RunnerSpawner::Spawner(GameManager& level) {
    // Runners take the route alongside the player (and its ziplines' handles): they come in the
    // simulation's steps, on its clock, so the same runner arrives at the same moment at every
    // frame rate.
    co_await engine::NextFixedStep();
    while (level.IsRunning()) {
        if (level.AICount() < level.maxAINumber) {
            // The count is taken again after every runner, so the missing ones arrive a few at
            // a time with a recount in between.
            for (int i = 0; i < level.maxAINumber - level.AICount(); ++i) {
                co_await engine::WaitSeconds(engine::Random::Range(MIN_SPAWN_WAIT, MAX_SPAWN_WAIT));
                if (!level.IsRunning()) co_return;
                SpawnFollowStep(level);
            }
        }
        co_await engine::WaitSeconds(RECOUNT_TIME);
    }
}

// ---- placing -------------------------------------------------------------------------------

void RunnerSpawner::PlaceOf(GameManager& level, Vector3& position, Quaternion& rotation) {
    position = Vector3();
    rotation = Quaternion::Identity();
    Checkpoint* current = level.CurrCheckpoint();
    if (!current) return;
    current->GetPosAndRot(position, rotation);
    int next = level.CurrCheckpointIdx() + 1;
    PlayerController* player = level.Player();
    if (!level.HasCheckpoint() || next >= level.TotalCheckpoint() || !level.checkpoints[next] || !player)
        return;
    // A player about to reach the next checkpoint would leave runners spawned behind it at once.
    Vector3 at = player->GetTransform().Position();
    Checkpoint& following = *level.checkpoints[next];
    if ((following.GetTransform().Position() - at).SqrMagnitude() <
        (current->GetTransform().Position() - at).SqrMagnitude())
        following.GetPosAndRot(position, rotation);
}

BaseAIController* RunnerSpawner::SpawnFollowStep(GameManager& level) {
    const RefData* ref = RefData::I();
    if (!ref) return nullptr;
    Vector3 position;
    Quaternion rotation;
    PlaceOf(level, position, rotation);
    float x = engine::Random::Range(-PLACE_SPREAD, PLACE_SPREAD);
    float z = engine::Random::Range(-PLACE_SPREAD, PLACE_SPREAD);
    return Spawn(level, ref->followStepAITemplate, position + Vector3(x, 0, z), rotation);
}

// ---- making a runner -----------------------------------------------------------------------

BaseAIController* RunnerSpawner::Spawn(GameManager& level, const std::string& templateName,
                                       const Vector3& position, const Quaternion& rotation) {
    BaseAIController* ai = nullptr;
    RunnerPool* pool = level.GetComponent<RunnerPool>();
    if (pool && pool->TemplateName() == templateName && pool->HasFreeBody()) {
        // The look is drawn here, where a new copy draws it as it wakes.
        ai = pool->Lend(BaseAIController::RandomLook(BaseAIController::SkinCounts()), position, rotation);
    } else {
        auto tpl = templateName.empty() ? nullptr : engine::Template::Load(templateName);
        if (!tpl) {
            engine::Log::Error("No runner template '" + templateName + "'");
            return nullptr;
        }
        engine::GameObject* made = engine::Instantiate(*tpl, position, rotation);
        ai = made ? made->GetComponent<BaseAIController>() : nullptr;
        if (!ai) {
            engine::Log::Error("Runner template '" + templateName + "' has no runner controller");
            if (made) engine::Destroy(made);
            return nullptr;
        }
    }
    if (!ai) return nullptr;
    engine::GameObject* go = &ai->GetGameObject();
    int layer = go->Layer();
    if (!engine::Physics::GetIgnoreLayerCollision(layer, layer))
        engine::Physics::IgnoreLayerCollision(layer, layer);
    engine::Physics::SyncTransforms();
    level.AIs().emplace_back(ai);
    Checkpoint* cp = level.CurrCheckpoint();
    // Checked first: the fields are built on the heap even when no events file is open.
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write(SPAWN_EVENT,
                                {{"kind", ai->Kind()},
                                 {"name", go->Name()},
                                 {"checkpoint", cp ? cp->index : -1},
                                 {"position", engine::Value::Array{position.x, position.y, position.z}}});
    return ai;
}
