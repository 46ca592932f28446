// Sections: start | checkpoints | player | level events | lava | end | animated sections |
// marker | runners and readers.
#include "game/parkour/level/GameManager.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/automation/EventLog.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/WorldLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/ai/BaseAIController.h"
#include "game/parkour/ai/IColorBlockBoard.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/ILevelHud.h"
#include "game/parkour/level/IRandomStage.h"
#include "game/parkour/level/NextCheckpointMarker.h"
#include "game/parkour/level/RunnerPool.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/obstacles/Obj_Tweener.h"
#include "game/services/Analytics.h"
#include "game/services/AudioManager.h"
#include "game/services/Haptics.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// A copy of the named template; null (logged by the loader) when it cannot be made.
engine::GameObject* FromTemplate(const std::string& name, engine::Transform* parent = nullptr) {
    // An empty name means the effect or object is not configured, and gives null without a log
    // line.
    if (name.empty()) return nullptr;
    auto tpl = engine::Template::Load(name);
    if (!tpl) return nullptr;
    return engine::Instantiate(*tpl, parent);
}

// Accepts null so callers can pass the result of FromTemplate or an empty reference directly.
void PlayEffect(engine::GameObject* go) {
    if (!go) return;
    if (auto* fx = go->GetComponentInChildren<engine::ParticleEffect>()) fx->Play();
}

// The clip is named by a pointer to a member of AudioData, so RefData is looked up and
// null-checked in this one place. Without reference data nothing plays.
void PlayClip(std::string AudioData::*clip) {
    if (const RefData* ref = RefData::I()) AudioManager::Play(ref->audio.*clip);
}
}  // namespace

// ---- start ---------------------------------------------------------------------------------

void GameManager::Awake() {
    Singleton::Awake();
}

// The order matters. The scene name comes first because the saved progress, best time and
// analytics are keyed by it. SetUpCheckpoints then settles `currCpIdx`, which the hidden offers,
// the run record and CreatePlayer depend on.
void GameManager::Start() {
    isRunning = true;
    sceneName = engine::SceneManager::GetActiveScene().Name();
    flags = FlagsOf(gameType, maxAINumber);
    // `rfind` with position 0 tests just the beginning of the name, so this turns false for scenes
    // whose name starts with the prefix.
    unlockSkinOnCheckpoint = sceneName.rfind(ESCAPE_SCENE_PREFIX, 0) != 0;
    PrepareCheckpointAnalytics();
    PreloadTemplates();
    SetUpCheckpoints();
    StepSolidTweensWithPhysics();
    // The offers ahead are made now, hidden, after the animations were sorted: each then starts
    // as the one made when it is due would.
    if (UnlockSkinOnCheckpoint() && HasCheckpoint())
        for (int i = currCpIdx + 1; i < TotalCheckpoint(); ++i)
            if (checkpoints[i]) checkpoints[i]->PrepareOffers();
    // Time to the next checkpoint is measured on two clocks, game time and real time;
    // OnReachCheckpoint restarts both together. `runStartTime` stays put, for the total.
    startCpTime = engine::Time::GetTime();
    startCpRealTime = engine::Time::RealtimeSinceStartup();
    runStartTime = startCpTime;
    run = LevelRun{};
    run.startCheckpoint = currCpIdx;
    run.bestTime = UserData::Cache().GetBestTime(sceneName);
    CreatePlayer();
    CharacterMotor::FindSceneServices();

    ILevelHud* hud = Hud();
    if (hud) hud->ShowJumpButton(CanJump());
    if (gameType == GameType::Lava) {
        StartSequence(LavaSequence());
        if (hud) hud->ShowLavaWarning(lavaDelay);
    } else if (gameType == GameType::Scale) {
        if (hud) hud->ShowScaleControl(minScale, maxScale - minScale);
        // The player can be missing when its template did not load; CreatePlayer has logged that,
        // and the level still starts.
        if (PlayerController* p = Player())
            if (CharacterMotor* m = p->Motor()) m->SetScaleRange(minScale, maxScale);
    }
    if (HasAI() && startRunners) startRunners(*this);
    if (const RefData* ref = RefData::I()) AudioManager::PlayAsMusic(ref->audio.gameMusic);
    engine::EventLog::Write("level_start", {{"scene", sceneName},
                                            {"game_type", GameTypeName(gameType)},
                                            {"checkpoints", TotalCheckpoint()},
                                            {"current", currCpIdx}});
    // Called last, so the listener finds checkpoints, player, HUD and run record set up.
    if (onStarted) onStarted(*this);
}

