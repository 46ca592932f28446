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

nlohmann::ordered_json PlayerDumpSection() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    PlayerController* player = GameManager::AnyPlayer();
    if (!player) return out;
    engine::Vector3 p = player->transform().position();
    out["position"] = {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
    CharacterMotor* motor = player->Motor();
    ICheckpoint* cp = motor ? motor->CurrCP() : nullptr;
    out["checkpoint"] = cp ? nlohmann::ordered_json(cp->Index()) : nlohmann::ordered_json();
    out["dead"] = motor && motor->IsDead();
    out["scale"] = motor ? Rounded(motor->Scale()) : 1.0;
    return out;
}

nlohmann::ordered_json LevelDumpSection() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    GameManager* level = GameManager::I();
    if (!level) return out;
    // Before the level starts its scene name is not known yet; the loaded scene is.
    std::string scene = level->SceneName();
    if (scene.empty()) scene = engine::SceneManager::GetActiveScene().name();
    out["scene"] = scene;
    out["game_type"] = GameTypeName(level->Type());
    out["running"] = level->IsRunning();
    out["checkpoint_count"] = level->TotalCheckpoint();
    out["current_index"] = level->CurrCheckpointIdx();
    return out;
}

// One entry per live runner: its kind, where it is, the checkpoint whose route it follows and
// that route's place among the checkpoint's routes (null where it follows none).
nlohmann::ordered_json RunnersDumpSection() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    GameManager* level = GameManager::I();
    if (!level) return out;
    for (const engine::Ref<BaseAIController>& ai : level->AIs()) {
        if (!ai) continue;
        engine::Vector3 p = ai->transform().position();
        nlohmann::ordered_json checkpoint, route, footprint;
        if (auto* runner = dynamic_cast<FollowStepAIController*>(ai.get()); runner && runner->footprints) {
            checkpoint = runner->CheckpointIndex();
            route = runner->RouteIndex();
            footprint = runner->currFootprintIndex;
        }
        out.push_back({{"kind", ai->Kind()},
                       {"name", ai->gameObject().name()},
                       {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}},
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
