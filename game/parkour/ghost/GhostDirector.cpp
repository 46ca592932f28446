// Sections: attach | recording | playback | finish.
#include "game/parkour/ghost/GhostDirector.h"

#include <cmath>
#include <cstdio>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/PrimitiveCharacter.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/ghost/DeathReplay.h"
#include "game/parkour/ghost/GhostFile.h"
#include "game/parkour/ghost/GhostPuppet.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/skins/CharacterSkin.h"

// ---- attach --------------------------------------------------------------------------------

GhostDirector* GhostDirector::Attach(GameManager& level) {
    if (auto* existing = level.GetGameObject().GetComponent<GhostDirector>()) return existing;
    auto* director = level.GetGameObject().AddComponent<GhostDirector>();
    director->level = &level;
    return director;
}

void GhostDirector::Start() {
    if (!level) level = GetGameObject().GetComponent<GameManager>();
    if (!level) return;
    startTime = engine::Time::TimeAsDouble();
    recording.level = level->SceneName();
    recording.playerName = UserData::Cache().Name();
    recording.skinIds = CharacterSkin::LoadMyId();
    lastCheckpoint = level->CurrCheckpointIdx();
    fromStart = lastCheckpoint == 0;
    recording.checkpointTimes.assign(std::max(1, level->TotalCheckpoint()), 0.0f);
    // Room for a long run's samples now, so recording never grows the list in play.
    recording.samples.reserve(RESERVED_SAMPLES);
    recording.states.reserve(DeathReplay::STATE_ROOM);
    if (PlayerController* player = level->Player())
        if (!player->GetComponent<DeathReplay>()) player->GetGameObject().AddComponent<DeathReplay>();
    ghost = GhostFile::Load(recording.level);
    if (ghost) {
        // A level continued from a checkpoint starts its ghost where the ghost passed there.
        RestartGhost(lastCheckpoint);
        std::string name = ghost->playerName.empty() ? std::string("Best") : ghost->playerName;
        puppet = GhostPuppet::Create("Ghost", ghost->skinIds, name + "  " + TimeText(ghost->bestTime));
        if (puppet) {
            // Placed before its first frame is drawn, not left at the world's origin.
            puppet->Pose(ghost->SampleAt(ghostClock), ghost->states);
            puppet->SetVisible(SettingData::GhostEnable());
        }
    }
}

float GhostDirector::RunTime() const {
    return static_cast<float>(engine::Time::TimeAsDouble() - startTime);
}

std::string GhostDirector::TimeText(float seconds) {
    int whole = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", whole / 60, whole % 60,
                  static_cast<int>((seconds - static_cast<float>(whole)) * 10));
    return text;
}

void GhostDirector::Update() {
    if (!level) return;
    PlayerController* player = level->Player();
    CharacterMotor* motor = player ? player->Motor() : nullptr;
    float runTime = RunTime();
    if (!finished && motor) Record(*motor, runTime);
    if (!finished && !level->IsRunning()) Finish(motor, runTime);

    bool dead = motor && motor->IsDead();
    if (wasDead && !dead && ghost) RestartGhost(level->CurrCheckpointIdx());
    wasDead = dead;
    PlayGhost();
}

void GhostDirector::RestartGhost(int checkpoint) {
    // The ghost's clock is the run's own clock shifted, so at equal clocks the ghost stands
    // where the recorded run stood (counting frames would put it a frame ahead of its record).
    ghostOffset = ghost->CheckpointTime(checkpoint) - RunTime();
    ghostClock = RunTime() + ghostOffset;
}

// ---- recording -----------------------------------------------------------------------------

void GhostDirector::Record(CharacterMotor& motor, float runTime) {
    int cp = level->CurrCheckpointIdx();
    if (cp > lastCheckpoint) {
        if (cp >= static_cast<int>(recording.checkpointTimes.size()))
            recording.checkpointTimes.resize(cp + 1, runTime);
        for (int i = lastCheckpoint + 1; i <= cp; ++i) recording.checkpointTimes[i] = runTime;
        lastCheckpoint = cp;
    }
    if (!playerBody) playerBody = motor.GetGameObject().GetComponentInChildren<engine::PrimitiveCharacter>();
    engine::CharacterAnimState state =
        playerBody ? playerBody->CurrentState() : engine::CharacterAnimState{"Idle"};
    uint8_t index = recording.StateIndex(state.stateName);
    bool changed = !recording.samples.empty() && recording.samples.back().state != index;
    if (runTime < nextSample && !changed) return;
    if (recording.samples.size() >= GhostRun::MAX_SAMPLES) return;
    const engine::Transform& root = motor.GetTransform();
    GhostSample s;
    s.time = runTime;
    s.position = root.Position();
    s.yaw = root.Rotation().EulerAngles().y;
    s.state = index;
    s.speed = state.speed;
    recording.samples.push_back(s);
    // The next sample falls on the next tenth of a second, not a tenth after this one, so
    // the rate holds at any frame time.
    nextSample = (std::floor(runTime / GhostRun::SAMPLE_INTERVAL) + 1) * GhostRun::SAMPLE_INTERVAL;
}

// ---- playback ------------------------------------------------------------------------------

void GhostDirector::PlayGhost() {
    if (!ghost || !puppet) return;
    bool shown = SettingData::GhostEnable();
    puppet->SetVisible(shown);
    ghostClock = RunTime() + ghostOffset;
    if (shown) puppet->Pose(ghost->SampleAt(ghostClock), ghost->states);
}

// ---- finish --------------------------------------------------------------------------------

void GhostDirector::Finish(CharacterMotor* motor, float runTime) {
    finished = true;
    // The level driver's own test of a won level: the player reached the end alive.
    bool victory = motor && !motor->IsDead();
    if (!victory || !fromStart || recording.samples.empty()) return;
    nextSample = 0;  // the pose at the goal
    Record(*motor, runTime);
    recording.bestTime = runTime;
    // Encoded, compared and written off the main thread: the goal's frame does not wait for it.
    GhostFile::SaveIfBetterLater(
        recording, [scene = recording.level, runTime, samples = static_cast<int>(recording.samples.size())] {
            engine::EventLog::Write(SAVED_EVENT, {{"scene", scene}, {"time", runTime}, {"samples", samples}});
        });
}

void GhostDirector::OnApplicationQuit() {
    GhostFile::FinishSaves();
}