// Reads the templates during the start so that the first copy made in play does not have to load
// its file. Nothing is instantiated here.
void GameManager::PreloadTemplates() {
    const RefData* ref = RefData::I();
    if (!ref) return;
    engine::ContentLibrary& library = *engine::ContentLibrary::Default();
    // A template that does not load is reported where it is copied, as it always was.
    std::vector<std::string> ignored;
    auto preload = [&](const std::string& name) {
        if (!name.empty()) library.LoadTemplate(name, ignored);
        // One list serves all the calls, and clearing it keeps unreported errors from piling up.
        ignored.clear();
    };
    for (const std::string* name : {&ref->charItem, &ref->petItem, &ref->wingItem, &ref->winFirework})
        preload(*name);
    if (gameType == GameType::Lava) preload(ref->lava);
    if (HasAI()) {
        preload(ref->followStepAITemplate);
        preload(ref->colorBlockAITemplate);
    }
    // Pick-ups show any skin's model and runners wear random skins; a face is a material.
    for (SkinType type : SKIN_TYPES) {
        for (const SkinInfo& info : ref->GetSkinInfos(type)) {
            if (type != SkinType::Face) {
                preload(info.model);
            } else if (!info.model.empty()) {
                engine::Assets::TryLoad<engine::Material>(info.model, ignored);
                ignored.clear();
            }
        }
    }
}

// ---- checkpoints ---------------------------------------------------------------------------

void GameManager::SetUpCheckpoints() {
    // Leaves `checkpoints` numbered without gaps and `currCpIdx` at the starting point. The list
    // comes from a single search for levels without checkpoints, from the stage draw for random
    // stages, and otherwise from what the object already holds.
    ILevelHud* hud = Hud();
    if (!HasCheckpoint()) {
        checkpoints.clear();
        // A level without checkpoint progress still uses a Checkpoint, if the scene has one, as
        // its spawn point. The early return skips the firework, arrow, labels and offers.
        if (auto* only = engine::FindObjectOfType<Checkpoint>()) checkpoints.emplace_back(only);
        currCpIdx = 0;
        if (hud) hud->SetProgress(0, TotalCheckpoint());
        return;
    }
    // Checkpoints destroyed since the scene was authored would leave holes in the numbering.
    if (gameType == GameType::RandomStage) {
        // A fresh draw of stages every start; the player always begins at the first of them.
        checkpoints.clear();
        if (IRandomStage* stage = RandomStage()) {
            for (Checkpoint* cp : stage->Init()) checkpoints.emplace_back(cp);
        } else {
            engine::Log::Error("Random stage level without a RandomStageLevel");
        }
        currCpIdx = 0;
    }
    // Must run before the saved index is compared with the total and before the numbering, since
    // removing an entry shifts those after it. The numbering loop also relies on no empty
    // reference being left.
    std::erase_if(checkpoints, [](const engine::Ref<Checkpoint>& cp) { return !cp; });
    if (gameType != GameType::RandomStage) {
        // With a total of 10, a saved 4 resumes at checkpoint 4, a saved 10 starts again at 0, and
        // -1 or 11 is logged and also starts at 0.
        currCpIdx = UserData::Cache().GetCurrentCheckpoint(sceneName);
        // A finished level keeps its full count (the home screen shows it done) and is played
        // again from its start; only a count beyond that is damage worth a log line.
        if (currCpIdx == TotalCheckpoint()) {
            currCpIdx = 0;
        } else if (currCpIdx < 0 || currCpIdx > TotalCheckpoint()) {
            engine::Log::Error("Invalid currentCheckpointIdx=" + std::to_string(currCpIdx));
            currCpIdx = 0;
        }
    }
    // OnReachCheckpoint compares these numbers with `currCpIdx`, and the skin offers are chosen by
    // them, so they must match the positions in the list.
    for (int i = 0; i < TotalCheckpoint(); ++i) checkpoints[i]->index = i;

    if (const RefData* ref = RefData::I()) {
        checkpointFirework = FromTemplate(ref->checkpointFirework, &GetTransform());
        // The position the template gives the firework is kept as an offset before the object is
        // first moved; NewCheckpointSequence adds it to the position of the checkpoint reached.
        if (checkpointFirework) checkpointFireworkOffset = checkpointFirework->GetTransform().Position();
    }
    if (hud) hud->SetProgress(currCpIdx, TotalCheckpoint());
    // From here on the calls read `currCpIdx`, so they have to follow its final value.
    RefreshActiveTweens();
    PlaceNextCheckpointArrow();
    RefreshCheckpointLabels();
    if (UnlockSkinOnCheckpoint())
        if (Checkpoint* cp = CurrCheckpoint()) cp->CheckAndShowSkin();
}

