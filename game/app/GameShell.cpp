#include "game/app/GameShell.h"

#include "engine/assets/Assets.h"
#include "engine/automation/EventLog.h"
#include "engine/automation/Monkey.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "game/app/App.h"
#include "game/app/FrontEndShell.h"
#include "game/app/StealShell.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/LevelDumpSections.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/lib/store/LocalData.h"
#include "game/parkour/control/ControllerServices.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/ghost/GhostDirector.h"
#include "game/parkour/ghost/GhostFile.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/RunnerSpawner.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/services/PopupState.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/hud/InGameUI.h"
#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/UIManager.h"
#include "game/ui/skins/UnlockSkinPopup.h"

namespace {

void InitApp(const RefData* refData) {
    if (App::Initialized()) return;
    if (refData) {
        App::Init(*refData);
        return;
    }
    // A scene whose UI manager names no reference data still starts the application.
    if (auto loaded = engine::Assets::Load<RefData>("RefData")) App::Init(*loaded);
}

}  // namespace

void InstallGameShell() {
    UIManager::initApp = InitApp;
    UIManager::toggleDebugConsole = [] { App::SetActiveDebugConsole(); };

    Bramble::LocalData::onSaved = [](const std::string& record) {
        engine::EventLog::Write("save", {{"record", record}});
    };
    // The writer thread's failures, back on the main thread: the progress stays in memory and
    // goes out with the next save that succeeds.
    Bramble::LocalData::onSaveFailed = [](const std::string& record, const engine::FileError& error) {
        engine::Log::Error("Saving " + record + " failed: " + error.what());
        engine::EventLog::Write("save_failed", {{"record", record}, {"error", std::string(error.what())}});
    };

    // Gameplay reaches the interface only through these.
    ControllerServices::showLosePopup = []() -> ILosePopup* {
        PopupManager* popups = PopupManager::I();
        return popups ? popups->Show<LosePopup>() : nullptr;
    };
    GameManager::startRunners = RunnerSpawner::StartRunners;
    GameManager::onStarted = [](GameManager& level) {
        GhostDirector::Attach(level);
        // The skin offer opens at pick-up after pick-up: its popup is built once, now.
        if (level.UnlockSkinOnCheckpoint())
            if (PopupManager* popups = PopupManager::I()) popups->Keep<UnlockSkinPopup>();
    };
    GameManager::showEndPopup = [](bool victory) {
        if (PopupManager* popups = PopupManager::I())
            if (auto* popup = popups->Show<EndGamePopup>()) popup->Init(victory);
    };
    PopupState::anyOpen = [] {
        PopupManager* popups = PopupManager::I();
        return popups && !popups->Empty();
    };
    RewardedVideo::show = [](std::function<void()> onCompleted, const std::string& why,
                             const std::string& detail) {
        UIManager* ui = UIManager::I();
        if (!ui) return false;
        ui->CheckAndShowReward(std::move(onCompleted), why, detail);
        return true;
    };

    EndPopupHooks::logDetail = [] {
        GameManager* level = GameManager::I();
        return level ? level->LogDetail() : std::string();
    };
    EndPopupHooks::skipCheckpoint = [] {
        if (GameManager* level = GameManager::I()) level->SkipCheckpoint();
    };

    // Headless runs play and read levels through these. The autopilot sizes the player the way
    // a person does, through the HUD's size slider, when the level has one.
    Autopilot::setSize = [](float scale) {
        InGameUI* hud = InGameUI::I();
        if (hud && hud->scaleUI && hud->totalScale > 0) {
            hud->scaleUI->SetValue((scale - hud->minScale) / hud->totalScale);
        } else if (GameManager* level = GameManager::I(); level && level->Player()) {
            if (CharacterMotor* motor = level->Player()->Motor()) motor->TrySetScale(scale);
        }
    };
    // What a monkey run checks besides the engine's own: the profile on disk always loads.
    engine::Monkey::AddInvariant(
        "the saved profile always loads",
        [] { return Bramble::LocalData::I().StoredRecordProblem(UserData::CLASS_NAME); }, 30);
    Autopilot::Install();
    InstallLevelDumpSections();
    InstallFrontEndShell();
    InstallStealShell();
}

void FinishGameShell() {
    GhostFile::FinishSaves();
    Bramble::LocalData::FinishWrites();
}
