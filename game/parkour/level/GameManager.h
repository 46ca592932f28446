#pragma once
// Runs one parkour level scene: the level kind's rules, the checkpoints and the saved progress,
// the player and the camera, the lava of lava levels, the player's checkpoints, deaths and
// resets, and the end of the level. One per level scene, reached through GameManager::I().
//
// Runners are started through `startRunners` (the shell installs RunnerSpawner); they reach the
// driver through IRunnerLevel. The colour-block board and the random stage's builder are scene
// objects above this layer, held as components and reached through IColorBlockBoard and
// IRandomStage. The HUD is reached through ILevelHud.
//
// Sections: settings | state | level events | runners | readers | engine hooks | internals.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/lib/core/FoundObject.h"
#include "game/lib/core/Singleton.h"
#include "game/parkour/ai/IRunnerLevel.h"
#include "game/parkour/control/ILevelDriver.h"
#include "game/parkour/level/GameType.h"
#include "game/services/Analytics.h"

namespace engine {
class GameObject;
class TweenAnimation;
}  // namespace engine
class BaseAIController;
class Checkpoint;
class IColorBlockBoard;
class ILevelHud;
class IRandomStage;
class Obj_Tweener;
class PlayerController;

// The obstacles of one checkpoint section, animated only while the player is near it.
struct TweenAnimData {
    int cpIdx = 0;
    std::vector<engine::Ref<engine::TweenAnimation>> anims;  // plain authored tweens of the section
    std::vector<engine::Ref<Obj_Tweener>> tweeners;
};

// What the end of the level shows about the run that just ended.
struct LevelRun {
    float time = 0;           // s of game time from the level's start to its end
    int deaths = 0;           // over the whole run
    int skipped = 0;          // checkpoints passed by a skip
    int startCheckpoint = 0;  // where the run began (a saved checkpoint resumes a level)
    bool victory = false;
    bool reachedGoal = false;  // won on foot at the goal (not by outlasting lava or the board)
    float bestTime = 0;        // the level's best after this run, s; 0: none yet
    bool newBest = false;      // this run set it

    // Only a run from the first checkpoint without a skip counts toward the best time.
    bool FullRun() const { return startCheckpoint == 0 && skipped == 0; }
};

class GameManager : public Bramble::Singleton<GameManager>, public ILevelDriver, public IRunnerLevel {
public:
    static constexpr const char* ESCAPE_SCENE_PREFIX = "Escape";  // such levels never offer skins
    static constexpr float END_POPUP_DELAY = 1;                   // s of game time after the end
    static constexpr float MARKER_MOVE_TIME = 1;                  // s the next-checkpoint marker glides
    static constexpr int LABELS_AHEAD = 3;  // checkpoints after the current one that show their number

    // --- settings ---
    GameType gameType = GameType::Basic;
    int maxAINumber = 2;    // runners kept in the level
    float minScale = 0.5f;  // size range of scale levels
    float maxScale = 4;
    int lavaDelay = 10;       // s before the lava starts rising
    float lavaSpeed = 0.25f;  // m/s
    float lavaMaxY = 10;      // lava height that ends a lava level, m
    // The colour-block board (a ColorBlockLevel) and the random stage's builder (a
    // RandomStageLevel) of their kinds of level; empty: the one in the scene, if any.
    engine::Ref<engine::Component> colorBlockLevel;
    engine::Ref<engine::Component> randomStageLevel;
    std::vector<engine::Ref<Checkpoint>> checkpoints;  // course order
    std::vector<TweenAnimData> tweenAnims;
    engine::Ref<engine::GameObject> nextCheckpointArrow;  // marks the next checkpoint

    // Starts the runners of a level with AI (the shell sets RunnerSpawner::StartRunners; a test
    // or a benchmark may set its own); empty: no runners.
    static inline std::function<void(GameManager& level)> startRunners;
    // Told once the level runs with its player (the shell adds the ghost of the best run and
    // the death replay); empty: nothing.
    static inline std::function<void(GameManager& level)> onStarted;
    // Opens the end-of-level popup where the level has no HUD to show it; empty: nothing.
    static inline std::function<void(bool victory)> showEndPopup;

    // --- level events (ILevelDriver) ---
    void OnReachCheckpoint(ICheckpoint& checkpoint) override;
    void SkipCheckpoint() override;
    void OnPlayerDie() override;
    void OnPlayerReset() override;
    void OnFinished(bool all) override;