void GameManager::SaveProgress(int checkpoint) {
    if (sceneName.empty()) return;
    // When the profile reports no change, neither the file nor the event is written.
    if (!UserData::Cache().SetCurrentCheckpoint(sceneName, checkpoint)) return;
    SaveProfile();
    engine::EventLog::Write("progress_saved", {{"scene", sceneName}, {"checkpoint", checkpoint}});
}

// Stores the total as the checkpoint, which SetUpCheckpoints recognises as a finished level. A
// time is submitted just for a full run that reached the goal.
void GameManager::SaveFinish(bool reachedGoal) {
    if (sceneName.empty()) return;
    UserData& profile = UserData::Cache();
    bool changed = profile.SetCurrentCheckpoint(sceneName, TotalCheckpoint());
    // The order of the conditions matters: SubmitRunTime changes the profile, so it must come
    // after the tests that decide whether the run counts.
    if (reachedGoal && run.FullRun() && profile.SubmitRunTime(sceneName, run.time)) {
        run.newBest = true;
        changed = true;
    }
    // Read after the submission and before the early return, so `run.bestTime` includes this run
    // and is set even when there is nothing to save.
    run.bestTime = profile.GetBestTime(sceneName);
    if (!changed) return;
    SaveProfile();
    engine::EventLog::Write("progress_saved", {{"scene", sceneName},
                                               {"checkpoint", TotalCheckpoint()},
                                               {"best_time", run.bestTime},
                                               {"new_best", run.newBest}});
}

void GameManager::SaveProfile() {
    // A full disk must not end the run: the progress stays in the profile and goes out with
    // the next save that succeeds.
    try {
        UserData::Cache().Save();
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Saving the level progress failed: ") + e.what());
    }
}

// ---- player --------------------------------------------------------------------------------

void GameManager::CreatePlayer() {
    // Places the player at the current checkpoint. A player already in the scene is moved there;
    // otherwise one is made from the template. Without a checkpoint the pose keeps its default
    // values.
    Vector3 position;
    Quaternion rotation;
    Checkpoint* cp = CurrCheckpoint();
    if (cp) cp->GetPosAndRot(position, rotation);

    PlayerController* p = engine::FindObjectOfType<PlayerController>();
    if (p) {
        p->GetTransform().SetPosition(position);
        p->GetTransform().SetRotation(rotation);
        // The moved player's new pose has to reach the physics world before anything queries it.
        // The instantiated player is created at the pose instead.
        engine::Physics::SyncTransforms();
    } else if (const RefData* ref = RefData::I(); ref && !ref->playerTemplate.empty()) {
        if (auto tpl = engine::Template::Load(ref->playerTemplate)) {
            if (engine::GameObject* go = engine::Instantiate(*tpl, position, rotation))
                p = go->GetComponent<PlayerController>();
        }
    }
    if (!p) {
        engine::Log::Error("No player in the level");
        return;
    }
    player = p;
    // Comes after the null check, because the camera follows the player's motor.
    if (CameraManager* cam = CameraManager::I()) cam->SetTarget(p->Motor());
}

