/*
 * Binds three console commands to static handlers, each of which returns the text to show, even
 * when it could do nothing. The checkpoint command changes the profile and saves it, while the
 * other two act on the running game.
 */
#include "game/app/CheatScript.h"

#include <algorithm>
#include <cctype>

#include "engine/console/Console.h"
#include "engine/core/Time.h"
#include "game/data/Const.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/ui/hud/InGameUI.h"
#include "game/ui/popups/ProfileSave.h"

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void CheatScript::Register() {
    engine::Console::Register("cp", "Set Checkpoint", &CheatScript::SetCheckpoint,
                              {"checkpointIndex", {"scene", ""}});
    engine::Console::Register("fps", FPS_DESCRIPTION, &CheatScript::SetFps, {"number"});
    engine::Console::Register("ui", "Show or Hide UI, 0-base, 1-control, 2-text", &CheatScript::ShowHideUI,
                              {"cmdId"});
}

std::string CheatScript::SetCheckpoint(int checkpointIndex, const std::string& scene) {
    std::string target = scene;
    std::string lower = Lower(scene);
    if (lower.empty() || lower == "m" || lower == "main") target = Const::MAIN_GAME_SCENE;
    const RefData* ref = RefData::I();
    if (!ref) return "no reference data";
    int changed = 0;
    for (const LevelInfo& level : ref->levels) {
        // Both names are lowered, so "MAIN" and "main" match. The loop goes on after a match: each
        // level entry with that scene name is set and saved, and the count only decides which
        // reply is given.
        if (Lower(level.sceneName) != Lower(target)) continue;
        UserData& user = UserData::Load();
        user.SetCurrentCheckpoint(level.sceneName, checkpointIndex);
        SaveProfile("console checkpoint");
        ++changed;
    }
    return changed ? target + " checkpoint " + std::to_string(checkpointIndex) : "no level named " + target;
}

std::string CheatScript::SetFps(int number) {
    engine::Time::SetTargetFrameRate(number);
    return "target frame rate " + std::to_string(number);
}

std::string CheatScript::ShowHideUI(int cmdId) {
    InGameUI* hud = InGameUI::I();
    if (!hud) return "no in-game interface in this scene";
    hud->ShowHideUI(cmdId);
    return "ui " + std::to_string(cmdId);
}
