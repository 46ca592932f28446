#include "game/autopilot/LevelDumpSections.h"

#include <cmath>

#include "engine/automation/AutomationDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/parkour/ai/BaseAIController.h"
#include "game/parkour/ai/FollowStepAIController.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/ICheckpoint.h"

namespace {

// Positions to a tenth of a millimetre: enough to follow a run, short enough to read.
double Rounded(float v) {
    return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}

engine::Value PlayerDumpSection() {
    engine::Value::Object out;
    PlayerController* player = GameManager::AnyPlayer();
    if (!player) return out;
    engine::Vector3 p = player->GetTransform().Position();
    out["position"] = engine::Value::Array{Rounded(p.x), Rounded(p.y), Rounded(p.z)};
    CharacterMotor* motor = player->Motor();
    ICheckpoint* cp = motor ? motor->CurrCP() : nullptr;
    out["checkpoint"] = cp ? engine::Value(cp->Index()) : engine::Value();
    out["dead"] = motor && motor->IsDead();
    out["scale"] = motor ? Rounded(motor->Scale()) : 1.0;
    return out;
}

engine::Value LevelDumpSection() {
    engine::Value::Object out;
    GameManager* level = GameManager::I();
    if (!level) return out;
    // Before the level starts its scene name is not known yet; the loaded scene is.
    std::string scene = level->SceneName();
    if (scene.empty()) scene = engine::SceneManager::GetActiveScene().Name();
    out["scene"] = scene;
    out["game_type"] = GameTypeName(level->Type());
    out["running"] = level->IsRunning();
    out["checkpoint_count"] = level->TotalCheckpoint();
    out["current_index"] = level->CurrCheckpointIdx();
    return out;
}

// One entry per live runner: its kind, where it is, the checkpoint whose route it follows and
// that route's place among the checkpoint's routes (null where it follows none).
engine::Value RunnersDumpSection() {
    engine::Value::Array out;
    GameManager* level = GameManager::I();
    if (!level) return out;
    for (const engine::Ref<BaseAIController>& ai : level->AIs()) {
        if (!ai) continue;
        engine::Vector3 p = ai->GetTransform().Position();
        engine::Value checkpoint, route, footprint;
        if (auto* runner = dynamic_cast<FollowStepAIController*>(ai.get()); runner && runner->footprints) {
            checkpoint = runner->CheckpointIndex();
            route = runner->RouteIndex();
            footprint = runner->currFootprintIndex;
        }
        out.push_back(engine::Value::Object{
            {"kind", ai->Kind()},
            {"name", ai->GetGameObject().Name()},
            {"position", engine::Value::Array{Rounded(p.x), Rounded(p.y), Rounded(p.z)}},
            {"checkpoint", checkpoint},
            {"route", route},
            {"footprint", footprint}});
    }
    return out;
}

}  // namespace

void InstallLevelDumpSections() {
    engine::AutomationDriver::SetDumpSection("player", PlayerDumpSection);
    engine::AutomationDriver::SetDumpSection("level", LevelDumpSection);
    engine::AutomationDriver::SetDumpSection("runners", RunnersDumpSection);
}