// ---- level events --------------------------------------------------------------------------

void GameManager::OnReachCheckpoint(ICheckpoint& checkpoint) {
    // Takes over the new checkpoint at once and leaves the visible and costly reactions to a
    // sequence. Checkpoints may be jumped over: going from 2 straight to 5 is accepted and timed
    // as one stretch.
    int index = checkpoint.Index();
    if (index <= currCpIdx) {
        // The player spawning inside its start checkpoint; walking back changes nothing.
        isFirstRun = false;
        return;
    }
    if (index >= TotalCheckpoint()) return;  // not one of this level's checkpoints
    // Set before the sequence starts, so touching the same checkpoint again is turned away by the
    // comparison above and cannot start a second sequence.
    currCpIdx = index;
    float now = engine::Time::GetTime();
    // Must be taken before `startCpTime` is reset on the next line; the real time below follows
    // the same pattern.
    float playTime = now - startCpTime;
    startCpTime = now;
    double realNow = engine::Time::RealtimeSinceStartup();
    double realTime = realNow - startCpRealTime;
    startCpRealTime = realNow;
    StartSequence(NewCheckpointSequence(checkpoints[index], playTime, realTime));
}

// Spreads the reactions to a checkpoint over several frames so that no single frame pays for all
// of them. The checkpoint reference is passed by value because the coroutine outlives the call
// that started it.
engine::Sequence GameManager::NewCheckpointSequence(engine::Ref<Checkpoint> newCp, float playTime,
                                                    double realTime) {
    // Fixed for the whole sequence: `currCpIdx` can move on while it waits, yet saving, progress
    // display and analytics must report the checkpoint this sequence was started for.
    const int index = newCp ? newCp->index : currCpIdx;
    co_await engine::NextFrame();
    RefreshActiveTweens();
    co_await engine::NextFrame();
    SaveProgress(index);
    co_await engine::NextFrame();
    if (ILevelHud* hud = Hud()) hud->SetProgress(index, TotalCheckpoint());
    PlaceNextCheckpointArrow();
    RefreshCheckpointLabels();
    co_await engine::NextFrame();
    // The checkpoint may have been destroyed during the waits, so the reference is tested again
    // here.
    if (checkpointFirework && newCp) {
        checkpointFirework->GetTransform().SetPosition(newCp->GetTransform().Position() +
                                                       checkpointFireworkOffset);
        PlayEffect(checkpointFirework.get());
    }
    co_await engine::NextFrame();
    Haptics::Vibrate();
    co_await engine::NextFrame();
    PlayClip(&AudioData::checkpoint);
    co_await engine::NextFrame();
    // Uses the live `currCpIdx`, so the pick-ups follow the player even if another checkpoint was
    // reached meanwhile. At checkpoint 5 the offers of 6 appear and those of 3 are removed; the
    // first removal happens at 3, for checkpoint 1.
    if (UnlockSkinOnCheckpoint() && HasCheckpoint() && currCpIdx + 1 < TotalCheckpoint()) {
        if (checkpoints[currCpIdx + 1]) checkpoints[currCpIdx + 1]->CheckAndShowSkin();
        if (currCpIdx > 2 && checkpoints[currCpIdx - 2]) checkpoints[currCpIdx - 2]->DestroyReward();
    }
    co_await engine::NextFrame();
    if (Analytics::Connected()) {
        // The scene stands in the list since the start; a number's text fits a short string.
        reachParameters[0].second = std::to_string(index);
        // These positions follow the order in which PrepareCheckpointAnalytics filled the list: 0
        // cp, 1 scene, 2 time, 3 real_time, 4 deaths. Reordering it there would send values under
        // the wrong names.
        reachParameters[2].second = playTime;
        reachParameters[3].second = realTime;
        reachParameters[4].second = deadCount;
        Analytics::LogEvent("reach_cp", reachParameters);
    }
    // Reset whether or not analytics is connected, so the count covers the deaths since the last
    // checkpoint.
    deadCount = 0;
    // Reuses the string's reserved buffer; scene "Level" and index 3 give "Level3".
    maxLevel.assign(sceneName).append(std::to_string(index));
    Analytics::SetUserProperty("ml", maxLevel);
}