    // --- runners (IRunnerLevel) ---
    static constexpr const char* RUNNER_REMOVED_EVENT = "runner_removed";
    // The live runners, in the order they came.
    std::vector<engine::Ref<BaseAIController>>& AIs() { return ais; }
    // The live runners, without those destroyed meanwhile.
    int AICount();
    // Forgets `ai` and destroys its object at the end of the frame; a runner still in the list
    // is reported as `runner_removed` with `reason`.
    void RemoveAI(BaseAIController& ai, const std::string& reason) override;
    void RemoveAI(BaseAIController* ai) {
        if (ai) RemoveAI(*ai, "");
    }
    ICheckpoint* PlayerCheckpoint() const override;
    // The board of a colour-block level and the builder of a random stage; null without one.
    IColorBlockBoard* ColorBlockBoard() const;
    IRandomStage* RandomStage() const;

    // --- readers ---
    bool IsRunning() const override { return isRunning; }
    PlayerController* Player() const;
    // The running level's player, else any player in the loaded scenes (a bare scene).
    static PlayerController* AnyPlayer();
    bool HasCheckpoint() const { return flags.hasCheckpoint; }
    bool CanRevive() const override { return flags.canRevive; }
    bool CanJump() const override { return flags.canJump; }
    bool HasAI() const { return flags.hasAI; }
    bool UnlockSkinOnCheckpoint() const { return unlockSkinOnCheckpoint; }
    bool IsScaleLevel() const override { return gameType == GameType::Scale; }
    GameType Type() const { return gameType; }
    std::string SceneName() const override { return sceneName; }
    std::string LogDetail() const;
    int CurrCheckpointIdx() const override { return currCpIdx; }
    // Null when the level has no checkpoint.
    Checkpoint* CurrCheckpoint() const;
    int TotalCheckpoint() const { return static_cast<int>(checkpoints.size()); }
    int DeadCount() const { return deadCount; }
    // The run so far; complete once the level has finished.
    const LevelRun& Run() const { return run; }
    bool IsFirstRun() const { return isFirstRun; }
    engine::GameObject* Lava() const { return lava.get(); }

    // --- engine hooks ---
    void Awake() override;
    void Start() override;

protected:
    // The lava object of lava levels, at its template's position; null when it cannot be made.
    virtual engine::GameObject* CreateLava();

private:
    // Compiles the templates the level may copy in play (skin pick-ups and every skin's model,
    // the runners, the effects) and reads the faces' materials, so that copying one mid-run
    // reads no file.
    void PreloadTemplates();
    void SetUpCheckpoints();
    void StepSolidTweensWithPhysics();
    void CreatePlayer();
    void SaveProgress(int checkpoint);
    // The finish: progress at the checkpoint count and, for a full run to the goal, the best time.
    void SaveFinish(bool reachedGoal);
    void SaveProfile();
    engine::Sequence NewCheckpointSequence(engine::Ref<Checkpoint> newCp, float playTime, double realTime);
    // Fills the checkpoint's analytics below with what stays for the level (the scene, the keys).
    void PrepareCheckpointAnalytics();
    engine::Sequence LavaSequence();
    engine::Sequence EndGameSequence(bool victory);
    void Celebrate(PlayerController& winner);
    void RefreshActiveTweens();
    void SetActiveTween(int cpIdx, bool active);
    void PlaceNextCheckpointArrow();
    void RefreshCheckpointLabels();
    // The level's HUD, found once and kept while it stays active: a search of the whole scene
    // at every checkpoint showed as a hitch.
    ILevelHud* Hud();

    GameTypeFlags flags;
    bool unlockSkinOnCheckpoint = true;
    bool isRunning = false;
    bool isFirstRun = true;
    std::string sceneName;
    Bramble::FoundObject<ILevelHud> levelHud;
    int currCpIdx = 0;
    float startCpTime = 0;       // game time the current section started, s
    double startCpRealTime = 0;  // wall-clock time of the same, s
    int deadCount = 0;           // deaths since the last new checkpoint
    // A checkpoint's analytics, made when the level starts and refilled in place at each one,
    // so the checkpoint's tail builds no strings: the event's parameters (cp, scene, time,
    // real_time, deaths, in that order) and the player's furthest level (scene and checkpoint).
    Analytics::EventParameters reachParameters;
    std::string maxLevel;
    float runStartTime = 0;  // game time the level started, s
    LevelRun run;
    engine::Ref<PlayerController> player;
    std::vector<engine::Ref<BaseAIController>> ais;
    engine::Ref<engine::GameObject> checkpointFirework;
    engine::Vector3 checkpointFireworkOffset;
    engine::Ref<engine::GameObject> lava;
    std::set<int> activeCpIdx;  // sections switched on
    bool arrowShown = false;
    // The current checkpoint and the number of checkpoints when the labels were last set
    // (-1: never).
    int labelsShownFor = -1;
    int labelsShownTotal = 0;
};