// Builds the parameter list once so that reaching a checkpoint just overwrites values. The
// placeholders have the types assigned later: text, float, double and int. Runs after `sceneName`
// is set, because the name is copied into the list.
void GameManager::PrepareCheckpointAnalytics() {
    reachParameters.clear();
    reachParameters.reserve(5);
    reachParameters.emplace_back("cp", std::string());
    reachParameters.emplace_back("scene", sceneName);
    reachParameters.emplace_back("time", 0.0f);
    reachParameters.emplace_back("real_time", 0.0);
    reachParameters.emplace_back("deaths", 0);
    // The scene and any checkpoint's number.
    maxLevel.reserve(sceneName.size() + 11);
}

// Sends the player to the next checkpoint without advancing `currCpIdx` itself; that is left to
// OnReachCheckpoint. At the last checkpoint, or without a player, it does nothing.
void GameManager::SkipCheckpoint() {
    int next = currCpIdx + 1;
    if (next >= TotalCheckpoint() || !checkpoints[next]) return;
    PlayerController* p = Player();
    CharacterMotor* m = p ? p->Motor() : nullptr;
    if (!m) return;
    // Counted after the checks, so a skip that could not happen is not recorded, and neither is
    // one after the level has ended.
    if (isRunning) ++run.skipped;
    m->GoToCheckpoint(*checkpoints[next]);
}

// Two counts are kept: `run.deaths` for the whole run and `deadCount` since the last checkpoint.
// The first is raised before OnFinished, which writes it to the level_end event.
void GameManager::OnPlayerDie() {
    if (isRunning) ++run.deaths;
    if (!CanRevive()) OnFinished(false);
    ++deadCount;
}

void GameManager::OnPlayerReset() {
    if (!IsScaleLevel()) return;
    if (ILevelHud* hud = Hud()) hud->ResetScaleControl();
}

// ---- lava ----------------------------------------------------------------------------------

engine::GameObject* GameManager::CreateLava() {
    const RefData* ref = RefData::I();
    return ref ? FromTemplate(ref->lava) : nullptr;
}

engine::Sequence GameManager::LavaSequence() {
    // The lava kills what it reaches: it rises in the simulation's steps, on its clock.
    co_await engine::NextFixedStep();
    co_await engine::WaitSeconds(static_cast<float>(lavaDelay));
    // The level may have ended during the delay, in which case no lava is made.
    if (isRunning) {
        lava = CreateLava();
        if (!lava) engine::Log::Error("Lava could not be created");
        // The lava moves in fixed steps, and this component lets frames drawn between two steps
        // show it moving smoothly.
        if (lava) lava->AddComponent<engine::InterpolatedTransform>();
    }
    // Stops when the level ends, the lava object is destroyed or the top height is reached. At a
    // speed of 0.5 and a step of 0.02 s it rises 0.01 per step.
    while (isRunning && lava && lava->GetTransform().Position().y < lavaMaxY) {
        Vector3 p = lava->GetTransform().Position();
        p.y += lavaSpeed * engine::Time::DeltaTime();
        lava->GetTransform().SetPosition(p);
        co_await engine::NextFixedStep();
    }
    // Reached on each way out of the loop, including when the lava could not be made. If the level
    // has already ended, OnFinished ignores the call.
    OnFinished(true);
}

// ---- end -----------------------------------------------------------------------------------

void GameManager::OnFinished(bool all) {
    // The first call decides the result; later ones, such as a death after the goal or the lava
    // sequence running out, have no effect.
    if (!isRunning) return;
    isRunning = false;
    PlayerController* p = Player();
    CharacterMotor* motor = p ? p->Motor() : nullptr;
    // Winning means that the player is alive at this moment, whatever called the method. After a
    // death with no revive, the dead motor makes it a loss.
    const bool victory = motor && !motor->IsDead();
    run.time = engine::Time::GetTime() - runStartTime;
    run.victory = victory;
    // `all` marks an end by survival, as when the lava has risen fully: that is a victory but not
    // a reached goal, so SaveFinish submits no time for it.
    run.reachedGoal = victory && !all;
    engine::EventLog::Write("level_end", {{"scene", sceneName},
                                          {"victory", victory},
                                          {"all", all},
                                          {"time", run.time},
                                          {"deaths", run.deaths},
                                          {"skipped", run.skipped}});
    if (victory) {
        // `motor` is not null here, since `victory` includes that test; the same holds for `p` in
        // the lines below.
        motor->PlayVictory();
        if (all) {
            for (engine::Ref<BaseAIController>& ai : ais)
                if (ai && ai->Motor()) ai->Motor()->PlayVictory();
        }
        if (ILevelHud* hud = Hud()) hud->SetProgress(TotalCheckpoint(), TotalCheckpoint());
        // Runs before the end sequence is started, so `run.newBest` and `run.bestTime` are final
        // by the time the end screen appears.
        SaveFinish(run.reachedGoal);
        if (const RefData* ref = RefData::I()) {
            // The template's position is an offset from the player.
            if (engine::GameObject* fx = FromTemplate(ref->winFirework)) {
                fx->GetTransform().SetPosition(fx->GetTransform().Position() + p->GetTransform().Position());
                PlayEffect(fx);
            }
        }
        PlayClip(&AudioData::victory);
        Celebrate(*p);
    }
    // Started after a loss as well; the flag tells the screen which result to show.
    StartSequence(EndGameSequence(victory));
}

void GameManager::Celebrate(PlayerController& winner) {
    // The camera comes round to the winner's face while confetti rains on it.
    if (CameraManager* cam = CameraManager::I()) cam->Celebrate();
    // The confetti is built in code, so it does not depend on a template being configured as the
    // win firework does.
    engine::GameObject* confetti = engine::GameObject::Create("Confetti");
    confetti->GetTransform().SetPosition(winner.GetTransform().Position());
    auto* fx = confetti->AddComponent<engine::ParticleEffect>();
    fx->preset = engine::ParticlePreset::Confetti;
    fx->Play();
}

engine::Sequence GameManager::EndGameSequence(bool victory) {
    co_await engine::WaitSeconds(END_POPUP_DELAY);
    // The HUD is looked up after the delay, so one that appeared or went away in between is
    // handled correctly. It takes precedence, and `showEndPopup` is the fallback without a HUD.
    if (ILevelHud* hud = Hud()) {
        hud->ShowEndGame(victory);
        co_return;
    }
    if (showEndPopup) showEndPopup(victory);
}

// ---- animated sections ---------------------------------------------------------------------

void GameManager::StepSolidTweensWithPhysics() {
    // An animation that carries a collider moves what characters stand on or run into: it
    // advances in the simulation's steps, so a platform is where the physics expects it at
    // every frame rate. Animations of scenery stay on the frame.
    for (engine::TweenAnimation* anim :
         engine::SceneManager::FindObjectsOfType<engine::TweenAnimation>(true)) {
        if (anim->GetComponentInChildren<engine::Collider>(true)) anim->SetFixedStep(true);
    }
}

// Keeps animations running just around the player, from one checkpoint behind to one ahead. Moving
// from 4 to 5 stops those of 3 and starts those of 6, while 4 and 5 carry on undisturbed.
void GameManager::RefreshActiveTweens() {
    // Collected first because SetActiveTween erases from `activeCpIdx`, which must not happen
    // while looping over it.
    std::vector<int> stale;
    for (int k : activeCpIdx)
        if (k < currCpIdx - 1 || k > currCpIdx + 1) stale.push_back(k);
    for (int k : stale) SetActiveTween(k, false);
    // May ask for -1 or for an index past the end; SetActiveTween ignores those.
    for (int k = currCpIdx - 1; k <= currCpIdx + 1; ++k) SetActiveTween(k, true);
}

void GameManager::SetActiveTween(int cpIdx, bool active) {
    if (cpIdx < 0 || cpIdx >= TotalCheckpoint()) return;
    // Without this test, animations already running would be rebuilt and start over at each
    // refresh.
    if (activeCpIdx.contains(cpIdx) == active) return;
    if (active)
        activeCpIdx.insert(cpIdx);
    else
        activeCpIdx.erase(cpIdx);
    auto it = std::find_if(tweenAnims.begin(), tweenAnims.end(),
                           [cpIdx](const TweenAnimData& d) { return d.cpIdx == cpIdx; });
    // A checkpoint with no animations listed is still marked active, so the lookup is not repeated
    // while it stays in range.
    if (it == tweenAnims.end()) return;
    engine::Log::Info("SetActiveTween " + std::to_string(cpIdx) + " " + (active ? "True" : "False"));
    for (engine::Ref<engine::TweenAnimation>& anim : it->anims) {
        if (!anim) continue;
        if (active)
            anim->Rebuild();
        else
            anim->Kill();
    }
    for (engine::Ref<Obj_Tweener>& t : it->tweeners) {
        if (!t) continue;
        // Stopping applies to every living tweener listed here, while starting leaves out those
        // without `autoPlay`.
        if (!active)
            t->DOKill();
        else if (t->autoPlay)
            t->CreateTween();
    }
}

// ---- marker --------------------------------------------------------------------------------

void GameManager::PlaceNextCheckpointArrow() {
    // Also covers calls after the arrow was removed at the last checkpoint.
    if (!nextCheckpointArrow) return;
    if (!nextCheckpointArrow->GetComponent<NextCheckpointMarker>())
        nextCheckpointArrow->AddComponent<NextCheckpointMarker>();
    int next = currCpIdx + 1;
    // Nothing lies ahead, so the arrow is destroyed for good; the cleared reference makes later
    // calls return at once.
    if (next >= TotalCheckpoint() || !checkpoints[next]) {
        engine::Destroy(nextCheckpointArrow.get());
        nextCheckpointArrow.reset();
        return;
    }
    Vector3 target = checkpoints[next]->GetTransform().Position();
    engine::Transform& arrow = nextCheckpointArrow->GetTransform();
    // The arrow glides from one checkpoint to the next, but the first time it jumps into place,
    // because its authored position is not one the player should see it leave.
    if (arrowShown && nextCheckpointArrow->ActiveSelf()) {
        engine::Tweens::Move(arrow, target, MARKER_MOVE_TIME);
    } else {
        nextCheckpointArrow->SetActive(true);
        arrow.SetPosition(target);
        arrowShown = true;
    }
}

void GameManager::RefreshCheckpointLabels() {
    // Numbers behind the player or far down the course only clutter the view. A label shows the
    // checkpoint's place in this run: the random stage's stages come from a pool in any order.
    // After the first time only the checkpoints whose number may come or go are looked at, those
    // just ahead of the checkpoint the labels were set for and of the current one: searching
    // every checkpoint's objects for labels took a fifth of a millisecond on a long course.
    const int total = TotalCheckpoint();
    // Starts with the full range; the narrowing below is valid just when an earlier call has set
    // the labels for the same number of checkpoints.
    int from = 0, to = total - 1;
    if (labelsShownFor >= 0 && labelsShownTotal == total) {
        // Example with LABELS_AHEAD of 3, going from checkpoint 3 to 4: labels 4 to 6 were shown,
        // 4 to 7 are visited, 4 is hidden and 7 appears. Taking the minimum and maximum also
        // covers a move backwards.
        from = std::min(labelsShownFor, currCpIdx) + 1;
        to = std::min(total - 1, std::max(labelsShownFor, currCpIdx) + LABELS_AHEAD);
    }
    labelsShownFor = currCpIdx;
    labelsShownTotal = total;
    for (int i = from; i <= to; ++i) {
        if (!checkpoints[i]) continue;
        bool shown = i > currCpIdx && i <= currCpIdx + LABELS_AHEAD;
        for (engine::WorldLabel* label :
             checkpoints[i]->GetGameObject().GetComponentsInChildren<engine::WorldLabel>(true)) {
            label->SetEnabled(shown);
            if (shown) label->text = "<b>" + std::to_string(i) + "</b>";
        }
    }
}

// ---- runners and readers -------------------------------------------------------------------

int GameManager::AICount() {
    // Drops references to destroyed runners before counting, so calling this changes the list.
    std::erase_if(ais, [](const engine::Ref<BaseAIController>& r) { return !r; });
    return static_cast<int>(ais.size());
}

void GameManager::RemoveAI(BaseAIController& ai, const std::string& reason) {
    // Takes a runner out of the level. The event is written while the runner is still intact, then
    // the list is cleaned, and last the body is pooled or destroyed, so the caller must not go on
    // using `ai`.
    BaseAIController* target = &ai;
    auto found = std::find_if(ais.begin(), ais.end(),
                              [target](const engine::Ref<BaseAIController>& r) { return r.get() == target; });
    // Checked first: the fields are built on the heap even when no events file is open.
    if (found != ais.end() && engine::EventLog::IsOpen()) {
        engine::Vector3 p = ai.GetTransform().Position();
        engine::EventLog::Write(RUNNER_REMOVED_EVENT, {{"kind", ai.Kind()},
                                                       {"name", ai.GetGameObject().Name()},
                                                       {"reason", reason},
                                                       {"position", engine::Value::Array{p.x, p.y, p.z}}});
    }
    std::erase_if(ais, [target](const engine::Ref<BaseAIController>& r) { return !r || r.get() == target; });
    // A kept body goes back to the level's pool when a made one would be destroyed.
    RunnerPool* pool = GetComponent<RunnerPool>();
    // The pool is optional and may decline the body; in both cases the object is destroyed.
    if (!pool || !pool->GiveBack(ai)) engine::Destroy(&ai.GetGameObject());
}

ICheckpoint* GameManager::PlayerCheckpoint() const {
    return CurrCheckpoint();
}

IColorBlockBoard* GameManager::ColorBlockBoard() const {
    // An assigned object takes precedence over the search. If it does not implement the interface
    // the result is null, and the scene is not searched.
    if (colorBlockLevel) return dynamic_cast<IColorBlockBoard*>(colorBlockLevel.get());
    return engine::FindObjectOfType<IColorBlockBoard>();
}

IRandomStage* GameManager::RandomStage() const {
    // Same rule as in ColorBlockBoard: the assigned object decides, and the search is for levels
    // where none is set.
    if (randomStageLevel) return dynamic_cast<IRandomStage*>(randomStageLevel.get());
    return engine::FindObjectOfType<IRandomStage>();
}

PlayerController* GameManager::Player() const {
    return player.get();
}

PlayerController* GameManager::AnyPlayer() {
    // Prefers the player the level has registered and searches the scene when there is no level or
    // it has no player yet.
    if (GameManager* level = I())
        if (PlayerController* p = level->Player()) return p;
    return engine::FindObjectOfType<PlayerController>();
}

Checkpoint* GameManager::CurrCheckpoint() const {
    // Returns null for an index outside the list, as in a level without any checkpoint, so callers
    // have to test the result.
    if (currCpIdx < 0 || currCpIdx >= TotalCheckpoint()) return nullptr;
    return checkpoints[currCpIdx].get();
}

std::string GameManager::LogDetail() const {
    // Gives for example "Level-3" at checkpoint 3, or the bare scene name in a level without
    // checkpoints.
    return HasCheckpoint() ? sceneName + "-" + std::to_string(currCpIdx) : sceneName;
}

ILevelHud* GameManager::Hud() {
    return levelHud.Get();
}
